// Camera calibration files, read as Load Calibration reads them. A file that does not
// start with nine usable numbers is reported and the calibration in force stays; one
// that was taken undistorts pictures.

#include "fuzzsupport.h"

#include "document/picture/calibrationsource.h"
#include "document/picture/cameracalibration.h"
#include "document/picture/undistortion.h"

#include <opencv2/calib3d.hpp>

namespace {
// The calibration in force before each input.
QString g_validFile;

class CalibrationSource : public ICameraCalibrationSource {
public:
    const CCameraCalibration& GetCameraCalibration() const override { return calibration; }
    CCameraCalibration calibration;
};

// Undistorts a small picture as UndistortPicture does.
void Undistort()
{
    const cv::Mat picture(6, 8, CV_8UC3, cv::Scalar(10, 200, 90));
    cv::Mat camera;
    cv::Mat distortion;
    GetCameraModel(camera, distortion);
    cv::Mat corrected;
    cv::undistort(picture, corrected, camera, distortion);
    FuzzCheck(corrected.size() == picture.size(), "undistortion changed the picture size");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzEnvironment(argc, argv);
    static const char valid[] = "800 320 810 240 1\n-0.25 0.1 0.001 -0.002\n";
    g_validFile = WriteFuzzFile(QStringLiteral("Data/valid.cfg"), reinterpret_cast<const std::uint8_t*>(valid),
                                sizeof valid - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzFile(QStringLiteral("Data/camera.cfg"), data, size);
    CalibrationSource source;
    CCameraCalibration& calibration = source.calibration;
    FuzzCheck(calibration.LoadFromFile(g_validFile), "the valid calibration file was refused");
    const int messages = FuzzMessageCount();
    if (calibration.LoadFromFile(path)) {
        FuzzCheck(calibration.GetName() == path.trimmed(), "a loaded calibration has another name");
        FuzzCheck(calibration.GetFx() != 0.0 && calibration.GetFy() != 0.0 && calibration.GetM22() != 0.0,
                  "a loaded calibration has a singular camera matrix");
        SetCameraCalibrationSource(&source);
        Undistort();
        SetCameraCalibrationSource(nullptr);
        return 0;
    }
    FuzzCheck(FuzzMessageCount() > messages, "a refused calibration file was not reported");
    FuzzCheck(calibration.GetName() == g_validFile && calibration.GetFx() == 800.0 && calibration.GetP2() == -0.002,
              "a refused calibration file changed the calibration");
    return 0;
}
