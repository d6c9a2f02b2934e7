#pragma once

#include <QString>

#include <opencv2/core.hpp>

// Pictures read for processing and the processed copies written beside them. Paths go
// to OpenCV in the file system's encoding (UTF-8 on Linux), so any name the user can
// pick works and no length limit of our own applies.

// The most pixels a picture may have: as many as the picture entity can show (its
// reader allocates at most 256 MB, four bytes a pixel).
inline constexpr qint64 MAX_PICTURE_PIXELS = qint64(1) << 26;

// Reads the picture in colour with its pixels as stored: the EXIF orientation is not
// applied, so the pixels match the picture entity made from the same file. A picture
// that cannot be read, that the picture entity could not show, or whose header states
// more than MAX_PICTURE_PIXELS is reported; false then, and image is unchanged.
bool ReadPicture(const QString& path, cv::Mat& image);

// The name of a processed copy: the source path with ".jpg" appended (a.jpg gives a.jpg.jpg).
QString ProcessedPicturePath(const QString& path);

// Writes image as JPEG under ProcessedPicturePath(path) and answers that path. An
// existing copy is replaced only once the new one is complete; when writing fails the
// failure is reported, the old copy stays and the answer is empty.
QString SavePictureJpeg(const QString& path, const cv::Mat& image);
