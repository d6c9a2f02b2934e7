#pragma once

#include "foundation/picturereader.h"

#include <QString>

#include <opencv2/core.hpp>

// Pictures read for processing and the processed copies written beside them. Any name
// the user can pick works and no length limit of our own applies.

// Reads the picture in colour (8-bit blue, green, red) as the picture entity made from
// the same file reads it: the same formats, the pixels as stored. CPictureReader tells
// the format and size; a JPEG photograph is decoded straight into the image (see
// DecodeJpegPhotograph), anything else by CPictureReader. A picture that cannot be read, that is of another format, or whose header
// states a size beyond the limits of IsTakenPictureSize is reported; false then, and
// image is unchanged.
bool ReadPicture(const QString& path, cv::Mat& image);

// The name of a processed copy: the source path with ".jpg" appended (a.jpg gives a.jpg.jpg).
QString ProcessedPicturePath(const QString& path);

// Writes image as JPEG under ProcessedPicturePath(path) and answers that path. An
// existing copy is replaced only once the new one is complete; when writing fails the
// failure is reported, the old copy stays and the answer is empty.
QString SavePictureJpeg(const QString& path, const cv::Mat& image);
