/*
 * Runs the reference rectangle dialog on a fixture-owned instance and checks its name list, its
 * two length fields and what it remembers in the profile section RefRect. The list shows the
 * library's names trimmed, leaves out names made only of blanks and ends with Custom. Choosing an
 * item fills the fields with that entry's size, and only Custom makes them editable. OK stores the
 * chosen name, and for Custom also the size, in the profile, which the next run reads to preselect
 * the item; a size outside 100 to 32767 is refused at OK.
 */
#include "viewtest.h"

#include "document/refrectlibrary.h"
#include "foundation/controls/lenedit.h"
#include "foundation/profiledouble.h"
#include "foundation/units.h"
#include "platform/profile.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"
#include "view/dialogs/setrefrectdlg.h"

#include <QComboBox>

namespace {

// The profile section that holds the keys Name, CustRefLen and CustRefWid.
const QString REF_RECT = QStringLiteral("RefRect");

// The program's library with a blank name between two rectangles, one name with blanks
// around it, and one rectangle too narrow to confirm.
class SetRefRectDialog : public ViewTest {
protected:
    SetRefRectDialog()
    {
        ResetUnitSettings();
        g_refRectLibrary.RemoveAll();
        g_refRectLibrary.Add({QStringLiteral(" A4 "), QStringLiteral("ISO sheet"), 297.0, 210.0});
        // A name of blanks only, sized 1 by 1, which the list must skip while the entries after it
        // keep their own sizes.
        g_refRectLibrary.Add({QStringLiteral("   "), QString(), 1.0, 1.0});
        g_refRectLibrary.Add({QStringLiteral("Board"), QString(), 1200.5, 800.0});
        // A width of 50 lies below the lower limit of 100, so this entry cannot be confirmed.
        g_refRectLibrary.Add({QStringLiteral("Strip"), QString(), 500.0, 50.0});
    }
    ~SetRefRectDialog() override
    {
        g_refRectLibrary.RemoveAll();
        ResetUnitSettings();
    }

    // Runs the dialog; action runs in it once it shows. Answers whether it ended with OK.
    bool RunDialog(const std::function<void(QDialog&)>& action)
    {
        WhenModalShows(QStringLiteral("366"), action);
        // Accepted only when OK got past the dialog's checks; the tests that close with "2" expect
        // false.
        return m_dialog.exec() == QDialog::Accepted;
    }
    static QComboBox& Names(QDialog& dialog) { return Child<QComboBox>(dialog, QStringLiteral("370")); }
    static CLenEdit& Length(QDialog& dialog) { return Child<CLenEdit>(dialog, QStringLiteral("373")); }
    static CLenEdit& Width(QDialog& dialog) { return Child<CLenEdit>(dialog, QStringLiteral("375")); }

    void ExpectReference(const char* name, double length, double width)
    {
        QString chosen;
        // Zeroes, so a GetReference that sets nothing fails every comparison with a nonzero
        // expectation.
        double chosenLength = 0.0;
        double chosenWidth = 0.0;
        m_dialog.GetReference(chosen, chosenLength, chosenWidth);
        EXPECT_EQ(chosen, QString::fromLatin1(name));
        EXPECT_DOUBLE_EQ(chosenLength, length);
        EXPECT_DOUBLE_EQ(chosenWidth, width);
    }

    // Held by the fixture so that GetReference can be read after exec returns and the same dialog
    // can be run a second time.
    CSetRefRectDlg m_dialog;
};

TEST_F(SetRefRectDialog, ListsTrimmedNamesWithoutBlanksAndCustomLast)
{
    ASSERT_FALSE(RunDialog([](QDialog& dialog) {
        QComboBox& names = Names(dialog);
        QStringList items;
        for (int i = 0; i < names.count(); ++i)
            items << names.itemText(i);
        // The four library entries less the blank one, then Custom.
        EXPECT_EQ(items, (QStringList{"A4", "Board", "Strip", "Custom"}));
        EXPECT_EQ(names.currentIndex(), 0);
        EXPECT_EQ(Length(dialog).text(), FormatLength(297.0));
        // A library item shows its size but does not let it be edited.
        EXPECT_FALSE(Length(dialog).isEnabled());
        EXPECT_FALSE(Width(dialog).isEnabled());
        Click(dialog, QStringLiteral("2"));
    }));
    // The library keeps the blanks of the name.
    EXPECT_EQ(g_refRectLibrary.GetAt(0).name, QStringLiteral(" A4 "));
}

// The list leaves the blank name out; an item's size is that of its own library entry,
// not of the entry at the item's position.
TEST_F(SetRefRectDialog, AnItemAfterABlankNameGivesItsOwnSize)
{
    ASSERT_TRUE(RunDialog([](QDialog& dialog) {
        // List index 1 is Board, while library index 1 is the blank 1-by-1 entry; the fields must
        // show Board's 1200.5 by 800.
        ChooseWithKeys(Names(dialog), 1);
        EXPECT_EQ(Length(dialog).text(), FormatLength(1200.5));
        EXPECT_EQ(Width(dialog).text(), FormatLength(800.0));
        Click(dialog, QStringLiteral("1"));
    }));
    ExpectReference("Board", 1200.5, 800.0);
    EXPECT_EQ(GetProfileString(REF_RECT, QStringLiteral("Name")), QStringLiteral("Board"));
}

TEST_F(SetRefRectDialog, CustomStartsAtAHundredByAHundredAndIsRemembered)
{
    ASSERT_TRUE(RunDialog([](QDialog& dialog) {
        // Index 3, after A4, Board and Strip, is Custom.
        ChooseWithKeys(Names(dialog), 3);
        EXPECT_TRUE(Length(dialog).isEnabled());
        EXPECT_TRUE(Width(dialog).isEnabled());
        EXPECT_EQ(Length(dialog).text(), FormatLength(100.0));
        EXPECT_EQ(Width(dialog).text(), FormatLength(100.0));
        TypeInto(Length(dialog), QStringLiteral("300"));
        TypeInto(Width(dialog), QStringLiteral("150.5"));
        Click(dialog, QStringLiteral("1"));
    }));
    ExpectReference("Custom", 300.0, 150.5);
    EXPECT_EQ(GetProfileString(REF_RECT, QStringLiteral("Name")), QStringLiteral("Custom"));
    EXPECT_DOUBLE_EQ(GetProfileDouble(REF_RECT, QStringLiteral("CustRefLen"), 0.0, 0.0, 1e9), 300.0);
    EXPECT_DOUBLE_EQ(GetProfileDouble(REF_RECT, QStringLiteral("CustRefWid"), 0.0, 0.0, 1e9), 150.5);

    // The next time the remembered choice and size come back.
    ASSERT_TRUE(RunDialog([](QDialog& dialog) {
        // Nothing is chosen here: the profile written by the first run preselects Custom and fills
        // both fields.
        EXPECT_EQ(Names(dialog).currentText(), QStringLiteral("Custom"));
        EXPECT_EQ(Length(dialog).text(), FormatLength(300.0));
        EXPECT_EQ(Width(dialog).text(), FormatLength(150.5));
        Click(dialog, QStringLiteral("1"));
    }));
    ExpectReference("Custom", 300.0, 150.5);
}

TEST_F(SetRefRectDialog, TheProfileNameIsFoundByItsBeginningWhateverTheCase)
{
    // The stored name "bo" matches Board by its first two letters, despite the case.
    WriteProfileString(REF_RECT, QStringLiteral("Name"), QStringLiteral("bo"));
    ASSERT_TRUE(RunDialog([](QDialog& dialog) { Click(dialog, QStringLiteral("1")); }));
    ExpectReference("Board", 1200.5, 800.0);
}

TEST_F(SetRefRectDialog, AnUnknownProfileNameLeavesTheFirstItem)
{
    WriteProfileString(REF_RECT, QStringLiteral("Name"), QStringLiteral("Poster"));
    ASSERT_TRUE(RunDialog([](QDialog& dialog) { Click(dialog, QStringLiteral("1")); }));
    ExpectReference("A4", 297.0, 210.0);
}

TEST_F(SetRefRectDialog, ARememberedCustomSizeOutsideTheRangeReadsAsAHundred)
{
    WriteProfileString(REF_RECT, QStringLiteral("Name"), QStringLiteral("Custom"));
    // Each value is checked against the range on its own: 40000 exceeds 32767 and reads as 100,
    // while 250 is kept.
    WriteProfileDouble(REF_RECT, QStringLiteral("CustRefLen"), 40000.0);
    WriteProfileDouble(REF_RECT, QStringLiteral("CustRefWid"), 250.0);
    ASSERT_TRUE(RunDialog([](QDialog& dialog) { Click(dialog, QStringLiteral("1")); }));
    ExpectReference("Custom", 100.0, 250.0);
}

TEST_F(SetRefRectDialog, ASizeBelowAHundredCannotBeConfirmed)
{
    ASSERT_FALSE(RunDialog([this](QDialog& dialog) {
        // Index 2 is Strip, whose width of 50 is below 100.
        ChooseWithKeys(Names(dialog), 2);
        Click(dialog, QStringLiteral("1"));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDP_PARSE_REAL_RANGE});
        ASSERT_FALSE(m_messages.Messages().empty());
        // The range message names both bounds of the allowed size.
        EXPECT_TRUE(m_messages.Messages().front().text.contains(QStringLiteral("between 100 and 32767")));
        Click(dialog, QStringLiteral("2"));
    }));
    // The choice was written all the same.
    EXPECT_EQ(GetProfileString(REF_RECT, QStringLiteral("Name")), QStringLiteral("Strip"));
}

} // namespace
