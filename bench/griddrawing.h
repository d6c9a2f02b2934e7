#pragma once

// The drawing the DXF and print benchmarks share: a grid of 200 columns whose cells each
// hold a closed rectangle, a circle, an arc and two loose lines that chain into one
// corner, five entities a cell; 100 rows make 100 000 entities, 1000 rows 1 000 000.

#include "document/exchange/dxfwriter.h"
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/line2d.h"

#include <QString>

#include <memory>
#include <vector>

namespace griddrawing {

constexpr int COLUMNS = 200;
constexpr int ENTITIES_PER_CELL = 5;
constexpr double CELL = 10.0;

inline ContourArray MakeDrawing(int rows)
{
    ContourArray contours;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            const double x = column * CELL;
            const double y = row * CELL;
            contours.push_back(std::make_unique<CContour2D>(
                std::vector<CPoint2D>{{x, y}, {x + 4, y}, {x + 4, y + 3}, {x, y + 3}}, true));
            contours.push_back(std::make_unique<CContour2D>(std::make_unique<CArc2D>(CPoint2D(x + 7, y + 2), 1.5)));
            contours.push_back(
                std::make_unique<CContour2D>(std::make_unique<CArc2D>(CPoint2D(x + 2, y + 6), 1.5, 30.0, 120.0)));
            contours.push_back(std::make_unique<CContour2D>(
                std::make_unique<CLine2D>(CPoint2D(x + 5, y + 5), CPoint2D(x + 9, y + 5))));
            contours.push_back(std::make_unique<CContour2D>(
                std::make_unique<CLine2D>(CPoint2D(x + 9, y + 5), CPoint2D(x + 9, y + 9))));
        }
    }
    return contours;
}

// Writes the contours to a DXF file on the layer "Part".
inline bool Export(const QString& path, const ContourArray& contours)
{
    CDxfWriter writer(path);
    writer.AddLayer(QStringLiteral("Part"), 0, 0);
    for (const auto& contour : contours)
        writer.WriteContour(*contour, 0);
    return writer.Save() == FileWriteStatus::ok;
}

} // namespace griddrawing
