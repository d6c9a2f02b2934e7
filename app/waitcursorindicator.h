#pragma once

#include "document/busyindicator.h"
#include "platform/widgets/waitcursor.h"

#include <memory>
#include <vector>

// Shows the wait cursor over the whole program while the job is busy.
class CWaitCursorIndicator : public IBusyIndicator {
public:
    void BeginBusy() override;
    void EndBusy() override;

private:
    // One for each BeginBusy not yet ended.
    std::vector<std::unique_ptr<CWaitCursor>> m_cursors;
};
