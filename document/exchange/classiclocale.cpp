#include "document/exchange/classiclocale.h"

#include <clocale>

CClassicLocaleScope::CClassicLocaleScope() : m_cLocale(std::setlocale(LC_ALL, nullptr)), m_globalLocale()
{
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
}

CClassicLocaleScope::~CClassicLocaleScope()
{
    // Setting a named global C++ locale also sets the C library's: restore that last.
    std::locale::global(m_globalLocale);
    std::setlocale(LC_ALL, m_cLocale.c_str());
}
