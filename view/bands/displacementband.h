#pragma once

#include "view/bands/figureband.h"

// The segment from the base point to the cursor: how far and where to a drag goes (Pan,
// Inquire Distance).
class CDisplacementBand : public CFigureBand {
public:
    CDisplacementBand(const CPoint2D& base, CKestrovaView& view) : CFigureBand(base, view, WHITE) {}

protected:
    void DrawFigure(CDeviceContext& dc, const CPoint2D& cursor) const override;
};
