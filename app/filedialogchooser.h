#pragma once

#include "document/filechooser.h"

// Answers the program's file requests with the file dialogs of the desktop, over the
// active window.
class CFileDialogChooser : public IFileChooser {
public:
    QString ChooseFileToOpen(const FileDialogRequest& request) override;
    QString ChooseFileToSave(const FileDialogRequest& request) override;
};

// The filter of a file request ("Description (*.x)|*.x|...|") as a file dialog takes it
// ("Description (*.x);;..."); "*.*" becomes "*", which also matches names without a dot.
// A description whose pattern part is empty gives the patterns in its parentheses.
QString DialogNameFilters(const QString& filter);
