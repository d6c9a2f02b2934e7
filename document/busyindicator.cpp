/*
 * Holds one global indicator; each CBusyScope captures it when made and ends that same one when
 * destroyed, even if replaced meanwhile.
 */
#include "document/busyindicator.h"

#include <utility>

namespace {
IBusyIndicator* g_indicator = nullptr;
}

// Answers the previous indicator so the caller can put it back.
IBusyIndicator* SetBusyIndicator(IBusyIndicator* indicator) { return std::exchange(g_indicator, indicator); }

CBusyScope::CBusyScope() : m_indicator(g_indicator)
{
    if (m_indicator != nullptr)
        m_indicator->BeginBusy();
}

CBusyScope::~CBusyScope()
{
    if (m_indicator != nullptr)
        m_indicator->EndBusy();
}
