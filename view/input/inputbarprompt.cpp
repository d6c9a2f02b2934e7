/*
 * Carries out CInputBarPrompt on the bar it was given. The constructor disables and empties the
 * six fields and marks the prompt shown. SetField enables one field, shows its value, relabels it
 * and remembers the first caption it replaced. The destructor enables the fields, puts the
 * remembered captions back, empties the fields and clears the mark. Reads take the field's text,
 * or the exact value left by SetLengthField, and a refused read shows its message through
 * Accepted. Because m_bar is a QPointer, it reads as null once the bar is destroyed, and every
 * method then does nothing or reads as accepted.
 */
#include "view/input/inputbarprompt.h"

#include "foundation/numbertext.h"
#include "foundation/units.h"
#include "platform/messages.h"
#include "platform/resources.h"
#include "resources/stringids.h"

namespace {
// Whether a value was read; the message that says why not when it was not.
bool Accepted(int problem)
{
    // problem is zero when the value was read; any other value is the message that is shown.
    if (problem)
        ShowMessage(problem);
    return problem == 0;
}
} // namespace

CInputBarPrompt::CInputBarPrompt(CInputBar* bar) : m_bar(bar)
{
    if (!m_bar)
        return;
    m_bar->EnableFields(false);
    m_bar->ClearFields();
    m_bar->SetPromptShown(true);
}

CInputBarPrompt::~CInputBarPrompt()
{
    if (!m_bar)
        return;
    m_bar->EnableFields(true);
    for (int field = 0; field < INPUT_BAR_FIELD_COUNT; ++field) {
        const QString& caption = m_replacedCaptions[std::size_t(field)];
        if (!caption.isEmpty())
            m_bar->SwapLabel(field, caption);
    }
    // The fields are emptied, so no value of the command is left for a later request's OK to take.
    m_bar->ClearFields();
    m_bar->SetPromptShown(false);
}

void CInputBarPrompt::SetField(int field, const QString& value, const QString& caption)
{
    if (!m_bar)
        return;
    m_bar->EnableField(field, true);
    m_bar->SetFieldText(field, value);
    // SwapLabel returns the caption the label had, even when an empty caption leaves it unchanged.
    const QString previous = m_bar->SwapLabel(field, caption);
    // A field relabelled twice gets its first caption back.
    QString& replaced = m_replacedCaptions[std::size_t(field)];
    if (!caption.isEmpty() && replaced.isEmpty())
        replaced = previous;
}

void CInputBarPrompt::SetFieldInt(int field, const QString& value, int captionId)
{
    SetField(field, value, captionId == -1 ? QString() : LoadString(captionId));
}

void CInputBarPrompt::SetLengthField(int field, double length, int captionId)
{
    const QString text = FormatLength(length);
    // The exact length is stored after the rounded text is shown, so ReadLength gives the
    // unrounded length back.
    SetFieldInt(field, text, captionId);
    if (m_bar)
        m_bar->SetFieldValue(field, length, text);
}

QString CInputBarPrompt::GetField(int field) const { return m_bar ? m_bar->GetFieldText(field) : QString(); }

bool CInputBarPrompt::ReadLength(int field, double& length) const
{
    if (!m_bar)
        return true;
    // A length set with SetLengthField and left unedited is used instead of parsing its rounded
    // text.
    if (const std::optional<double> given = m_bar->GetFieldValue(field)) {
        length = *given;
        return true;
    }
    return Accepted(ReadTypedLength(GetField(field), length));
}

bool CInputBarPrompt::ReadInteger(int field, int& value) const
{
    if (!m_bar)
        return true;
    const int problem = ReadTypedInteger(GetField(field), value);
    // Beyond the range of int is for the command's own range check to refuse.
    return Accepted(problem == IDP_PARSE_INT_RANGE ? 0 : problem);
}
