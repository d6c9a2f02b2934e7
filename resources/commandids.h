#pragma once

// Command ids of the menus, toolbars and accelerators (resources/menus.json,
// toolbars.json, accelerators.json) that the program's code names, and the ids of the
// resources that hold them. The string table holds each command's status text and
// tooltip under the command's id ("status text\ntooltip"); a test checks that every
// command of the resources has one.

// Menus, accelerator tables and toolbars.
constexpr int IDR_MAINFRAME = 106;      // menu and accelerators without a job; Main toolbar
constexpr int IDR_KESTROTYPE = 107;     // menu of a job window; the document strings
constexpr int IDR_SNAPS_TOOLBAR = 266;
constexpr int IDR_INSERT_TOOLBAR = 267;
constexpr int IDR_EDITING_TOOLBAR = 268;
constexpr int IDR_REFERENCE_TOOLBAR = 269;
constexpr int IDR_VIEW_HELPER_TOOLBAR = 351;

// Bars of the main frame.
constexpr int AFX_IDW_TOOLBAR = 59392;  // the Main toolbar
constexpr int AFX_IDW_STATUS_BAR = 59393;
constexpr int IDW_EDITING_BAR = 59399;
constexpr int IDW_INSERT_ENTITY_BAR = 59400;
constexpr int IDW_SNAPS_BAR = 59401;
constexpr int IDW_REFERENCE_BAR = 59402;
constexpr int IDW_VIEW_HELPER_BAR = 59403;
constexpr int IDW_INPUT_BAR = 59404;

// File.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_CLOSE = 57602;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_DIRECT = 57608;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_FILE_MRU_FILE1 = 57616; // the recent files are 57616 to 57619
constexpr int ID_APP_EXIT = 57665;
// The job document's own commands.
constexpr int ID_FILE_PROPERTIES = 32842;
constexpr int ID_FILE_EXPORT_DXF = 32874;
constexpr int ID_FILE_IMPORT_DXF = 32877;
constexpr int ID_TOOLS_EDGE_DETECTION = 32875;
constexpr int ID_TOOLS_GENERATE_NC_CODE = 32891;
constexpr int ID_FILE_IMPORT_POINT_LIST = 32893;

// References.
constexpr int ID_TOOLS_LOAD_PICTURE = 32872;

// Settings.
constexpr int ID_CAMERA_CALIBRATION = 32876;

// Edit.
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_EDIT_REDO = 57644;

// View.
constexpr int ID_VIEW_ZOOM_IN = 32812;
constexpr int ID_VIEW_ZOOM_OUT = 32813;
constexpr int ID_VIEW_ZOOM_ALL = 32814;
constexpr int ID_VIEW_ZOOM_WINDOW = 32815;
constexpr int ID_VIEW_ZOOM_EXTENTS = 32816;
constexpr int ID_VIEW_PAN = 32820;
constexpr int ID_VIEW_ZOOM_PREVIOUS = 32831;
constexpr int ID_VIEW_ZOOM_AT_CURSOR = 32851;
constexpr int ID_GRID_ON_OFF = 32856;
constexpr int ID_GRID_SIZE = 32859;
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;
constexpr int ID_VIEW_ENTITY_BAR = 32827;
constexpr int ID_VIEW_MODIFY_BAR = 32841;
constexpr int ID_VIEW_SNAPS_BAR = 32833;
constexpr int ID_VIEW_VIEW_BAR = 32834;
constexpr int ID_VIEW_INPUT_BAR = 32852;
constexpr int ID_VIEW_REFERENCE_BAR = 32853;

// Window.
constexpr int ID_WINDOW_CASCADE = 57650;
constexpr int ID_WINDOW_TILE_HORZ = 57651;
