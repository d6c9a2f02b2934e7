/*
 * Tests ReadRegistryString and ReadProductKeyValue against a TempInstallation. Machine values live
 * under the product key. User values come from profile sections named by the part of the subkey
 * after the product key. Each call returns an error code, and the output string changes only when
 * the code is ERROR_SUCCESS. A value of REGISTRY_VALUE_MAX_LENGTH characters still fits.
 */
#include "foundation/registry.h"

#include "platform/errorcodes.h"
#include "platform/profile.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {

const QString PRODUCT = QString::fromLatin1(PRODUCT_KEY);
const QString UNCHANGED = QStringLiteral("unchanged");

TEST(ReadRegistryString, ReadsTheMachineProductKey)
{
    TempInstallation install;
    install.SetMachineValue(QStringLiteral("Language"), QStringLiteral("Deutsch.rcc"));
    QString out;
    EXPECT_EQ(ReadRegistryString(HKEY_LOCAL_MACHINE, PRODUCT, QStringLiteral("Language"), out), ERROR_SUCCESS);
    EXPECT_EQ(out, QStringLiteral("Deutsch.rcc"));

    // Key names ignore case.
    out.clear();
    EXPECT_EQ(ReadRegistryString(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\tamberu\\KESTROVA"),
                                 QStringLiteral("Language"), out),
              ERROR_SUCCESS);
    EXPECT_EQ(out, QStringLiteral("Deutsch.rcc"));

    QString folder;
    // ReadProductKeyValue reads the machine product key, and its InstallDir equals the
    // installation root.
    EXPECT_EQ(ReadProductKeyValue(QStringLiteral("InstallDir"), folder), ERROR_SUCCESS);
    EXPECT_EQ(folder, install.Root());
}

TEST(ReadRegistryString, FailureLeavesTheOutputUnchanged)
{
    TempInstallation install;
    // One character over the limit, so this value gives ERROR_MORE_DATA.
    install.SetMachineValue(QStringLiteral("Long"), QString(REGISTRY_VALUE_MAX_LENGTH + 1, u'x'));
    const struct {
        RegistryRoot root;
        QString subKey;
        QString value;
        int expected;
    } cases[] = {
        {HKEY_LOCAL_MACHINE, PRODUCT, QStringLiteral("Language"), ERROR_FILE_NOT_FOUND},
        {HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Tamberu\\Other"), QStringLiteral("InstallDir"),
         ERROR_FILE_NOT_FOUND},
        {HKEY_LOCAL_MACHINE, PRODUCT + QStringLiteral("\\Settings"), QStringLiteral("InstallDir"),
         ERROR_FILE_NOT_FOUND},
        {HKEY_LOCAL_MACHINE, PRODUCT, QStringLiteral("Long"), ERROR_MORE_DATA},
        {HKEY_CURRENT_USER, PRODUCT + QStringLiteral("\\Settings"), QStringLiteral("UnitLen"), ERROR_FILE_NOT_FOUND},
        {HKEY_CURRENT_USER, PRODUCT, QStringLiteral("InstallDir"), ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        // Seeding the output with a marker shows that no failing case writes to it.
        QString out = UNCHANGED;
        EXPECT_EQ(ReadRegistryString(c.root, c.subKey, c.value, out), c.expected) << c.subKey.toStdString();
        EXPECT_EQ(out, UNCHANGED) << c.subKey.toStdString();
    }
}

TEST(ReadRegistryString, LongestValueThatFits)
{
    TempInstallation install;
    // A value of exactly the maximum length is read in full.
    const QString longest(REGISTRY_VALUE_MAX_LENGTH, u'y');
    install.SetMachineValue(QStringLiteral("Long"), longest);
    QString out;
    EXPECT_EQ(ReadProductKeyValue(QStringLiteral("Long"), out), ERROR_SUCCESS);
    EXPECT_EQ(out, longest);
}

TEST(ReadRegistryString, ReadsTheUserProfileBySection)
{
    TempInstallation install;
    ASSERT_TRUE(WriteProfileString(QStringLiteral("Settings"), QStringLiteral("UnitLen"), QStringLiteral("3")));
    // Writes an entry whose value is empty, to show it differs from a missing one.
    ASSERT_TRUE(WriteProfileString(QStringLiteral("Tip"), QStringLiteral("Empty"), QString()));

    QString out;
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, PRODUCT + QStringLiteral("\\Settings"), QStringLiteral("UnitLen"),
                                 out),
              ERROR_SUCCESS);
    EXPECT_EQ(out, QStringLiteral("3"));

    // A value that is there but empty is read, not missing.
    out = UNCHANGED;
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, PRODUCT + QStringLiteral("\\Tip"), QStringLiteral("Empty"), out),
              ERROR_SUCCESS);
    EXPECT_EQ(out, QString());

    out = UNCHANGED;
    // UnitLen exists only in the Settings section, so it is not found under Tip. Sections do not
    // share entries.
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, PRODUCT + QStringLiteral("\\Tip"), QStringLiteral("UnitLen"), out),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(out, UNCHANGED);
}

} // namespace
