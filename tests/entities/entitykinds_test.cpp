/*
 * Checks that the entity factory matches kind codes to classes, and that a list holding one entity
 * of each kind survives a store and load unchanged. CreateEntity is tried for every code from 0 to
 * 13. A mixed list is stored with SerializeEntityList, loaded, then stored again and compared byte
 * for byte. CloneEntity copies are compared with their originals by their stored bytes.
 */
#include "entities/entarc.h"
#include "entities/entellipse.h"
#include "entities/entitylist.h"
#include "entities/entline.h"
#include "entities/entmarker.h"
#include "entities/entpicture.h"
#include "entities/entpline.h"
#include "entities/entpolygon.h"
#include "entities/entspline.h"
#include "entities/entsymbol.h"
#include "entities/enttext.h"
#include "entitytest.h"
#include "support/fixtures.h"

namespace {

// In a temporary installation, whose Symbol folder lacks the symbol used here.
class EntityKinds : public EntityTest {
protected:
    TempInstallation m_install;
};

TEST_F(EntityKinds, EveryKindCodeButEightAndTwelveHasItsClass)
{
    for (int kind = 0; kind <= 13; ++kind) {
        SCOPED_TRACE(kind);
        const std::unique_ptr<CEntity> entity = CreateEntity(kind);
        // A class is expected exactly for codes from KIND_MARKER to KIND_SYMBOL, leaving out 8;
        // every other code in the loop must give null.
        const bool hasClass = kind >= KIND_MARKER && kind <= KIND_SYMBOL && kind != 8;
        ASSERT_EQ(entity != nullptr, hasClass);
        if (entity) {
            // Each created entity must report the code it was made from, or the kind word written
            // when it is stored would differ.
            EXPECT_EQ(entity->GetKind(), kind);
        }
    }
}

// A list of one entity of each kind stores, loads into entities of the same kinds, and
// stores again to the same bytes; copies of every kind but the picture store alike.
TEST_F(EntityKinds, ListOfEveryKindLoadsBackToTheSameBytes)
{
    EntityList entities;
    entities.push_back(std::make_unique<CEntMarker>(CPoint2D(1, 2), 0));
    entities.push_back(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(3, 4)));
    entities.push_back(std::make_unique<CEntArc>(CArc2D(CPoint2D(5, 5), 2.0, 10.0, 90.0)));
    entities.push_back(std::make_unique<CEntEllipse>(CPoint2D(0, 0), CPoint2D(8, 6), 3.0));
    entities.push_back(std::make_unique<CEntText>(CPoint2D(7, 8), QStringLiteral("Label")));
    entities.push_back(std::make_unique<CEntPolygon>(CLine2D(CPoint2D(1, 1), CPoint2D(4, 2)), 5));
    entities.push_back(std::make_unique<CEntPicture>());
    entities.push_back(std::make_unique<CEntPline>(
        std::make_unique<CContour2D>(std::vector<CPoint2D>{{0, 0}, {4, 0}, {4, 4}}, false)));
    // Twelve points with y cycling through 0, 0.5 and 1 give the spline a shape that is not flat
    // before FinishPoints closes the point input.
    auto spline = std::make_unique<CEntSpline>(CEntSpline::MODE_APPROXIMATING);
    for (int i = 0; i < 12; ++i)
        spline->AddPoint(CPoint2D(i, (i % 3) * 0.5));
    spline->FinishPoints();
    entities.push_back(std::move(spline));
    // The named symbol is absent from the fixture's installation, so this entity holds only the
    // contour added here, with extents from RecalcExtents.
    auto symbol = std::make_unique<CEntSymbol>(QStringLiteral("Group/missing"));
    symbol->AddContour(std::make_unique<CContour2D>(std::vector<CPoint2D>{{0, 0}, {2, 0}, {2, 2}}, true));
    symbol->RecalcExtents();
    entities.push_back(std::move(symbol));

    CArchive out = CArchive::ForStoring();
    SerializeEntityList(out, entities);
    CArchive in = CArchive::ForLoading(out.Data());
    EntityList loaded;
    SerializeEntityList(in, loaded);
    // The loaded list must have the same length and the same kind at each index before the bytes
    // are compared again.
    ASSERT_EQ(loaded.size(), entities.size());
    for (std::size_t i = 0; i < loaded.size(); ++i)
        EXPECT_EQ(loaded[i]->GetKind(), entities[i]->GetKind());
    CArchive again = CArchive::ForStoring();
    SerializeEntityList(again, loaded);
    // Storing the loaded list must give back the first bytes exactly, so a load that drops or
    // changes any field fails here.
    EXPECT_EQ(again.Data(), out.Data());

    for (const auto& entity : entities) {
        SCOPED_TRACE(entity->GetKind());
        std::unique_ptr<CEntity> copy = CloneEntity(*entity);
        // CloneEntity gives null for a picture, so there is nothing to compare for that kind.
        if (entity->GetKind() == KIND_PICTURE) {
            EXPECT_EQ(copy, nullptr);
            continue;
        }
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(StoredBytes(*copy), StoredBytes(*entity));
    }
}

} // namespace
