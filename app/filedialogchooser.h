#pragma once

#include "document/filechooser.h"

#include <QFileDialog>
#include <QString>

// Answers the program's file requests with the file dialogs of the desktop, over the
// active window. A request with a folder of its own (camera calibrations, symbols) opens
// there; every other one opens where the user last chose a file in one of them, or at
// first in the current folder, so that a dialog for the program's own files never moves
// where the job files are looked for.
class CFileDialogChooser : public IFileChooser {
public:
    QString ChooseFileToOpen(const FileDialogRequest& request) override;
    QString ChooseFileToSave(const FileDialogRequest& request) override;

private:
    QString Run(const FileDialogRequest& request, QFileDialog::AcceptMode mode);
    QString JobStartFolder() const;

    // The folder of the file last chosen in a dialog without a folder of its own; empty
    // until the user chose one.
    QString m_jobFolder;
};

// The filter of a file request ("Description (*.x)|*.x|...|") as a file dialog takes it
// ("Description (*.x);;..."); "*.*" becomes "*", which also matches names without a dot.
// A description whose pattern part is empty gives the patterns in its parentheses.
QString DialogNameFilters(const QString& filter);
