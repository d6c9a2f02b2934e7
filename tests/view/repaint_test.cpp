// The drawing of a job as the view paints it, pixel for pixel against images kept in
// tests/data/repaint: what makes the repaint faster (skipping entities outside the
// window, one painting call per entity, the pen set once) must not change a pixel.

#include "document/kestrovadoc.h"
#include "entities/devicecontext.h"
#include "entities/entarc.h"
#include "entities/entellipse.h"
#include "entities/entline.h"
#include "entities/entmarker.h"
#include "entities/entpline.h"
#include "entities/entpolygon.h"
#include "entities/layer.h"
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/line2d.h"
#include "support/testdata.h"
#include "view/viewmapping.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QSize CLIENT(400, 300);

CLayer& NewLayer(CKestrovaDoc& doc, const QString& name, COLORREF color, int width)
{
    doc.AddLayer(std::make_unique<CLayer>(name, QString(), 0, int(color), width, PS_SOLID, false));
    return *doc.GetLayer(doc.GetLayerCount() - 1);
}

template <class Entity>
Entity& Add(CLayer& layer, std::unique_ptr<Entity> entity, int color = -1, int width = -1, int style = -1)
{
    Entity& added = *entity;
    entity->GetProp().Set(color, width, style);
    layer.AddEntity(std::move(entity));
    return added;
}

std::unique_ptr<CEntArc> Arc(double cx, double cy, double radius, double start, double sweep)
{
    return std::make_unique<CEntArc>(CArc2D(CPoint2D(cx, cy), radius, start, sweep));
}

std::unique_ptr<CEntLine> Line(double x1, double y1, double x2, double y2)
{
    return std::make_unique<CEntLine>(CPoint2D(x1, y1), CPoint2D(x2, y2));
}

// Lines, arcs, chains, markers and closed shapes with thin, wide and dashed pens, on the
// window 100..300 x 100..250; some lie across its edges, some just outside with a pen or
// a marker square that reaches in, some far away, and one layer is hidden.
void AddFixture(CKestrovaDoc& doc)
{
    CLayer& thin = NewLayer(doc, QStringLiteral("Thin"), RGB(0, 255, 0), 0);
    CLayer& wide = NewLayer(doc, QStringLiteral("Wide"), RGB(255, 128, 0), 2);
    CLayer& hidden = NewLayer(doc, QStringLiteral("Hidden"), RGB(255, 255, 255), 0);
    hidden.SetVisible(false);
    Add(hidden, Line(100, 100, 300, 250));

    for (int i = 0; i < 12; ++i) {
        const double x = 110 + 15 * i;
        Add(thin, Line(x, 110, x + 7 + i, 118 + 0.37 * i));
        Add(thin, Arc(x, 135, 0.3 + i * 0.6, 30 * i, 40 + 27 * i));
        Add(thin, Arc(x, 160, 5.5, 10 * i, -(35 + 25 * i)), int(RGB(0, 200, 255)));
        Add(wide, Arc(x, 185, 4.0, 20 * i, 120 + 20 * i));
    }
    Add(thin, Arc(200, 200, 30, 0, 360), int(RGB(255, 0, 255)));
    Add(thin, Arc(250, 175, 80, 100, 300)); // reaches beyond the window
    Add(thin, Line(90, 240, 320, 95));      // across the window
    Add(thin, Line(120, 230, 280, 230), -1, 0, PS_DASH);
    Add(thin, Arc(150, 215, 9, 0, 270), -1, 0, PS_DOT);
    Add(wide, Line(120, 95.5, 280, 95.5), -1, 5); // outside, its pen reaches in
    Add(wide, Line(130, 240, 270, 225), -1, 1);
    Add(wide, Line(180, 146, 220, 146), -1, 8); // outside the zoomed window, its pen reaches in
    Add(thin, std::make_unique<CEntMarker>(CPoint2D(99, 170), 0)); // outside, its square reaches in
    Add(thin, std::make_unique<CEntMarker>(CPoint2D(260, 210), 0));
    Add(thin, std::make_unique<CEntEllipse>(CPoint2D(230, 120), CPoint2D(280, 128), 9.0));
    Add(wide, std::make_unique<CEntPolygon>(CLine2D(CPoint2D(170, 120), CPoint2D(180, 120)), 6), int(RGB(255, 255, 0)));

    CurveArray chain;
    chain.push_back(std::make_unique<CLine2D>(CPoint2D(230, 140), CPoint2D(260, 140)));
    chain.push_back(std::make_unique<CArc2D>(CPoint2D(260, 150), 10.0, -90.0, 180.0));
    chain.push_back(std::make_unique<CLine2D>(CPoint2D(260, 160), CPoint2D(230.4, 160.7)));
    chain.push_back(std::make_unique<CArc2D>(CPoint2D(231, 150.3), 10.3, 90.0, 175.0));
    Add(thin, std::make_unique<CEntPline>(std::make_unique<CContour2D>(std::move(chain))), int(RGB(255, 0, 0)));

    Add(thin, Line(1000, 1000, 1100, 1100)); // far outside
    Add(thin, Arc(-500, 40, 20, 0, 360));
}

QImage Render(const CKestrovaDoc& doc, const CBox2D& window)
{
    QImage image(CLIENT, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    CDeviceContext dc(&painter);
    CViewMapping::ForScreen(window, CLIENT).Apply(dc);
    doc.DrawLayers(dc);
    return image;
}

struct RepaintCase {
    const char* golden;
    CBox2D window;
};

void PrintTo(const RepaintCase& c, std::ostream* out) { *out << c.golden; }

class RepaintTest : public ::testing::TestWithParam<RepaintCase> {};

TEST_P(RepaintTest, PaintsTheSamePixelsAsBefore)
{
    CKestrovaDoc doc;
    AddFixture(doc);
    const QImage painted = Render(doc, GetParam().window);
    const QString golden = TestDataPath(QStringLiteral("repaint/%1.png").arg(QLatin1String(GetParam().golden)));
    const QImage expected = QImage(golden).convertToFormat(painted.format());
    if (painted != expected) {
        const QString actual = QDir::temp().filePath(QStringLiteral("%1.png").arg(QLatin1String(GetParam().golden)));
        painted.save(actual);
        FAIL() << "the painted image differs from " << golden.toStdString() << "; it is in " << actual.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, RepaintTest,
                         ::testing::Values(RepaintCase{"whole", CBox2D(100, 100, 300, 250)},
                                           RepaintCase{"zoomed", CBox2D(185, 150, 215, 172.5)},
                                           RepaintCase{"edge", CBox2D(60, 60, 140, 120)},
                                           RepaintCase{"far", CBox2D(154, 0, 1154, 750)}),
                         [](const auto& info) { return std::string(info.param.golden); });

} // namespace
