#pragma once

#include <QString>

// The two registry roots the program reads. The product key of the local machine is the
// read-only machine settings of the installation; the product key of the current user,
// with one sub-key per profile section, is the user's profile (platform/profile.h).
enum RegistryRoot { HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER };

inline constexpr const char* PRODUCT_KEY = "Software\\Tamberu\\Kestrova";

// The longest value text that fits the read buffer.
inline constexpr int REGISTRY_VALUE_MAX_LENGTH = 511;

// Reads a string value; out receives it only on success and stays unchanged otherwise.
// Returns ERROR_SUCCESS, ERROR_FILE_NOT_FOUND for a key or value that does not exist,
// or ERROR_MORE_DATA for a value longer than REGISTRY_VALUE_MAX_LENGTH characters.
int ReadRegistryString(RegistryRoot rootKey, const QString& subKey, const QString& valueName, QString& out);

// A value of the product key of the local machine ("InstallDir", "Language").
int ReadProductKeyValue(const QString& valueName, QString& out);
