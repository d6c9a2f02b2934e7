/*
 * Keeps one wait cursor alive for each unmatched BeginBusy; an extra EndBusy does nothing.
 */
#include "app/waitcursorindicator.h"

void CWaitCursorIndicator::BeginBusy() { m_cursors.push_back(std::make_unique<CWaitCursor>()); }

void CWaitCursorIndicator::EndBusy()
{
    if (!m_cursors.empty())
        m_cursors.pop_back();
}
