#pragma once

#include "pointinputtest.h"

#include "entities/entity.h"
#include "entities/layer.h"
#include "platform/archive.h"
#include "view/activeview.h"
#include "view/commandtable.h"

#include <QByteArray>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// What a drawing command left on the current layer: checks of the one entity it added.
using EntityCheck = std::function<void(const CEntity&)>;

// The drawing commands run on an empty job through the command route, as the menu runs them.
class DrawCommandTest : public PointInputTest {
protected:
    DrawCommandTest() { Doc().GetUndoManager().Clear(); }
    ~DrawCommandTest() override { g_previousCommand = CMD_NONE; }

    // Feeds the events to the command's requests and runs it.
    void Run(int commandId, const std::vector<InputEvent>& events)
    {
        for (const InputEvent& event : events)
            m_input.Add({event});
        EXPECT_TRUE(CCommandRoute({&View()}).Execute(commandId));
        // The command took its events and left nothing waiting (the Input Bar's OK leaves
        // its own notice behind).
        const auto typed = std::count_if(events.begin(), events.end(),
                                         [](const InputEvent& event) { return event.kind == InputEvent::Action; });
        EXPECT_LE(m_input.Remaining(), std::size_t(typed));
        EXPECT_EQ(m_input.Endings(), 0);
        EXPECT_EQ(g_currentCommand, CMD_NONE);
        EXPECT_EQ(View().GetInputRequest(), INPUT_NONE);
    }

    QByteArray JobBytes()
    {
        CArchive archive = CArchive::ForStoring();
        Doc().Serialize(archive);
        return archive.Data();
    }

    const EntityList& CurrentEntities() { return View().GetCurrentLayer()->GetEntities(); }
};

// The Input Bar's OK with these texts, in the active view.
inline InputEvent Typed(std::array<QString, 6> texts)
{
    return InputEvent::Run([texts] { GetActiveView()->SubmitInputBar(texts); });
}
