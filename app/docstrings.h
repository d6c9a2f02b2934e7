#pragma once

#include <QString>

// The parts of the job document's string (string-table entry 107), separated by line
// feeds, as the document template uses them.
enum class DocString {
    windowTitle = 0,
    docName,         // "Kestrova": new jobs are called "Kestrova1", "Kestrova2", ...
    fileNewName,
    filterName,      // "Kestrova Files (*.prj)"
    filterExt,       // ".prj"
    regFileTypeId,
    regFileTypeName,
};

QString GetDocString(DocString index);

// The filter of the job file dialogs: job files, then all files.
QString JobFileFilter();
// The job file extension without the dot.
QString JobFileExtension();
