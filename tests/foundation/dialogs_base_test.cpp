/*
 * Tests behaviour that all the dialogs share: every caption, label, button and group title has
 * text, controls can be reached by their numeric resource ids, showing a dialog builds its bold
 * font and sets the program icon, and the name dialog returns its text. Modal runs are driven by
 * handlers registered with WhenModalShows before exec; each handler acts on the shown dialog,
 * which is found by its object name.
 */
#include "foundation/controls/boldfontdialog.h"
#include "foundation/controls/fontdialog.h"
#include "foundation/controls/namedlg.h"
#include "foundation/controls/selectunitdlg.h"
#include "foundation/controls/unitconversiondlg.h"
#include "platform/resources.h"
#include "resources/stringids.h"
#include "support/fixtures.h"
#include "support/modaldriver.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <memory>

namespace {

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
};

// Each entry builds a fresh dialog, so one case cannot leave state in another; the font dialog
// starts from a value-initialised LOGFONT.
const DialogCase DIALOGS[] = {
    {"name", [] { return std::make_unique<CNameDlg>(QStringLiteral("New Layer"), QString()); }},
    {"select unit", [] { return std::make_unique<CSelectUnitDlg>(); }},
    {"unit conversion", [] { return std::make_unique<CUnitConversionDlg>(); }},
    {"font", [] { return std::make_unique<CFontDialog>(LOGFONT{}, 0, 100); }},
};

// Every text a dialog shows comes from the dialog-text table; a name missing there would
// show as an empty caption or label.
TEST(DialogBase, EveryTextOfEveryDialogIsInTheResources)
{
    TempInstallation install;
    // findChildren searches the whole tree, so controls inside group boxes are checked as well.
    for (const DialogCase& c : DIALOGS) {
        const std::unique_ptr<QDialog> dialog = c.make();
        EXPECT_FALSE(dialog->windowTitle().isEmpty()) << c.name;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            EXPECT_FALSE(label->text().isEmpty()) << c.name << " " << label->objectName().toStdString();
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            EXPECT_FALSE(button->text().isEmpty()) << c.name << " " << button->objectName().toStdString();
        for (const QGroupBox* group : dialog->findChildren<QGroupBox*>())
            EXPECT_FALSE(group->title().isEmpty()) << c.name << " " << group->objectName().toStdString();
    }
}

TEST(DialogBase, MessagesOfTheDialogsAreInTheStringTable)
{
    for (const int id : {IDS_CAMERA_DISTANCE_TOO_SMALL, IDS_NEGATIVE_THICKNESS, IDP_PARSE_REAL})
        EXPECT_FALSE(LoadString(id).isEmpty()) << id;
}

TEST(DialogBase, ControlsAreNamedByTheirResourceIds)
{
    CSelectUnitDlg dialog;
    // The dialog's object name is its resource id written in decimal. Control<T> finds a child by
    // its id, and LabelFor(248) gives the id of the label that belongs to control 248.
    EXPECT_EQ(dialog.objectName(), QStringLiteral("261"));
    EXPECT_NE(dialog.Control<QWidget>(248), nullptr);
    EXPECT_NE(dialog.Control<QWidget>(LabelFor(248)), nullptr);
    // The label text keeps its trailing space.
    EXPECT_EQ(dialog.Control<QLabel>(LabelFor(248))->text(), QStringLiteral("Lengths in "));
    EXPECT_EQ(dialog.Control<QAbstractButton>(1)->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Unit"));
}

TEST(DialogBase, OpeningMakesTheBoldFontAndSetsTheProgramIcon)
{
    CNameDlg dialog(QStringLiteral("Layer"), QString());
    EXPECT_FALSE(dialog.BoldFont().has_value());
    // Before the dialog is shown, SetBoldFont still reports success but leaves the control's
    // weight unchanged.
    EXPECT_TRUE(dialog.SetBoldFont(CNameDlg::IDC_NAME));
    EXPECT_NE(dialog.Control<QWidget>(CNameDlg::IDC_NAME)->font().weight(), QFont::ExtraBold);

    // Showing the dialog creates the bold font, ExtraBold in the dialog's own family; after that,
    // SetBoldFont does apply it.
    dialog.show();
    ASSERT_TRUE(dialog.BoldFont().has_value());
    EXPECT_EQ(dialog.BoldFont()->weight(), QFont::ExtraBold);
    EXPECT_EQ(dialog.BoldFont()->family(), dialog.font().family());
    EXPECT_TRUE(dialog.SetBoldFont(CNameDlg::IDC_NAME));
    EXPECT_EQ(dialog.Control<QWidget>(CNameDlg::IDC_NAME)->font().weight(), QFont::ExtraBold);

    ASSERT_FALSE(dialog.windowIcon().isNull());
    // Both images are converted to ARGB32, so the comparison is of pixels and not of storage
    // formats.
    const QImage shown = dialog.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage builtIn = QImage(QStringLiteral(":/res/icons/106.png")).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown, builtIn);
}

TEST(NameDialog, ShowsTheCaptionAndReturnsTheNameAsTyped)
{
    CNameDlg dialog(QStringLiteral("New Layer"), QStringLiteral("Layer1"));
    // The handler must be registered before exec, which blocks until the dialog closes. "257" is
    // the name dialog's object name, "202" its edit and "1" its OK button.
    WhenModalShows(QStringLiteral("257"), [](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("New Layer"));
        auto& edit = Child<QLineEdit>(shown, QStringLiteral("202"));
        EXPECT_EQ(edit.text(), QStringLiteral("Layer1"));
        TypeInto(edit, QStringLiteral("  Cutting "));
        Click(shown, QStringLiteral("1"));
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // The name comes back with its spaces; nothing is trimmed.
    EXPECT_EQ(dialog.GetName(), QStringLiteral("  Cutting "));
}

// Each opening starts from the members again, so what was typed before a Cancel is gone.
TEST(NameDialog, CancelKeepsTheNameAndTheNextOpeningStartsAfresh)
{
    CNameDlg dialog(QStringLiteral("New Layer"), QStringLiteral("Layer1"));
    WhenModalShows(QStringLiteral("257"), [](QDialog& shown) {
        TypeInto(Child<QLineEdit>(shown, QStringLiteral("202")), QStringLiteral("Other"));
        // Button "2" rejects the dialog.
        Click(shown, QStringLiteral("2"));
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.GetName(), QStringLiteral("Layer1"));

    WhenModalShows(QStringLiteral("257"), [](QDialog& shown) {
        EXPECT_EQ(Child<QLineEdit>(shown, QStringLiteral("202")).text(), QStringLiteral("Layer1"));
        // Return in the edit accepts the dialog, as the Accepted result below shows.
        QTest::keyClick(&Child<QLineEdit>(shown, QStringLiteral("202")), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetName(), QStringLiteral("Layer1"));
}

} // namespace
