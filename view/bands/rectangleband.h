#pragma once

#include "view/bands/figureband.h"

// The axis-parallel rectangle with corners at the base point and the cursor (Window Pick,
// Zoom Window, Rectangle).
class CRectangleBand : public CFigureBand {
public:
    CRectangleBand(const CPoint2D& base, CKestrovaView& view) : CFigureBand(base, view, WHITE) {}

protected:
    void DrawFigure(CDeviceContext& dc, const CPoint2D& cursor) const override;
};
