#pragma once

#include "view/input/inputbar.h"

#include <QPointer>
#include <QString>

// A command's use of the Input Bar for its own value (a polygon's sides, a scale factor):
// while it lives, only the fields the command sets are enabled, relabelled with its
// captions; the command reads what the user typed with GetField whenever it needs the
// value (OK is not needed, and leaves the value in its field). At its end every field is
// enabled, empty and labelled as before. Without a bar it does nothing and reads empty
// texts.
class CInputBarPrompt {
public:
    // Disables and empties all six fields.
    explicit CInputBarPrompt(CInputBar* bar);
    ~CInputBarPrompt();
    CInputBarPrompt(const CInputBarPrompt&) = delete;
    CInputBarPrompt& operator=(const CInputBarPrompt&) = delete;

    // Enables the field and shows the value in it, labelled with the caption unless that
    // is empty.
    void SetField(int field, const QString& value, const QString& caption);
    // The same with the caption from the string table; -1 keeps the label.
    void SetFieldInt(int field, const QString& value, int captionId);
    // Shows a length in the display unit, captioned from the string table; ReadLength
    // gives its exact value back until the user edits the field.
    void SetLengthField(int field, double length, int captionId);
    // What the field shows now.
    QString GetField(int field) const;
    // A length given with SetLengthField and left as it is; otherwise the field's whole
    // text read as a length in the display unit (ReadTypedLength). Text
    // that is no number, or a number beyond the range of numbers, is refused with the
    // message that says so, and the length keeps its value; without a bar nothing is typed
    // and it keeps it too.
    bool ReadLength(int field, double& length) const;
    // The field's whole text read as a whole number (ReadTypedInteger), refused as above;
    // one beyond the range of int reads as the nearest end of it, for the command's own
    // range check.
    bool ReadInteger(int field, int& value) const;

private:
    QPointer<CInputBar> m_bar;
    // The captions replaced, by field; empty where the label was not changed.
    InputBarTexts m_replacedCaptions;
};
