// Draws the cursors of resources/cursors/: for every cursor resource of the command
// table a 32 x 32 picture, a crosshair whose centre is the hot spot with a small figure
// that tells the command (or, for the snap cursors, the snap's mark about the centre).
// Strokes are white with a black rim, so the cursors show on the black drawing and on
// light windows alike. Also writes cursors.json with the hot spots. Run by
// scripts/make-cursors.sh; the files it writes are kept in the repository.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr int SIZE = 32;
constexpr int HOT = 16;
const QColor RIM(0, 0, 0);
const QColor INK(255, 255, 255);
const QColor MARK(255, 220, 0);

using Figure = std::function<void(QPainterPath&)>;

// Strokes the path with a pen of that colour and width.
void Stroke(QPainter& p, const QPainterPath& path, const QColor& color, double width)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(path);
}

void Crosshair(QPainterPath& path)
{
    path.moveTo(HOT, 1);
    path.lineTo(HOT, HOT - 4);
    path.moveTo(HOT, HOT + 4);
    path.lineTo(HOT, SIZE - 2);
    path.moveTo(1, HOT);
    path.lineTo(HOT - 4, HOT);
    path.moveTo(HOT + 4, HOT);
    path.lineTo(SIZE - 2, HOT);
}

// Figures of the commands, in the lower right quadrant.
void Corner(QPainterPath& path, const std::vector<QPointF>& points)
{
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
}

void Digit(QPainterPath& path, int digit)
{
    // Seven segments in the box (22, 20) - (28, 30).
    const QPointF a(22, 20), b(28, 20), c(22, 25), d(28, 25), e(22, 30), f(28, 30);
    switch (digit) {
    case 1:
        Corner(path, {b, f});
        break;
    case 2:
        Corner(path, {a, b, d, c, e, f});
        break;
    case 3:
        Corner(path, {a, b, d, c});
        Corner(path, {d, f, e});
        break;
    default:
        Corner(path, {a, c, d});
        Corner(path, {b, f});
        break;
    }
}

// Small square dots of the circle cursors: the points a circle is drawn through.
void Dots(QPainterPath& path, const std::vector<QPointF>& points)
{
    for (const QPointF& point : points)
        path.addRect(point.x(), point.y(), 1, 1);
}

// A symbol about the hot spot, 5 pixels to each side.
QPointF At(double dx, double dy) { return QPointF(HOT + dx, HOT + dy); }

std::map<int, std::pair<Figure, QColor>> Figures()
{
    std::map<int, std::pair<Figure, QColor>> figures;
    const auto corner = [&](int id, Figure figure) { figures[id] = {std::move(figure), INK}; };
    const auto mark = [&](int id, Figure figure) { figures[id] = {std::move(figure), MARK}; };

    // Snap marks about the hot spot: end point, centre, midpoint, perpendicular, point,
    // intersection and kind 9.
    mark(328, [](QPainterPath& p) { p.addRect(HOT - 4, HOT - 4, 8, 8); });
    mark(330, [](QPainterPath& p) { p.addEllipse(At(0, 0), 5, 5); });
    mark(332, [](QPainterPath& p) { Corner(p, {At(-5, 4), At(5, 4), At(0, -5), At(-5, 4)}); });
    mark(333, [](QPainterPath& p) {
        Corner(p, {At(-5, -5), At(-5, 5), At(5, 5)});
        Corner(p, {At(-5, 1), At(-1, 1), At(-1, 5)});
    });
    mark(334, [](QPainterPath& p) { Corner(p, {At(0, -5), At(5, 0), At(0, 5), At(-5, 0), At(0, -5)}); });
    mark(335, [](QPainterPath& p) {
        Corner(p, {At(-5, -5), At(5, 5)});
        Corner(p, {At(-5, 5), At(5, -5)});
    });
    mark(346, [](QPainterPath& p) {
        p.addRect(HOT - 5, HOT - 5, 10, 10);
        p.addRect(HOT - 2, HOT - 2, 4, 4);
    });

    // Commands: a small figure below and right of the crosshair's centre.
    corner(322, [](QPainterPath& p) { p.addEllipse(QPointF(25, 25), 3, 3); }); // marker, symbols
    corner(324, [](QPainterPath& p) {                                         // pan
        Corner(p, {{25, 19}, {25, 31}});
        Corner(p, {{19, 25}, {31, 25}});
        Corner(p, {{23, 21}, {25, 19}, {27, 21}});
        Corner(p, {{23, 29}, {25, 31}, {27, 29}});
        Corner(p, {{21, 23}, {19, 25}, {21, 27}});
        Corner(p, {{29, 23}, {31, 25}, {29, 27}});
    });
    corner(326, [](QPainterPath& p) { // zoom window
        p.addEllipse(QPointF(24, 24), 4, 4);
        Corner(p, {{27, 27}, {31, 31}});
    });
    corner(336, [](QPainterPath& p) { // delete
        Corner(p, {{20, 20}, {30, 30}});
        Corner(p, {{20, 30}, {30, 20}});
    });
    corner(337, [](QPainterPath& p) { p.addRect(HOT - 3, HOT - 3, 6, 6); }); // pick box
    corner(338, [](QPainterPath& p) { Corner(p, {{20, 30}, {30, 20}}); });
    corner(339, [](QPainterPath& p) { // trim, break
        Corner(p, {{19, 25}, {23, 25}});
        Corner(p, {{27, 25}, {31, 25}});
        Corner(p, {{24, 20}, {26, 30}});
    });
    corner(340, [](QPainterPath& p) { // window pick
        p.addRect(20, 20, 10, 9);
        p.addRect(HOT - 3, HOT - 3, 6, 6);
    });
    corner(341, [](QPainterPath& p) { p.addRect(20, 21, 10, 8); });
    corner(342, [](QPainterPath& p) { // move
        Corner(p, {{19, 25}, {31, 25}});
        Corner(p, {{27, 21}, {31, 25}, {27, 29}});
    });
    corner(343, [](QPainterPath& p) { // circle through 3 points
        p.addEllipse(QPointF(25, 25), 5, 5);
        Dots(p, {{24, 19}, {19, 26}, {29, 27}});
    });
    corner(344, [](QPainterPath& p) { p.addEllipse(QPointF(25, 25), 6, 3.5); });
    corner(345, [](QPainterPath& p) {
        p.moveTo(19, 30);
        p.arcTo(QRectF(19, 20, 12, 20), 180, -180);
    });
    corner(347, [](QPainterPath& p) { // polygon
        Corner(p, {{22, 20}, {28, 20}, {31, 25}, {28, 30}, {22, 30}, {19, 25}, {22, 20}});
    });
    corner(348, [](QPainterPath& p) {
        p.moveTo(31, 30);
        p.arcTo(QRectF(19, 20, 24, 20), 180, -90);
    });
    corner(350, [](QPainterPath& p) { // circle by centre and radius
        p.addEllipse(QPointF(25, 25), 5, 5);
        Corner(p, {{25, 25}, {30, 25}});
    });
    corner(354, [](QPainterPath& p) { // inquire distance
        Corner(p, {{19, 25}, {31, 25}});
        Corner(p, {{21, 23}, {19, 25}, {21, 27}});
        Corner(p, {{29, 23}, {31, 25}, {29, 27}});
        Corner(p, {{19, 21}, {19, 29}});
        Corner(p, {{31, 21}, {31, 29}});
    });
    corner(355, [](QPainterPath& p) { // text
        Corner(p, {{20, 20}, {30, 20}});
        Corner(p, {{25, 20}, {25, 30}});
    });
    // The four reference points.
    corner(358, [](QPainterPath& p) { Digit(p, 1); });
    corner(360, [](QPainterPath& p) { Digit(p, 2); });
    corner(362, [](QPainterPath& p) { Digit(p, 3); });
    corner(364, [](QPainterPath& p) { Digit(p, 4); });
    corner(369, [](QPainterPath& p) { // rotate, scale, trace
        p.moveTo(30, 25);
        p.arcTo(QRectF(20, 20, 10, 10), 0, 270);
        Corner(p, {{23, 30}, {25, 30}, {23, 28}});
    });
    corner(413, [](QPainterPath& p) { // free hand
        p.moveTo(19, 28);
        p.cubicTo(22, 18, 25, 34, 31, 21);
    });
    corner(414, [](QPainterPath& p) { Corner(p, {{19, 30}, {22, 21}, {27, 28}, {31, 20}}); });
    corner(415, [](QPainterPath& p) { // arcs through N points
        p.moveTo(19, 30);
        p.arcTo(QRectF(19, 22, 6, 16), 180, -180);
        p.arcTo(QRectF(25, 22, 6, 16), 180, -180);
    });
    corner(416, [](QPainterPath& p) { // circle through N points
        p.addEllipse(QPointF(25, 25), 5, 5);
        Dots(p, {{24, 19}, {19, 24}, {29, 28}, {28, 20}, {21, 29}});
    });
    corner(417, [](QPainterPath& p) { // spline
        p.moveTo(19, 29);
        p.cubicTo(31, 29, 19, 21, 31, 21);
    });
    return figures;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: cursor-art <resources folder>\n");
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    resources.mkpath(QStringLiteral("cursors"));
    QJsonObject hotSpots;
    for (const auto& [id, figure] : Figures()) {
        QImage image(SIZE, SIZE, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QPainterPath cross;
        Crosshair(cross);
        QPainterPath shape;
        figure.first(shape);
        // A wide black rim under every line, drawn first so that no rim covers a line.
        Stroke(painter, cross, RIM, 3.0);
        Stroke(painter, shape, RIM, 3.0);
        Stroke(painter, cross, INK, 1.0);
        Stroke(painter, shape, figure.second, 1.0);
        painter.end();
        const QString name = QStringLiteral("cursors/%1.png").arg(id);
        if (!image.save(resources.filePath(name))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
        hotSpots[QString::number(id)] = QJsonObject{{QStringLiteral("x"), HOT}, {QStringLiteral("y"), HOT}};
    }
    QFile json(resources.filePath(QStringLiteral("cursors.json")));
    if (!json.open(QIODevice::WriteOnly) || json.write(QJsonDocument(hotSpots).toJson()) < 0) {
        std::fprintf(stderr, "cannot write cursors.json\n");
        return 1;
    }
    return 0;
}
