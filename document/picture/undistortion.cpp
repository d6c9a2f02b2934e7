/*
 * Builds an OpenCV camera matrix and a k1, k2, p1, p2 distortion row from the installed
 * calibration when one is loaded, and from built-in values otherwise. UndistortPicture applies
 * them to a read picture with cv::undistort and saves the corrected copy beside it.
 */
#include "document/picture/undistortion.h"

#include "document/picture/cameracalibration.h"
#include "document/picture/calibrationsource.h"
#include "document/picture/picturefile.h"

#include <opencv2/calib3d.hpp>

namespace {
void SetCameraModel(cv::Mat& camera, cv::Mat& distortion, double fx, double cx, double fy, double cy, double m22,
                    const cv::Vec4d& coefficients)
{
    // Starting from zeros leaves skew and the other off-diagonal terms at zero, so only the focal
    // lengths, principal point and m22 come from the caller.
    camera = cv::Mat::zeros(3, 3, CV_64FC1);
    camera.at<double>(0, 0) = fx;
    camera.at<double>(0, 2) = cx;
    camera.at<double>(1, 1) = fy;
    camera.at<double>(1, 2) = cy;
    camera.at<double>(2, 2) = m22;
    distortion = cv::Mat(1, 4, CV_64FC1);
    for (int i = 0; i < 4; ++i)
        distortion.at<double>(0, i) = coefficients[i];
}
} // namespace

void SetDefaultCameraModel(cv::Mat& camera, cv::Mat& distortion)
{
    SetCameraModel(camera, distortion, 4259.771, 1918.264, 4235.812, 1066.018, 1.0,
                   cv::Vec4d(-0.125295, 0.049582, -0.00818, 0.003656));
}

void GetCameraModel(cv::Mat& camera, cv::Mat& distortion)
{
    const CCameraCalibration* calibration = GetInstalledCameraCalibration();
    // An installed calibration that has not been loaded counts as none, and the built-in model is
    // used.
    if (!calibration || !calibration->IsLoaded()) {
        SetDefaultCameraModel(camera, distortion);
        return;
    }
    SetCameraModel(camera, distortion, calibration->GetFx(), calibration->GetCx(), calibration->GetFy(),
                   calibration->GetCy(), calibration->GetM22(),
                   cv::Vec4d(calibration->GetK1(), calibration->GetK2(), calibration->GetP1(), calibration->GetP2()));
}

QString UndistortPicture(const QString& path)
{
    cv::Mat picture;
    if (!ReadPicture(path, picture))
        return {};
    cv::Mat camera;
    cv::Mat distortion;
    GetCameraModel(camera, distortion);
    cv::Mat corrected;
    cv::undistort(picture, corrected, camera, distortion);
    return SavePictureJpeg(path, corrected);
}
