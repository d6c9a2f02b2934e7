#pragma once

#include "entities/entity.h"
#include "platform/logfont.h"

// A single-line label (kind 5) with the description of its font. The reference point is
// the anchor, the top-left corner of the text's unturned box. The extents follow from
// the text measured in the active view's device context (see textcontext.h) at the time
// they were last computed; they do not follow the zoom. Texts have no snap points, edit
// points, attributes or DXF output and are not mirrored, broken or trimmed.
//
// Record: the entity base record, the text, the font's height, width, escapement,
// orientation and weight (int32), its italic, underline, strike-out, character set,
// output precision, clip precision, quality and pitch-and-family bytes, its face name
// (cut to 31 characters on loading), then the point size (int32).
class CEntText : public CEntity {
    DECLARE_SERIAL(CEntText)
public:
    // The point size of a text made without a font choice: 11 points. Point sizes are
    // tenths of a point, as the font choice gives them; 11 tenths would be a dot.
    static constexpr int DEFAULT_POINT_SIZE = 110;

    // Empty, to be filled by Serialize.
    CEntText();
    // At the position, in the system's variable-pitch font at the default point size.
    CEntText(const CPoint2D& position, const QString& text);
    CEntText(const CEntText& other);

    void Serialize(CArchive& archive) override;
    std::unique_ptr<CEntity> Clone() const override;

    // The text in its colour at the anchor truncated to whole millimetres.
    void Draw(CDeviceContext& dc) const override;
    // The text and a rectangle through its extents in the current pen and brush.
    void DrawHighlighted(CDeviceContext& dc) const override;
    // The box of the measured text, turned by the escapement about the anchor; no minimum
    // size.
    void RecalcExtents() override;
    // The box's centre turns about the centre and the anchor keeps its place in the box;
    // escapement and orientation go down by the angle.
    void Rotate(double angle, const CPoint2D& centre) override;
    // The anchor moves about the centre and the point size changes by the factor.
    void Scale(const CPoint2D& centre, double factor) override;
    QString PropertiesText() const override;
    bool IsText() const override { return true; }

    // Lets the user edit the text, its font and point size in the installed text editor
    // (texteditor.h); after OK the text takes them and is updated. Always true.
    virtual bool Edit();

    const QString& GetText() const { return m_text; }
    const LOGFONT& GetFont() const { return m_font; }
    int GetPointSize() const { return m_pointSize; }

    // The font of the system's variable-pitch stock font.
    static LOGFONT StockVariableFont();

private:
    // The record with the height for drawing on the device context.
    LOGFONT DrawingFont(const CDeviceContext& dc) const;
    // Draws the text at the truncated anchor in the drawing font and the entity colour.
    void DrawText(CDeviceContext& dc) const;

    LOGFONT m_font;
    int m_pointSize = DEFAULT_POINT_SIZE;
    QString m_text;
};
