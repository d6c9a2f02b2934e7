#pragma once

class CCmdUI;
class QAction;

// Gives a menu item or toolbar button the command's state: enabled or not, and a check
// mark when the command's update handler set one.
void ApplyCommandState(QAction* action, const CCmdUI& ui);
