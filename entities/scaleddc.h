#pragma once

#include "entities/devicecontext.h"
#include "geometry/box2d.h"
#include "geometry/point2d.h"

#include <QPoint>
#include <QSize>
#include <QString>

// The value truncated toward zero and held within the int range; NaN gives 0.
int TruncateToInt(double value);
// The scale times v, truncated toward zero (and held within the int range).
int ScaleToLogical(double scale, double v);
// The model value v in the logical units of the device context, at its draw scale.
int ScaleToLogical(const CDeviceContext& dc, double v);

// An integer rectangle given by its four edges.
struct IntRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// {S(xmin), S(ymin), S(xmax), S(ymax)} with S = ScaleToLogical at the context's scale.
IntRect ScaleBox(const CDeviceContext& dc, const CBox2D& box);

// Draws an arc as chords of about 0.04 radians through MoveTo and LineTo: centre and
// radius in logical units, angles in degrees, counter-clockwise for a positive sweep.
// The first line goes to the start point itself and the last one to the exact end point.
// Answers true. A context that paints draws its arcs by their size on the device instead
// (CDeviceContext::Arc).
bool DrawArcChords(CDeviceContext& dc, int cx, int cy, int radius, double startAngle, double sweepAngle);

// Draws model coordinates (millimetres) on a device context by converting every value
// with ScaleToLogical at the context's own draw scale.
class CScaledDC {
public:
    explicit CScaledDC(CDeviceContext& dc) : m_dc(dc) {}

    CDeviceContext& GetDC() const { return m_dc; }

    // Answers the previous position (logical units).
    QPoint MoveTo(double x, double y);
    void LineTo(double x, double y);
    void Rectangle(double x1, double y1, double x2, double y2);
    // The ellipse inscribed in the box.
    void Ellipse(const CBox2D& box);
    bool Arc(double cx, double cy, double radius, double startAngle, double sweepAngle);
    void TextOut(double x, double y, const QString& text);
    void TextOutline(double x, double y, const QString& text);
    // Fills the box with the colour, outlined with the current pen.
    bool FillRect(const CBox2D& box, COLORREF color);
    void SetPixel(double x, double y, COLORREF color);
    QSize SetWindowExt(double x, double y);
    QPoint SetWindowOrg(double x, double y);

    // The box's scaled width and height in device units.
    QSize SizeToDevice(const CBox2D& box) const;
    // The point's scaled coordinates in device units, taken as a displacement.
    QSize PointToDevice(const CPoint2D& point) const;
    // The model point of a device position.
    CPoint2D DeviceToPoint(const QPoint& device) const;
    // A device displacement converted to whole model units, in place.
    void DeviceToModel(QSize& pair) const;
    // The model length of n device pixels, to 0.01.
    double PixelsToLength(int n) const;
    // Both corners of a device rectangle converted to whole model units, in place.
    void DeviceRectToModel(IntRect& rect) const;
    // The model box the painter shows, grown by the margin in device pixels on every
    // side; false when the context paints on nothing.
    bool GetShownBox(int marginPixels, CBox2D& box) const;

private:
    int Logical(double v) const { return ScaleToLogical(m_dc, v); }
    // The logical units of one model unit, the divisor of the device-to-model conversions.
    int LogicalPerModelUnit() const;

    CDeviceContext& m_dc;
};
