/*
 * Builds the Inquire Distance text from two points. It uses each point's own text form,
 * FormatLength for the absolute x and y differences and the distance, and DecimalText for the
 * angle from the x axis.
 */
#include "geometry/distancereport.h"

#include "foundation/numbertext.h"
#include "foundation/units.h"
#include "geometry/vector3d.h"

#include <cmath>

QString DistanceReport(const CPoint2D& start, const CPoint2D& end)
{
    const double angle = CVector3D(start, end).AngleFromXAxis();
    return QStringLiteral(" Start Pt: (") + start.ToString() + QStringLiteral(")\n")
           + QStringLiteral(" End Pt: (") + end.ToString() + QStringLiteral(")\n")
           + QStringLiteral(" Dx=") + FormatLength(std::fabs(end.x - start.x))
           + QStringLiteral("\n Dy=") + FormatLength(std::fabs(end.y - start.y))
           + QStringLiteral("\n Dist=") + FormatLength(Distance(start, end))
           + QStringLiteral("\n CCW Angle=") + DecimalText(angle);
}
