#pragma once

#include <QString>
#include <QStringList>

#include <functional>

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageIcon { Information, Warning, Error, Question };

// The answers, numbered as the program's callers expect them.
enum MessageAnswer { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };

struct MessageRequest {
    int stringId;   // the string-table id the text came from
    QString text;   // the text as shown
    MessageButtons buttons;
    MessageIcon icon;
};

// Whatever shows message boxes (a window, or a test that records and answers them).
using MessageSink = std::function<int(const MessageRequest&)>;

// Installs the sink and returns the one it replaces. Without a sink, messages go to
// the standard error stream and answer with their first button.
MessageSink SetMessageSink(MessageSink sink);

// Every message box of the program goes through here: the string-table text of the
// id with %1 .. %9 replaced by the arguments.
int ShowMessage(int stringId, const QStringList& args = {}, MessageButtons buttons = MessageButtons::Ok,
                MessageIcon icon = MessageIcon::Warning);

// For the few messages whose text is composed around a string-table text.
int ShowMessageText(int stringId, const QString& text, MessageButtons buttons = MessageButtons::Ok,
                    MessageIcon icon = MessageIcon::Warning);
