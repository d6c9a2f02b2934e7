#pragma once

#include "document/jobpropertieseditor.h"

// Answers the job's Properties command with the General Information dialog.
class CGeneralInfoEditor : public IJobPropertiesEditor {
public:
    bool EditJobProperties(CJobInfo& job, CPartInfo& part) override;
};
