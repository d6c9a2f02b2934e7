#pragma once

#include <locale>
#include <string>

// Makes the classic "C" locale current, for the C library and as the C++ global locale,
// for the lifetime of the object, so that numbers in files read with a decimal point
// whatever the user's locale; the locales in force before are restored afterwards.
class CClassicLocaleScope {
public:
    CClassicLocaleScope();
    ~CClassicLocaleScope();
    CClassicLocaleScope(const CClassicLocaleScope&) = delete;
    CClassicLocaleScope& operator=(const CClassicLocaleScope&) = delete;

private:
    std::string m_cLocale;
    std::locale m_globalLocale;
};
