#pragma once

#include <QString>

#include <array>

// The camera model of a calibration file: the camera matrix cells fx (row 0, column 0),
// cx (0, 2), fy (1, 1), cy (1, 2), m22 (2, 2) in pixels and the lens-distortion
// coefficients k1, k2, p1, p2 in the order of OpenCV's lens model. Pictures are
// undistorted with it once a file has been loaded; before that pictures are used as
// they are.
class CCameraCalibration {
public:
    // The numbers of a calibration file, in file order.
    static constexpr int NUMBER_COUNT = 9;

    bool IsLoaded() const { return !m_name.isEmpty(); }
    // The trimmed path of the loaded file; empty while nothing is loaded.
    const QString& GetName() const { return m_name; }

    double GetFx() const { return m_numbers[0]; }
    double GetCx() const { return m_numbers[1]; }
    double GetFy() const { return m_numbers[2]; }
    double GetCy() const { return m_numbers[3]; }
    double GetM22() const { return m_numbers[4]; }
    double GetK1() const { return m_numbers[5]; }
    double GetK2() const { return m_numbers[6]; }
    double GetP1() const { return m_numbers[7]; }
    double GetP2() const { return m_numbers[8]; }

    // Reads the file's nine numbers (fx cx fy cy m22 k1 k2 p1 p2, C-locale text separated
    // by any white space; anything after the ninth is ignored) and reports "Loaded".
    // False with a message naming the file when it cannot be read (saying why), does not
    // start with nine numbers or its camera matrix is singular. On false the previous
    // calibration stays in force.
    bool LoadFromFile(const QString& path);

private:
    QString m_name;
    std::array<double, NUMBER_COUNT> m_numbers{};
};
