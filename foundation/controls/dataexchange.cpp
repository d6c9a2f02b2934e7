#include "foundation/controls/dataexchange.h"

#include "foundation/units.h"
#include "platform/messages.h"
#include "resources/stringids.h"

#include <QLineEdit>

#include <cmath>

namespace {
constexpr int SIGNIFICANT_DIGITS = 15;

bool FailField(QLineEdit* edit, int messageId)
{
    ShowMessage(messageId, {}, MessageButtons::Ok, MessageIcon::Warning);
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
