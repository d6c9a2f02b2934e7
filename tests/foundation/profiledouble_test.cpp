/*
 * Tests GetProfileDouble and WriteProfileDouble, which keep a number as text in a profile section.
 * Reading gives the stated default when the value is missing or outside the range. Unreadable text
 * counts as 0, so it is kept only if the range includes 0. The fixture adds a TempInstallation for
 * each test.
 */
#include "foundation/profiledouble.h"

#include "numberfixture.h"
#include "platform/profile.h"
#include "support/fixtures.h"

namespace {
const QString GRID_SECTION = QStringLiteral("GridSettings");
const QString ENTRY = QStringLiteral("Spacing");

class ProfileDouble : public NumberTextTest {
protected:
    TempInstallation m_installation;
};

TEST_F(ProfileDouble, MissingOrUnreadableValuesGiveTheDefault)
{
    // Nothing has been stored yet, so the default 100 comes back.
    EXPECT_EQ(GetProfileDouble(GRID_SECTION, ENTRY, 100.0, 1.0, 1000.0), 100.0);
    WriteProfileString(GRID_SECTION, ENTRY, QStringLiteral("wide"));
    EXPECT_EQ(GetProfileDouble(GRID_SECTION, ENTRY, 100.0, 1.0, 1000.0), 100.0);
    // Unreadable text reads as 0, which is kept when the range allows it.
    EXPECT_EQ(GetProfileDouble(GRID_SECTION, ENTRY, 100.0, -1.0, 1000.0), 0.0);
}

TEST_F(ProfileDouble, ValuesOutsideTheRangeGiveTheDefault)
{
    WriteProfileDouble(GRID_SECTION, ENTRY, 1000.5);
    // 1000.5 and 0.5 lie just outside 1 to 1000 and give the default, while 1000 itself is kept,
    // so both bounds are inclusive.
    EXPECT_EQ(GetProfileDouble(GRID_SECTION, ENTRY, 100.0, 1.0, 1000.0), 100.0);
    WriteProfileDouble(GRID_SECTION, ENTRY, 0.5);
    EXPECT_EQ(GetProfileDouble(GRID_SECTION, ENTRY, 100.0, 1.0, 1000.0), 100.0);
    WriteProfileDouble(GRID_SECTION, ENTRY, 1000.0);
    EXPECT_EQ(GetProfileDouble(GRID_SECTION, ENTRY, 100.0, 1.0, 1000.0), 1000.0);
}

TEST_F(ProfileDouble, StoresSixDecimalTextWithAPoint)
{
    EXPECT_TRUE(WriteProfileDouble(GRID_SECTION, ENTRY, 12.5));
    EXPECT_EQ(GetProfileString(GRID_SECTION, ENTRY), QStringLiteral("12.500000"));
    EXPECT_EQ(GetProfileDouble(GRID_SECTION, ENTRY, 0.0, 0.0, 100.0), 12.5);
    WriteProfileDouble(GRID_SECTION, ENTRY, 2.0 / 3.0);
    // Six decimals round 2/3 to 0.666667, and reading gives back exactly that value, not the full
    // double.
    EXPECT_EQ(GetProfileDouble(GRID_SECTION, ENTRY, 0.0, 0.0, 100.0), 0.666667);
}

TEST_F(ProfileDouble, ProfileTextDoesNotFollowTheLocale)
{
    USE_COMMA_LOCALE_OR_SKIP();
    WriteProfileDouble(GRID_SECTION, ENTRY, 12.5);
    // Even under a locale that writes 12,5, the stored text uses a point.
    EXPECT_EQ(GetProfileString(GRID_SECTION, ENTRY), QStringLiteral("12.500000"));
    EXPECT_EQ(GetProfileDouble(GRID_SECTION, ENTRY, 0.0, 0.0, 100.0), 12.5);
}
} // namespace
