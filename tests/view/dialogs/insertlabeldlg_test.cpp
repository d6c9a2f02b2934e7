/*
 * Drives the Insert Label dialog through modal runs. Each test queues an action with
 * WhenModalShows, then calls exec or an entity's Edit. The action types into the editable combo
 * box found by TextBox and clicks buttons by name. InsertLabel writes a phrases file into a
 * temporary installation and records the messages shown. TextEditing also installs the label
 * editor and a device context source, so CEntText::Edit opens the same dialog. Results are read
 * back from m_text, the exec result, the recorded message ids, the URLs caught from the desktop,
 * or the edited entity.
 */
#include "entities/devicecontext.h"
#include "entities/enttext.h"
#include "entities/textcontext.h"
#include "entities/texteditor.h"
#include "foundation/apppaths.h"
#include "resources/stringids.h"
#include "support/fixtures.h"
#include "support/modaldriver.h"
#include "support/urlcatcher.h"
#include "view/dialogs/insertlabeldlg.h"
#include "view/dialogs/labeleditor.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QUrl>

#include <vector>


namespace {

// Every test finds the text box by the object name "391". The combo box holds the phrase list, and
// its line edit holds the typed text.
QComboBox& TextBox(QDialog& dialog) { return Child<QComboBox>(dialog, QStringLiteral("391")); }

// The Insert Label dialog in an installation whose phrases file holds three phrases.
class InsertLabel : public ::testing::Test {
protected:
    // The text mixes CRLF and LF line ends, a blank line and padding spaces.
    // ListsThePhrasesAndShowsTheText expects exactly three items, with the second read as "Right
    // heel", so loading must drop blank lines and trim each phrase.
    void SetUp() override { m_install.WriteFile(QStringLiteral("Data/phrases.txt"), "Left\r\n\r\n  Right heel \nTop\n"); }

    // Runs the dialog; the action drives it.
    int Run(CInsertLabelDlg& dialog, std::function<void(QDialog&)> action)
    {
        // The action is queued before exec because exec blocks until the dialog closes, so each
        // action must end the dialog for exec to return.
        WhenModalShows(QStringLiteral("130"), std::move(action));
        return dialog.exec();
    }

    TempInstallation m_install;
    MessageRecorder m_messages;
};

TEST_F(InsertLabel, ListsThePhrasesAndShowsTheText)
{
    CInsertLabelDlg dialog(QStringLiteral("Sole"));
    Run(dialog, [](QDialog& shown) {
        QComboBox& text = TextBox(shown);
        EXPECT_TRUE(text.isEditable());
        ASSERT_EQ(text.count(), 3);
        EXPECT_EQ(text.itemText(1), QStringLiteral("Right heel"));
        EXPECT_EQ(text.currentText(), QStringLiteral("Sole"));
        EXPECT_FALSE(Child<QCheckBox>(shown, QStringLiteral("389")).isEnabled());
        Click(shown, QStringLiteral("2"));
    });
    EXPECT_EQ(dialog.m_text, QStringLiteral("Sole"));
}

TEST_F(InsertLabel, AddTakesTheTextAsTypedAndRefusesABlankOne)
{
    // Braces are needed because CInsertLabelDlg dialog(QString()) would declare a function, not a
    // dialog.
    CInsertLabelDlg dialog{QString()};
    const int result = Run(dialog, [](QDialog& shown) {
        QLineEdit& edit = *TextBox(shown).lineEdit();
        // Three spaces count as blank: the first click is refused, the dialog stays visible and
        // IDS_BLANK_STRING is recorded once.
        TypeInto(edit, QStringLiteral("   "));
        Click(shown, QStringLiteral("1"));
        EXPECT_TRUE(shown.isVisible());
        TypeInto(edit, QStringLiteral("   A"));
        Click(shown, QStringLiteral("1"));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_BLANK_STRING});
    // The text is stored as typed, leading spaces included, even though "   " alone was refused as
    // blank.
    EXPECT_EQ(dialog.m_text, QStringLiteral("   A"));
}

TEST_F(InsertLabel, CloseKeepsTheText)
{
    CInsertLabelDlg dialog(QStringLiteral("Sole"));
    const int result = Run(dialog, [](QDialog& shown) {
        // Typing alone does not change m_text; only accepting does, so rejecting keeps "Sole".
        TypeInto(*TextBox(shown).lineEdit(), QStringLiteral("Heel"));
        Click(shown, QStringLiteral("2"));
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(dialog.m_text, QStringLiteral("Sole"));
}

TEST_F(InsertLabel, DoubleClickingAPhraseActsAsAdd)
{
    CInsertLabelDlg dialog{QString()};
    const int result = Run(dialog, [](QDialog& shown) {
        QComboBox& text = TextBox(shown);
        // The popup must be shown so that its list view has item geometry for visualRect. Row 2 is
        // "Top", the third phrase.
        text.showPopup();
        QAbstractItemView* list = text.view();
        const QRect phrase = list->visualRect(list->model()->index(2, 0));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, phrase.center());
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.m_text, QStringLiteral("Top"));
}

TEST_F(InsertLabel, EditPhrasesOpensThePhrasesFileWithTheDesktop)
{
    UrlCatcher desktop;
    CInsertLabelDlg dialog{QString()};
    Run(dialog, [](QDialog& shown) {
        Click(shown, QStringLiteral("390"));
        Click(shown, QStringLiteral("2"));
    });
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(g_appPaths.GetPhrasesFile()));
    EXPECT_TRUE(m_messages.Ids().empty());
}

TEST_F(InsertLabel, EditPhrasesCreatesAMissingPhrasesFile)
{
    // The file and its Data folder are both removed, so the dialog starts with no phrases. Edit
    // Phrases must then create the folder and an empty file before opening it.
    ASSERT_TRUE(QFile::remove(g_appPaths.GetPhrasesFile()));
    ASSERT_TRUE(QDir(m_install.Path(QStringLiteral("Data"))).removeRecursively());
    UrlCatcher desktop;
    CInsertLabelDlg dialog{QString()};
    Run(dialog, [](QDialog& shown) {
        EXPECT_EQ(TextBox(shown).count(), 0);
        Click(shown, QStringLiteral("390"));
        Click(shown, QStringLiteral("2"));
    });
    EXPECT_TRUE(QFile::exists(g_appPaths.GetPhrasesFile()));
    EXPECT_EQ(QFile(g_appPaths.GetPhrasesFile()).size(), 0);
    EXPECT_EQ(desktop.opened.size(), 1);
}

TEST_F(InsertLabel, APhrasesFileThatCannotBeMadeIsReported)
{
    ASSERT_TRUE(QDir(m_install.Path(QStringLiteral("Data"))).removeRecursively());
    // A plain file named Data occupies the place of the folder, so the phrases file cannot be
    // created. Nothing is opened, and IDS_PHRASES_NOT_OPENED is shown instead.
    m_install.WriteFile(QStringLiteral("Data"), "a file where the folder should be");
    UrlCatcher desktop;
    CInsertLabelDlg dialog{QString()};
    Run(dialog, [](QDialog& shown) {
        Click(shown, QStringLiteral("390"));
        Click(shown, QStringLiteral("2"));
    });
    EXPECT_TRUE(desktop.opened.empty());
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_PHRASES_NOT_OPENED});
}

// A text entity edited through the label dialog, as the view installs it, and measured
// in a view that shows 0.1 mm per pixel.
class TextEditing : public InsertLabel {
protected:
    void SetUp() override
    {
        InsertLabel::SetUp();
        // SetTextEditor returns the editor it replaces; that one is kept for TearDown before the
        // label editor is installed.
        m_previousEditor = SetTextEditor(nullptr);
        InstallLabelEditor();
        m_previousContext = SetTextContextSource([] {
            auto dc = std::make_unique<CDeviceContext>();
            // Extents of 10000 to 1000 give ten window units per pixel on each axis, and the
            // negative y extent turns the y axis over.
            dc->SetWindowExt(10000, 10000);
            dc->SetViewportExt(1000, -1000);
            return dc;
        });
    }
    void TearDown() override
    {
        SetTextContextSource(m_previousContext);
        SetTextEditor(m_previousEditor);
    }

    ITextEditor* m_previousEditor = nullptr;
    TextContextSource m_previousContext;
};

TEST_F(TextEditing, OkTakesTheNewTextAndUpdatesTheText)
{
    CEntText text(CPoint2D(10, 20), QStringLiteral("A"));
    const double narrow = text.GetExtents().GetWidth();
    // Edit opens the dialog modally, so the action is queued before Edit is called.
    WhenModalShows(QStringLiteral("130"), [](QDialog& shown) {
        EXPECT_EQ(TextBox(shown).currentText(), QStringLiteral("A"));
        TypeInto(*TextBox(shown).lineEdit(), QStringLiteral("A much longer label"));
        Click(shown, QStringLiteral("1"));
    });
    EXPECT_TRUE(text.Edit());
    EXPECT_EQ(text.GetText(), QStringLiteral("A much longer label"));
    EXPECT_GT(text.GetExtents().GetWidth(), narrow);
    EXPECT_EQ(text.GetFont(), CEntText::StockVariableFont());
    EXPECT_EQ(text.GetPointSize(), CEntText::DEFAULT_POINT_SIZE);
}

TEST_F(TextEditing, AChosenFontKeepsTheTurnOfTheText)
{
    CEntText text(CPoint2D(10, 20), QStringLiteral("A"));
    text.Rotate(90.0, CPoint2D(0, 0));
    // lfEscapement is in tenths of a degree, so 2700 is 270 degrees. A chosen font must keep this
    // value and set lfOrientation to match.
    ASSERT_EQ(text.GetFont().lfEscapement, 2700);
    WhenModalShows(QStringLiteral("130"), [](QDialog& shown) {
        // The font dialog's action is queued inside the outer one, before clicking "388" opens it.
        // Choosing 12 comes back as a point size of 120.
        WhenModalShows(QStringLiteral("FontDialog"), [](QDialog& font) {
            auto& size = Child<QComboBox>(font, QStringLiteral("size"));
            size.setFocus();
            ChooseWithKeys(size, size.findText(QStringLiteral("12")));
            Click(font, QStringLiteral("1"));
        });
        Click(shown, QStringLiteral("388"));
        Click(shown, QStringLiteral("1"));
    });
    EXPECT_TRUE(text.Edit());
    EXPECT_EQ(text.GetPointSize(), 120);
    EXPECT_EQ(text.GetFont().lfFaceName, QStringLiteral("Arial"));
    EXPECT_EQ(text.GetFont().lfEscapement, 2700);
    EXPECT_EQ(text.GetFont().lfOrientation, 2700);
}

TEST_F(TextEditing, CloseLeavesTheTextAsItWas)
{
    CEntText text(CPoint2D(10, 20), QStringLiteral("A"));
    WhenModalShows(QStringLiteral("130"), [](QDialog& shown) {
        TypeInto(*TextBox(shown).lineEdit(), QStringLiteral("B"));
        Click(shown, QStringLiteral("2"));
    });
    // Edit still returns true after the dialog is closed, while the text stays "A".
    EXPECT_TRUE(text.Edit());
    EXPECT_EQ(text.GetText(), QStringLiteral("A"));
}

} // namespace
