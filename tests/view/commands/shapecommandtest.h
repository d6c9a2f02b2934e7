#pragma once

#include "inputbarwidgettest.h"
#include "platform/archive.h"
#include "support/modaldriver.h"
#include "support/scriptedinput.h"
#include "view/commandtarget.h"
#include "view/input/pointinput.h"

#include <QByteArray>

// A view with the Input Bar whose point requests take their events from a script; runs
// commands as the menus do.
class ScriptedCommandTest : public InputBarWidgetTest {
protected:
    ScriptedCommandTest() { g_inputBarSubmitted = false; }

    // The command through the view's route, as a menu runs it; false when it is disabled.
    bool Run(int id) { return CCommandRoute({&View()}).Execute(id); }
    bool IsEnabled(int id) { return CCommandRoute({&View()}).Update(id).IsEnabled(); }
    // The job as saving would write it.
    QByteArray JobArchive()
    {
        CArchive archive = CArchive::ForStoring();
        Doc().Serialize(archive);
        return archive.Data();
    }
    const EntityList& Drawn() { return View().GetCurrentLayer()->GetEntities(); }

    CScriptedInput m_input{View()};
};
