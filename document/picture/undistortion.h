#pragma once

#include <QString>

#include <opencv2/core.hpp>

// Lens undistortion of pictures with the camera model of the program's calibration.

// The camera model used while no calibration is loaded: a 3 x 3 camera matrix and the
// 1 x 4 distortion coefficients k1, k2, p1, p2, both of doubles.
void SetDefaultCameraModel(cv::Mat& camera, cv::Mat& distortion);

// The loaded calibration's model (see GetInstalledCameraCalibration), else the default.
void GetCameraModel(cv::Mat& camera, cv::Mat& distortion);

// Writes the undistorted copy of the picture (SavePictureJpeg) and answers its path;
// empty, after a message, when the picture cannot be read or the copy not written.
QString UndistortPicture(const QString& path);
