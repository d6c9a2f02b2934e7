#pragma once

#include "foundation/units.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

// Restores every category of the C library locale when destroyed.
class ScopedLocale {
public:
    ScopedLocale() : m_saved(std::setlocale(LC_ALL, nullptr)) {}
    ~ScopedLocale() { std::setlocale(LC_ALL, m_saved.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // Switches the number category to an installed locale whose decimal separator is a
    // comma; false when there is none.
    static bool UseCommaLocale()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"}) {
            if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',')
                return true;
        }
        return false;
    }

private:
    std::string m_saved;
};

#define USE_COMMA_LOCALE_OR_SKIP()                                                                         \
    if (!ScopedLocale::UseCommaLocale())                                                                   \
    GTEST_SKIP() << "no locale with a decimal comma is installed"

// Number text in the "C" locale with the initial unit settings; both are restored after
// each test.
class NumberTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::setlocale(LC_NUMERIC, "C");
        ResetUnitSettings();
    }
    void TearDown() override { ResetUnitSettings(); }

private:
    ScopedLocale m_locale;
};
