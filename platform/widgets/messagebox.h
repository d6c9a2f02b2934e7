#pragma once

#include "platform/messages.h"

// The message sink of the running program: a modal message box over the active window.
int ShowMessageBox(const MessageRequest& request);
