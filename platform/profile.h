#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The user's profile (sections and values as the program names them) is an INI file:
// by default the per-user settings file of organisation "Tamberu", application
// "Kestrova". The read-only machine settings (the product key's "InstallDir" and
// "Language") are the INI file MACHINE_SETTINGS_FILE in the executable's folder, section
// "Product", read through the one descriptor that was checked. An INI file whose name
// holds anything else than a regular file of at most MAX_SETTINGS_FILE_SIZE bytes (a pipe,
// a device, a folder) counts as absent: its values read as their defaults and writes to
// it fail.

inline constexpr const char* MACHINE_SETTINGS_FILE = "kestrova-machine.ini";

QString GetProfileString(const QString& section, const QString& entry, const QString& defaultValue = {});
// The same without a default: none when the profile holds no such value.
std::optional<QString> FindProfileString(const QString& section, const QString& entry);
int GetProfileInt(const QString& section, const QString& entry, int defaultValue);
// True when the value reached the file.
bool WriteProfileString(const QString& section, const QString& entry, const QString& value);
bool WriteProfileInt(const QString& section, const QString& entry, int value);

// A list kept as a count under countEntry and the values under prefix + 0, prefix + 1, ...
// Each is read or written with one pass over the profile, whatever the length of the
// list (opening the profile reads all of it).
// The stored count (none: 0) taken up to maxCount, and the list ends early before the
// first value the profile does not hold.
QStringList ReadProfileList(const QString& section, const QString& countEntry, const QString& prefix, int maxCount);
// Writes the values and their count; values beyond the count stay as they were. True
// when they reached the file.
bool WriteProfileList(const QString& section, const QString& countEntry, const QString& prefix,
                      const QStringList& values);

// A value of the machine settings; false (and value unchanged) when there is none.
bool ReadMachineValue(const QString& name, QString& value);

// The path of the user profile file in use.
QString ProfileFilePath();

// Points the user profile and the machine settings at other files (tests, portable
// installations). An empty path returns that store to its default.
void RedirectProfile(const QString& userIniFile, const QString& machineIniFile);
