/*
 * Holds the installed calibration source in one file-local pointer, which installing swaps and the
 * getter reads, giving null while none is installed.
 */
#include "document/picture/calibrationsource.h"

#include <utility>

namespace {
const ICameraCalibrationSource* g_source = nullptr;
}

const ICameraCalibrationSource* SetCameraCalibrationSource(const ICameraCalibrationSource* source)
{
    return std::exchange(g_source, source);
}

const CCameraCalibration* GetInstalledCameraCalibration()
{
    return g_source ? &g_source->GetCameraCalibration() : nullptr;
}
