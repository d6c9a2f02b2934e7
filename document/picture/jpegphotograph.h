#pragma once

#include <QByteArray>
#include <QSize>

#include <opencv2/core.hpp>

// Decodes a JPEG photograph of one or three components (grey, or colour as cameras
// write it) straight into 8-bit blue, green, red. It is the libjpeg that Qt's reader
// uses, with the same settings, and it reads the picture to its end as that reader does,
// so it takes the same files and gives the same pixels, without Qt's detour through
// 32-bit pixels. False, with image unchanged, when the bytes are no such JPEG of the
// stated size or cannot be decoded; the picture entity's reader then decides.
bool DecodeJpegPhotograph(const QByteArray& bytes, const QSize& stated, cv::Mat& image);
