#pragma once

// Ids of the string table (resources/strings.json). Every id the program uses is named
// here, so one test can check that the built-in table has a text for each.

constexpr int IDS_FILE_MISSING = 281;
// The names of the grids' length cell control and of the cell attribute that makes it an
// area cell.
constexpr int IDS_LENEDIT_CONTROL = 282;
constexpr int IDS_LENGTH_TYPE_ATTRIBUTE = 283;
constexpr int IDS_TEMP_FOLDER_REQUIRED = 293;
// Why a reader refused a file: each names the file as %1; the size limit is %2.
constexpr int IDS_FILE_REFUSED_MISSING = 3730;
constexpr int IDS_FILE_REFUSED_UNREADABLE = 3731;
constexpr int IDS_FILE_REFUSED_NOT_REGULAR = 3732;
constexpr int IDS_FILE_REFUSED_TOO_LARGE = 3733;
// Why a language pack's bytes were refused: each names the file as %1; the limit of its
// files unpacked is %2.
constexpr int IDS_PACK_REFUSED_NOT_RESOURCE_FILE = 3740;
constexpr int IDS_PACK_REFUSED_UNKNOWN_VERSION = 3741;
constexpr int IDS_PACK_REFUSED_UNKNOWN_FEATURE = 3742;
constexpr int IDS_PACK_REFUSED_OUT_OF_BOUNDS = 3743;
constexpr int IDS_PACK_REFUSED_NOT_A_TREE = 3744;
constexpr int IDS_PACK_REFUSED_BAD_NAME = 3745;
constexpr int IDS_PACK_REFUSED_UNPACKS_TOO_LARGE = 3746;
constexpr int IDS_PACK_REFUSED_BAD_COMPRESSED_DATA = 3747;
// Why a language pack's table was refused: each names the pack as %1 and the table as %2;
// %3 is the limit, or for a table that is no JSON what is wrong, near byte %4.
constexpr int IDS_PACK_REFUSED_TABLE_TOO_LARGE = 3770;
constexpr int IDS_PACK_REFUSED_TABLE_NOT_JSON = 3771;
constexpr int IDS_PACK_REFUSED_TABLE_NOT_AN_OBJECT = 3772;
constexpr int IDS_PACK_REFUSED_TABLE_TOO_MANY_ENTRIES = 3773;
constexpr int IDS_PACK_REFUSED_TABLE_TEXT_TOO_LONG = 3774;
// Why a language pack's pictures were refused: each names the pack as %1, then the picture
// as %2 and the limits of a picture's side and of its pixels as %3 and %4, or the limit of
// all pictures' pixels together as %2.
constexpr int IDS_PACK_REFUSED_PICTURE_TOO_LARGE = 3775;
constexpr int IDS_PACK_REFUSED_PICTURES_TOO_LARGE = 3776;
constexpr int IDS_PACK_REFUSED_PICTURE_NO_SIZE = 3777;
// Why a file could not be written: each names the file as %1.
constexpr int IDS_FILE_UNWRITABLE_READ_ONLY = 3750;
constexpr int IDS_FILE_UNWRITABLE_NOT_PERMITTED = 3751;
constexpr int IDS_FILE_UNWRITABLE_READ_ONLY_DISK = 3752;
constexpr int IDS_FILE_UNWRITABLE_DISK_FULL = 3753;
constexpr int IDS_FILE_UNWRITABLE_NO_FOLDER = 3754;
constexpr int IDS_FILE_UNWRITABLE_FOLDER_AT_NAME = 3755;
constexpr int IDS_FILE_UNWRITABLE_FAILED = 3756;
constexpr int IDS_FILE_UNWRITABLE_STICKY_FOLDER = 3758;
// A job opened through a link, saved when the link names another file: %1 the link, %2
// the file it named when the job was opened.
constexpr int IDS_JOB_LINK_NAMES_ANOTHER_FILE = 3759;
// Why a file that could be read was refused: it is no file of its kind (%1 names it).
constexpr int IDS_FILE_REFUSED_NOT_A_JOB = 3760;
constexpr int IDS_FILE_REFUSED_NOT_A_REFERENCE_LIBRARY = 3761;
constexpr int IDS_CAMERA_DISTANCE_TOO_SMALL = 440;
constexpr int IDS_NEGATIVE_THICKNESS = 441;
// The message for a field that must hold a number.
constexpr int IDP_PARSE_REAL = 61713;
// The Edit Layer, Insert Label and Array dialogs, and the framework's integer field
// messages.
constexpr int IDS_LAYER_NOT_EMPTY = 320;
constexpr int IDS_BLANK_STRING = 321;
constexpr int IDS_DEFAULT_LAYER_UNDELETABLE = 325;
constexpr int IDS_PART_LAYER_UNDELETABLE = 359;
constexpr int IDS_PHRASES_NOT_OPENED = 3201;
constexpr int IDS_LAYER_NAME_IN_USE = 3202;
constexpr int IDS_ARRAY_TOO_LARGE = 3203;
// Save as Symbol.
constexpr int IDS_SAVE_SYMBOL_AS = 428;
constexpr int IDS_SYMBOL_WITHOUT_CONTOURS = 3231;
constexpr int IDS_SYMBOL_OUTSIDE_GROUP = 3232;
constexpr int IDS_SYMBOL_NOT_READ = 3233;
// Paste.
constexpr int IDS_CLIPBOARD_DAMAGED = 3251;
// Cut and Copy of more entities than the clipboard file's list can count.
constexpr int IDS_CLIPBOARD_TOO_MANY_ENTITIES = 3757;
constexpr int IDP_PARSE_INT = 61712;
constexpr int IDP_PARSE_INT_RANGE = 61714;
// Names of entity attributes, entity types, CNC attributes and grid column titles.
constexpr int IDS_LENGTH = 287;
constexpr int IDS_NAME = 288;
constexpr int IDS_REMARKS = 292;
constexpr int IDS_WIDTH = 311;
constexpr int IDS_PRESSURE = 445;
constexpr int IDS_ATTRIBUTES = 467;
constexpr int IDS_VALUE = 469;
constexpr int IDS_DEFAULT = 471;
constexpr int IDS_SPEED = 472;
constexpr int IDS_INCLINED_ANGLE = 473;
constexpr int IDS_INCLUDED_ANGLE = 475;
constexpr int IDS_RADIUS = 477;
constexpr int IDS_START_ANGLE = 478;
constexpr int IDS_LINE = 480;
constexpr int IDS_ARC = 481;
constexpr int IDS_POLYLINE = 482;
constexpr int IDS_LAYER = 483;
constexpr int IDS_SELECT = 484;
constexpr int IDS_ENTITY_TYPE = 485;
constexpr int IDS_PROPERTY = 486;
constexpr int IDS_CONDITION = 487;
constexpr int IDS_OPERATION = 488;
constexpr int IDS_END_ANGLE = 489;
constexpr int IDS_SPLINE = 491;
// Camera calibration and the picture pipeline.
constexpr int IDS_LOAD_CALIBRATION_TITLE = 434;
constexpr int IDS_CALIBRATION_LOADED = 436;
constexpr int IDS_PICTURE_UNREADABLE = 2901;
constexpr int IDS_PICTURE_NOT_WRITTEN = 2902;
constexpr int IDS_REFERENCE_NOT_RECTANGLE = 2903;
constexpr int IDS_RELOAD_AND_SET_REFERENCE = 492;
constexpr int IDS_CALIBRATION_REFUSED = 2904;
constexpr int IDS_PICTURE_TOO_LARGE = 2905;
constexpr int IDS_CALIBRATION_NOT_LOADED = 3734;
// The hyperlink control: the message and the texts of the codes it reports.
constexpr int IDS_LINK_UNABLE_TO_OPEN = 2940;
constexpr int IDS_LINK_OUT_OF_RESOURCES = 2941;
constexpr int IDS_LINK_FILE_NOT_FOUND = 2942;
constexpr int IDS_LINK_PATH_NOT_FOUND = 2943;
constexpr int IDS_LINK_ACCESS_DENIED = 2944;
constexpr int IDS_LINK_OUT_OF_MEMORY = 2945;
constexpr int IDS_LINK_BAD_FORMAT = 2946;
constexpr int IDS_LINK_SHARING_VIOLATION = 2947;
constexpr int IDS_LINK_ASSOCIATION_INCOMPLETE = 2948;
constexpr int IDS_LINK_DDE_TIMEOUT = 2949;
constexpr int IDS_LINK_DDE_FAILED = 2950;
constexpr int IDS_LINK_DDE_BUSY = 2951;
constexpr int IDS_LINK_NO_ASSOCIATION = 2952;
constexpr int IDS_LINK_DLL_NOT_FOUND = 2953;
constexpr int IDS_LINK_UNKNOWN_ERROR = 2954;
// The drawing view: asked when a locked layer is made current, and told when entities
// would be moved to one or a command would change those of one (the layer's name is %1).
constexpr int IDS_UNLOCK_CURRENT_LAYER = 361;
constexpr int IDS_LAYER_LOCKED_FOR_MOVE = 3710;
constexpr int IDS_LAYER_LOCKED = 3783;
// Scale: a factor at or below the smallest it takes (%1).
constexpr int IDS_SCALE_FACTOR_TOO_SMALL = 3720;
// The job document: reference points, job files and undo snapshots.
constexpr int IDS_REFERENCE_ALREADY_DEFINED = 327;
constexpr int IDS_ADD_PICTURE_FIRST = 329;
constexpr int IDS_REFERENCE_ORDER_INCORRECT = 425;
constexpr int IDS_JOB_HAS_EMBEDDED_OBJECTS = 3001;
constexpr int IDS_LAYER_TOO_LARGE_TO_STORE = 3002;
constexpr int IDS_LAYER_FULL = 3003;
constexpr int IDS_UNDO_FOLDER_UNWRITABLE = 3004;
constexpr int IDS_UNDO_LAYER_TOO_LARGE = 3005;
// The standard messages for files that cannot be read or written.
constexpr int IDP_FAILED_INVALID_FORMAT = 61728;
constexpr int IDP_FAILED_INVALID_PATH = 61729;
constexpr int IDP_FAILED_IO_ERROR_READ = 61733;
constexpr int IDP_FAILED_IO_ERROR_WRITE = 61734;
// Exchange: DXF files, point lists and the NC program.
constexpr int IDS_CANNOT_OPEN_INPUT_FILE = 363;
constexpr int IDS_SELECT_DXF_TO_LOAD = 392;
constexpr int IDS_SELECT_DXF_SAVE_FOLDER = 393;
constexpr int IDS_NC_PROGRAM_NOT_STARTED = 3101;
constexpr int IDS_POINT_LIST_TOO_LONG = 3102;
constexpr int IDS_POINT_LIST_NOT_IMPORTED = 3735;
// The application shell: document strings, captions, status bar, language pack, files
// and printing.
constexpr int IDS_DOCUMENT_STRINGS = 107;
constexpr int IDS_FRAME_TITLE = 108;
constexpr int IDS_LANGUAGE_PACK_MISSING = 286;
constexpr int IDS_APP_TITLE = 57344;
constexpr int IDS_IDLE_MESSAGE = 57345;
constexpr int IDS_INDICATOR_CAPS = 59136;
constexpr int IDS_INDICATOR_NUM = 59137;
constexpr int IDS_INDICATOR_SCRL = 59138;
constexpr int IDS_ALL_FILES_FILTER = 61444;
constexpr int IDP_ASK_TO_SAVE = 61699;
constexpr int IDP_FAILED_TO_START_PRINT = 61702;
constexpr int IDP_PARSE_REAL_RANGE = 61715;
// Captions of the Input Bar field a command asks its value in.
constexpr int IDS_PROMPT_SCALE_FACTOR = 418;
constexpr int IDS_PROMPT_FILLET_RADIUS = 419;
constexpr int IDS_PROMPT_CHAMFER_DISTANCE = 420;
constexpr int IDS_PROMPT_ROTATE_ANGLE = 421;
constexpr int IDS_PROMPT_ENCLOSING_SPACING = 422;
constexpr int IDS_PROMPT_INSERT_X = 423;
constexpr int IDS_PROMPT_INSERT_Y = 424;
constexpr int IDS_PROMPT_POLYGON_SIDES = 430;
constexpr int IDS_PROMPT_ELLIPSE_MINOR_AXIS = 439;
// Grid windows, their expression commands and the table dialogs.
constexpr int IDS_EXPRESSION_COLUMNS_REFUSED = 272;
constexpr int IDS_GRID_CELL_EMPTY = 273;
constexpr int IDS_CANNOT_DELETE_LAST_ROW = 316;
constexpr int IDS_INSERT_NOT_ALLOWED = 318;
constexpr int IDS_SELECT_ROWS_TO_DELETE = 319;
constexpr int IDS_EXPRESSION_FAILED = 3221;
constexpr int IDS_EXPRESSION_NOT_A_NUMBER = 3222;
constexpr int IDS_FILTER_OPERATION_EMPTY = 490;
// The reference-rectangle library.
constexpr int IDS_CANNOT_READ_INPUT_FILE = 438;
// Tip of the day, about box and web pages.
constexpr int IDS_DISK_FREE = 278;
constexpr int IDS_DISK_UNAVAILABLE = 279;
constexpr int IDS_PHYSICAL_MEMORY = 290;
constexpr int IDS_TIP_HEADING = 294;
constexpr int IDS_TIPS_FILE_MISSING = 295;
constexpr int IDP_TIPS_FILE_TROUBLE = 296;
constexpr int IDS_WEB_DOWNLOAD_CENTRE = 312;
constexpr int IDS_WEB_HOME_PAGE = 313;
constexpr int IDS_WEB_ORDER_PAGE = 314;
constexpr int IDS_WEB_SUPPORT_PAGE = 315;
constexpr int IDS_NO_TIPS = 3601;
// A job file handed to the running program and not opened there (on the standard error stream).
constexpr int IDS_HANDOVER_COMMAND_WAITS = 3671;
constexpr int IDS_HANDOVER_DIALOG_OPEN = 3672;
constexpr int IDS_HANDOVER_FILE_NOT_FOUND = 3673;
constexpr int IDS_HANDOVER_REFUSED = 3674;
constexpr int IDS_HANDOVER_NO_ANSWER = 3675;
constexpr int IDS_HANDOVER_STILL_STARTING = 3676;
// No running program can be looked for (%2: the folder of the profile, or the lock file in it).
constexpr int IDS_HANDOVER_FOLDER_OF_ANOTHER_USER = 3677;
constexpr int IDS_HANDOVER_FOLDER_OPEN_TO_OTHERS = 3678;
constexpr int IDS_HANDOVER_FOLDER_UNUSABLE = 3679;
constexpr int IDS_HANDOVER_LOCK_FILE_OF_ANOTHER_USER = 3680;
constexpr int IDS_HANDOVER_LOCK_FILE_UNUSABLE = 3681;
// On screen while a job file waits for the program that is starting (%1: the file).
constexpr int IDS_HANDOVER_WAITING = 3682;
constexpr int IDS_NO_BROWSER = 3611;
// The arc-solving dialogs.
constexpr int IDS_ARC_LENGTH_NOT_ABOVE_CHORD = 271;
constexpr int IDS_KEEP_TWO_CONSTANT = 280;
constexpr int IDS_INVALID_ARC_INPUT = 284;
constexpr int IDS_INVALID_ARC_VALUES = 285;
// Typed input that a waiting request refuses, and the Inquire Distance report.
constexpr int IDS_RELATIVE_INPUT_WITHOUT_BASE = 3401;
constexpr int IDS_NEGATIVE_DISTANCE = 3402;
constexpr int IDS_DISTANCE_REPORT = 3403;
constexpr int IDS_NUMBER_OUT_OF_RANGE = 3781;
constexpr int IDS_POLAR_NEEDS_BOTH = 3789;
// Values beyond the range of coordinates the program holds: typed, made by a command,
// imported, opened, or about to be written (%1 or the last argument is the range).
constexpr int IDS_POINT_BEYOND_RANGE = 3791;
constexpr int IDS_RESULT_BEYOND_RANGE = 3792;
constexpr int IDS_DXF_BEYOND_RANGE = 3793;
constexpr int IDS_POINT_LIST_BEYOND_RANGE = 3794;
constexpr int IDS_JOB_BEYOND_RANGE = 3795;
constexpr int IDS_DRAWING_BEYOND_RANGE = 3796;
// Fillet, Chamfer and Fillet Through Point: a value that is no radius or distance, and why
// the picks made no corner (the value is %1 where it is named).
constexpr int IDS_CORNER_VALUE_NOT_POSITIVE = 3780;
constexpr int IDS_CORNER_SAME_ENTITY = 3782;
constexpr int IDS_FILLET_NEEDS_SEGMENTS = 3784;
constexpr int IDS_FILLET_PICK_NEAR_CORNER = 3785;
constexpr int IDS_FILLET_DOES_NOT_FIT = 3786;
constexpr int IDS_CHAMFER_NOT_MADE = 3787;
constexpr int IDS_FILLET_THROUGH_POINT_NOT_MADE = 3788;
constexpr int IDS_CORNER_LINES_PARALLEL = 3861;
constexpr int IDS_CORNER_PICK_AT_CROSSING = 3862;
constexpr int IDS_CHAMFER_NEEDS_LINES = 3863;
constexpr int IDS_CORNER_PARTS_CHAIN = 3864;
// A DXF file dropped on the window when it cannot be imported (%1: the file).
constexpr int IDS_DROPPED_DXF_NOT_IMPORTED = 3865;
// Points that the drawing commands refuse before asking again.
constexpr int IDS_POINTS_ON_ONE_LINE = 3301;
constexpr int IDS_RADIUS_NOT_POSITIVE = 3302;
constexpr int IDS_RECTANGLE_WITHOUT_AREA = 3303;
// Drawing shapes and picking reference points.
constexpr int IDS_POLYGON_TOO_FEW_SIDES = 432;
constexpr int IDS_POLYGON_TOO_MANY_SIDES = 3241;
constexpr int IDS_REFERENCE_POINT_NOT_ACCEPTABLE = 331;
