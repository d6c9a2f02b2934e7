/*
 * Pairs the override cursor it sets with one restore, and the flag records whether it was set.
 */
#include "platform/widgets/waitcursor.h"

#include <QApplication>

CWaitCursor::CWaitCursor()
{
    // Override cursors need a widget application.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_shown = true;
}

CWaitCursor::~CWaitCursor()
{
    if (m_shown)
        QApplication::restoreOverrideCursor();
}
