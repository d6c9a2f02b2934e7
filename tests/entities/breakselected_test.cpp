#include "entities/entline.h"
#include "entities/entmarker.h"
#include "entities/entpicture.h"
#include "entities/entpline.h"
#include "entities/layer.h"
#include "entitytest.h"

namespace {

using BreakSelectedTest = EntityTest;

// Breaking a selection that also holds entities which cannot be broken replaces only
// those that were broken; the others stay, still selected.
TEST_F(BreakSelectedTest, EntitiesThatCannotBeBrokenStay)
{
    CLayer layer(QStringLiteral("Cut"), QString(), 0, 0, 0, PS_SOLID, false);
    auto add = [&](std::unique_ptr<CEntity> entity) {
        CEntity* raw = entity.get();
        layer.AddEntity(std::move(entity));
        raw->Select(true, 1);
        return raw;
    };
    CEntity* marker = add(std::make_unique<CEntMarker>(CPoint2D(4, 0), 0));
    add(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(10, 0)));
    CEntity* picture = add(std::make_unique<CEntPicture>());
    add(std::make_unique<CEntPline>(std::make_unique<CContour2D>(
        std::vector<CPoint2D>{CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(10, 10)}, false)));

    layer.BreakSelected(1, CPoint2D(3, 0), CPoint2D(6, 0));

    ASSERT_EQ(layer.GetCount(), 6);
    EXPECT_EQ(layer.GetEntity(0), marker);
    EXPECT_EQ(layer.GetEntity(1), picture);
    EXPECT_TRUE(marker->IsSelected());
    EXPECT_TRUE(picture->IsSelected());
    const int kinds[] = {KIND_LINE, KIND_LINE, KIND_LINE, KIND_PLINE}; // line pieces, then polyline pieces
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layer.GetEntity(i + 2)->GetKind(), kinds[i]);
        EXPECT_EQ(layer.GetEntity(i + 2)->GetLayer(), &layer);
        EXPECT_FALSE(layer.GetEntity(i + 2)->IsSelected());
    }
}

// An entity broken between its two ends leaves nothing, and still goes.
TEST_F(BreakSelectedTest, EntityBrokenAwayWhollyIsRemoved)
{
    CLayer layer(QStringLiteral("Cut"), QString(), 0, 0, 0, PS_SOLID, false);
    layer.AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(10, 0)));
    layer.SelectByKind(1, true, -1);
    layer.BreakSelected(1, CPoint2D(0, 0), CPoint2D(10, 0));
    EXPECT_EQ(layer.GetCount(), 0);
}

} // namespace
