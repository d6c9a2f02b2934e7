#include "platform/profile.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace
