/*
 * Tests how font settings are stored in and loaded from the profile, and how CFontChoice runs the
 * font dialog over them. Each setting lives under a key made of an optional prefix and a fixed
 * name. StoredInt reads a setting back, with -99999 marking a key that was never written. The
 * dialog tests drive the modal "FontDialog" through its named controls, then check what Choose
 * returned and what it wrote.
 */
#include "foundation/controls/fontchoice.h"
#include "foundation/controls/ownerdrawcombo.h"
#include "platform/profile.h"
#include "support/fixtures.h"
#include "support/modaldriver.h"

#include <QCheckBox>
#include <QComboBox>

#include <cmath>

namespace {

// Every setting in these tests is written to and read from this one profile section.
const QString SECTION = QStringLiteral("Settings");

int StoredInt(const QString& name)
{
    return GetProfileInt(SECTION, name, -99999);
}

TEST(FontSettings, LoadGivesTheDefaultsAndClearsTheWholeRecord)
{
    TempInstallation install;
    LOGFONT font;
    font.lfEscapement = 900;
    font.lfCharSet = 2;
    font.lfStrikeOut = 1;
    COLORREF color = 0;
    int pointSize = 0;
    // Fields set beforehand (escapement, character set, strike-out) must come back at their
    // defaults, so Load overwrites the whole record and not only the fields it reads.
    LoadFontSettings(SECTION, QString(), font, color, pointSize);

    LOGFONT expected;
    expected.lfHeight = -11;
    expected.lfWeight = 400;
    expected.lfFaceName = QStringLiteral("Arial");
    EXPECT_EQ(font, expected);
    EXPECT_EQ(color, RGB(255, 0, 0));
    // Point sizes are kept in tenths: 100 is the 10-point size the dialog shows.
    EXPECT_EQ(pointSize, 100);
}

TEST(FontSettings, SaveAndLoadRoundTripUnderThePrefixAndCutLongNames)
{
    TempInstallation install;
    LOGFONT font;
    font.lfHeight = -20;
    font.lfWidth = 7;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfUnderline = 1;
    font.lfFaceName = QStringLiteral("Courier New");
    SaveFontSettings(SECTION, QStringLiteral("Lbl"), font, RGB(0, 0, 255), 145);
    EXPECT_EQ(GetProfileString(SECTION, QStringLiteral("LblName")), QStringLiteral("Courier New"));
    EXPECT_EQ(StoredInt(QStringLiteral("LblPtSz")), 145);
    EXPECT_EQ(StoredInt(QStringLiteral("LblColor")), int(RGB(0, 0, 255)));
    // The key without the prefix stays unwritten.
    EXPECT_EQ(StoredInt(QStringLiteral("PtSz")), -99999);

    LOGFONT loaded;
    COLORREF color = 0;
    int pointSize = 0;
    LoadFontSettings(SECTION, QStringLiteral("Lbl"), loaded, color, pointSize);
    EXPECT_EQ(loaded, font);
    EXPECT_EQ(color, RGB(0, 0, 255));
    EXPECT_EQ(pointSize, 145);

    const QString longName = QStringLiteral("A Very Long Typeface Name Of Forty Chars");
    ASSERT_EQ(longName.size(), 40);
    WriteProfileString(SECTION, QStringLiteral("Name"), longName);
    // Loading with an empty prefix reads the bare keys, here the 40-character "Name" just written.
    LoadFontSettings(SECTION, QString(), loaded, color, pointSize);
    EXPECT_EQ(loaded.lfFaceName, longName.left(31));
}

// The font dialog's controls, found by name.
struct FontDialogControls {
    // Each control is looked up by object name once, and the references stay valid while the
    // dialog is alive.
    explicit FontDialogControls(QDialog& dialog)
        : face(Child<QComboBox>(dialog, QStringLiteral("faceName"))),
          style(Child<QComboBox>(dialog, QStringLiteral("style"))),
          size(Child<QComboBox>(dialog, QStringLiteral("size"))),
          underline(Child<QCheckBox>(dialog, QStringLiteral("underline"))),
          strikeOut(Child<QCheckBox>(dialog, QStringLiteral("strikeOut"))),
          color(Child<COwnerDrawCombo>(dialog, QStringLiteral("color")))
    {
    }
    QComboBox& face;
    QComboBox& style;
    QComboBox& size;
    QCheckBox& underline;
    QCheckBox& strikeOut;
    COwnerDrawCombo& color;
};

TEST(FontChoice, StartsFromTheDefaultsAndStoresTheNewChoice)
{
    TempInstallation install;
    CFontChoice choice;
    WhenModalShows(QStringLiteral("FontDialog"), [](QDialog& dialog) {
        FontDialogControls controls(dialog);
        EXPECT_EQ(controls.face.currentText(), QStringLiteral("Arial"));
        EXPECT_EQ(controls.size.currentText(), QStringLiteral("10"));
        EXPECT_EQ(controls.style.currentText(), QStringLiteral("Regular"));
        EXPECT_EQ(controls.color.SelectedData(), RGB(255, 0, 0));
        EXPECT_FALSE(controls.underline.isChecked());

        ChooseWithKeys(controls.size, controls.size.findText(QStringLiteral("12")));
        ChooseWithKeys(controls.style, 3); // bold italic
        ChooseWithKeys(controls.color, 2); // blue
        QTest::mouseClick(&controls.underline, Qt::LeftButton);
        Click(dialog, QStringLiteral("1"));
    });
    ASSERT_TRUE(choice.Choose());

    const int dpi = QWidget().logicalDpiY();
    // 12 points are stored as 120 tenths. The height is the negative pixel size: at 96 dpi, 120 ×
    // 96 / 720 = 16, so "Ht" is -16.
    EXPECT_EQ(StoredInt(QStringLiteral("PtSz")), 120);
    EXPECT_EQ(StoredInt(QStringLiteral("Ht")), -int(std::lround(120.0 * dpi / 720)));
    // Bold italic gives weight 700 and italic 1, while the width stays 0 and the face stays Arial
    // because neither was touched.
    EXPECT_EQ(StoredInt(QStringLiteral("Wt")), 700);
    EXPECT_EQ(StoredInt(QStringLiteral("Italic")), 1);
    EXPECT_EQ(StoredInt(QStringLiteral("Underline")), 1);
    EXPECT_EQ(StoredInt(QStringLiteral("Color")), int(RGB(0, 0, 255)));
    EXPECT_EQ(StoredInt(QStringLiteral("Wid")), 0);
    EXPECT_EQ(GetProfileString(SECTION, QStringLiteral("Name")), QStringLiteral("Arial"));
    EXPECT_EQ(choice.GetPointSize(), 120);
    EXPECT_EQ(choice.GetColor(), RGB(0, 0, 255));
    EXPECT_EQ(choice.GetLogFont().lfWeight, 700);
}

// OK without changes gives back the stored record as it was, also where the dialog's
// lists would not produce it (a weight of 800, a height that does not follow the size, a
// colour outside the list, a face that is not installed).
TEST(FontChoice, KeepsWhatTheUserDidNotChange)
{
    TempInstallation install;
    LOGFONT stored;
    stored.lfHeight = -23;
    stored.lfWeight = 800;
    stored.lfFaceName = QStringLiteral("No Such Face Here");
    SaveFontSettings(SECTION, QStringLiteral("Lbl"), stored, RGB(1, 2, 3), 95);

    CFontChoice choice(QStringLiteral("Lbl"));
    WhenModalShows(QStringLiteral("FontDialog"), [](QDialog& dialog) {
        // 95 tenths show as "9.5".
        EXPECT_EQ(FontDialogControls(dialog).size.currentText(), QStringLiteral("9.5"));
        Click(dialog, QStringLiteral("1"));
    });
    ASSERT_TRUE(choice.Choose());
    // Both the returned record and the profile keep the loaded values, so OK writes back exactly
    // what was read.
    EXPECT_EQ(choice.GetLogFont(), stored);
    EXPECT_EQ(choice.GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(choice.GetPointSize(), 95);
    EXPECT_EQ(StoredInt(QStringLiteral("LblWt")), 800);
    EXPECT_EQ(StoredInt(QStringLiteral("LblHt")), -23);
}

TEST(FontChoice, CancelChangesNeitherTheChoiceNorTheProfile)
{
    TempInstallation install;
    CFontChoice choice;
    WhenModalShows(QStringLiteral("FontDialog"), [](QDialog& dialog) {
        FontDialogControls controls(dialog);
        ChooseWithKeys(controls.size, 0);
        Click(dialog, QStringLiteral("2"));
    });
    // Choose returns false on Cancel, and the size changed in the dialog before the Cancel is
    // written nowhere.
    EXPECT_FALSE(choice.Choose());
    EXPECT_EQ(StoredInt(QStringLiteral("PtSz")), -99999);
    EXPECT_EQ(GetProfileString(SECTION, QStringLiteral("Name")), QString());
}

} // namespace
