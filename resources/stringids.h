#pragma once

// Ids of the string table (resources/strings.json). Every id the program uses is named
// here, so one test can check that the built-in table has a text for each.

constexpr int IDS_FILE_MISSING = 281;
constexpr int IDS_TEMP_FOLDER_REQUIRED = 293;
constexpr int IDS_CAMERA_DISTANCE_TOO_SMALL = 440;
constexpr int IDS_NEGATIVE_THICKNESS = 441;
// The message for a field that must hold a number.
constexpr int IDP_PARSE_REAL = 61713;
