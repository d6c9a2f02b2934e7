#pragma once

// Command ids of the menus, toolbars and accelerators (resources/menus.json,
// toolbars.json, accelerators.json), and the ids of the resources that hold them. Each
// entry of menus.json and accelerators.json carries its command's name from here beside
// the number, so that a menu item leads to the handler registered under that name; a
// test checks that they agree. The string table holds each command's status text and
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
constexpr int ID_SETTINGS_SAVE_STANDARD_REFERENCES = 32823;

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

// The commands of the menus and accelerators that have no handler yet: they are shown
// disabled until their handlers come.
// Edit.
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_PASTE_SPECIAL = 57639;
constexpr int ID_EDIT_SELECT_ALL = 57642;
constexpr int ID_EDIT_DESELECT_ALL = 32796;
constexpr int ID_EDIT_WINDOW_PICK = 32810;
constexpr int ID_EDIT_DELETE = 32811;
constexpr int ID_MODIFY_FILTER = 32824;
constexpr int ID_OLE_INSERT_NEW = 57856;
// Insert.
constexpr int ID_INSERT_MARKER = 32776;
constexpr int ID_INSERT_LINE = 32777;
constexpr int ID_INSERT_LINE_NPOINTS = 32860;
constexpr int ID_INSERT_POLYLINE = 32782;
constexpr int ID_INSERT_ARC_3POINTS = 32778;
constexpr int ID_INSERT_ARC_NPOINTS = 32861;
constexpr int ID_INSERT_CIRCLE_CENTER_RADIUS = 32830;
constexpr int ID_INSERT_CIRCLE_3POINTS = 32829;
constexpr int ID_INSERT_CIRCLE_NPOINTS = 32832;
constexpr int ID_INSERT_RECTANGLE = 32779;
constexpr int ID_INSERT_PARALLELOGRAM = 32857;
constexpr int ID_INSERT_TRAPEZIUM = 32858;
constexpr int ID_INSERT_ELLIPSE = 32780;
constexpr int ID_INSERT_POLYGON = 32781;
constexpr int ID_INSERT_SPLINE = 32783;
constexpr int ID_INSERT_FREE_HAND = 32855;
constexpr int ID_INSERT_TRACE = 32809;
constexpr int ID_INSERT_TEXT = 32828;
constexpr int ID_INSERT_CONSTRUCTION_POINT = 32817;
constexpr int ID_INSERT_CONSTRUCTION_LINES = 32818;
constexpr int ID_INSERT_MAKE_ENCLOSING_RECTANGLE = 32850;
constexpr int ID_INSERT_CUT_START_POINT = 32878;
constexpr int ID_INSERT_SYMBOLS = 32843;
constexpr int ID_INSERT_SAVE_AS_SYMBOL = 32879;
// Modify.
constexpr int ID_MODIFY_MOVE = 32784;
constexpr int ID_MODIFY_ROTATE = 32785;
constexpr int ID_MODIFY_SCALE = 32786;
constexpr int ID_MODIFY_MIRROR_ABOUT_X_AXIS = 32836;
constexpr int ID_MODIFY_MIRROR_ABOUT_Y_AXIS = 32835;
constexpr int ID_MODIFY_ARRAY = 32885;
constexpr int ID_MODIFY_SHIFT_GROUP = 32890;
constexpr int ID_MODIFY_BREAK = 32794;
constexpr int ID_MODIFY_TRIM = 32837;
constexpr int ID_MODIFY_EXTEND = 32798;
constexpr int ID_MODIFY_JOIN = 32792;
constexpr int ID_MODIFY_OFFSET = 32788;
constexpr int ID_MODIFY_CLOSE = 32790;
constexpr int ID_MODIFY_EXPLODE = 32838;
constexpr int ID_MODIFY_FILLET = 32804;
constexpr int ID_MODIFY_CHAMFER = 32802;
constexpr int ID_MODIFY_AUTO_CORNER = 32854;
constexpr int ID_MODIFY_SMOOTH_CURVE = 32801;
constexpr int ID_MODIFY_ENTITY = 32806;
constexpr int ID_MODIFY_OPTIMUM_ROTATION = 32840;
constexpr int ID_MODIFY_BLOCK = 32799;
constexpr int ID_MODIFY_TRANSFORM = 32800;
constexpr int ID_MODIFY_TRANSPARENCY = 32871;
constexpr int ID_MODIFY_CORRECT_TILTED_PICTURE = 32826;
constexpr int ID_MODIFY_ORIENT = 32825;
constexpr int ID_MODIFY_PROPERTIES = 32886;
constexpr int ID_SMOOTH_EDGE_SECTION = 32883;   // accelerator only
constexpr int ID_FILLET_THROUGH_POINT = 32884;  // accelerator only
// References.
constexpr int ID_REFERENCES_SELECT_POINT_1 = 32845;
constexpr int ID_REFERENCES_SELECT_POINT_2 = 32846;
constexpr int ID_REFERENCES_SELECT_POINT_3 = 32847;
constexpr int ID_REFERENCES_SELECT_POINT_4 = 32848;
constexpr int ID_REFERENCES_AUTO_DETECT = 32849;
constexpr int ID_REFERENCES_SET_RECTANGLE_SIZE = 32839;
// Tools.
constexpr int ID_TOOLS_INQUIRE_DISTANCE = 32807;
constexpr int ID_SETTINGS_EDIT_LAYERS = 32862;
constexpr int ID_TOOLS_UNIT_CONVERSION = 32775;
// Settings.
constexpr int ID_SETTINGS_UNIT_SETTING = 32821;
constexpr int ID_ORTHO_ON_OFF = 32863;
constexpr int ID_SNAP_GRID = 32864;
constexpr int ID_SNAP_POINT = 32865;
constexpr int ID_SNAP_ENDPOINT = 32866;
constexpr int ID_SNAP_MIDPOINT = 32867;
constexpr int ID_SNAP_CENTRE = 32868;
constexpr int ID_SNAP_PERPENDICULAR = 32869;
constexpr int ID_SNAP_INTERSECTION = 32870;
constexpr int ID_SETTINGS_SAVE_PREDEFINED_LAYERS = 32844;
constexpr int ID_SETTINGS_LANGUAGE = 32822;
// Help.
constexpr int ID_HELP_FINDER = 57667;
constexpr int ID_CONTEXT_HELP = 57669;
constexpr int ID_HELP = 57670;
constexpr int ID_TIP_OF_THE_DAY = 297;
constexpr int ID_HELP_TUTORIALS = 32769;
constexpr int ID_HELP_SUPPORT_PAGE = 32770;
constexpr int ID_HELP_DOWNLOAD_DEMOS = 32771;
constexpr int ID_HELP_HOME_PAGE = 32773;
constexpr int ID_HELP_ORDER_ONLINE = 32774;
constexpr int ID_HELP_CHECK_FOR_UPDATES = 32772;
constexpr int ID_APP_ABOUT = 57664;
// The grid window's right-click menu (menus.json "264"), whose commands the grid handles
// itself.
constexpr int IDR_GRID_POPUP = 264;
constexpr int ID_GRID_CUT = 32791;
constexpr int ID_GRID_COPY = 32787;
constexpr int ID_GRID_PASTE = 32789;
constexpr int ID_GRID_DELETE = 32795;
constexpr int ID_GRID_INSERT_ROW = 32793;
constexpr int ID_GRID_APPEND_ROW = 32797;
constexpr int ID_GRID_EVALUATE_EXPRESSION = 32805;
constexpr int ID_GRID_FORMAT_EXPRESSION = 32803;
