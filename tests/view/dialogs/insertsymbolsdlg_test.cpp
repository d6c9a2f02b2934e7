/*
 * Checks the symbol library and the Insert Symbols dialog against a symbol tree built in a
 * temporary installation. SymbolTree writes symbol files with WriteSymbol, reloads the global
 * library, and resets the dialog's static saved indices, which outlive each dialog instance.
 * InsertSymbols adds one dialog and helpers that click list rows at their drawn centre. Tests read
 * the group and symbol lists, the preview symbol and the saved indices after each click. They also
 * measure the drawn preview by scanning a grabbed image for red pixels.
 */
#include "document/symbollibrary.h"
#include "entities/entsymbol.h"
#include "foundation/apppaths.h"
#include "support/fixtures.h"
#include "support/modaldriver.h"
#include "view/dialogs/insertsymbolsdlg.h"
#include "view/dialogs/symbolpreview.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>

namespace {

// A symbol file of one closed outline through the points, based at its first point.
void WriteSymbol(const QString& path, const std::vector<CPoint2D>& outline)
{
    // The folder is made first so that writing the file finds it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    CEntSymbol symbol(QStringLiteral("fixture"));
    symbol.AddContour(std::make_unique<CContour2D>(outline, true));
    symbol.RecalcExtents();
    symbol.SetBasePoint(outline.front());
    ASSERT_TRUE(symbol.SerializeFile(path, true));
}

// The Symbol folder of a temporary installation:
//   Arrows/    arrow.sym, BIG.SYM (upper-case extension), empty.sym (no bytes), readme.txt
//   Empty/     nothing
//   my.group/  star.sym, a tall symbol (a dot in the group folder's name)
//   zeta/      wide.sym, a wide symbol
class SymbolTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteSymbol(File(QStringLiteral("Arrows/arrow.sym")), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        WriteSymbol(File(QStringLiteral("Arrows/BIG.SYM")), {{0, 0}, {30, 0}, {30, 30}});
        m_install.WriteFile(QStringLiteral("Symbol/Arrows/empty.sym"), QByteArray());
        m_install.WriteFile(QStringLiteral("Symbol/Arrows/readme.txt"), "not a symbol");
        QDir().mkpath(File(QStringLiteral("Empty")));
        WriteSymbol(File(QStringLiteral("my.group/star.sym")), {{0, 0}, {4, 0}, {4, 20}, {0, 20}});
        WriteSymbol(File(QStringLiteral("zeta/wide.sym")), {{0, 0}, {40, 0}, {40, 4}, {0, 4}});
        // The library is loaded after every file is written, so it sees the whole tree.
        g_symbolLibrary.Load();
        // The saved indices are static on CInsertSymbolsDlg, so each test starts and ends them at
        // 0, 0.
        CInsertSymbolsDlg::SetSavedIndices(0, 0);
    }
    void TearDown() override
    {
        CInsertSymbolsDlg::SetSavedIndices(0, 0);
        g_symbolLibrary.Load(); // the library of no installation: empty
    }

    // An empty relative path gives the Symbol folder itself, as LibraryWithoutASymbolFolderIsEmpty
    // uses.
    QString File(const QString& relative) const { return m_install.Path(QStringLiteral("Symbol/") + relative); }

    TempInstallation m_install;
};

QStringList GroupNames()
{
    QStringList names;
    for (int i = 0; i < g_symbolLibrary.GetGroupCount(); ++i)
        names.append(g_symbolLibrary.GetGroup(i).GetName());
    return names;
}

QStringList Items(const QListWidget& list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items.append(list.item(i)->text());
    return items;
}

TEST_F(SymbolTree, LibraryListsEveryGroupFolderAndItsSymbolFilesByName)
{
    // Groups come in name order. "my.group" is listed as "my", its name stopping at the dot, while
    // GetFolder keeps the full folder name.
    EXPECT_EQ(GroupNames(), (QStringList{"Arrows", "Empty", "my", "zeta"}));
    EXPECT_EQ(g_symbolLibrary.GetGroup(2).GetFolder(), QStringLiteral("my.group"));
    // "BIG" sits between "arrow" and "empty", so symbols sort without regard to case, and .SYM
    // counts like .sym. readme.txt is left out, while the zero-byte empty.sym is still listed.
    EXPECT_EQ(g_symbolLibrary.GetGroup(0).GetSymbolNames(), (QStringList{"arrow", "BIG", "empty"}));
    EXPECT_TRUE(g_symbolLibrary.GetGroup(1).GetSymbolNames().isEmpty());
    EXPECT_EQ(g_symbolLibrary.GetGroup(2).GetSymbolNames(), QStringList{"star"});
}

TEST_F(SymbolTree, LibraryWithoutASymbolFolderIsEmpty)
{
    ASSERT_TRUE(QDir(File(QString())).removeRecursively());
    EXPECT_EQ(g_symbolLibrary.Load(), 0);
    EXPECT_EQ(g_symbolLibrary.GetGroupCount(), 0);

    CInsertSymbolsDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.Control<QListWidget>(CInsertSymbolsDlg::IDC_GROUP_LIST)->count(), 0);
    EXPECT_EQ(dialog.Control<QListWidget>(CInsertSymbolsDlg::IDC_SYMBOL_LIST)->count(), 0);
    // With no symbols the preview symbol still exists but holds no contours.
    ASSERT_NE(dialog.GetPreviewSymbol(), nullptr);
    EXPECT_TRUE(dialog.GetPreviewSymbol()->GetContours().empty());
}

class InsertSymbols : public SymbolTree {
protected:
    QListWidget& Groups() { return *m_dialog.Control<QListWidget>(CInsertSymbolsDlg::IDC_GROUP_LIST); }
    QListWidget& Symbols() { return *m_dialog.Control<QListWidget>(CInsertSymbolsDlg::IDC_SYMBOL_LIST); }
    void ClickItem(QListWidget& list, int row)
    {
        // The click goes to the viewport, where the items are drawn, at the centre of the row's
        // rectangle.
        const QRect rect = list.visualItemRect(list.item(row));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    }
    std::size_t PreviewContours() const { return m_dialog.GetPreviewSymbol()->GetContours().size(); }

    CInsertSymbolsDlg m_dialog;
};

TEST_F(InsertSymbols, OpensOnTheFirstGroupAndSymbolWithItsPreview)
{
    m_dialog.show();
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Insert Symbols..."));
    EXPECT_EQ(Items(Groups()), (QStringList{"Arrows", "Empty", "my", "zeta"}));
    EXPECT_EQ(Items(Symbols()), (QStringList{"arrow", "BIG", "empty"}));
    EXPECT_EQ(Groups().currentRow(), 0);
    EXPECT_EQ(Symbols().currentRow(), 0);
    EXPECT_EQ(PreviewContours(), 1u);
    EXPECT_EQ(m_dialog.GetPreviewSymbol()->GetSymbolName(), QStringLiteral("Arrows/arrow.sym"));
    EXPECT_NE(m_dialog.findChild<CSymbolPreview*>(QStringLiteral("1024")), nullptr);
}

TEST_F(InsertSymbols, ChoosingAGroupInADottedFolderShowsAndReturnsItsSymbol)
{
    m_dialog.show();
    ClickItem(Groups(), 2);
    EXPECT_EQ(Items(Symbols()), QStringList{"star"});
    EXPECT_EQ(PreviewContours(), 1u) << "the folder's full name finds the file";
    // The saved group index follows the click at once, before OK.
    EXPECT_EQ(CInsertSymbolsDlg::GetSavedGroupIndex(), 2);
    Click(m_dialog, QStringLiteral("1"));
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog.GetGroupName(), QStringLiteral("my"));
    EXPECT_EQ(m_dialog.GetGroupFolder(), QStringLiteral("my.group"));
    EXPECT_EQ(m_dialog.GetSymbolName(), QStringLiteral("star"));
}

TEST_F(InsertSymbols, PreviewReadsUpperCaseEmptyAndMissingFilesWithoutFailing)
{
    m_dialog.show();
    ClickItem(Symbols(), 1);
    EXPECT_EQ(PreviewContours(), 1u) << "BIG.SYM";
    EXPECT_EQ(m_dialog.GetPreviewSymbol()->GetExtents().GetWidth(), 30.0);
    ClickItem(Symbols(), 2);
    // A zero-byte, a missing and a damaged file each leave the preview with no contours instead of
    // failing.
    EXPECT_EQ(PreviewContours(), 0u) << "empty.sym";
    ASSERT_TRUE(QFile::remove(File(QStringLiteral("Arrows/arrow.sym"))));
    ClickItem(Symbols(), 0);
    EXPECT_EQ(PreviewContours(), 0u) << "arrow.sym is gone";
    m_install.WriteFile(QStringLiteral("Symbol/Arrows/arrow.sym"), "damaged");
    // Row 1 is chosen before row 0 again so that row 0 is a new choice and the preview reads the
    // damaged file.
    ClickItem(Symbols(), 1);
    ClickItem(Symbols(), 0);
    EXPECT_EQ(PreviewContours(), 0u) << "arrow.sym is damaged";
}

TEST_F(InsertSymbols, ReopeningPreselectsTheLastChoiceOrTheFirstWhenItIsGone)
{
    m_dialog.show();
    ClickItem(Groups(), 3);
    ClickItem(Symbols(), 0);
    // Rejecting keeps the indices saved by the clicks, so the next dialog opens on zeta.
    m_dialog.reject();

    CInsertSymbolsDlg again;
    again.show();
    EXPECT_EQ(again.Control<QListWidget>(CInsertSymbolsDlg::IDC_GROUP_LIST)->currentRow(), 3);
    EXPECT_EQ(again.GetPreviewSymbol()->GetSymbolName(), QStringLiteral("zeta/wide.sym"));
    again.reject();

    ASSERT_TRUE(QDir(File(QStringLiteral("zeta"))).removeRecursively());
    // With zeta gone only three groups remain, so saved group 3 is out of range. The dialog opens
    // on group 0, symbol 0, and the saved index becomes 0.
    g_symbolLibrary.Load();
    CInsertSymbolsDlg smaller;
    smaller.show();
    EXPECT_EQ(smaller.Control<QListWidget>(CInsertSymbolsDlg::IDC_GROUP_LIST)->currentRow(), 0);
    EXPECT_EQ(smaller.Control<QListWidget>(CInsertSymbolsDlg::IDC_SYMBOL_LIST)->currentRow(), 0);
    EXPECT_EQ(CInsertSymbolsDlg::GetSavedGroupIndex(), 0);
}

TEST_F(InsertSymbols, SymbolIndexOutOfTheNewGroupFallsBackToTheFirst)
{
    m_dialog.show();
    ClickItem(Symbols(), 2);
    // Symbol 2 of Arrows has no match in my.group, which holds only star, so the symbol row and
    // the saved index fall back to 0.
    ClickItem(Groups(), 2);
    EXPECT_EQ(Symbols().currentRow(), 0);
    EXPECT_EQ(CInsertSymbolsDlg::GetSavedSymbolIndex(), 0);
    ClickItem(Groups(), 1);
    EXPECT_EQ(Symbols().count(), 0) << "the empty group";
}

TEST_F(InsertSymbols, RefreshReadsTheLibraryButKeepsThePreviewUntilTheNextChoice)
{
    m_dialog.show();
    const CEntSymbol* shown = m_dialog.GetPreviewSymbol();
    WriteSymbol(File(QStringLiteral("Bolts/bolt.sym")), {{0, 0}, {1, 0}, {1, 1}});
    // Refresh reloads the library, and Bolts sorts in second. The preview pointer stays the same
    // until another group is clicked.
    Click(m_dialog, QStringLiteral("427"));
    EXPECT_EQ(Items(Groups()), (QStringList{"Arrows", "Bolts", "Empty", "my", "zeta"}));
    EXPECT_EQ(m_dialog.GetPreviewSymbol(), shown);
    ClickItem(Groups(), 1);
    EXPECT_EQ(m_dialog.GetPreviewSymbol()->GetSymbolName(), QStringLiteral("Bolts/bolt.sym"));
}

// A double click as a mouse gives it: press, release, press, double click, release.
void DoubleClick(QWidget* widget, const QPoint& at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    // The double-click event is built by hand, with its global position mapped from the widget. It
    // is sent between the second press and the release.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    QApplication::sendEvent(widget, &doubleClick);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

TEST_F(InsertSymbols, DoubleClickingASymbolChoosesIt)
{
    WhenModalShows(QStringLiteral("426"), [this](QDialog& dialog) {
        DoubleClick(Symbols().viewport(), Symbols().visualItemRect(Symbols().item(1)).center());
        // If the double click did not close the dialog, it is rejected so that exec returns and
        // the test fails instead of waiting.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog.reject();
        }
    });
    EXPECT_EQ(m_dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(m_dialog.GetGroupName(), QStringLiteral("Arrows"));
    EXPECT_EQ(m_dialog.GetSymbolName(), QStringLiteral("BIG"));
}

// The bounding box of the symbol's red strokes in the preview.
QRect StrokeBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts as stroke when red is above 150 and green and blue are below 100.
            // Each such pixel widens box by union.
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

TEST_F(InsertSymbols, PreviewFillsTheAreaAndCentresTheNarrowerDirection)
{
    m_dialog.show();
    auto* preview = m_dialog.findChild<CSymbolPreview*>(QStringLiteral("1024"));
    ASSERT_NE(preview, nullptr);
    // A fixed 112 x 118 area turns the expected edges into exact numbers.
    preview->setFixedSize(112, 118);

    ClickItem(Groups(), 2); // the tall star, 4 x 20
    QRect box = StrokeBox(preview->grab().toImage());
    ASSERT_FALSE(box.isEmpty());
    // The 4 x 20 star is narrower than the area's shape, so its height limits the scale. Top lands
    // near 4 and bottom near 114, leaving a 4-pixel margin, with left and right margins equal
    // within 2.
    EXPECT_NEAR(box.top(), 4, 1);
    EXPECT_NEAR(box.bottom(), 118 - 4, 1);
    EXPECT_NEAR(box.left(), 112 - 1 - box.right(), 2) << "centred across";

    ClickItem(Groups(), 3); // the wide one, 40 x 4
    box = StrokeBox(preview->grab().toImage());
    ASSERT_FALSE(box.isEmpty());
    // The 40 x 4 symbol is limited by width: left lands near 4 and right near 108, with top and
    // bottom margins equal within 2.
    EXPECT_NEAR(box.left(), 4, 1);
    EXPECT_NEAR(box.right(), 112 - 4, 1);
    EXPECT_NEAR(box.top(), 118 - 1 - box.bottom(), 2) << "centred upright";
}

} // namespace
