#pragma once

#include <QString>

#include <utility>

// What a file dialog of a document command shows.
struct FileDialogRequest {
    // Written {title, extension, filter}, with the starting folder as an optional fourth.
    FileDialogRequest(QString title = {}, QString defaultExtension = {}, QString filter = {},
                      QString initialFolder = {})
        : title(std::move(title)), defaultExtension(std::move(defaultExtension)), filter(std::move(filter)),
          initialFolder(std::move(initialFolder))
    {
    }

    QString title;
    // Without the dot, such as "DXF"; added to a typed name that has none.
    QString defaultExtension;
    // Pairs of a description and its patterns, each followed by "|", such as
    // "DXF Files (*.dxf)|*.dxf|All Files (*.*)|*.*|".
    QString filter;
    // The folder the dialog always opens in, which leaves alone where the others open;
    // empty to open where the user last chose a file in a dialog without one.
    QString initialFolder;
};

// The file dialogs of the document's commands. The application answers them with its
// dialogs; tests answer them directly.
class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    // The chosen file, or the empty text when the user cancels.
    virtual QString ChooseFileToOpen(const FileDialogRequest& request) = 0;
    virtual QString ChooseFileToSave(const FileDialogRequest& request) = 0;
};

// Installs the chooser the commands ask and answers the one it replaces. Without one the
// commands end as if the user had cancelled.
IFileChooser* SetFileChooser(IFileChooser* chooser);

// The file to open or to save, asked of the installed chooser; the current folder is the
// same afterwards. Empty after Cancel.
QString AskFileToOpen(const FileDialogRequest& request);
QString AskFileToSave(const FileDialogRequest& request);
