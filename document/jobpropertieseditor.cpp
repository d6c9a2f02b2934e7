/*
 * Holds the installed Properties editor in one file-level pointer and passes each edit request to
 * it.
 */
#include "document/jobpropertieseditor.h"

#include <utility>

namespace {
IJobPropertiesEditor* g_editor = nullptr;
}

IJobPropertiesEditor* SetJobPropertiesEditor(IJobPropertiesEditor* editor) { return std::exchange(g_editor, editor); }

bool AskToEditJobProperties(CJobInfo& job, CPartInfo& part)
{
    // Without an editor this answers false and calls nothing.
    return g_editor != nullptr && g_editor->EditJobProperties(job, part);
}
