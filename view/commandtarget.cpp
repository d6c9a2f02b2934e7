#include "view/commandtarget.h"

#include "view/commandtable.h"

const CCommandTarget::Entry* CCommandTarget::FindEntry(int id) const
{
    const auto found = m_entries.find(id);
    return found == m_entries.end() ? nullptr : &found->second;
}

void CCommandTarget::OnCommand(int id, Handler handler, Nesting nesting)
{
    Entry& entry = m_entries[id];
    entry.handler = std::move(handler);
    entry.nesting = nesting;
}

void CCommandTarget::OnUpdate(int id, UpdateHandler update) { m_entries[id].update = std::move(update); }

CCommandRoute::CCommandRoute(std::vector<const CCommandTarget*> targets) : m_targets(std::move(targets))
{
    std::erase(m_targets, nullptr);
}

const CCommandTarget::Entry* CCommandRoute::FindHandler(int id) const
{
    for (const CCommandTarget* target : m_targets) {
        const CCommandTarget::Entry* entry = target->FindEntry(id);
        if (entry && entry->handler)
            return entry;
    }
    return nullptr;
}

CCmdUI CCommandRoute::Update(int id) const
{
    CCmdUI ui(id);
    for (const CCommandTarget* target : m_targets) {
        const CCommandTarget::Entry* entry = target->FindEntry(id);
        if (entry && entry->update) {
            entry->update(ui);
            break;
        }
    }
    const CCommandTarget::Entry* handler = FindHandler(id);
    if (!ui.IsEnableChanged())
        ui.Enable(handler != nullptr);
    // The running command's handler is waiting in a nested loop, or a view holds entities
    // for a drag; only commands that leave the document and the command state alone may
    // run meanwhile.
    const bool transparent = handler && handler->nesting == CCommandTarget::Nesting::Transparent;
    if ((IsCommandRunning() || IsInputHeld()) && !transparent)
        ui.Enable(false);
    return ui;
}

bool CCommandRoute::Execute(int id) const
{
    if (!Update(id).IsEnabled())
        return false;
    const CCommandTarget::Entry* entry = FindHandler(id);
    if (!entry)
        return false;
    // A copy, because the handler may destroy the target that holds it (closing a job).
    const CCommandTarget::Handler handler = entry->handler;
    handler();
    return true;
}
