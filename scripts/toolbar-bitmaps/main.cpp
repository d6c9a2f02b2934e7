// Draws the toolbar bitmaps of resources/bitmaps/: for every toolbar of
// resources/toolbars.json a strip of 32 x 32 images, one per button in the toolbar's
// order, on the mask colour magenta; a normal and a hot (pointed at) strip per toolbar.
// Also draws the other pictures of the program: the bulb of the tip of the day (104.png)
// the splash window (splash.png), the pictures of the arc and line input dialogs, and
// the menu pictures of toolbar 270: 16 x 15 images on the button face grey, which is
// their transparent colour.
// Run by scripts/make-toolbar-bitmaps.sh; the PNG files it writes are kept in the
// repository.

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// Draws every picture from code with QPainter and writes each as a PNG into the folder given on
// the command line. Icons builds a map from command id to a drawing lambda. main reads each
// toolbar's button order from the JSON, looks up each id and pastes Render's 32 x 32 cell for it
// into a strip, once plain and once hot. Render and MenuPictures both start from Art's transparent
// drawing and flatten it, each with its own alpha cut-off and background. The helpers that fill
// put the brush back to none, so a later outline in the same icon is only stroked.
constexpr int SIZE = 32;
// Shared palette: changing one of these recolours every picture that uses it.
const QColor INK(0x1f, 0x3a, 0x7a);
const QColor RED(0xc8, 0x20, 0x20);
const QColor GREEN(0x1e, 0x8c, 0x3a);
const QColor YELLOW(0xf0, 0xc0, 0x20);
const QColor PAPER(0xff, 0xff, 0xff);
const QColor GREY(0x70, 0x70, 0x70);
const QColor PICTURE_SKY(0x7a, 0xb8, 0xf0);

// Bitmap ids (normal, hot) of each toolbar resource.
const std::map<int, std::pair<int, int>> BITMAPS = {
    {106, {136, 135}}, {268, {138, 137}}, {267, {134, 133}},
    {266, {132, 131}}, {269, {140, 139}}, {351, {352, 353}},
};

using Icon = std::function<void(QPainter&)>;

// Round caps and joins make short thick strokes and polyline corners in the 32-pixel icons come
// out rounded rather than square.
QPen Pen(const QColor& color, double width = 2.0, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(color, width, style, Qt::RoundCap, Qt::RoundJoin);
}

// Sets its own pen on each call, so a line never inherits the pen a previous helper left behind.
void Line(QPainter& p, double x1, double y1, double x2, double y2, const QColor& c = INK, double w = 2.0)
{
    p.setPen(Pen(c, w));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// Fills a disc of radius r with no outline and resets the brush afterwards. The pen is left as
// NoPen, so a caller must set a pen before stroking again.
void Dot(QPainter& p, double x, double y, const QColor& c = RED, double r = 2.5)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(x, y), r, r);
    p.setBrush(Qt::NoBrush);
}

// Half-width h is centred on (x, y). The default 2.5 gives a 5 x 5 marker, matching Dot's default
// diameter.
void Square(QPainter& p, double x, double y, const QColor& c = RED, double h = 2.5)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(x - h, y - h, 2 * h, 2 * h));
    p.setBrush(Qt::NoBrush);
}

// Draws the shaft, then a head whose two back corners lie 5 px behind the tip at 0.5 rad either
// side of the shaft direction. For (16, 16) to (16, 3), a is -pi/2 and the back corners come out
// near (18.4, 7.4) and (13.6, 7.4). The head is filled and also outlined with a 1 px pen of the
// same colour.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c = INK, double w = 2.0)
{
    Line(p, from.x(), from.y(), to.x(), to.y(), c, w);
    const double a = std::atan2(to.y() - from.y(), to.x() - from.x());
    const double l = 5.0;
    QPolygonF head;
    head << to << to - QPointF(l * std::cos(a - 0.5), l * std::sin(a - 0.5))
         << to - QPointF(l * std::cos(a + 0.5), l * std::sin(a + 0.5));
    p.setPen(Pen(c, 1.0));
    p.setBrush(c);
    p.drawPolygon(head);
    p.setBrush(Qt::NoBrush);
}

// The text is centred in r, and its size is set in pixels, so it does not change with screen
// resolution.
void Text(QPainter& p, const QRectF& r, const QString& text, const QColor& c = INK, int size = 14, bool bold = true)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(size);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
}

// A sheet with its top-right corner cut off 6 px diagonally, filled white so it covers whatever
// lies under it. The two extra lines draw the folded flap inside the cut.
void Page(QPainter& p, double x, double y, double w, double h)
{
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - 6, y);
    path.lineTo(x + w, y + 6);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubpath();
    p.setPen(Pen(INK, 1.5));
    p.setBrush(PAPER);
    p.drawPath(path);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(x + w - 6, y), QPointF(x + w - 6, y + 6));
    p.drawLine(QPointF(x + w - 6, y + 6), QPointF(x + w, y + 6));
}

// The lens of radius r is filled light blue. The thick grey handle starts 0.7 r along the
// down-right diagonal, near the rim, and runs 8 px further. With the defaults the handle runs from
// (18.6, 18.6) to (26.6, 26.6), so callers draw their signs inside the lens around (13, 13).
void Magnifier(QPainter& p, double cx = 13, double cy = 13, double r = 8)
{
    p.setPen(Pen(INK, 2.5));
    p.setBrush(QColor(0xdd, 0xee, 0xff));
    p.drawEllipse(QPointF(cx, cy), r, r);
    p.setBrush(Qt::NoBrush);
    Line(p, cx + r * 0.7, cy + r * 0.7, cx + r * 0.7 + 8, cy + r * 0.7 + 8, GREY, 4.0);
}

// Twenty-five small dots at 6, 11, 16, 21 and 26 on each axis, forming a 5 x 5 lattice that fills
// the cell.
void Grid(QPainter& p, const QColor& c = INK)
{
    for (int x = 6; x <= 26; x += 5)
        for (int y = 6; y <= 26; y += 5)
            Dot(p, x, y, c, 1.3);
}

// L-shaped axes: the left edge and the bottom edge meet at (5, 27).
void Corner(QPainter& p)
{
    Line(p, 5, 6, 5, 27);
    Line(p, 5, 27, 27, 27);
}

// The corners are dotted in the order top-left, top-right, bottom-right, bottom-left. The index
// highlighted (0 to 3) gets a larger red dot and its number, highlighted + 1, in the middle; -1
// highlights no corner and prints no number.
void RefRect(QPainter& p, int highlighted)
{
    p.setPen(Pen(INK, 1.5, Qt::DashLine));
    p.drawRect(QRectF(6, 7, 20, 18));
    const QPointF corners[] = {{6, 7}, {26, 7}, {26, 25}, {6, 25}};
    for (int i = 0; i < 4; ++i)
        Dot(p, corners[i].x(), corners[i].y(), i == highlighted ? RED : GREY, i == highlighted ? 3.5 : 2.0);
    if (highlighted >= 0)
        Text(p, QRectF(8, 9, 16, 14), QString::number(highlighted + 1), RED, 12);
}

// Every id that a toolbar in the JSON lists must have an entry here, or main stops with an error.
// Ids present here but listed nowhere are never drawn. Each lambda draws in a 32 x 32 space with y
// growing downwards.
std::map<int, Icon> Icons()
{
    std::map<int, Icon> icons;
    // Main toolbar.
    icons[57600] = [](QPainter& p) { Page(p, 7, 3, 18, 25); Text(p, QRectF(18, 16, 14, 14), "*", YELLOW, 18); };
    // The back of the folder, with its tab, is drawn first; the lighter front flap is drawn second
    // so it overlaps the back.
    icons[57601] = [](QPainter& p) {
        p.setPen(Pen(INK, 1.5));
        p.setBrush(YELLOW);
        p.drawPolygon(QPolygonF({{3, 9}, {11, 9}, {13, 11}, {27, 11}, {27, 26}, {3, 26}}));
        p.setBrush(YELLOW.lighter(130));
        p.drawPolygon(QPolygonF({{6, 15}, {30, 15}, {27, 26}, {3, 26}}));
    };
    // Drawn back to front: the blue rounded body first, then the white top plate and the grey
    // bottom plate over it.
    icons[57603] = [](QPainter& p) {
        p.setPen(Pen(INK, 1.5));
        p.setBrush(QColor(0x30, 0x50, 0xa0));
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
        p.setBrush(PAPER);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.setBrush(QColor(0xd0, 0xd0, 0xd0));
        p.drawRect(QRectF(8, 18, 16, 10));
    };
    // Four grey text lines at y 11, 15, 19 and 23, then a green disc with a white letter over the
    // page's bottom-right corner.
    icons[32842] = [](QPainter& p) {
        Page(p, 7, 3, 18, 25);
        for (int y = 11; y <= 23; y += 4)
            Line(p, 10, y, 21, y, GREY, 1.5);
        Dot(p, 24, 24, GREEN, 5);
        Text(p, QRectF(19, 19, 10, 10), "i", PAPER, 9);
    };
    icons[57607] = [](QPainter& p) {
        p.setPen(Pen(INK, 1.5));
        p.setBrush(PAPER);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(0xb0, 0xb0, 0xb8));
        p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
        p.setBrush(PAPER);
        p.drawRect(QRectF(9, 19, 14, 10));
        Dot(p, 25, 16, GREEN, 1.5);
    };
    // The magnifier is drawn after the page so the lens covers part of it.
    icons[57609] = [](QPainter& p) { Page(p, 4, 3, 18, 25); Magnifier(p, 19, 18, 6); };
    icons[57635] = [](QPainter& p) {
        p.setPen(Pen(INK, 2.0));
        p.drawEllipse(QPointF(10, 24), 4, 4);
        p.drawEllipse(QPointF(22, 24), 4, 4);
        Line(p, 12, 21, 21, 4, GREY, 2.5);
        Line(p, 20, 21, 11, 4, GREY, 2.5);
    };
    // The second page is drawn later and filled white, so it hides the part of the first page it
    // overlaps.
    icons[57634] = [](QPainter& p) { Page(p, 4, 3, 15, 19); Page(p, 13, 10, 15, 19); };
    icons[57637] = [](QPainter& p) {
        p.setPen(Pen(INK, 1.5));
        p.setBrush(QColor(0xb0, 0x80, 0x40));
        p.drawRoundedRect(QRectF(4, 5, 18, 23), 2, 2);
        p.setBrush(GREY);
        p.drawRect(QRectF(9, 3, 8, 5));
        Page(p, 13, 11, 15, 18);
    };
    // This icon and the next are mirror images about x = 16: a thick curve whose end is covered by
    // the shaft of a short arrow.
    icons[57643] = [](QPainter& p) {
        QPainterPath path;
        path.moveTo(24, 24);
        path.cubicTo(30, 12, 18, 6, 8, 13);
        p.setPen(Pen(INK, 3.0));
        p.drawPath(path);
        Arrow(p, {12, 10}, {6, 15}, INK, 3.0);
    };
    icons[57644] = [](QPainter& p) {
        QPainterPath path;
        path.moveTo(8, 24);
        path.cubicTo(2, 12, 14, 6, 24, 13);
        p.setPen(Pen(INK, 3.0));
        p.drawPath(path);
        Arrow(p, {20, 10}, {26, 15}, INK, 3.0);
    };
    icons[32811] = [](QPainter& p) { Line(p, 7, 7, 25, 25, RED, 4.5); Line(p, 25, 7, 7, 25, RED, 4.5); };
    // A radius-12 disc drawn with Dot, with a large white letter centred on it.
    icons[57664] = [](QPainter& p) { Dot(p, 16, 16, QColor(0x20, 0x60, 0xc0), 12); Text(p, QRectF(4, 4, 24, 24), "i", PAPER, 18); };
    icons[57670] = [](QPainter& p) {
        p.setPen(Pen(INK, 1.0));
        p.setBrush(PAPER);
        p.drawPolygon(QPolygonF({{4, 3}, {4, 22}, {9, 17}, {13, 26}, {16, 25}, {12, 16}, {18, 16}}));
        Text(p, QRectF(15, 4, 16, 22), "?", QColor(0x20, 0x60, 0xc0), 20);
    };
    // Snaps.
    icons[32856] = [](QPainter& p) { Grid(p); };
    icons[32864] = [](QPainter& p) {
        Grid(p, GREY);
        Line(p, 16, 4, 16, 28, RED, 1.5);
        Line(p, 4, 16, 28, 16, RED, 1.5);
        Square(p, 16, 16, RED, 3);
    };
    // Two pairs of red arrows, one along the bottom and one along the right edge; each pair starts
    // at 11 and points both ways.
    icons[32859] = [](QPainter& p) {
        Grid(p, GREY);
        Arrow(p, {11, 28}, {6, 28}, RED, 1.5);
        Arrow(p, {11, 28}, {16, 28}, RED, 1.5);
        Arrow(p, {28, 11}, {28, 6}, RED, 1.5);
        Arrow(p, {28, 11}, {28, 16}, RED, 1.5);
    };
    icons[32863] = [](QPainter& p) {
        Corner(p);
        p.setPen(Pen(RED, 1.5));
        p.drawRect(QRectF(5, 21, 6, 6));
    };
    icons[32865] = [](QPainter& p) {
        Line(p, 16, 4, 16, 28, GREY, 1.5);
        Line(p, 4, 16, 28, 16, GREY, 1.5);
        Line(p, 11, 11, 21, 21, INK, 2.0);
        Line(p, 21, 11, 11, 21, INK, 2.0);
        p.setPen(Pen(RED, 2.0));
        p.drawRect(QRectF(10, 10, 12, 12));
    };
    icons[32866] = [](QPainter& p) { Line(p, 4, 26, 22, 8); p.setPen(Pen(RED, 2.0)); p.drawRect(QRectF(18, 4, 9, 9)); };
    icons[32867] = [](QPainter& p) {
        Line(p, 4, 26, 28, 6);
        p.setPen(Pen(RED, 2.0));
        p.drawPolygon(QPolygonF({{16, 9}, {22, 20}, {10, 20}}));
    };
    icons[32868] = [](QPainter& p) {
        p.setPen(Pen(INK, 2.0));
        p.drawEllipse(QPointF(16, 16), 11, 11);
        Line(p, 12, 16, 20, 16, RED, 2.0);
        Line(p, 16, 12, 16, 20, RED, 2.0);
    };
    icons[32869] = [](QPainter& p) {
        Line(p, 4, 26, 28, 26);
        Line(p, 16, 5, 16, 26);
        p.setPen(Pen(RED, 1.5));
        p.drawRect(QRectF(16, 20, 6, 6));
    };
    icons[32870] = [](QPainter& p) {
        Line(p, 4, 6, 28, 26);
        Line(p, 4, 26, 28, 6);
        p.setPen(Pen(RED, 2.0));
        p.drawEllipse(QPointF(16, 16), 6, 6);
    };
    // Insert Entity.
    icons[32776] = [](QPainter& p) { Line(p, 8, 8, 24, 24, RED, 3.0); Line(p, 24, 8, 8, 24, RED, 3.0); };
    icons[32777] = [](QPainter& p) { Line(p, 5, 26, 27, 6); Square(p, 5, 26); Square(p, 27, 6); };
    icons[32778] = [](QPainter& p) {
        p.setPen(Pen(INK, 2.0));
        // The ellipse box (4, 8, 24, 36) has its centre at (16, 26), below the icon's middle, so
        // only its upper part shows. Angles are in sixteenths of a degree, here 30 to 150 degrees.
        // The three dots mark the arc's ends and its top point (16, 8).
        p.drawArc(QRectF(4, 8, 24, 36), 30 * 16, 120 * 16);
        Dot(p, 5.6, 17.3);
        Dot(p, 16, 8);
        Dot(p, 26.4, 17.3);
    };
    icons[32779] = [](QPainter& p) { p.setPen(Pen(INK, 2.0)); p.drawRect(QRectF(4, 8, 24, 17)); };
    icons[32830] = [](QPainter& p) {
        p.setPen(Pen(INK, 2.0));
        p.drawEllipse(QPointF(16, 16), 12, 12);
        // (24.5, 7.5) lies on the radius-12 circle at 45 degrees up-right, since 12 cos 45 is
        // about 8.5.
        Line(p, 16, 16, 24.5, 7.5, RED, 1.5);
        Dot(p, 16, 16);
    };
    icons[32829] = [](QPainter& p) {
        p.setPen(Pen(INK, 2.0));
        p.drawEllipse(QPointF(16, 16), 12, 12);
        Dot(p, 4, 16);
        Dot(p, 16, 4);
        // (24.5, 24.5) lies on the circle for the same reason, here at 45 degrees down-right.
        Dot(p, 24.5, 24.5);
    };
    icons[32832] = [](QPainter& p) {
        p.setPen(Pen(INK, 2.0));
        p.drawEllipse(QPointF(16, 16), 12, 12);
        // Seven dots 0.9 rad apart span 5.4 rad, less than a full turn of about 6.28, so none
        // overlap and a gap is left before the first dot.
        for (int i = 0; i < 7; ++i) {
            const double a = i * 0.9;
            Dot(p, 16 + 12 * std::cos(a), 16 + 12 * std::sin(a), RED, 1.8);
        }
    };
    icons[32780] = [](QPainter& p) { p.setPen(Pen(INK, 2.0)); p.drawEllipse(QRectF(3, 8, 26, 16)); };
    icons[32781] = [](QPainter& p) {
        QPolygonF hexagon;
        // Six vertices 60 degrees apart on a radius of 12, starting at (28, 16), so the hexagon
        // has a point on the left and on the right.
        for (int i = 0; i < 6; ++i)
            hexagon << QPointF(16 + 12 * std::cos(i * M_PI / 3), 16 + 12 * std::sin(i * M_PI / 3));
        p.setPen(Pen(INK, 2.0));
        p.drawPolygon(hexagon);
    };
    icons[32782] = [](QPainter& p) {
        p.setPen(Pen(INK, 2.0));
        p.drawPolyline(QPolygonF({{4, 24}, {10, 8}, {18, 22}, {28, 6}}));
        // The red squares sit on exactly the polyline's four vertices.
        for (QPointF v : {QPointF(4, 24), QPointF(10, 8), QPointF(18, 22), QPointF(28, 6)})
            Square(p, v.x(), v.y(), RED, 2);
    };
    icons[32783] = [](QPainter& p) {
        QPainterPath path;
        path.moveTo(4, 24);
        path.cubicTo(10, 2, 20, 30, 28, 8);
        p.setPen(Pen(INK, 2.0));
        p.drawPath(path);
        Dot(p, 4, 24);
        Dot(p, 28, 8);
    };
    icons[32855] = [](QPainter& p) {
        QPainterPath path;
        path.moveTo(3, 20);
        path.cubicTo(7, 10, 10, 28, 14, 18);
        path.cubicTo(17, 10, 19, 24, 22, 16);
        p.setPen(Pen(INK, 2.0));
        p.drawPath(path);
        // The thick yellow stroke continues from the path's end point (22, 16).
        Line(p, 22, 16, 29, 5, YELLOW, 4.0);
    };
    icons[32809] = [](QPainter& p) {
        // The grey ground and the dark ellipse are filled with no outline. The dotted red ellipse
        // is then stroked on the same box, so it traces the filled ellipse's edge.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xc0, 0xc0, 0xc0));
        p.drawRect(QRectF(3, 4, 26, 24));
        p.setBrush(QColor(0x60, 0x60, 0x60));
        p.drawEllipse(QRectF(7, 8, 18, 16));
        p.setBrush(Qt::NoBrush);
        p.setPen(Pen(RED, 2.0, Qt::DotLine));
        p.drawEllipse(QRectF(7, 8, 18, 16));
    };
    icons[32828] = [](QPainter& p) { Text(p, QRectF(2, 2, 28, 28), "A", INK, 24); };
    // Editing.
    icons[32784] = [](QPainter& p) {
        Arrow(p, {16, 16}, {16, 3});
        Arrow(p, {16, 16}, {16, 29});
        Arrow(p, {16, 16}, {3, 16});
        Arrow(p, {16, 16}, {29, 16});
    };
    icons[32785] = [](QPainter& p) {
        p.setPen(Pen(INK, 2.5));
        // The arc runs counter-clockwise from 90 degrees through 270 degrees and ends at the
        // right-hand point (27, 16). This leaves the top-right quarter open, and the arrow head is
        // drawn in that gap.
        p.drawArc(QRectF(5, 5, 22, 22), 90 * 16, 270 * 16);
        Arrow(p, {22, 5.5}, {27, 10}, INK, 2.5);
        Dot(p, 16, 16);
    };
    // A filled triangle on the left of the red axis at x = 16 and its hollow mirror image on the
    // right. The next icon is the same design turned onto the horizontal axis at y = 16.
    icons[32835] = [](QPainter& p) {
        Line(p, 16, 3, 16, 29, RED, 1.5);
        p.setPen(Pen(INK, 1.5));
        p.setBrush(INK);
        p.drawPolygon(QPolygonF({{13, 8}, {13, 24}, {4, 24}}));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({{19, 8}, {19, 24}, {28, 24}}));
    };
    icons[32836] = [](QPainter& p) {
        Line(p, 3, 16, 29, 16, RED, 1.5);
        p.setPen(Pen(INK, 1.5));
        p.setBrush(INK);
        p.drawPolygon(QPolygonF({{8, 13}, {24, 13}, {24, 4}}));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({{8, 19}, {24, 19}, {24, 28}}));
    };
    icons[32786] = [](QPainter& p) {
        p.setPen(Pen(GREY, 1.5));
        p.drawRect(QRectF(4, 16, 10, 10));
        p.setPen(Pen(INK, 2.0));
        p.drawRect(QRectF(4, 4, 22, 22));
        Arrow(p, {10, 20}, {22, 8}, RED, 1.5);
    };
    icons[32792] = [](QPainter& p) {
        Line(p, 3, 22, 14, 12);
        Line(p, 29, 22, 18, 12);
        Arrow(p, {10, 26}, {15, 20}, RED, 1.5);
        Arrow(p, {22, 26}, {17, 20}, RED, 1.5);
    };
    icons[32794] = [](QPainter& p) { Line(p, 3, 16, 12, 16); Line(p, 20, 16, 29, 16); Line(p, 14, 9, 18, 23, RED, 1.5); };
    icons[32837] = [](QPainter& p) {
        Line(p, 16, 3, 16, 29);
        Line(p, 3, 16, 16, 16);
        p.setPen(Pen(RED, 2.0, Qt::DashLine));
        p.drawLine(QPointF(16, 16), QPointF(29, 16));
    };
    icons[32788] = [](QPainter& p) {
        QPainterPath path;
        path.moveTo(4, 20);
        path.cubicTo(12, 6, 20, 6, 28, 20);
        p.setPen(Pen(INK, 2.0));
        p.drawPath(path);
        p.setPen(Pen(RED, 2.0));
        // translated returns a shifted copy and leaves path unchanged, so the red curve is the
        // same shape 8 px lower.
        p.drawPath(path.translated(0, 8));
    };
    icons[32798] = [](QPainter& p) {
        Line(p, 27, 3, 27, 29, GREY, 2.5);
        Line(p, 3, 16, 14, 16);
        p.setPen(Pen(RED, 2.0, Qt::DashLine));
        p.drawLine(QPointF(14, 16), QPointF(22, 16));
        Arrow(p, {20, 16}, {26, 16}, RED, 2.0);
    };
    // The red segment meets the vertical and horizontal lines exactly at their ends, (5, 14) and
    // (14, 5).
    icons[32802] = [](QPainter& p) {
        Line(p, 5, 28, 5, 14);
        Line(p, 5, 14, 14, 5, RED, 2.5);
        Line(p, 14, 5, 28, 5);
    };
    icons[32804] = [](QPainter& p) {
        Line(p, 5, 28, 5, 16);
        p.setPen(Pen(RED, 2.5));
        // A quarter of the 22 x 22 box, from 90 to 180 degrees. It runs from (16, 5) to (5, 16),
        // the ends of the two straight lines.
        p.drawArc(QRectF(5, 5, 22, 22), 90 * 16, 90 * 16);
        Line(p, 16, 5, 28, 5);
    };
    icons[32854] = [](QPainter& p) {
        p.setPen(Pen(INK, 2.0));
        p.drawRect(QRectF(5, 5, 22, 22));
        for (QPointF c : {QPointF(5, 5), QPointF(27, 5), QPointF(27, 27), QPointF(5, 27)})
            Dot(p, c.x(), c.y(), RED, 3);
    };
    icons[32806] = [](QPainter& p) {
        Line(p, 5, 25, 25, 7);
        Square(p, 5, 25, GREEN, 3);
        Square(p, 15, 16, GREEN, 3);
        Square(p, 25, 7, GREEN, 3);
    };
    // Reference.
    icons[32872] = [](QPainter& p) {
        // The sky rectangle is drawn first, then the green hills, and last the yellow sun with no
        // pen.
        p.setPen(Pen(INK, 1.5));
        p.setBrush(PICTURE_SKY);
        p.drawRect(QRectF(3, 5, 26, 22));
        p.setBrush(GREEN);
        p.drawPolygon(QPolygonF({{3, 27}, {12, 14}, {19, 22}, {23, 17}, {29, 27}}));
        p.setBrush(YELLOW);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(22, 10), 3, 3);
    };
    // One icon per corner index of RefRect, 0 to 3.
    icons[32845] = [](QPainter& p) { RefRect(p, 0); };
    icons[32846] = [](QPainter& p) { RefRect(p, 1); };
    icons[32847] = [](QPainter& p) { RefRect(p, 2); };
    icons[32848] = [](QPainter& p) { RefRect(p, 3); };
    // -1 draws the reference rectangle with no corner highlighted.
    icons[32849] = [](QPainter& p) {
        RefRect(p, -1);
        Line(p, 10, 26, 22, 12, QColor(0x60, 0x40, 0x20), 3.0);
        Text(p, QRectF(18, 2, 14, 14), "*", YELLOW, 18);
    };
    icons[32839] = [](QPainter& p) {
        p.setPen(Pen(INK, 2.0));
        p.drawRect(QRectF(7, 4, 18, 16));
        Arrow(p, {16, 26}, {7, 26}, RED, 1.5);
        Arrow(p, {16, 26}, {25, 26}, RED, 1.5);
    };
    // View Helper.
    icons[32810] = [](QPainter& p) {
        // The dashed rectangle is drawn first. The pointer is filled white afterwards so it covers
        // the rectangle's corner.
        p.setPen(Pen(INK, 1.5, Qt::DashLine));
        p.drawRect(QRectF(3, 3, 20, 16));
        p.setPen(Pen(INK, 1.0));
        p.setBrush(PAPER);
        p.drawPolygon(QPolygonF({{17, 13}, {17, 29}, {21, 25}, {24, 31}, {27, 30}, {24, 24}, {29, 24}}));
    };
    // The lens centre is (13, 13), so the plus and minus signs are drawn across it with arms
    // reaching 4 px either way.
    icons[32812] = [](QPainter& p) { Magnifier(p); Line(p, 9, 13, 17, 13, INK, 2.0); Line(p, 13, 9, 13, 17, INK, 2.0); };
    icons[32813] = [](QPainter& p) { Magnifier(p); Line(p, 9, 13, 17, 13, INK, 2.0); };
    icons[32814] = [](QPainter& p) { Magnifier(p); Text(p, QRectF(5, 5, 16, 16), "A", INK, 10); };
    icons[32831] = [](QPainter& p) { Magnifier(p); Arrow(p, {18, 13}, {8, 13}, GREEN, 2.0); };
    icons[32815] = [](QPainter& p) {
        Magnifier(p);
        p.setPen(Pen(RED, 1.0, Qt::DashLine));
        p.drawRect(QRectF(8.5, 8.5, 9, 9));
    };
    icons[32816] = [](QPainter& p) {
        Magnifier(p);
        p.setPen(Pen(INK, 1.5));
        p.drawRect(QRectF(9, 9, 8, 8));
    };
    icons[32820] = [](QPainter& p) {
        p.setPen(Pen(INK, 1.5));
        p.setBrush(QColor(0xf5, 0xd5, 0xb0));
        QPainterPath hand;
        hand.addRoundedRect(QRectF(8, 14, 16, 14), 5, 5);
        for (int i = 0; i < 4; ++i)
            hand.addRoundedRect(QRectF(8 + i * 4, 5 + (i == 0 || i == 3 ? 3 : 0), 4, 14), 2, 2);
        // The palm and the four fingers are separate rounded rectangles, with the outer two
        // fingers 3 px lower. simplified merges the overlapping subpaths into one outline, so no
        // inner edges are stroked.
        p.drawPath(hand.simplified());
    };
    // Three diamonds 7 px apart, drawn top first so each lower one overlaps the one above it.
    icons[32862] = [](QPainter& p) {
        const QColor colors[] = {QColor(0x40, 0x80, 0xe0), QColor(0x40, 0xc0, 0x60), YELLOW};
        for (int i = 0; i < 3; ++i) {
            p.setPen(Pen(INK, 1.2));
            p.setBrush(colors[i]);
            p.drawPolygon(QPolygonF({{16, 6.0 + i * 7}, {29, 11.0 + i * 7}, {16, 16.0 + i * 7}, {3, 11.0 + i * 7}}));
        }
    };
    icons[32807] = [](QPainter& p) {
        Arrow(p, {16, 24}, {4, 24}, INK, 1.5);
        Arrow(p, {16, 24}, {28, 24}, INK, 1.5);
        Line(p, 4, 18, 4, 29, GREY, 1.0);
        Line(p, 28, 18, 28, 29, GREY, 1.0);
        Text(p, QRectF(8, 1, 16, 20), "?", RED, 18);
    };
    return icons;
}

// The icon drawn anti-aliased, then put on the mask colour: nearly transparent pixels
// become magenta, the others opaque over a light toolbar grey, so no pink fringe shows.
// The icon on a transparent ground.
QImage Art(const Icon& icon, bool hot)
{
    // ARGB32 keeps real alpha; Render and MenuPictures each decide how faint edges are flattened.
    QImage art(SIZE, SIZE, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    {
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The glow is painted under the icon. Its alpha runs from 230 in the middle to 140 at the
        // edge, above Render's cut-off of 70, so the whole rounded square shows; only the rounded
        // corners stay transparent.
        if (hot) {
            QRadialGradient glow(QPointF(16, 16), 16);
            glow.setColorAt(0.0, QColor(0xff, 0xf0, 0xa0, 230));
            glow.setColorAt(1.0, QColor(0xff, 0xf0, 0xa0, 140));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawRoundedRect(QRectF(0.5, 0.5, SIZE - 1, SIZE - 1), 5, 5);
        }
        icon(p);
    }
    return art;
}

QImage Render(const Icon& icon, bool hot)
{
    const QImage art = Art(icon, hot);
    QImage out(SIZE, SIZE, QImage::Format_RGB32);
    const QColor background(0xf0, 0xf0, 0xf0);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const QColor c = art.pixelColor(x, y);
            // Pixels with alpha under 70 of 255, about 27 %, become pure magenta, the mask colour,
            // so faint antialiased edges are dropped instead of tinted.
            if (c.alpha() < 70) {
                out.setPixel(x, y, qRgb(255, 0, 255));
                continue;
            }
            // The other pixels are blended over 0xf0 grey by their alpha. For example, an INK
            // pixel at alpha 128 gives red 31 x 0.502 + 240 x 0.498, about 135. Fully opaque
            // pixels keep their own colour.
            const double a = c.alphaF();
            out.setPixel(x, y, qRgb(int(c.red() * a + background.red() * (1 - a)),
                                    int(c.green() * a + background.green() * (1 - a)),
                                    int(c.blue() * a + background.blue() * (1 - a))));
        }
    }
    return out;
}

// The heading picture of the tip of the day: a light bulb on white, 48 x 48.
QImage Bulb()
{
    // The glass outline is symmetric about x = 24 and closes back at (19, 33), where the grey base
    // starts. The two white lines are drawn after the base so they show on top of it.
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(PAPER);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Pen(INK, 1.5));
    p.setBrush(YELLOW);
    QPainterPath glass;
    glass.moveTo(19, 33);
    glass.cubicTo(19, 27, 11, 24, 11, 16);
    glass.cubicTo(11, 8, 17, 4, 24, 4);
    glass.cubicTo(31, 4, 37, 8, 37, 16);
    glass.cubicTo(37, 24, 29, 27, 29, 33);
    glass.closeSubpath();
    p.drawPath(glass);
    p.setBrush(GREY);
    p.drawRoundedRect(QRectF(19, 33, 10, 8), 2, 2);
    Line(p, 19, 36, 29, 36, PAPER, 1.0);
    Line(p, 19, 39, 29, 39, PAPER, 1.0);
    // A red V inside the glass, peaking at (24, 14).
    Line(p, 21, 25, 24, 14, RED, 1.5);
    Line(p, 24, 14, 27, 25, RED, 1.5);
    return image;
}

// The splash window: the program's name and a template traced inside its reference
// rectangle, 400 x 240.
QImage Splash()
{
    QImage image(400, 240, QImage::Format_RGB32);
    image.fill(QColor(0xf4, 0xf6, 0xfb));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Pen(INK, 3));
    // A 3 px pen centred 1.5 px in from the edge keeps the whole border stroke inside the 400 x
    // 240 image.
    p.drawRect(QRectF(1.5, 1.5, 397, 237));
    p.setPen(Pen(GREY, 1.5, Qt::DashLine));
    p.drawRect(QRectF(230, 40, 140, 160));
    for (QPointF corner : {QPointF(230, 40), QPointF(370, 40), QPointF(230, 200), QPointF(370, 200)})
        Square(p, corner.x(), corner.y(), RED, 4);
    QPainterPath outline;
    outline.moveTo(255, 180);
    outline.lineTo(255, 90);
    outline.quadTo(255, 60, 290, 60);
    outline.lineTo(345, 60);
    outline.lineTo(345, 130);
    // The arc box (315, 130, 60, 50) starts at 90 degrees, its top point (345, 130), which is
    // where the previous line ended. It sweeps 90 degrees to the left point (315, 155), so the
    // outline stays one unbroken stroke.
    outline.arcTo(QRectF(315, 130, 60, 50), 90, 90);
    outline.lineTo(315, 180);
    outline.closeSubpath();
    p.setPen(Pen(GREEN, 3));
    p.drawPath(outline);
    Text(p, QRectF(20, 70, 200, 50), QStringLiteral("Kestrova"), INK, 40);
    Text(p, QRectF(20, 125, 200, 30), QStringLiteral("Templates from photographs"), GREY, 13, false);
    return image;
}

// An arc from its start angle, counter-clockwise, with its chord, on white.
QImage ArcPicture(int width, int height, bool details)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(PAPER);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The chord ends sit at 15 % and 85 % of the width and at 80 % of the height. For 200 x 120
    // that is (30, 96) and (170, 96).
    const QPointF a(width * 0.15, height * 0.8);
    const QPointF b(width * 0.85, height * 0.8);
    p.setPen(Pen(INK, 2));
    QPainterPath arc;
    // The path starts at b and ends at a, so it runs right to left. With the control point on the
    // top edge, the curve's highest point is 0.25 x 0.8 + 0.5 x 0 + 0.25 x 0.8 = 0.4 of the
    // height, which is 48 for a height of 120. This is where the red height line ends.
    arc.moveTo(b);
    arc.quadTo(QPointF(width * 0.5, height * 0.0), a);
    p.drawPath(arc);
    p.setPen(Pen(GREY, 1, Qt::DashLine));
    p.drawLine(a, b);
    Dot(p, a.x(), a.y());
    Dot(p, b.x(), b.y());
    // Without details, two green legs run from a horizontally to b's x and then up to 0.3 of the
    // height. The red arrow forms the third side, from (30, 96) to (170, 36) for 200 x 120.
    if (details) {
        Line(p, width * 0.5, height * 0.8, width * 0.5, height * 0.4, RED, 1.5);
        Text(p, QRectF(width * 0.52, height * 0.5, width * 0.3, 16), QStringLiteral("Height"), RED, 11, false);
        Text(p, QRectF(0, height * 0.82, width, 16), QStringLiteral("Chord Length"), GREY, 11, false);
        Text(p, QRectF(0, 0, width, 16), QStringLiteral("Arc Length"), INK, 11, false);
    } else {
        Line(p, a.x(), a.y(), b.x(), a.y(), GREEN, 1.5);
        Line(p, b.x(), a.y(), b.x(), height * 0.3, GREEN, 1.5);
        Arrow(p, a, QPointF(b.x(), height * 0.3), RED, 1.5);
        Text(p, QRectF(0, height * 0.82, width, 16), QStringLiteral("Dx"), GREEN, 11, false);
        Text(p, QRectF(b.x() - 30, height * 0.5, 28, 16), QStringLiteral("Dy"), GREEN, 11, false);
    }
    return image;
}

// A small picture of a direction: an arrow from the centre at the angle.
QImage DirectionPicture(double angle, bool arcFromThere)
{
    QImage image(SIZE, SIZE, QImage::Format_RGB32);
    image.fill(PAPER);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(SIZE / 2.0, SIZE / 2.0);
    const double r = SIZE * 0.4;
    // angle is in degrees, counter-clockwise from the positive x axis. The sine is negated because
    // image y grows downwards. r is 12.8 for SIZE 32, so 135 puts the tip near (6.95, 6.95).
    const double rad = angle * M_PI / 180.0;
    const QPointF tip = centre + QPointF(r * std::cos(rad), -r * std::sin(rad));
    p.setPen(Pen(GREY, 1));
    p.drawLine(QPointF(2, centre.y()), QPointF(SIZE - 2, centre.y()));
    // drawArc takes sixteenths of a degree and also measures counter-clockwise. The arc therefore
    // starts at the tip, which the dot marks, and runs 120 degrees on.
    if (arcFromThere) {
        p.setPen(Pen(INK, 2));
        p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), int(angle * 16), 120 * 16);
        Dot(p, tip.x(), tip.y());
    } else {
        Arrow(p, centre, tip, INK, 2);
    }
    return image;
}

// The menu pictures: each button's icon at 15 x 15 in a 16 x 15 cell.
QImage MenuPictures(const QJsonArray& buttons, const std::map<int, Icon>& icons)
{
    // Each cell is one pixel wider than the 15 x 15 icon. The loops below write only columns 0 to
    // 14, so column 15 of every cell stays face grey as a gap.
    constexpr int WIDTH = 16;
    constexpr int HEIGHT = 15;
    const QColor face(192, 192, 192);
    QList<int> commands;
    // Zero entries are skipped, so cell i belongs to the i-th non-zero id, the same rule main uses
    // for the toolbar strips.
    for (const QJsonValue id : buttons) {
        if (id.toInt() != 0)
            commands.append(id.toInt());
    }
    QImage strip(WIDTH * int(commands.size()), HEIGHT, QImage::Format_RGB32);
    strip.fill(face);
    for (int i = 0; i < commands.size(); ++i) {
        const auto found = icons.find(commands[i]);
        // Any id without an icon makes the whole result a null image, which main treats as
        // failure, so nothing is written for 270.
        if (found == icons.end())
            return QImage();
        // Art draws at 32 x 32 and the result is shrunk smoothly to 15 x 15, so every icon lambda
        // works in the same 32-pixel space.
        const QImage small = Art(found->second, false).scaled(HEIGHT, HEIGHT, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < HEIGHT; ++x) {
                const QColor c = small.pixelColor(x, y);
                // The cut-off here is 90, stricter than Render's 70. Fainter pixels keep the face
                // grey 192, the transparent colour. The rest are blended over 0xf0, not over the
                // face: for example, INK red at alpha 153 (0.6) gives 31 x 0.6 + 240 x 0.4, which
                // truncates to 114.
                if (c.alpha() < 90)
                    continue;
                const double a = c.alphaF();
                strip.setPixel(i * WIDTH + x, y, qRgb(int(c.red() * a + 0xf0 * (1 - a)), int(c.green() * a + 0xf0 * (1 - a)),
                                                      int(c.blue() * a + 0xf0 * (1 - a))));
            }
        }
    }
    return strip;
}

} // namespace

int main(int argc, char** argv)
{
    // QFont and the text drawing in Text need a QGuiApplication to exist before any image is
    // painted.
    QGuiApplication app(argc, argv);
    // Exit status is 2 for wrong usage, 1 for a read, lookup or save failure, and 0 when every
    // file is written.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s toolbars.json bitmap-folder\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    // On malformed JSON, fromJson gives a null document whose object() is empty, so every toolbar
    // lookup below yields an empty array rather than an error.
    const QJsonObject toolbars = QJsonDocument::fromJson(file.readAll()).object();
    const std::map<int, Icon> icons = Icons();
    // BITMAPS is a std::map, so toolbars are drawn in ascending id order. A run that fails
    // part-way leaves the earlier files already written.
    for (const auto& [toolbar, bitmaps] : BITMAPS) {
        QList<int> buttons;
        // The JSON keys are the toolbar ids written as decimal strings.
        for (const QJsonValue id : toolbars.value(QString::number(toolbar)).toArray()) {
            if (id.toInt() != 0)
                buttons.append(id.toInt());
        }
        for (bool hot : {false, true}) {
            // The strip is not filled first, because each 32 x 32 cell is fully covered by an
            // opaque Render image.
            QImage strip(SIZE * int(buttons.size()), SIZE, QImage::Format_RGB32);
            QPainter p(&strip);
            for (int i = 0; i < buttons.size(); ++i) {
                const auto found = icons.find(buttons[i]);
                if (found == icons.end()) {
                    std::fprintf(stderr, "no icon for command %d\n", buttons[i]);
                    return 1;
                }
                // Cell i starts at x = i x 32, so a toolbar with three buttons gives a 96 x 32
                // strip.
                p.drawImage(i * SIZE, 0, Render(found->second, hot));
            }
            // The painter is ended before saving, so all drawing has reached the image.
            p.end();
            // The normal strip is saved under the first id of the pair and the hot strip under the
            // second; for toolbar 106 these are 136.png and 135.png.
            const int id = hot ? bitmaps.second : bitmaps.first;
            const QString path = QStringLiteral("%1/%2.png").arg(QString::fromLocal8Bit(argv[2])).arg(id);
            if (!strip.save(path))
                return 1;
        }
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    // Toolbar 270 is not in BITMAPS: its buttons get only this small menu strip, but each of its
    // ids still needs an icon.
    const QImage menuPictures = MenuPictures(toolbars.value(QStringLiteral("270")).toArray(), icons);
    if (menuPictures.isNull() || !menuPictures.save(folder + QStringLiteral("/270.png")))
        return 1;
    if (!Bulb().save(folder + QStringLiteral("/104.png")) || !Splash().save(folder + QStringLiteral("/splash.png")))
        return 1;
    if (!ArcPicture(200, 120, true).save(folder + QStringLiteral("/arcdetails.png")) ||
        !ArcPicture(200, 120, false).save(folder + QStringLiteral("/arcdxdy.png")))
        return 1;
    // Arc-start pictures at 90, 180 and 270 degrees, saved as arcstart90.png, arcstart180.png and
    // arcstart270.png.
    for (int start : {90, 180, 270}) {
        if (!DirectionPicture(start, true).save(folder + QStringLiteral("/arcstart%1.png").arg(start)))
            return 1;
    }
    // Negative angles point below the axis, so -45 points to the lower right. The minus sign
    // becomes part of the file name, as in line-45.png.
    for (int angle : {45, 135, -45, -135}) {
        if (!DirectionPicture(angle, false).save(folder + QStringLiteral("/line%1.png").arg(angle)))
            return 1;
    }
    return 0;
}
