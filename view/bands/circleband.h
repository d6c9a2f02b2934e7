#pragma once

#include "view/bands/figureband.h"

// The circle about the base point through the cursor (Circle Center-Radius).
class CCircleBand : public CFigureBand {
public:
    CCircleBand(const CPoint2D& centre, CKestrovaView& view) : CFigureBand(centre, view, WHITE) {}

protected:
    void DrawFigure(CDeviceContext& dc, const CPoint2D& cursor) const override;
};
