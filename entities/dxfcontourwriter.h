#pragma once

class CContour2D;

// The DXF export as entities see it: each entity with an outline hands its contours over
// one by one, with the number of the export layer they belong to.
class CDxfContourWriter {
public:
    virtual ~CDxfContourWriter() = default;
    virtual void WriteContour(const CContour2D& contour, int layerIndex) = 0;
};
