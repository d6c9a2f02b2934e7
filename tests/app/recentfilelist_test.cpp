/*
 * Tests CRecentFileList and DialogNameFilters. CRecentFileList keeps the newest files up to its
 * capacity, one entry per resolved path, builds numbered menu texts and persists through the
 * Recent File List profile section. DialogNameFilters turns pipe-separated filter strings into Qt
 * name filters.
 */
#include "app/filedialogchooser.h"
#include "app/recentfilelist.h"
#include "platform/profile.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(RecentFileList, KeepsTheNewestFourFilesOnceEach)
{
    // With capacity 4, adding a through e leaves e, d, c, b; the last path resolves to /j/c.prj,
    // which moves to the front: c, e, d, b.
    CRecentFileList list(4);
    for (const char* path : {"/j/a.prj", "/j/b.prj", "/j/c.prj", "/j/d.prj", "/j/e.prj", "/j/../j/c.prj"})
        list.Add(QString::fromLatin1(path));
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetFile(0), QStringLiteral("/j/c.prj"));
    EXPECT_EQ(list.GetFile(1), QStringLiteral("/j/e.prj"));
    EXPECT_EQ(list.GetFile(3), QStringLiteral("/j/b.prj"));
    // Removing index 1 drops e and leaves c, d, b; index 9 is out of range and changes nothing.
    list.Remove(1);
    list.Remove(9);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetFile(1), QStringLiteral("/j/d.prj"));
}

TEST(RecentFileList, MenuTextNumbersTheEntryAndShortensLongPaths)
{
    CRecentFileList list(4);
    list.Add(QStringLiteral("/home/ann/templates/customers/rock & roll/seat.prj"));
    list.Add(QStringLiteral("/tmp/R&D.prj"));
    // The newest file gets &1; a literal & is doubled so that it is not taken as a mnemonic.
    EXPECT_EQ(list.GetMenuText(0), QStringLiteral("&1 /tmp/R&&D.prj"));
    // The long path keeps its first folder and its file name, with ... between them.
    EXPECT_EQ(list.GetMenuText(1), QStringLiteral("&2 /home/.../seat.prj"));
}

TEST(RecentFileList, LivesInTheProfile)
{
    TempInstallation installation;
    CRecentFileList list(4);
    list.Add(QStringLiteral("/j/a.prj"));
    list.Add(QStringLiteral("/j/b.prj"));
    list.WriteList();
    // File1 holds the newest entry.
    EXPECT_EQ(GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1")), QStringLiteral("/j/b.prj"));
    CRecentFileList read(4);
    read.ReadList();
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.GetFile(1), QStringLiteral("/j/a.prj"));
    // A shorter list clears the entries it no longer has.
    read.Remove(0);
    read.WriteList();
    EXPECT_TRUE(GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File2")).isEmpty());
}

TEST(FileDialogChooser, FiltersBecomeTheDialogsNameFilters)
{
    // Each description|pattern pair becomes one filter, the filters are joined by ;;, and *.*
    // becomes *.
    EXPECT_EQ(DialogNameFilters(QStringLiteral("Kestrova Files (*.prj)|*.prj|All Files (*.*)|*.*|")),
              QStringLiteral("Kestrova Files (*.prj);;All Files (*)"));
    // Patterns split by ; are listed in parentheses, separated by spaces.
    EXPECT_EQ(DialogNameFilters(QStringLiteral("Pictures|*.png;*.jpg|")), QStringLiteral("Pictures (*.png *.jpg)"));
    // Save as Symbol names its pattern in the description only.
    EXPECT_EQ(DialogNameFilters(QStringLiteral("Symbol File(*.sym)|")), QStringLiteral("Symbol File (*.sym)"));
}

} // namespace
