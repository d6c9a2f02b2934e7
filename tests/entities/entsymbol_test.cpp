/*
 * Tests the symbol entity by saving small drawings into a temporary Symbol library, inserting them
 * as the Symbols command does, transforming them and passing them through a stored entity list as
 * a job file would. The Symbol fixture creates the "Arrows" group folder in SetUp, before any
 * save. SaveLibrarySymbol and SaveDrawing fix a base point that becomes the origin of the saved
 * curves. Insert loads those curves, moves them to the insertion point and records it as the
 * reference point. ThroughList is where the tests expect a symbol to reload its library curves
 * under the placement it was given. Further tests cover naming, missing or damaged files, names
 * leading outside the folder, null transforms, explode, snaps, drawing and properties text.
 */
#include "entities/entsymbol.h"

#include "chaintest.h"
#include "entities/entitylist.h"
#include "foundation/apppaths.h"
#include "geometry/arc2d.h"
#include "geometry/line2d.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

// The square from (x, y) with sides of that length, counter-clockwise.
std::unique_ptr<CContour2D> Square(double x, double y, double side)
{
    // Corners run counter-clockwise from the lower left, e.g. Square(2, 3, 10) gives (2, 3), (12,
    // 3), (12, 13), (2, 13); the true argument closes the contour, as in Rectangle below.
    const std::vector<CPoint2D> corners{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    return std::make_unique<CContour2D>(corners, true);
}

// A line followed by a half circle: an open contour with an arc.
std::unique_ptr<CContour2D> Hook(double x, double y)
{
    // The line runs from (x, y) to (x + 6, y); the arc is centred on (x + 6, y + 2) with radius 2,
    // starting at 270 degrees and sweeping 180, so for Hook(20, 0) it leaves the line's end (26,
    // 0), passes (28, 2) and ends at (26, 4), the points the edit-point test expects.
    auto hook = std::make_unique<CContour2D>(std::make_unique<CLine2D>(CPoint2D(x, y), CPoint2D(x + 6, y)));
    hook->Add(std::make_unique<CArc2D>(CPoint2D(x + 6, y + 2), 2.0, 270.0, 180.0));
    // The extents are recomputed once the arc is in, so the box reaches the arc's outer point at x
    // + 8.
    hook->RecalcExtents();
    return hook;
}

// Contours match when their counts, their vertex lists from ChainVertices and the midpoint of each
// segment in turn agree within the tolerance; a tolerance of 0 asks for exact equality. A failing
// ASSERT here ends only this helper, and the calling test goes on.
void ExpectSameContours(const ContourArray& actual, const ContourArray& expected, double tolerance = 1e-9)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<CPoint2D> a = ChainVertices(*actual[i]);
        const std::vector<CPoint2D> e = ChainVertices(*expected[i]);
        ASSERT_EQ(a.size(), e.size());
        for (std::size_t j = 0; j < a.size(); ++j)
            ExpectNear(a[j], e[j], tolerance);
        // Vertices alone cannot tell an arc from a straight segment between the same ends, or from
        // an arc bulging the other way; the midpoints can.
        for (int j = 0; j < actual[i]->GetCount(); ++j)
            ExpectNear(actual[i]->GetAt(j)->GetMidPoint(), expected[i]->GetAt(j)->GetMidPoint(), tolerance);
    }
}

// The closed rectangle from (0, 0) to (width, height).
std::unique_ptr<CContour2D> Rectangle(double width, double height)
{
    const std::vector<CPoint2D> corners{{0, 0}, {width, 0}, {width, height}, {0, height}};
    return std::make_unique<CContour2D>(corners, true);
}

// An upright line, whose width is nothing.
std::unique_ptr<CContour2D> Bar(double height)
{
    // An open contour of one segment from (0, 0) to (0, height); its zero width is the edge case
    // some redraw cases start from.
    return std::make_unique<CContour2D>(std::make_unique<CLine2D>(CPoint2D(0, 0), CPoint2D(0, height)));
}

// A right triangle, 30 wide and 10 high, that no mirror or half turn maps onto itself.
std::unique_ptr<CContour2D> Wedge()
{
    // Corners (0, 0), (30, 0), (0, 10): because no mirror or half turn maps it onto itself, the
    // expected box and first corner show which transforms reached the redrawn curves.
    const std::vector<CPoint2D> corners{{0, 0}, {30, 0}, {0, 10}};
    return std::make_unique<CContour2D>(corners, true);
}

// Clones each contour so the snapshot stays fixed while the symbol's own contours are later
// transformed or replaced.
ContourArray Copies(const ContourArray& contours)
{
    ContourArray copies;
    for (const auto& contour : contours)
        copies.push_back(contour->Clone());
    return copies;
}

// Symbols in a temporary installation whose Symbol folder holds the group "Arrows".
class Symbol : public ChainEntityTest {
protected:
    void SetUp() override
    {
        ChainEntityTest::SetUp();
        // The group folder must exist before SaveToLibrary writes "Arrows/<title>.sym" into it.
        QDir().mkpath(g_appPaths.GetSymbolFolder() + QStringLiteral("/Arrows"));
    }

    // Saves a symbol drawn about (2, 3), its base point, as "Arrows/<title>.sym".
    void SaveLibrarySymbol(const QString& title, int colour = -1)
    {
        CEntSymbol symbol(QStringLiteral("Arrows\\") + title);
        symbol.AddContour(Square(2, 3, 10));
        symbol.AddContour(Hook(4, 5));
        symbol.GetProp().SetColor(colour);
        symbol.RecalcExtents();
        // The base point becomes the origin of the saved curves: Square(2, 3, 10) loads back as
        // Square(0, 0, 10) and Hook(4, 5) as Hook(2, 2), while the reference point loads as (2,
        // 3).
        symbol.SetBasePoint(CPoint2D(2, 3));
        ASSERT_EQ(symbol.SaveToLibrary(), FileWriteStatus::ok);
    }

    // Saves the drawing, based at the origin, as "Arrows/<title>.sym".
    void SaveDrawing(const QString& title, std::unique_ptr<CContour2D> drawing)
    {
        CEntSymbol symbol(QStringLiteral("Arrows\\") + title);
        symbol.AddContour(std::move(drawing));
        symbol.RecalcExtents();
        // With the base point at the origin the curves stay where drawn, so the drawing's own
        // coordinates are its library coordinates.
        symbol.SetBasePoint(CPoint2D(0, 0));
        ASSERT_EQ(symbol.SaveToLibrary(), FileWriteStatus::ok);
    }

    // A symbol inserted from the library at the point, as the Symbols command does.
    std::unique_ptr<CEntSymbol> Insert(const QString& title, const CPoint2D& at)
    {
        // Loading gives curves about the origin; Move shifts them to the point and SetRefPoint
        // records it. EXPECT_TRUE, not ASSERT, lets a failed load still return the symbol.
        auto symbol = std::make_unique<CEntSymbol>(QStringLiteral("Arrows\\") + title);
        EXPECT_TRUE(symbol->LoadFromLibrary());
        symbol->Move(at.x, at.y);
        symbol->SetRefPoint(at);
        return symbol;
    }

    // The symbol stored in an entity list and read back, as a job file does.
    static std::unique_ptr<CEntSymbol> ThroughList(CEntity& symbol)
    {
        // Stores a one-entity list in a memory archive and reads it back; the reading is where the
        // tests expect the symbol to reload from its library file.
        CArchive out = CArchive::ForStoring();
        CEntity* const entities[] = {&symbol};
        StoreEntityList(out, entities);
        CArchive in = CArchive::ForLoading(out.Data());
        EntityList loaded;
        SerializeEntityList(in, loaded);
        EXPECT_EQ(loaded.size(), 1u);
        // The only entity stored is a symbol, so the downcast holds; ownership passes from the
        // list to the caller.
        return std::unique_ptr<CEntSymbol>(static_cast<CEntSymbol*>(loaded.front().release()));
    }

    // Joins a slash-separated path under the Symbol folder, e.g. "Arrows/arrow.sym".
    QString SymbolFile(const QString& relative) const { return g_appPaths.GetSymbolFolder() + u'/' + relative; }

    // The temporary installation; tests write and locate files in it through WriteFile and Path.
    TempInstallation m_install;
};

// Backslashes stay in the name until LoadFromLibrary, which turns them into slashes even when the
// file is missing; the failed load leaves an empty symbol centred on the origin with extents 2
// wide.
TEST_F(Symbol, NameGetsTheExtensionAndOpeningTheFileTurnsItsBackslashes)
{
    CEntSymbol symbol(QStringLiteral("Arrows\\arrow"));
    EXPECT_EQ(symbol.GetSymbolName(), QStringLiteral("Arrows\\arrow.sym"));
    EXPECT_EQ(symbol.GetName(), QStringLiteral("Arrows\\arrow.sym"));
    EXPECT_FALSE(symbol.LoadFromLibrary());
    EXPECT_EQ(symbol.GetSymbolName(), QStringLiteral("Arrows/arrow.sym"));
    ExpectNear(symbol.GetCenter(), CPoint2D(0, 0));
    EXPECT_EQ(symbol.GetExtents().GetWidth(), 2.0);
}

// The sizes come from the curves about the base point: the square spans 2 to 12 on both axes and
// the hook, 4 to 12 across and 5 to 9 up, lies inside it, so both sizes are 10. Opening with a
// forward slash gives the same normalised name.
TEST_F(Symbol, SavedSymbolLiesAboutItsBasePointAndLoadsBack)
{
    SaveLibrarySymbol(QStringLiteral("arrow"), int(RGB(9, 8, 7)));
    CEntSymbol loaded(QStringLiteral("Arrows/arrow"));
    ASSERT_TRUE(loaded.LoadFromLibrary());
    ContourArray expected;
    expected.push_back(Square(0, 0, 10));
    expected.push_back(Hook(2, 2));
    ExpectSameContours(loaded.GetContours(), expected);
    ExpectNear(loaded.GetRefPoint(), CPoint2D(2, 3));
    EXPECT_EQ(loaded.GetXSize(), 10.0);
    EXPECT_EQ(loaded.GetYSize(), 10.0);
    EXPECT_EQ(loaded.GetProp().GetColor(), int(RGB(9, 8, 7)));
    EXPECT_EQ(loaded.GetSymbolName(), QStringLiteral("Arrows/arrow.sym"));
}

TEST_F(Symbol, SymbolReadFromAJobReloadsItsLibraryCurvesWhereItWasPlaced)
{
    SaveLibrarySymbol(QStringLiteral("arrow"));
    std::unique_ptr<CEntSymbol> placed = Insert(QStringLiteral("arrow"), CPoint2D(40, 30));
    // Turns, mirrors, a scale and a move in a chain, so the reload must replay a compound
    // placement rather than a single step.
    placed->Rotate(30.0, CPoint2D(5, 5));
    placed->Rotate(100.0, CPoint2D(-3, 7));
    placed->Mirror(0.0);
    placed->Scale(CPoint2D(1, 1), 1.5);
    placed->Mirror(90.0);
    placed->Move(4.0, -2.0);
    // Snapshot of the placed curves, taken before the library file changes.
    const ContourArray shown = Copies(placed->GetContours());

    // The library symbol gains a contour: the job shows it, the others where they were.
    CEntSymbol changed(QStringLiteral("Arrows\\arrow"));
    ASSERT_TRUE(changed.LoadFromLibrary());
    // The new contour is an upright line from the base point, appended after the square and hook
    // so those keep indices 0 and 1.
    changed.AddContour(std::make_unique<CContour2D>(std::make_unique<CLine2D>(CPoint2D(0, 0), CPoint2D(0, 10))));
    ASSERT_EQ(changed.SaveToLibrary(), FileWriteStatus::ok);

    // Reading from the list reloads from the changed file: three contours, the first two where the
    // placed symbol showed them.
    std::unique_ptr<CEntSymbol> reopened = ThroughList(*placed);
    ASSERT_EQ(reopened->GetContours().size(), 3u);
    ContourArray firstTwo;
    firstTwo.push_back(reopened->GetContours()[0]->Clone());
    firstTwo.push_back(reopened->GetContours()[1]->Clone());
    ExpectSameContours(firstTwo, shown);
    ExpectNear(reopened->GetRefPoint(), placed->GetRefPoint());
}

// The placement the user gave a symbol holds for its library drawing: a symbol read from
// a job after its library file was drawn anew shows the new drawing under that same
// placement. The symbol is inserted at (40, 30); the box and the first corner are those
// of the new drawing's only contour as placed.
TEST_F(Symbol, SymbolReloadedAfterItsLibraryFileWasRedrawnKeepsItsPlacement)
{
    using Drawing = std::function<std::unique_ptr<CContour2D>()>;
    const Drawing square10 = [] { return Rectangle(10, 10); };
    const Drawing square20 = [] { return Rectangle(20, 20); };
    const Drawing wide = [] { return Rectangle(30, 10); };
    const Drawing bar = [] { return Bar(10); };
    // Each case gives the drawing saved before insertion, the one saved after it, the transforms
    // applied to the placed symbol, and the expected box and first vertex in world coordinates.
    struct Case {
        const char* what;
        Drawing inserted;
        Drawing redrawn;
        std::function<void(CEntSymbol&)> place;
        CBox2D box;
        CPoint2D firstCorner;
    };
    const auto none = [](CEntSymbol&) {};
    // E.g. with the negative factor the insert point (40, 30) scaled by -2 about the origin goes
    // to (-80, -60), and the 30 by 10 redrawing, scaled by -2 from there, spans x -140 to -80 and
    // y -80 to -60 with its first corner on (-80, -60). The 90 degree turn about (5, -7) takes
    // (40, 30) to (-32, 28), and the wide drawing stood upright spans x -42 to -32 and y 28 to 58.
    const Case cases[] = {
        {"square redrawn larger", square10, square20, none, {40, 30, 60, 50}, {40, 30}},
        {"bar redrawn as a square", bar, square20, none, {40, 30, 60, 50}, {40, 30}},
        {"square redrawn with another aspect", square10, wide, none, {40, 30, 70, 40}, {40, 30}},
        {"scaled insert, redrawn larger", square10, square20, [](CEntSymbol& s) { s.Scale(CPoint2D(40, 30), 2.0); },
         {40, 30, 80, 70}, {40, 30}},
        {"scaled by a negative factor, redrawn wide", square10, wide,
         [](CEntSymbol& s) { s.Scale(CPoint2D(0, 0), -2.0); }, {-140, -80, -80, -60}, {-80, -60}},
        {"rotated insert, redrawn wide", square10, wide, [](CEntSymbol& s) { s.Rotate(90.0, CPoint2D(5, -7)); },
         {-42, 28, -32, 58}, {-32, 28}},
        {"turned twice about two points, redrawn wide", square10, wide,
         [](CEntSymbol& s) {
             // Turning 90 about the origin takes (40, 30) to (-30, 40), and 180 about (5, 5) takes
             // that to (40, -30); the net 270 degrees lays the 30 by 10 drawing as 10 by 30
             // reaching down from y -30 to -60.
             s.Rotate(90.0, CPoint2D(0, 0));
             s.Rotate(180.0, CPoint2D(5, 5));
         },
         {40, -60, 50, -30}, {40, -30}},
        {"mirrored, turned and scaled insert, redrawn as a wedge", square10, Wedge,
         [](CEntSymbol& s) {
             s.Mirror(0.0);
             s.Rotate(180.0, CPoint2D(1, 2));
             s.Scale(CPoint2D(3, 4), 0.5);
         },
         {-32.5, -16, -17.5, -11}, {-17.5, -16}},
        // The bar is mirrored about its own upright line, which holds its base point.
        {"bar mirrored, turned and scaled, redrawn as a wedge", bar, Wedge,
         [](CEntSymbol& s) {
             // The insert point stays at (40, 30) under the mirror, goes to (30, -40) under the
             // turn and to (90, -120) under the scale; the wedge, flipped, turned 270 degrees and
             // tripled, reaches (90, -30) and (120, -120).
             s.Mirror(90.0);
             s.Rotate(270.0, CPoint2D(0, 0));
             s.Scale(CPoint2D(0, 0), 3.0);
         },
         {90, -120, 120, -30}, {90, -120}},
        {"small square scaled, not redrawn", [] { return Rectangle(1, 1); }, [] { return Rectangle(1, 1); },
         [](CEntSymbol& s) { s.Scale(CPoint2D(40, 30), 3.0); }, {40, 30, 43, 33}, {40, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case saves the first drawing, inserts and places it, then writes the redrawing over
        // the same file, so only the reload can bring in the new curves.
        SaveDrawing(QStringLiteral("shape"), c.inserted());
        std::unique_ptr<CEntSymbol> placed = Insert(QStringLiteral("shape"), CPoint2D(40, 30));
        c.place(*placed);
        SaveDrawing(QStringLiteral("shape"), c.redrawn());

        std::unique_ptr<CEntSymbol> reopened = ThroughList(*placed);
        ASSERT_EQ(reopened->GetContours().size(), 1u);
        const CContour2D& shown = *reopened->GetContours().front();
        const CBox2D box = shown.GetExtents();
        ExpectNear(box.GetMinCorner(), c.box.GetMinCorner(), 1e-9);
        ExpectNear(CPoint2D(box.xmax, box.ymax), CPoint2D(c.box.xmax, c.box.ymax), 1e-9);
        ExpectNear(shown.GetFirst()->GetStartPoint(), c.firstCorner, 1e-9);
        ExpectNear(reopened->GetRefPoint(), placed->GetRefPoint());

        // Read again from the job, it stays as it is.
        std::unique_ptr<CEntSymbol> again = ThroughList(*reopened);
        ExpectSameContours(again->GetContours(), reopened->GetContours(), 1e-9);
    }
}

// Three ways to spoil the library file after placing; in each the reloaded symbol keeps the job's
// own curves and extents. An empty file counts as unusable here, although by the next test it
// loads as no curves.
TEST_F(Symbol, SymbolWithoutAUsableLibraryFileKeepsTheCurvesOfTheJob)
{
    SaveLibrarySymbol(QStringLiteral("arrow"));
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const QString file = SymbolFile(QStringLiteral("Arrows/arrow.sym"));
    const Case cases[] = {
        {"deleted", [&] { QFile::remove(file); }},
        {"empty", [&] { m_install.WriteFile(QStringLiteral("Symbol/Arrows/arrow.sym"), QByteArray()); }},
        {"damaged", [&] { m_install.WriteFile(QStringLiteral("Symbol/Arrows/arrow.sym"), "0B00 broken"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Saved anew in each case, since the case before deleted or overwrote the file.
        SaveLibrarySymbol(QStringLiteral("arrow"));
        std::unique_ptr<CEntSymbol> placed = Insert(QStringLiteral("arrow"), CPoint2D(40, 30));
        // The turn makes the placed curves differ from the library's, so matching them shows the
        // job's curves were kept.
        placed->Rotate(45.0, CPoint2D(0, 0));
        c.spoil();
        std::unique_ptr<CEntSymbol> reopened = ThroughList(*placed);
        ExpectSameContours(reopened->GetContours(), placed->GetContours());
        EXPECT_EQ(reopened->GetExtents().xmin, placed->GetExtents().xmin);
    }
}

// An empty file loads as a success with no contours; the malformed bytes make LoadFromLibrary
// throw CArchiveException, and the symbol keeps its one square and its reference point.
TEST_F(Symbol, EmptyFileLoadsAsNothingAndADamagedOneRaisesLeavingTheSymbolAlone)
{
    m_install.WriteFile(QStringLiteral("Symbol/Arrows/empty.sym"), QByteArray());
    CEntSymbol empty(QStringLiteral("Arrows\\empty"));
    EXPECT_TRUE(empty.LoadFromLibrary());
    EXPECT_TRUE(empty.GetContours().empty());

    m_install.WriteFile(QStringLiteral("Symbol/Arrows/bad.sym"), HexBytes("0B00 FFFEFF00 0000"));
    CEntSymbol bad(QStringLiteral("Arrows\\bad"));
    bad.AddContour(Square(0, 0, 1));
    EXPECT_THROW(bad.LoadFromLibrary(), CArchiveException);
    EXPECT_EQ(bad.GetContours().size(), 1u);
    EXPECT_EQ(bad.GetRefPoint().x, 0.0);
}

// Renamed to an upper-case extension, the file is still found for the title "Big" and saving
// writes over it, so "Big.SYM" stays the folder's only file; the title itself is matched with its
// case.
TEST_F(Symbol, UpperCaseExtensionIsFoundAndWrittenOver)
{
    SaveLibrarySymbol(QStringLiteral("Big"));
    ASSERT_TRUE(
        QFile::rename(SymbolFile(QStringLiteral("Arrows/Big.sym")), SymbolFile(QStringLiteral("Arrows/Big.SYM"))));
    CEntSymbol big(QStringLiteral("Arrows\\Big"));
    ASSERT_TRUE(big.LoadFromLibrary());
    EXPECT_EQ(big.GetContours().size(), 2u);
    ASSERT_EQ(big.SaveToLibrary(), FileWriteStatus::ok);
    EXPECT_EQ(QDir(SymbolFile(QStringLiteral("Arrows"))).entryList(QDir::Files),
              QStringList{QStringLiteral("Big.SYM")});
    EXPECT_FALSE(CEntSymbol(QStringLiteral("Arrows\\big")).LoadFromLibrary()) << "the title's case counts";
}

// Names come from job and clipboard files: one that leads outside the Symbol folder is
// never joined to it, so the symbol neither reads nor writes anything there.
TEST_F(Symbol, NamesLeadingOutsideTheSymbolFolderLoadAsMissing)
{
    // Five unit squares written straight to a file outside the Symbol folder; the check at the end
    // reads it back to confirm it still holds five.
    CEntSymbol outside(QStringLiteral("x"));
    for (int i = 0; i < 5; ++i)
        outside.AddContour(Square(i, i, 1));
    QDir().mkpath(m_install.Path(QStringLiteral("outside")));
    ASSERT_TRUE(outside.SerializeFile(m_install.Path(QStringLiteral("outside/evil.sym")), true));

    // Relative names climbing out with either separator, a climb that starts inside a group, and
    // an absolute path.
    const QString names[] = {
        QStringLiteral("../outside/evil"),
        QStringLiteral("..\\outside\\evil"),
        QStringLiteral("Arrows/../../outside/evil"),
        m_install.Path(QStringLiteral("outside/evil")),
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        CEntSymbol symbol(name);
        symbol.AddContour(Square(0, 0, 3));
        symbol.RecalcExtents();
        // No library path is formed for such a name, so the list round trip keeps the job's one
        // contour, loading fails leaving that contour in place, and saving answers notPermitted.
        EXPECT_TRUE(symbol.LibraryPath().isEmpty());
        std::unique_ptr<CEntSymbol> reopened = ThroughList(symbol);
        EXPECT_EQ(reopened->GetContours().size(), 1u);
        EXPECT_FALSE(symbol.LoadFromLibrary());
        EXPECT_EQ(symbol.GetContours().size(), 1u);
        EXPECT_EQ(symbol.SaveToLibrary(), FileWriteStatus::notPermitted);
    }
    CEntSymbol check(QStringLiteral("x"));
    ASSERT_TRUE(check.SerializeFile(m_install.Path(QStringLiteral("outside/evil.sym")), false));
    EXPECT_EQ(check.GetContours().size(), 5u) << "the outside file is untouched";
}

// Turning by 0 leaves the rotation at 0, and after the 45 degree mirror the test expects every
// curve exactly as before (tolerance 0). Turning by 400 then stores 40, the angle less a full
// turn.
TEST_F(Symbol, NullTransformsChangeNothing)
{
    SaveLibrarySymbol(QStringLiteral("arrow"));
    std::unique_ptr<CEntSymbol> symbol = Insert(QStringLiteral("arrow"), CPoint2D(10, 10));
    const ContourArray before = Copies(symbol->GetContours());
    symbol->Rotate(0.0, CPoint2D(3, 3));
    EXPECT_EQ(symbol->GetRotation(), 0.0);
    symbol->Mirror(45.0);
    ExpectSameContours(symbol->GetContours(), before, 0.0);
    EXPECT_EQ(symbol->GetYSize(), 10.0);

    symbol->Rotate(400.0, CPoint2D(0, 0));
    EXPECT_NEAR(symbol->GetRotation(), 40.0, 1e-12);
}

// The base point at the origin moves no curve (tolerance 0), yet the sizes become those of the
// curves, 10 by 10 from the square's 2 to 12, and the reference point goes from (7, 7) to the
// origin.
TEST_F(Symbol, BasePointAtTheOriginKeepsTheCurvesButSetsSizesAndReference)
{
    CEntSymbol symbol(QStringLiteral("Arrows\\s"));
    symbol.AddContour(Square(2, 3, 10));
    symbol.AddContour(Hook(4, 5));
    symbol.RecalcExtents();
    const ContourArray before = Copies(symbol.GetContours());
    symbol.SetRefPoint(CPoint2D(7, 7));
    symbol.SetBasePoint(CPoint2D(0, 0));
    ExpectSameContours(symbol.GetContours(), before, 0.0);
    EXPECT_EQ(symbol.GetXSize(), 10.0);
    EXPECT_EQ(symbol.GetYSize(), 10.0);
    ExpectNear(symbol.GetRefPoint(), CPoint2D(0, 0));
}

// Explode answers 1 even for an empty symbol that yields no pieces; the square gives four lines
// and the hook a line and an arc, six pieces in contour order.
TEST_F(Symbol, ExplodeAlwaysAnswersOneAndGivesLinesAndArcs)
{
    EntityList none;
    EXPECT_EQ(CEntSymbol(QStringLiteral("Arrows\\none")).Explode(none), 1);
    EXPECT_TRUE(none.empty());

    auto symbol = OnLayer(std::make_unique<CEntSymbol>(QStringLiteral("Arrows\\s")));
    symbol->AddContour(Square(0, 0, 10));
    symbol->AddContour(Hook(20, 0));
    EntityList pieces;
    EXPECT_EQ(symbol->Explode(pieces), 1);
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(pieces[4]->GetKind(), KIND_LINE);
    EXPECT_EQ(pieces[5]->GetKind(), KIND_ARC);
    ExpectInherited(pieces);
}

TEST_F(Symbol, EditPointsSnapsAndNearestPointCoverEveryContour)
{
    CEntSymbol symbol(QStringLiteral("Arrows\\s"));
    symbol.AddContour(Square(0, 0, 10));
    symbol.AddContour(Hook(20, 0));
    symbol.RecalcExtents();
    std::vector<CPoint2D> points;
    // The closed square gives its four corners and the open hook four more, the hook's last two
    // being the arc's middle and its end.
    ASSERT_EQ(symbol.GetEditPoints(points), 4 + 4);
    ExpectNear(points[6], CPoint2D(28, 2), 1e-9); // the arc's middle
    ExpectNear(points[7], CPoint2D(26, 4), 1e-9); // the open hook's last end

    double distance = 0.0;
    // (22, -1) lies one unit below the hook's line, whose nearest point is (22, 0).
    ExpectNear(symbol.NearestPoint(CPoint2D(22, -1), distance), CPoint2D(22, 0), 1e-9);
    EXPECT_NEAR(distance, 1.0, 1e-9);

    // The endpoint snap near (19, 1) gives one offer per contour; a centre snap offers nothing.
    FakeSnapCollector snap(CPoint2D(19, 1));
    EXPECT_TRUE(symbol.Snap(snap, SNAP_ENDPOINT));
    EXPECT_EQ(snap.offers.size(), 2u) << "one offer per contour";
    EXPECT_FALSE(symbol.Snap(snap, SNAP_CENTRE));

    FakeDxfWriter writer;
    // DXF output writes each of the two contours on the given layer 3, while no single contour is
    // made from the symbol.
    EXPECT_TRUE(symbol.WriteDxf(writer, 3));
    EXPECT_EQ(writer.contours.size(), 2u);
    EXPECT_EQ(writer.layers, (std::vector<int>{3, 3}));
    EXPECT_EQ(CreateContour(symbol), nullptr);

    RecordingDC dc;
    symbol.Draw(dc);
    EXPECT_EQ(dc.Count(DrawCall::MoveTo), 3); // two contours, one arc
}

TEST_F(Symbol, PropertiesNameTheFileThePointAndTheSizes)
{
    SaveLibrarySymbol(QStringLiteral("arrow"));
    std::unique_ptr<CEntSymbol> symbol = Insert(QStringLiteral("arrow"), CPoint2D(10, 10));
    symbol->Mirror(0.0);
    // The properties show the slash form of the name, the reference point after the mirror, and 10
    // for both sizes.
    const std::string point = symbol->GetRefPoint().ToString().toStdString();
    EXPECT_EQ(symbol->PropertiesText().toStdString(),
              " Symbol Properties\n Name: Arrows/arrow.sym\n RefPt: " + point + "\n Length: 10\n Width: 10");
}

} // namespace
