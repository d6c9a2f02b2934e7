#include "viewtest.h"

#include "entities/entline.h"
#include "view/bands/displacementband.h"
#include "view/bands/rectangleband.h"

#include <QByteArray>
#include <QImage>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The image's pixel bytes, so that comparisons see every bit, the unused alpha byte too.
QByteArray Bytes(const QImage& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

// A band ready to be dragged, made on the view of the test.
using BandMaker = std::function<std::unique_ptr<CRubberBand>(CKestrovaView&)>;

struct BandCase {
    std::string name;
    BandMaker make;
    CPoint2D first;
    CPoint2D second;
};

void PrintTo(const BandCase& band, std::ostream* out) { *out << band.name; }

const CPoint2D BASE(200, 150);

std::vector<BandCase> BandCases()
{
    return {
        {"Rectangle", [](CKestrovaView& v) { return std::make_unique<CRectangleBand>(BASE, v); }, {600, 400},
         {450, 520}},
        {"Displacement", [](CKestrovaView& v) { return std::make_unique<CDisplacementBand>(BASE, v); },
         {600, 400}, {450, 520}},
    };
}

// Bands that start not started get going with a restart at their base point.
std::unique_ptr<CRubberBand> Started(std::unique_ptr<CRubberBand> band)
{
    if (band->GetState() == CRubberBand::NOT_STARTED)
        band->Restart(CRubberBand::STARTED, band->GetBasePoint());
    return band;
}

// A drawing under the bands, so that exclusive-or meets more than the black background.
class BandTest : public ViewTest, public ::testing::WithParamInterface<BandCase> {
protected:
    BandTest()
    {
        View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(1000, 600)));
        View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 450), CPoint2D(1000, 450)));
        View().InvalidateAll();
    }

    std::unique_ptr<CRubberBand> MakeBand() { return Started(GetParam().make(View())); }
    QByteArray Image() { return Bytes(View().GetImage()); }
    // The image rendered afresh with only the band's figure for the point on it.
    QByteArray FreshFigure(const CPoint2D& point)
    {
        View().InvalidateAll();
        auto band = MakeBand();
        band->DragTo(point);
        return Image();
    }
};

TEST_P(BandTest, DraggingToTheSamePointAgainChangesNothing)
{
    auto band = MakeBand();
    const QByteArray untouched = Image();
    band->DragTo(GetParam().first);
    const QByteArray drawn = Image();
    EXPECT_NE(drawn, untouched);
    EXPECT_EQ(band->GetState(), CRubberBand::SHOWN);
    band->DragTo(GetParam().first);
    EXPECT_EQ(Image(), drawn);
}

TEST_P(BandTest, DraggingToANewPointErasesTheOldFigure)
{
    auto band = MakeBand();
    band->DragTo(GetParam().first);
    band->DragTo(GetParam().second);
    const QByteArray moved = Image();
    EXPECT_EQ(moved, FreshFigure(GetParam().second));
    band->DragTo(GetParam().first);
    EXPECT_EQ(Image(), FreshFigure(GetParam().first));
}

TEST_P(BandTest, TheSameFigureDrawnTwiceLeavesTheImageUntouched)
{
    auto band = MakeBand();
    auto twin = MakeBand();
    const QByteArray untouched = Image();
    band->DragTo(GetParam().first);
    twin->DragTo(GetParam().first);
    EXPECT_EQ(Image(), untouched);
}

TEST_P(BandTest, ARenderUnderTheBandLeavesNoGhost)
{
    auto band = MakeBand();
    band->DragTo(GetParam().first);
    View().InvalidateAll(); // a nested zoom or any invalidation renders the image afresh
    band->DragTo(GetParam().second);
    const QByteArray afterRender = Image();
    EXPECT_EQ(afterRender, FreshFigure(GetParam().second));
}

TEST_P(BandTest, ARenderUnderTheBandLetsItDrawAgainAtTheSamePoint)
{
    auto band = MakeBand();
    band->DragTo(GetParam().first);
    const QByteArray drawn = Image();
    View().InvalidateAll();
    band->DragTo(GetParam().first);
    EXPECT_EQ(Image(), drawn);
}

INSTANTIATE_TEST_SUITE_P(EveryBand, BandTest, ::testing::ValuesIn(BandCases()),
                         [](const ::testing::TestParamInfo<BandCase>& info) { return info.param.name; });

} // namespace
