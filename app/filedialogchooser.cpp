#include "app/filedialogchooser.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString CFileDialogChooser::ChooseFileToOpen(const FileDialogRequest& request)
{
    return Run(request, QFileDialog::AcceptOpen);
}

QString CFileDialogChooser::ChooseFileToSave(const FileDialogRequest& request)
{
    return Run(request, QFileDialog::AcceptSave);
}

QString CFileDialogChooser::Run(const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(DialogNameFilters(request.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    dialog.setDefaultSuffix(request.defaultExtension);
    // Every dialog is told where to open: left alone, the toolkit's dialog opens wherever
    // the last one was, also in a folder of the program's own.
    const bool ownFolder = !request.initialFolder.isEmpty();
    dialog.setDirectory(ownFolder ? request.initialFolder : JobStartFolder());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    if (!ownFolder)
        m_jobFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

QString CFileDialogChooser::JobStartFolder() const
{
    // A folder removed since it was chosen gives way to the current one.
    if (!m_jobFolder.isEmpty() && QFileInfo(m_jobFolder).isDir())
        return m_jobFolder;
    return QDir::currentPath();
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
