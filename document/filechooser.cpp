/*
 * Sends the document's open and save dialogs to the one chooser installed with SetFileChooser;
 * each ask answers empty when no chooser is installed.
 */
#include "document/filechooser.h"

#include "foundation/apppaths.h"

namespace {

IFileChooser* g_fileChooser = nullptr;

} // namespace

IFileChooser* SetFileChooser(IFileChooser* chooser)
{
    IFileChooser* previous = g_fileChooser;
    g_fileChooser = chooser;
    return previous;
}

QString AskFileToOpen(const FileDialogRequest& request)
{
    // The current folder is kept around each dialog, so a chooser that changes it leaves it
    // unchanged for the caller.
    const CCurrentDirSaver keepFolder{QString()};
    return g_fileChooser ? g_fileChooser->ChooseFileToOpen(request) : QString();
}

QString AskFileToSave(const FileDialogRequest& request)
{
    const CCurrentDirSaver keepFolder{QString()};
    return g_fileChooser ? g_fileChooser->ChooseFileToSave(request) : QString();
}
