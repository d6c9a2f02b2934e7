#include "app/filedialogchooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>

namespace {
QString Run(const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(DialogNameFilters(request.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(request.initialFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
} // namespace

QString CFileDialogChooser::ChooseFileToOpen(const FileDialogRequest& request)
{
    return Run(request, QFileDialog::AcceptOpen);
}

QString CFileDialogChooser::ChooseFileToSave(const FileDialogRequest& request)
{
    return Run(request, QFileDialog::AcceptSave);
}

QString DialogNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    const QRegularExpression parenthesised(QStringLiteral("\\s*\\((.*)\\)\\s*$"));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const QRegularExpressionMatch shown = parenthesised.match(name);
        // A description without its pattern part ("Symbol File(*.sym)|") names the
        // patterns in its parentheses.
        QString patterns = parts[i + 1].isEmpty() && shown.hasMatch() ? shown.captured(1) : parts[i + 1];
        name.remove(parenthesised);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' ')).replace(QStringLiteral("*.*"), QStringLiteral("*"));
        filters.append(QStringLiteral("%1 (%2)").arg(name, patterns));
    }
    return filters.join(QStringLiteral(";;"));
}
