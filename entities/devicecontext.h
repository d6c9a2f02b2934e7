#pragma once

#include "platform/colorref.h"

#include <QFont>
#include <QLine>
#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

class CPicture;
class QImage;
class QPainter;

// Rounded half away from zero and held within the int range; NaN gives 0.
inline int ClampedRound(double value)
{
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    if (!(value > low && value < high)) // NaN fails both comparisons
        return std::isnan(value) ? 0 : value > 0.0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    // Converting truncates toward zero; the largest double under a half, added, carries a
    // fraction of a half or more to the next whole number and leaves one under a half
    // short of it.
    return int(value + std::copysign(0.49999999999999994, value));
}

// The mapping of logical units to device pixels held as values of its own, so that a
// loop that also stores pixels keeps it in registers.
struct DeviceMapping {
    long long windowOrgX;
    long long windowOrgY;
    double scaleX;
    double scaleY;
    double viewportOrgX;
    double viewportOrgY;

    // The exact device position of a logical point.
    QPointF Device(int x, int y) const
    {
        return QPointF(double(x - windowOrgX) * scaleX + viewportOrgX, double(y - windowOrgY) * scaleY + viewportOrgY);
    }
    // The device pixel of a logical point.
    QPoint Pixel(int x, int y) const
    {
        const QPointF device = Device(x, y);
        return QPoint(ClampedRound(device.x()), ClampedRound(device.y()));
    }
    QPoint Pixel(const QPoint& logical) const { return Pixel(logical.x(), logical.y()); }
};

// Pen styles as entity properties and layers store them.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;

// A pen whose width is in logical units; width 0 draws one device pixel wide.
struct LogicalPen {
    int style = PS_SOLID;
    int width = 0;
    COLORREF color = RGB(0, 0, 0);

    bool operator==(const LogicalPen&) const = default;
};

// Logical units per model unit (millimetre). A logical unit is 0.01 mm on the screen,
// where the view's mapping does the zoom, and on a printer alike, where the page's mapping
// fits the drawing to the paper: curves print as smooth as they show.
inline constexpr double DRAW_SCALE_SCREEN = 100.0;
inline constexpr double DRAW_SCALE_PRINT = DRAW_SCALE_SCREEN;

struct LogicalBrush {
    bool hollow = false;
    COLORREF color = RGB(255, 255, 255);

    bool operator==(const LogicalBrush&) const = default;
};

// A drawing surface addressed in integer logical coordinates. The window origin and
// extent and the viewport origin and extent map logical to device coordinates
// (device = (logical - window origin) * viewport extent / window extent + viewport
// origin, per axis), so a negative extent turns an axis round. Lines start at the
// current position, and shapes use the selected pen and brush.
//
// Painting goes to the QPainter given, in device coordinates (its own transform is left
// as it is, normally the identity); text is therefore always upright. Without a painter
// the context only keeps its state and converts coordinates. The drawing operations are
// virtual so that a subclass can record what is drawn.
//
// Lines join at whole device pixels, as on any raster device: the lines drawn one after
// the other from a move gather into one polyline, a vertex that falls on the pixel of
// the one before it adds nothing, and the polyline is painted in one call with its pen
// when the chain ends (a move elsewhere, another pen, another kind of drawing, a change
// of mapping, or the context's end). So a dashed pen runs on along a whole chain, and a
// chain drawn exclusive-or lights each of its pixels once. A chain that stays on one
// pixel paints that pixel. Chains of a single line in a solid hairline pen wait and are
// painted together, a few thousand in a call, when something is painted in another pen
// or another kind of drawing, or the context is flushed or ends: lines of one colour
// give the same pixels in any order, drawn over or exclusive-or.
//
// An arc is drawn by its size on the device: one a few pixels across as the chain of
// its own pixels, each next to the one before; a larger one in chords that leave it by
// at most a quarter of a pixel. Drawn over what is there, the chain of an arc alone
// waits with the single lines as the pixels that the hairline paints for it
// (hairlinechain.h). A context that draws curves (a printer's, whose pixels are far finer
// than the screen's) draws an arc as the device's own cubic curves instead, a quarter turn
// at most each, within a quarter of a pixel of the circle and joined at whole pixels like
// the lines: the chain that holds them is painted as one path.
//
// The context hands the painter a pen or brush only when it differs from the one the
// painter already holds from this context, so nobody else may change the painter's pen
// or brush while the context paints.
//
// Each context carries the draw scale that model values are converted with before they
// reach it (the screen's until the one who prepares the context sets another), so that a
// printer being drawn on never changes how the screen draws.
class CDeviceContext {
public:
    explicit CDeviceContext(QPainter* painter = nullptr);
    // Paints the chain of lines under way.
    virtual ~CDeviceContext();
    CDeviceContext(const CDeviceContext&) = delete;
    CDeviceContext& operator=(const CDeviceContext&) = delete;

    // Each answers the previous value. A zero extent is refused and leaves the old one.
    QSize SetWindowExt(int cx, int cy);
    QPoint SetWindowOrg(int x, int y);
    QSize SetViewportExt(int cx, int cy);
    QPoint SetViewportOrg(int x, int y);
    QSize GetWindowExt() const { return m_windowExt; }
    QPoint GetWindowOrg() const { return m_windowOrg; }
    QSize GetViewportExt() const { return m_viewportExt; }
    QPoint GetViewportOrg() const { return m_viewportOrg; }

    // Answers the previous scale.
    double SetDrawScale(double scale) { return std::exchange(m_drawScale, scale); }
    double GetDrawScale() const { return m_drawScale; }
    // Whether arcs are drawn as cubic curves rather than chords; answers the previous
    // setting.
    bool SetDrawsCurves(bool curves) { return std::exchange(m_drawsCurves, curves); }
    bool DrawsCurves() const { return m_drawsCurves; }

    // Positions (with origins and directions), rounded to the nearest unit.
    QPoint LPtoDP(const QPoint& logical) const { return ToDevicePixel(logical.x(), logical.y()); }
    QPoint DPtoLP(const QPoint& device) const;
    // Sizes: scaled by the absolute extent ratios, without origins, rounded half away
    // from zero.
    QSize LPtoDP(const QSize& logical) const;
    QSize DPtoLP(const QSize& device) const;

    // Each answers the previous selection.
    LogicalPen SelectPen(const LogicalPen& pen);
    LogicalBrush SelectBrush(const LogicalBrush& brush);
    QFont SelectFont(const QFont& font);
    COLORREF SetTextColor(COLORREF color);
    const LogicalPen& GetPen() const { return m_pen; }
    const LogicalBrush& GetBrush() const { return m_brush; }
    QPoint GetCurrentPosition() const { return m_position; }

    // The logical rectangle of what the painter shows, grown by the margin in device
    // pixels on every side; false without a painter (everything then counts as shown).
    bool GetClipBox(int marginPixels, QRect& logical) const;
    // The vertical resolution of the painter's device in dots per inch (a printer's is
    // finer than the screen's); 0 without a painter.
    int GetDotsPerInchY() const;

    // Paints the chain of lines under way and the lines waiting now, for one who looks at
    // the device while the context lives on.
    void Flush();

    // Answers the previous current position.
    virtual QPoint MoveTo(int x, int y);
    // A line from the current position, which then moves to (x, y).
    virtual void LineTo(int x, int y);
    // Moves to the arc's start point and draws it to its end point: centre and radius
    // in logical units, angles in degrees, counter-clockwise for a positive sweep.
    // Without a painter it goes to MoveTo and LineTo as chords of about 0.04 radians
    // (DrawArcChords).
    virtual void Arc(int cx, int cy, int radius, double startAngle, double sweepAngle);
    // Outlined with the pen and filled with the brush.
    virtual void Rectangle(int x1, int y1, int x2, int y2);
    virtual void Ellipse(int left, int top, int right, int bottom);
    // The text's top-left corner at (x, y), in the text colour and the selected font.
    virtual void TextOut(int x, int y, const QString& text);
    // The outline of the text placed as TextOut places it, stroked with the pen and not
    // filled.
    virtual void TextOutline(int x, int y, const QString& text);
    virtual void SetPixel(int x, int y, COLORREF color);
    // The whole picture stretched from the corner (left, top) to the corner (right,
    // bottom), turned over along an axis whose corners are swapped; with all four values
    // 0, at its own size in device pixels at the origin.
    virtual void DrawPicture(const CPicture& picture, int left, int top, int right, int bottom);

protected:
    QPainter* Painter() const { return m_painter; }
    // The exact device position of a logical point, for painting.
    QPointF ToDevice(int x, int y) const { return Mapping().Device(x, y); }
    // The device pixel of a logical point, as LPtoDP gives it.
    QPoint ToDevicePixel(int x, int y) const { return Mapping().Pixel(x, y); }
    DeviceMapping Mapping() const
    {
        return DeviceMapping{m_windowOrg.x(), m_windowOrg.y(), m_scaleX, m_scaleY, double(m_viewportOrg.x()),
                             double(m_viewportOrg.y())};
    }

private:
    // Sets up the painter with this pen, or with the selected brush, unless it holds it.
    void ApplyPen(const LogicalPen& pen);
    void ApplyBrush();
    // Sets up the painter with no brush, for a path that is only stroked.
    void ApplyNoBrush();
    // The painter's pen and brush are to be set again before they are used.
    void ForgetPainterState();
    // Works out the factors of the mapping after a change of extents.
    void UpdateScale();
    // Starts a chain at the current position with the selected pen unless one with that
    // pen is under way.
    void StartPolyline();
    // Adds the device pixel to the chain unless it is the chain's last one.
    void AddToPolyline(const QPoint& pixel)
    {
        if (pixel != m_polyline.back())
            m_polyline.push_back(pixel);
    }
    // Draws the arc as cubic curves that join the chain under way.
    void ArcAsCurves(int cx, int cy, int radius, double startAngle, double sweepAngle);
    // Adds the lines of the chain under way to the curve chain (which it starts when empty).
    void AddPolylineToCurveChain();
    // Whether an arc of that radius in device pixels is drawn as the chain of its pixels
    // (painting on a raster image over what is there, in a solid hairline pen).
    bool DrawsArcAsPixels(double pixelRadius) const;
    // Makes the chain of an arc's pixels end with the step that the chords of the arc
    // (DrawArcChords) take into its end pixel, from the side or across the corner: the
    // hairline paints the end of a polyline by that step.
    struct ChordPoints;
    // The walk knows the pixel of the last chord point and an angle whose point lies off
    // the end pixel.
    void EndAsTheChordsDo(const ChordPoints& chords, int lastChordSteps, const QPoint& lastChordPixel,
                          double offEndAngle);
    // Ends the chain of lines under way: paints it, or sets a chain of one line or one
    // pixel in a solid hairline pen to wait with the others.
    void FlushPolyline();
    // Whether the painter paints a stepped chain of pixels (hairlinechain.h) as it paints
    // the pixels that the hairline would: drawing over what is there, unclipped and
    // untransformed, without antialiasing.
    bool PaintsChainsAsPoints() const;
    // The device pixels within which a stepped chain may be painted as points.
    const QRect& PointsArea();
    // Paints the lines and pixels waiting.
    void FlushWaiting();
    // The image painted on when the waiting pixels may be set in its memory: the pen is
    // opaque (a device context's always is), so a pixel painted over what is there
    // unclipped and untransformed on a 32-bit image takes the pen's colour, which the
    // painter would blend in one pixel at a time; else null.
    QImage* ImageTakingPixelsDirectly() const;
    // Sets those of the pixels that lie on the image to the colour.
    static void SetPixels(QImage& image, const std::vector<QPoint>& pixels, QRgb colour);
    // Paints the lines and pixels waiting unless they are in this pen.
    void FlushWaitingUnlessIn(const LogicalPen& pen);
    // Lets lines and pixels in this pen wait from now on.
    void WaitIn(const LogicalPen& pen);

    QPainter* m_painter;
    double m_drawScale = DRAW_SCALE_SCREEN;
    bool m_drawsCurves = false;
    QSize m_windowExt{1, 1};
    QPoint m_windowOrg;
    QSize m_viewportExt{1, 1};
    QPoint m_viewportOrg;
    // Viewport extent over window extent, per axis.
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    QPoint m_position;
    LogicalPen m_pen;
    LogicalBrush m_brush;
    QFont m_font;
    COLORREF m_textColor = RGB(0, 0, 0);

    // What the painter holds from this context; empty when it has to be set.
    std::optional<LogicalPen> m_painterPen;
    std::optional<LogicalBrush> m_painterBrush;
    // The device pixels of the chain of lines under way, none repeated next to itself,
    // and its pen; empty when no chain is under way.
    std::vector<QPoint> m_polyline;
    LogicalPen m_polylinePen;
    // Once an arc's curves have joined the chain under way: the chain up to the last of
    // them, which ends on the first pixel of m_polyline, whose others follow in lines.
    QPainterPath m_curveChain;
    // Whether the chain under way is one arc's pixels from a start of its own: drawn
    // over what is there, it may wait as the pixels the hairline paints for it.
    bool m_polylineIsOneArc = false;
    std::optional<QRect> m_pointsArea;
    // The single lines and the pixels waiting to be painted, in device pixels, and
    // their pen.
    std::vector<QLine> m_waitingLines;
    std::vector<QPoint> m_waitingPoints;
    LogicalPen m_waitingPen;
};

// Selects a pen for the lifetime of the object and the previous one back afterwards.
class CPenSelection {
public:
    CPenSelection(CDeviceContext& dc, const LogicalPen& pen) : m_dc(dc), m_previous(dc.SelectPen(pen)) {}
    ~CPenSelection() { m_dc.SelectPen(m_previous); }
    CPenSelection(const CPenSelection&) = delete;
    CPenSelection& operator=(const CPenSelection&) = delete;

private:
    CDeviceContext& m_dc;
    LogicalPen m_previous;
};

// The same for a brush.
class CBrushSelection {
public:
    CBrushSelection(CDeviceContext& dc, const LogicalBrush& brush) : m_dc(dc), m_previous(dc.SelectBrush(brush)) {}
    ~CBrushSelection() { m_dc.SelectBrush(m_previous); }
    CBrushSelection(const CBrushSelection&) = delete;
    CBrushSelection& operator=(const CBrushSelection&) = delete;

private:
    CDeviceContext& m_dc;
    LogicalBrush m_previous;
};
