#include "foundation/controls/dataexchange.h"

#include "foundation/controls/lenedit.h"
#include "foundation/units.h"
#include "platform/messages.h"
#include "resources/stringids.h"

#include <QLineEdit>

#include <cmath>

namespace {
constexpr int SIGNIFICANT_DIGITS = 15;

bool FailField(QLineEdit* edit, int messageId, const QStringList& args = {})
{
    ShowMessage(messageId, args, MessageButtons::Ok, MessageIcon::Warning);
    edit->setFocus();
    edit->selectAll();
    return false;
}
} // namespace

void LoadDouble(QLineEdit* edit, double value)
{
    QString text = QString::number(value, 'g', SIGNIFICANT_DIGITS);
    text.replace(u'.', GetDecimalPoint());
    edit->setText(text);
}

bool SaveDouble(QLineEdit* edit, double& value)
{
    QString text = edit->text().trimmed();
    text.replace(GetDecimalPoint(), u'.');
    bool ok = false;
    const double read = text.toDouble(&ok);
    if (!ok || !std::isfinite(read))
        return FailField(edit, IDP_PARSE_REAL);
    value = read;
    return true;
}

bool SaveInt(QLineEdit* edit, int& value, int min, int max)
{
    bool ok = false;
    const qlonglong read = edit->text().trimmed().toLongLong(&ok);
    if (!ok)
        return FailField(edit, IDP_PARSE_INT);
    if (read < min || read > max)
        return FailField(edit, IDP_PARSE_INT_RANGE, {QString::number(min), QString::number(max)});
    value = int(read);
    return true;
}

bool SaveLength(CLenEdit* edit, double& value, double min, double max)
{
    const double read = edit->GetLength();
    if (read < min || read > max)
        return FailField(edit, IDP_PARSE_REAL_RANGE, {QString::number(min, 'g', SIGNIFICANT_DIGITS),
                                                      QString::number(max, 'g', SIGNIFICANT_DIGITS)});
    value = read;
    return true;
}
