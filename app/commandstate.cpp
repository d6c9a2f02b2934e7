/*
 * A command without a check leaves the action's checkable state as it was.
 */
#include "app/commandstate.h"

#include "view/commandtarget.h"

#include <QAction>

void ApplyCommandState(QAction* action, const CCmdUI& ui)
{
    action->setEnabled(ui.IsEnabled());
    if (ui.GetCheck()) {
        action->setCheckable(true);
        action->setChecked(*ui.GetCheck());
    }
}
