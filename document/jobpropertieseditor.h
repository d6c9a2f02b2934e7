#pragma once

class CJobInfo;
class CPartInfo;

// The editor of the job's Properties command: the view answers it with the General
// Information dialog; tests answer it directly.
class IJobPropertiesEditor {
public:
    virtual ~IJobPropertiesEditor() = default;
    // Lets the user edit the job and part records; false when the user cancels.
    virtual bool EditJobProperties(CJobInfo& job, CPartInfo& part) = 0;
};

// Installs the editor the Properties command asks and answers the one it replaces.
// Without one the command does nothing.
IJobPropertiesEditor* SetJobPropertiesEditor(IJobPropertiesEditor* editor);

// Asks the installed editor to edit the records; false after Cancel or without an
// editor.
bool AskToEditJobProperties(CJobInfo& job, CPartInfo& part);
