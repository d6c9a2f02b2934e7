#include "platform/profile.h"

#include "support/fileaccess.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The machine settings give each value as QSettings reads it from their file: quoting,
// escapes, lists, comments, a byte order mark, the case of the section and repeated keys
// alike. Files follow one another at once, two of them of the same size, and each is read
// anew.
TEST(MachineSettings, EachFileIsReadAsQSettingsReadsIt)
{
    const char* files[] = {
        "[Product]\nInstallDir=/opt/one\nLanguage=French.rcc\n",
        "[Product]\nInstallDir=/opt/two\nLanguage=German.rcc\n",
        "[Product]\nInstallDir=\"/opt/with, comma; and = signs\"\nLanguage = \"  spaced  \" \n",
        "[Product]\nInstallDir=C:\\\\Program Files\\\\Kestrova\\\\\nLanguage=tab\\there\\x41\\101\n",
        "\xef\xbb\xbf[Product]\r\nInstallDir=/opt/after a byte order mark\r\nLanguage=\r\n",
        "[Product]\nInstallDir=/one,/two\nLanguage=\"a list\", \"of two\"\n",
        "[product]\nInstallDir=/lower case section\n",
        "[Product]\nInstallDir=/first\nInstallDir=/second\n[Other]\nLanguage=x\n[Product]\nLanguage=last.rcc\n",
        "; a comment\n[Product]\nInstallDir=/opt/k ; and a comment after it\nLanguage=\"quoted ; not a comment\"\n",
        "[Product]\nInstallDir=@@at the start\nLanguage=@Invalid()\n",
        "[Product]\nInstall%44ir=/percent in the key\nLanguage=caf\xc3\xa9.rcc\n",
        "[Product]\nInstallDir=/continued \\\n  on the next line\n",
        "InstallDir=/outside any section\n",
        "[Product]\nInstallDir\n",
    };
    QTemporaryDir folder;
    int index = 0;
    for (const char* text : files) {
        SCOPED_TRACE(text);
        // Each file under a name of its own: QSettings, reading them here for comparison,
        // might take two files of one size at one name for the same.
        const QString machine = folder.filePath(QStringLiteral("machine%1.ini").arg(index++));
        QFile file(machine);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        RedirectProfile(folder.filePath(QStringLiteral("user.ini")), machine);
        for (const QString& name : {QStringLiteral("InstallDir"), QStringLiteral("Language")}) {
            const QVariant expected = QSettings(machine, QSettings::IniFormat).value(QStringLiteral("Product/") + name);
            QString value = QStringLiteral("unchanged");
            EXPECT_EQ(ReadMachineValue(name, value), expected.isValid()) << name.toStdString();
            EXPECT_EQ(value.toStdString(), expected.isValid() ? expected.toString().toStdString() : "unchanged")
                << name.toStdString();
        }
    }
    RedirectProfile(QString(), QString());
}

// The profile is written as every file the program writes: the new file keeps the old
// one's mode and ACL whatever the umask (QSettings alone kept only the mode, whose group
// bits are the ACL's mask: the file's group could then read it, and the user it named no
// longer), and nothing is left beside it. Each value written is read back at once, however
// quickly the writes follow one another. A link at the profile's name leads to the file
// that is written, as it did with QSettings.
TEST(Profile, AWriteKeepsTheProfilesModeAndAcl)
{
    QTemporaryDir folder;
    if (!KeepsAcls(folder.path()))
        GTEST_SKIP() << "the file system of " << folder.path().toStdString() << " keeps no ACLs";
    const QString profile = folder.filePath(QStringLiteral("user.ini"));
    RedirectProfile(profile, folder.filePath(QStringLiteral("machine.ini")));
    ASSERT_TRUE(WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Units"), QStringLiteral("mm")));
    const QString acl = QStringLiteral("u::rw-,u:4242:r--,g::---,m::r--,o::---");
    ASSERT_TRUE(SetAclAt(profile, acl));
    {
        const ScopedUmask mask(077);
        EXPECT_TRUE(WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Units"), QStringLiteral("inch")));
        EXPECT_TRUE(WriteProfileList(QStringLiteral("Recent File List"), QStringLiteral("Count"),
                                     QStringLiteral("File"), {QStringLiteral("a.prj"), QStringLiteral("b.prj")}));
    }
    EXPECT_EQ(AclAt(profile).value_or(QString()).toStdString(), acl.toStdString());
    EXPECT_EQ(Octal(PermissionsAt(profile)), "0640");
    EXPECT_EQ(GetProfileString(QStringLiteral("Settings"), QStringLiteral("Units")), QStringLiteral("inch"));
    EXPECT_EQ(ReadProfileList(QStringLiteral("Recent File List"), QStringLiteral("Count"), QStringLiteral("File"), 4),
              (QStringList{QStringLiteral("a.prj"), QStringLiteral("b.prj")}));
    for (int value = 0; value < 10; ++value) {
        ASSERT_TRUE(WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Digit"), value % 10));
        EXPECT_EQ(GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Digit"), -1), value % 10);
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("user.ini")});

    const QString linked = folder.filePath(QStringLiteral("linked.ini"));
    ASSERT_TRUE(QFile::link(profile, linked));
    RedirectProfile(linked, folder.filePath(QStringLiteral("machine.ini")));
    EXPECT_TRUE(WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Units"), QStringLiteral("mm")));
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
    EXPECT_EQ(QSettings(profile, QSettings::IniFormat).value(QStringLiteral("Settings/Units")).toString(),
              QStringLiteral("mm"));
    EXPECT_EQ(AclAt(profile).value_or(QString()).toStdString(), acl.toStdString());
    RedirectProfile(QString(), QString());
}

} // namespace
