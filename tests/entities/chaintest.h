#pragma once

#include "entities/layer.h"
#include "entitytest.h"
#include "geometry/contour2d.h"
#include "platform/resources.h"
#include "resources/stringids.h"

#include <algorithm>
#include <memory>
#include <vector>

// The corner points of a chain: each segment's start, then the last end.
inline std::vector<CPoint2D> ChainVertices(const CContour2D& contour)
{
    std::vector<CPoint2D> points;
    for (int i = 0; i < contour.GetCount(); ++i)
        points.push_back(contour.GetAt(i)->GetStartPoint());
    if (contour.GetCount() > 0)
        points.push_back(contour.GetLast()->GetEndPoint());
    return points;
}

// Every expected point has a point of the actual set within the tolerance, and the
// sets have the same size.
inline void ExpectSamePointSet(const std::vector<CPoint2D>& actual, const std::vector<CPoint2D>& expected,
                               double tolerance = 1e-6)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (const CPoint2D& e : expected) {
        const bool found = std::any_of(actual.begin(), actual.end(),
                                       [&](const CPoint2D& a) { return Distance(a, e) <= tolerance; });
        EXPECT_TRUE(found) << "(" << e.x << ", " << e.y << ") missing";
    }
}

// Entities with their own colour on a layer, so that pieces can be checked to take both
// over.
class ChainEntityTest : public EntityTest {
protected:
    CLayer layer{QStringLiteral("Cut"), QString(), 0, int(RGB(0, 0, 255)), 1, PS_SOLID, false};

    template <class T>
    std::unique_ptr<T> OnLayer(std::unique_ptr<T> entity)
    {
        entity->SetLayer(&layer);
        entity->GetProp().SetColor(int(RGB(1, 2, 3)));
        return entity;
    }
    void ExpectInherited(const EntityList& pieces)
    {
        for (const auto& piece : pieces) {
            EXPECT_EQ(piece->GetLayer(), &layer);
            EXPECT_EQ(piece->GetProp().GetColor(), int(RGB(1, 2, 3)));
        }
    }
};

// The default entity properties as stored.
inline const char* DEFAULT_PROP_HEX = "FFFFFFFF FFFFFFFF FFFFFFFF 02000000 FFFEFF00 FFFEFF00";
