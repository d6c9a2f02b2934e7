/*
 * Shared helpers of the arc-solving dialogs: they read, show and colour-mark the value fields and
 * lay each dialog out.
 */
#include "view/dialogs/solverfield.h"

#include "foundation/controls/dataexchange.h"
#include "foundation/numbertext.h"
#include "foundation/units.h"
#include "platform/resources.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QColor USED_BACKGROUND(0, 255, 0);
} // namespace

bool ReadSolverValue(QLineEdit* field, double& stored)
{
    double read = 0.0;
    if (!SaveDoubleOrZero(field, read))
        return false;
    // shownUnits is the difference in units of the last shown decimal. With 2 decimals, stored
    // 1.23456 and text 1.23 give 100 * 0.00456 = 0.456, so stored stays. Text 1.25 gives about
    // 1.54, so stored becomes 1.25. A difference of exactly 0 also takes the read value.
    const double shownUnits = std::fabs(std::pow(10.0, GetNoOfDecimals()) * (stored - read));
    if (!(shownUnits > 0.0 && shownUnits < 1.0))
        stored = read;
    return true;
}

void ShowSolverValue(QLineEdit* field, double value) { field->setText(FormatDouble(value)); }

void MarkSolverFieldUsed(QLineEdit* field, bool used)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, used ? USED_BACKGROUND : QColor(Qt::white));
    field->setPalette(palette);
}

void ArrangeSolverDialog(QDialog& dialog, QGridLayout* values, QLabel* picture, const QString& pictureFile,
                         QPushButton* calculate, QHBoxLayout* buttons)
{
    // The picture file is resolved through ResourceFilePath.
    picture->setPixmap(QPixmap(ResourceFilePath(pictureFile)));
    auto* top = new QHBoxLayout;
    top->addLayout(values);
    top->addWidget(picture);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(top);
    // Index 0 puts Calculate ahead of the buttons already in the row.
    buttons->insertWidget(0, calculate);
    layout->addLayout(buttons);
}
