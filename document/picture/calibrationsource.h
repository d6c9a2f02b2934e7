#pragma once

class CCameraCalibration;

// The program's camera calibration belongs to the application object, which sits above
// the picture pipeline; the application installs itself as the source at start-up and
// removes itself before it goes.
class ICameraCalibrationSource {
public:
    virtual const CCameraCalibration& GetCameraCalibration() const = 0;

protected:
    ~ICameraCalibrationSource() = default;
};

// Installs the source (null for none) and returns the one it replaces.
const ICameraCalibrationSource* SetCameraCalibrationSource(const ICameraCalibrationSource* source);
// The installed source's calibration; null while no source is installed.
const CCameraCalibration* GetInstalledCameraCalibration();
