#pragma once

#include "view/commandtarget.h"

#include <QString>

class CChildFrame;
class CKestrovaDoc;

// The commands of a job window's document, between its view and its frame on the command
// route: saving and closing the job, and the job document's own commands.
class CJobCommands : public CCommandTarget {
public:
    explicit CJobCommands(CChildFrame& frame);

    // Before the job closes: a modified job asks whether to save it. False when the user
    // cancels, or chose to save and saving failed; the job must then stay open.
    bool SaveModified();
    // Save: to the job's file, or, for a job never saved, to a file the user chooses.
    bool DoFileSave();
    // Save As (an empty path asks the user for one); the job then belongs to that file,
    // which becomes the first recent file.
    bool DoSave(const QString& path);

private:
    CKestrovaDoc& Doc() const;

    CChildFrame& m_frame;
};
