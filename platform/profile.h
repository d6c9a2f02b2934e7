#pragma once

#include <QString>

#include <optional>

// The user's profile (sections and values as the program names them) is an INI file:
// by default the per-user settings file of organisation "Tamberu", application
// "Kestrova". The read-only machine settings (the product key's "InstallDir" and
// "Language") are the INI file MACHINE_SETTINGS_FILE in the executable's folder, section
// "Product". An INI file whose name holds anything else than a regular file of at most
// MAX_SETTINGS_FILE_SIZE bytes (a pipe, a device, a folder) counts as absent: its values
// read as their defaults and writes to it fail.

inline constexpr const char* MACHINE_SETTINGS_FILE = "kestrova-machine.ini";

QString GetProfileString(const QString& section, const QString& entry, const QString& defaultValue = {});
// The same without a default: none when the profile holds no such value.
std::optional<QString> FindProfileString(const QString& section, const QString& entry);
int GetProfileInt(const QString& section, const QString& entry, int defaultValue);
// True when the value reached the file.
bool WriteProfileString(const QString& section, const QString& entry, const QString& value);
bool WriteProfileInt(const QString& section, const QString& entry, int value);

// A value of the machine settings; false (and value unchanged) when there is none.
bool ReadMachineValue(const QString& name, QString& value);

// The path of the user profile file in use.
QString ProfileFilePath();

// Points the user profile and the machine settings at other files (tests, portable
// installations). An empty path returns that store to its default.
void RedirectProfile(const QString& userIniFile, const QString& machineIniFile);
