#pragma once

#include "platform/messages.h"

// The message sink of the running program: a modal message box centred over the active
// window, or over the main window when none is active.
int ShowMessageBox(const MessageRequest& request);
