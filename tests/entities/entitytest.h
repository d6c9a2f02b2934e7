#pragma once

#include "entities/devicecontext.h"
#include "entities/dxfcontourwriter.h"
#include "entities/entity.h"
#include "entities/scaleddc.h"
#include "entities/snapcollector.h"
#include "foundation/units.h"
#include "geometry/contour2d.h"
#include "platform/archive.h"
#include "support/testdata.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

// One call made on a RecordingDC, with the pen and brush selected at the time.
struct DrawCall {
    enum Kind { MoveTo, LineTo, Rectangle, Ellipse, TextOut, SetPixel, Picture };
    Kind kind;
    QPoint a;
    QPoint b;
    LogicalPen pen;
    LogicalBrush brush;
    QString text;
    COLORREF color = 0;
};

// A device context that records every drawing call in logical units.
class RecordingDC : public CDeviceContext {
public:
    QPoint MoveTo(int x, int y) override
    {
        Record(DrawCall::MoveTo, QPoint(x, y));
        return CDeviceContext::MoveTo(x, y);
    }
    void LineTo(int x, int y) override
    {
        Record(DrawCall::LineTo, QPoint(x, y));
        CDeviceContext::LineTo(x, y);
    }
    void Rectangle(int x1, int y1, int x2, int y2) override
    {
        Record(DrawCall::Rectangle, QPoint(x1, y1), QPoint(x2, y2));
    }
    void Ellipse(int l, int t, int r, int b) override { Record(DrawCall::Ellipse, QPoint(l, t), QPoint(r, b)); }
    void TextOut(int x, int y, const QString& text) override { Record(DrawCall::TextOut, QPoint(x, y)).text = text; }
    void SetPixel(int x, int y, COLORREF color) override { Record(DrawCall::SetPixel, QPoint(x, y)).color = color; }
    void DrawPicture(const CPicture& /*picture*/, int l, int t, int r, int b) override
    {
        Record(DrawCall::Picture, QPoint(l, t), QPoint(r, b));
    }

    std::vector<DrawCall> calls;

    int Count(DrawCall::Kind kind) const
    {
        int n = 0;
        for (const DrawCall& call : calls)
            n += call.kind == kind ? 1 : 0;
        return n;
    }

private:
    DrawCall& Record(DrawCall::Kind kind, QPoint a, QPoint b = {})
    {
        calls.push_back(DrawCall{kind, a, b, GetPen(), GetBrush(), {}, 0});
        return calls.back();
    }
};

// A snap collector that takes every offer and remembers them.
class FakeSnapCollector : public CSnapCollector {
public:
    explicit FakeSnapCollector(CPoint2D cursor) : m_cursor(cursor) {}
    CPoint2D GetCursorPoint() const override { return m_cursor; }
    bool Offer(const CPoint2D& point, int kind) override
    {
        offers.push_back({point, kind});
        return true;
    }
    struct OfferCall {
        CPoint2D point;
        int kind;
    };
    std::vector<OfferCall> offers;

private:
    CPoint2D m_cursor;
};

// A DXF writer that keeps copies of the contours it was given.
class FakeDxfWriter : public CDxfContourWriter {
public:
    void WriteContour(const CContour2D& contour, int layerIndex) override
    {
        contours.push_back(contour.Clone());
        layers.push_back(layerIndex);
    }
    std::vector<std::unique_ptr<CContour2D>> contours;
    std::vector<int> layers;
};

// Entities at known settings: a fresh selection counter, millimetres
// with three decimals and the "C" number locale. Everything is restored afterwards.
class EntityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
        ResetUnitSettings();
        g_selectionSequence = 1;
    }
    void TearDown() override
    {
        g_selectionSequence = 1;
        ResetUnitSettings();
        std::setlocale(LC_NUMERIC, m_locale.c_str());
    }

private:
    std::string m_locale;
};

template <class T>
QByteArray StoredBytes(T& object)
{
    CArchive archive = CArchive::ForStoring();
    object.Serialize(archive);
    return archive.Data();
}

inline void ExpectNear(const CPoint2D& actual, const CPoint2D& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
}

inline void ExpectBox(const CBox2D& box, double xmin, double ymin, double xmax, double ymax)
{
    EXPECT_DOUBLE_EQ(box.xmin, xmin);
    EXPECT_DOUBLE_EQ(box.ymin, ymin);
    EXPECT_DOUBLE_EQ(box.xmax, xmax);
    EXPECT_DOUBLE_EQ(box.ymax, ymax);
}

// An entity of any kind whose extents are a given box and whose geometry is that box.
class BoxEntity : public CEntity {
public:
    BoxEntity(std::uint16_t kind, const CBox2D& box) : CEntity(kind) { SetExtents(box); }
};

// A point entity of the marker kind: a 2 x 2 box about its point, which is its nearest
// point to anything.
class PointMarker : public CEntity {
public:
    explicit PointMarker(const CPoint2D& p) : CEntity(KIND_MARKER), m_point(p)
    {
        SetExtents(CBox2D(p, p));
        EnsureMinExtents();
    }
    CPoint2D NearestPoint(const CPoint2D& point, double& distance) const override
    {
        distance = Distance(point, m_point);
        return m_point;
    }
    bool Snap(CSnapCollector& collector, int kind) const override
    {
        return kind == SNAP_POINT && collector.Offer(m_point, kind);
    }

private:
    CPoint2D m_point;
};

// The records of a line from (0, 0) to (10, 0) and of the half circle of radius 5 about
// the origin from 0 degrees, both with default properties, each after its list kind.
inline QByteArray LineAndArcListEntries()
{
    const char* defaultProp = "FFFFFFFF FFFFFFFF FFFFFFFF 02000000 FFFEFF00 FFFEFF00";
    return HexBytes("0200"                                  // list kind: line
                    "0200 FFFEFF00"                         // kind again, empty name
                    "0000000000002440 0000000000000040"     // width 10, height 2
                    "0000000000000000 0000000000000000"     // reference point (0, 0)
                    "0000000000000000 000000000000F0BF")    // extents origin (0, -1)
           + HexBytes(defaultProp)
           + HexBytes("0000000000000000 0000000000000000"   // start (0, 0)
                      "0000000000002440 0000000000000000"   // end (10, 0)
                      "0300"                                // list kind: arc
                      "0300 FFFEFF00"                       // kind again, empty name
                      "0000000000002440 0000000000001440"   // width 10, height 5
                      "0000000000001440 0000000000000000"   // reference point (5, 0)
                      "00000000000014C0 0000000000000000")  // extents origin (-5, 0)
           + HexBytes(defaultProp)
           + HexBytes("0000000000000000 0000000000000000"   // centre (0, 0)
                      "0000000000001440"                    // radius 5
                      "0000000000000000 0000000000806640"); // start 0, included 180
}
