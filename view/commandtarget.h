#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

// The state of one command as its update handler leaves it: the state of its menu item
// and toolbar button.
class CCmdUI {
public:
    explicit CCmdUI(int id) : m_id(id) {}

    int GetId() const { return m_id; }
    void Enable(bool on = true)
    {
        m_enabled = on;
        m_enableChanged = true;
    }
    void SetCheck(bool on = true) { m_checked = on; }

    bool IsEnabled() const { return m_enabled; }
    bool IsEnableChanged() const { return m_enableChanged; }
    // Unset while no update handler gave the command a check mark.
    std::optional<bool> GetCheck() const { return m_checked; }

private:
    int m_id;
    bool m_enabled = false;
    bool m_enableChanged = false;
    std::optional<bool> m_checked;
};

// Whatever handles commands: the view, the job, the frames and the application each keep
// a map of command id -> handler and update handler, filled by their constructors.
class CCommandTarget {
public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CCmdUI&)>;

    // Whether a command may run while another command waits for input.
    enum class Nesting { Refused, Transparent };

    struct Entry {
        Handler handler;
        UpdateHandler update;
        Nesting nesting = Nesting::Refused;
    };

    virtual ~CCommandTarget() = default;

    // This target's entry for the command, or null.
    const Entry* FindEntry(int id) const;

protected:
    CCommandTarget() = default;
    CCommandTarget(const CCommandTarget&) = delete;
    CCommandTarget& operator=(const CCommandTarget&) = delete;

    void OnCommand(int id, Handler handler, Nesting nesting = Nesting::Refused);
    void OnUpdate(int id, UpdateHandler update);

private:
    std::unordered_map<int, Entry> m_entries;
};

// The targets a command passes through, in order (view, job, child frame, main frame,
// application); the first that handles it takes it. A command that no target handles is
// disabled, and so is, while a command runs, a view waits for input or a drag is held,
// every command that is not transparent.
class CCommandRoute {
public:
    // Null targets are left out.
    explicit CCommandRoute(std::vector<const CCommandTarget*> targets);

    // The command's state: the first update handler decides; without one the command is
    // enabled when a target handles it.
    CCmdUI Update(int id) const;
    // Runs the command's handler when the command is enabled; false when it is not.
    bool Execute(int id) const;

private:
    const CCommandTarget::Entry* FindHandler(int id) const;

    std::vector<const CCommandTarget*> m_targets;
};
