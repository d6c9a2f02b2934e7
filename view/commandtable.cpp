#include "view/commandtable.h"

#include "document/kestrovadoc.h"
#include "view/activeview.h"
#include "view/input/inputbar.h"
#include "view/kestrovaview.h"

#include <vector>

namespace {
constexpr int T = 1; // transparent
constexpr int N = 0; // not transparent
constexpr int E = COMMAND_EDITS;
constexpr int V = COMMAND_VIEW_ONLY;

// The scopes of the running commands, innermost last.
std::vector<CommandScope*>& RunningScopes()
{
    static std::vector<CommandScope*> stack;
    return stack;
}

// How many point requests and drags hold input now, in all views.
int g_inputHolds = 0;

const CommandRow& Row(int index)
{
    if (index < 0 || index >= COMMAND_COUNT)
        return g_commandTable[COMMAND_COUNT];
    return g_commandTable[index];
}

// The view the command works in shows the cursor of whatever command is current now.
void ShowCurrentCommandCursor()
{
    if (CKestrovaView* view = GetActiveView())
        view->UpdateCursor();
}
} // namespace

// clang-format off
const CommandRow g_commandTable[COMMAND_COUNT + 1] = {
    {0, 0, T, V},     {1, 324, T, V},   {2, 326, T, V},   {3, 337, T, V},   {4, 340, T, V},
    {5, 344, N, E},   {6, 341, N, E},   {7, 338, N, E},   {8, 343, N, E},   {9, 416, N, E},
    {10, 350, N, E},  {11, 345, N, E},  {12, 348, N, E},  {13, 347, N, E},  {14, 322, N, E},
    {15, 0, N, E},    {16, 355, N, E},  {17, 342, N, E},  {18, 369, N, E},  {19, 0, N, E},
    {20, 0, N, E},    {21, 336, N, E},  {22, 0, N, E},    {23, 0, N, E},    {24, 369, N, E},
    {25, 0, N, E},    {26, 322, N, E},  {27, 339, N, E},  {28, 334, T, V},  {29, 328, T, V},
    {30, 332, T, V},  {31, 330, T, V},  {32, 333, T, V},  {33, 335, T, V},  {34, 346, T, V},
    {35, 354, T, V},  {36, 0, N, V},    {37, 0, N, E},    {38, 358, N, V},  {39, 360, N, V},
    {40, 362, N, V},  {41, 364, N, V},  {42, 0, N, E},    {43, 337, N, E},  {44, 337, N, E},
    {45, 0, N, E},    {46, 0, N, E},    {47, 337, N, E},  {48, 339, N, E},  {49, 337, N, E},
    {50, 413, N, E},  {51, 414, N, E},  {52, 415, N, E},  {53, 0, N, E},    {54, 337, N, E},
    {55, 369, N, E},  {56, 417, N, E},  {57, 322, N, E},  {58, 322, N, E},  {59, 322, N, E},
    {60, 322, N, E},  {61, 322, N, E},  {62, 322, N, E},
    {-1, 0, T, V},
};
// clang-format on

int g_currentCommand = CMD_NONE;
int g_previousCommand = CMD_NONE;

int GetCommandCursor(int index) { return Row(index).cursor; }

bool IsTransparentCommand(int index) { return Row(index).transparent != 0; }

int GetCommandKind(int index) { return Row(index).kind; }

bool IsCommandRunning() { return g_currentCommand != CMD_NONE; }

bool IsInputHeld() { return g_inputHolds > 0; }

InputHold::InputHold() { ++g_inputHolds; }

InputHold::~InputHold() { --g_inputHolds; }

CommandScope::CommandScope(int index) : m_interrupted(g_currentCommand)
{
    RunningScopes().push_back(this);
    g_previousCommand = g_currentCommand;
    g_currentCommand = index;
    ShowCurrentCommandCursor();
    if (GetCommandKind(index) != COMMAND_EDITS)
        return;
    if (CKestrovaDoc* doc = GetActiveDoc())
        m_undoStep.emplace(doc->GetUndoManager(), index);
}

CommandScope::~CommandScope()
{
    // The command's change is decided before anything else runs.
    m_undoStep.reset();
    std::vector<CommandScope*>& stack = RunningScopes();
    stack.pop_back();
    if (IsTransparentCommand(g_currentCommand)) {
        // The interrupted command goes on, with what was current when it began.
        g_previousCommand = stack.empty() ? CMD_NONE : stack.back()->m_interrupted;
    } else {
        g_previousCommand = g_currentCommand;
    }
    g_currentCommand = m_interrupted;
    ShowCurrentCommandCursor();
    // What was typed for a command that has ended, or was cancelled, is not the next
    // command's: typing would add to it.
    if (stack.empty()) {
        if (CInputBar* bar = FindInputBar())
            bar->ClearFields();
    }
}
