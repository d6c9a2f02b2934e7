/*
 * Sends every message box through one replaceable sink. ShowMessage loads the string-table text
 * and formats it with the arguments, then hands it to ShowMessageText. ShowMessageText passes the
 * request to the installed sink, or with none prints the text to standard error and answers as if
 * the first button were pressed.
 */
#include "platform/messages.h"

#include "platform/resources.h"

#include <cstdio>

namespace {
MessageSink& Sink()
{
    static MessageSink sink;
    return sink;
}

int FirstButton(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return IDYES;
    case MessageButtons::RetryCancel:
        return IDRETRY;
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        break;
    }
    return IDOK;
}
} // namespace

MessageSink SetMessageSink(MessageSink sink)
{
    // The old sink is moved out before the new one moves in, so the caller gets back the replaced
    // sink whole.
    MessageSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

int ShowMessageText(int stringId, const QString& text, MessageButtons buttons, MessageIcon icon)
{
    const MessageRequest request{stringId, text, buttons, icon};
    if (Sink())
        return Sink()(request);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return FirstButton(buttons);
}

int ShowMessage(int stringId, const QStringList& args, MessageButtons buttons, MessageIcon icon)
{
    return ShowMessageText(stringId, FormatMessageText(LoadString(stringId), args), buttons, icon);
}
