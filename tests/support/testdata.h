#pragma once

#include <QByteArray>
#include <QString>

// Path of a file under tests/data.
QString TestDataPath(const QString& name);

// The bytes of a file; empty when it cannot be read whole.
QByteArray FileBytes(const QString& path);

// Bytes from a compact hex text ("FF FE 00 ..."; blanks are ignored).
QByteArray HexBytes(const char* hex);
