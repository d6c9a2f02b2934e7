#pragma once

#include "entities/entity.h"
#include "foundation/picture.h"

#include <memory>

// The job's picture (kind 7), shown in a rectangle of the drawing: width and height in
// millimetres, one millimetre per pixel when loaded from a file. The height is stored
// negated, because the picture is held top-down: while it is upright the stored height is
// negative and the reference point is its top-left corner, normally (0, -stored height),
// so that it covers x from 0 to the width and y from 0 to the height. Pictures are never
// copied.
//
// Record: the entity base record, width, stored height (doubles), then the picture's
// archive form.
class CEntPicture : public CEntity {
    DECLARE_SERIAL(CEntPicture)
public:
    // 5000 x 5000 without a picture.
    CEntPicture();
    CEntPicture(const CEntPicture&) = delete;

    // The picture of the file, its pixel size taken as millimetres, named after the
    // file's title; null, after a message naming the file, when it cannot be read or is
    // not a picture.
    static std::unique_ptr<CEntPicture> FromFile(const QString& path);

    // An empty picture is stored as such, so that the record can always be read again.
    void Serialize(CArchive& archive) override;

    // The frame of a selected picture, then the picture.
    void Draw(CDeviceContext& dc) const override;
    // A blue frame 5 mm outside the extents with a 10 mm square about each corner, on a
    // visible layer only.
    void DrawHighlighted(CDeviceContext& dc) const override;
    // The box of the drawn rectangle, without a minimum size.
    void RecalcExtents() override;
    // Width and height change by the factor; the picture stays anchored at the origin.
    void Scale(const CPoint2D& centre, double factor) override;
    QString PropertiesText() const override;

    // A width of 0 or less becomes 5000.
    void SetWidth(double width);
    // A positive height is stored negated; 0 or less gives 5000 of the stored sign. The
    // reference point becomes (0, -stored height).
    void SetHeight(double height);
    double GetWidth() const { return m_pictureWidth; }
    // The stored height, negative while the picture is upright.
    double GetHeight() const { return m_pictureHeight; }
    const CPicture& GetPicture() const { return m_picture; }

    // Moves the picture so that its centre mirrors about the axis through point, then
    // turns it over about that axis's direction in place: upside down for the axis
    // angle 0, else left to right.
    void Flip(double axisAngle, const CPoint2D& point);

private:
    double m_pictureWidth = 5000.0;
    double m_pictureHeight = -5000.0;
    CPicture m_picture;
};
