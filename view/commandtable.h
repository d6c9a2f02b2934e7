#pragma once

#include "document/undomanager.h"

#include <optional>

// Every interactive command of the drawing view runs under a command index. The table
// gives each index the cursor the view shows while it runs, whether it is transparent
// (the command it interrupted resumes afterwards) and whether it edits the drawing.
enum CommandIndex {
    CMD_NONE = 0,
    CMD_PAN = 1,
    CMD_ZOOM_WINDOW = 2,
    CMD_WINDOW_PICK = 4,
    CMD_ELLIPSE = 5,
    CMD_RECTANGLE = 6,
    CMD_LINE = 7,
    CMD_CIRCLE_3POINTS = 8,
    CMD_CIRCLE_NPOINTS = 9,
    CMD_CIRCLE_CENTER_RADIUS = 10,
    CMD_ARC_3POINTS = 11,
    CMD_POLYGON = 13,
    CMD_MARKER = 14,
    CMD_LOAD_PICTURE = 15,
    CMD_TEXT = 16,
    CMD_MOVE = 17,
    CMD_SCALE = 18,
    CMD_DELETE = 21,
    CMD_CUT = 22,
    CMD_PASTE = 23,
    CMD_ROTATE = 24,
    CMD_MIRROR = 25,
    CMD_SYMBOL = 26,
    CMD_TRIM = 27,
    CMD_SNAP_CURSOR_POINT = 28,
    CMD_SNAP_CURSOR_ENDPOINT = 29,
    CMD_SNAP_CURSOR_MIDPOINT = 30,
    CMD_SNAP_CURSOR_CENTRE = 31,
    CMD_SNAP_CURSOR_PERPENDICULAR = 32,
    CMD_SNAP_CURSOR_INTERSECTION = 33,
    CMD_SNAP_CURSOR_KIND9 = 34,
    CMD_INQUIRE_DISTANCE = 35,
    CMD_SET_REFERENCE_RECT = 36,
    CMD_AUTO_CORNER = 37,
    CMD_REFERENCE_POINT_1 = 38,
    CMD_REFERENCE_POINT_2 = 39,
    CMD_REFERENCE_POINT_3 = 40,
    CMD_REFERENCE_POINT_4 = 41,
    CMD_EXPLODE = 42,
    CMD_FILLET = 43,
    CMD_CHAMFER = 44,
    CMD_PROPERTIES = 45,
    CMD_ENCLOSING_RECTANGLE = 46,
    CMD_EXTEND = 47,
    CMD_BREAK = 48,
    CMD_FREE_HAND = 50,
    CMD_LINE_NPOINTS = 51,
    CMD_ARC_NPOINTS = 52,
    CMD_COPY = 53,
    CMD_MODIFY_ENTITY = 54,
    CMD_TRACE = 55,
    CMD_SPLINE = 56,
    CMD_CUT_START_POINT = 57,
    CMD_SMOOTH_CURVE = 58,
    CMD_SMOOTH_EDGE_SECTION = 59,
    CMD_FILLET_THROUGH_POINT = 60,
    CMD_ARRAY = 61,
    CMD_SHIFT_GROUP = 62,
};

// The number of command indices (0 to 62).
inline constexpr int COMMAND_COUNT = 63;

// The kind column: a command that edits the drawing, or one that only changes the view.
inline constexpr int COMMAND_EDITS = 3;
inline constexpr int COMMAND_VIEW_ONLY = 4;

struct CommandRow {
    int index;
    int cursor;      // cursor resource; 0 keeps the view's default cursor
    int transparent; // 1 or 0
    int kind;        // COMMAND_EDITS or COMMAND_VIEW_ONLY
};

// Row i describes index i; a row with index -1 ends the table.
extern const CommandRow g_commandTable[COMMAND_COUNT + 1];

// The index of the running command, and the index that was current when it began (after
// a command ends: the one that ended). Both start at CMD_NONE.
extern int g_currentCommand;
extern int g_previousCommand;

// The columns of an index's row; an index outside the table answers the terminating
// row (no cursor, transparent, view only).
int GetCommandCursor(int index);
bool IsTransparentCommand(int index);
int GetCommandKind(int index);

// True while a command runs. Its handler is then waiting for input in a nested event
// loop, so whatever is dispatched meanwhile runs inside it.
bool IsCommandRunning();

// True while any view waits for input or holds a drag: something then keeps entities of
// a job across the event loop, so only transparent commands may run.
bool IsInputHeld();

// Marks input as held for as long as it lives (a point request, a drag-move).
class InputHold {
public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;
};

// Brackets a command handler: makes the index current for the handler's whole run and,
// for a command that edits the drawing, makes the run one change of the active job (an
// undo step that becomes real only when the command changed the job, see CUndoStep).
// The step stays with that job, whichever job is active when the command ends. Scopes
// nest: each keeps the command it interrupted, so that whatever the depth, leaving a
// transparent command makes the interrupted one current again. When the outermost command
// ends, the Input Bar's fields are emptied.
class CommandScope {
public:
    explicit CommandScope(int index);
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    int m_interrupted;
    // The change of the job the command edits; none for a command that edits nothing.
    std::optional<CUndoStep> m_undoStep;
};
