#pragma once

// Ids of the string table (resources/strings.json). Every id the program uses is named
// here, so one test can check that the built-in table has a text for each.

constexpr int IDS_FILE_MISSING = 281;
constexpr int IDS_TEMP_FOLDER_REQUIRED = 293;
constexpr int IDS_CAMERA_DISTANCE_TOO_SMALL = 440;
constexpr int IDS_NEGATIVE_THICKNESS = 441;
// The message for a field that must hold a number.
constexpr int IDP_PARSE_REAL = 61713;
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
constexpr int IDS_CALIBRATION_LOADED = 436;
constexpr int IDS_PICTURE_UNREADABLE = 2901;
constexpr int IDS_PICTURE_NOT_WRITTEN = 2902;
constexpr int IDS_REFERENCE_NOT_RECTANGLE = 2903;
constexpr int IDS_CALIBRATION_REFUSED = 2904;
