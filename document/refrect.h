#pragma once

#include "geometry/point2d.h"

#include <QString>

#include <array>

class CArchive;

// The reference rectangle of a job: the name and size of the physical rectangle
// photographed with the template, and its four corners as picked on the picture, in
// drawing coordinates (y upwards): 0 top-left, 1 bottom-left, 2 bottom-right, 3 top-right.
// A corner counts only while it is set.
class CRefRect {
public:
    static constexpr int CORNER_COUNT = 4;
    // The smallest length and width of a rectangle that has been applied to a picture.
    static constexpr double MIN_DEFINED_SIZE = 100.0;

    const QString& GetName() const { return m_name; }
    // Millimetres along x and along y of the rectified picture.
    double GetLength() const { return m_length; }
    double GetWidth() const { return m_width; }

    // Corners outside 0 to 3 are never set and refuse points.
    bool IsPointSet(int corner) const;
    // The stored point, whether or not the corner is set.
    CPoint2D GetPoint(int corner) const;
    // Stores the point and sets the corner; false, and nothing changes, when the corner is
    // already set or the point is refused.
    bool SetPoint(int corner, const CPoint2D& point);
    // Every point is acceptable as a corner.
    bool ValidatePoint(const CPoint2D& point) const;
    // Clears the corner; its point stays.
    void ClearPoint(int corner);
    bool AreAllPointsSet() const;
    // Named, at least 100 by 100 mm (exact comparisons) and all corners set: the rectangle
    // has been applied to the picture.
    bool IsDefined() const;
    void SetSize(const QString& name, double length, double width);

    // Name, length, width, the four set flags (words), then the four points.
    void Serialize(CArchive& archive);

private:
    static bool IsCorner(int corner) { return corner >= 0 && corner < CORNER_COUNT; }

    QString m_name;
    double m_length = 1.0;
    double m_width = 1.0;
    std::array<bool, CORNER_COUNT> m_set{};
    std::array<CPoint2D, CORNER_COUNT> m_points{};
};
