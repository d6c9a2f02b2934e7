#pragma once

#include <QByteArray>
#include <QString>

// Path of a file under tests/data.
QString TestDataPath(const QString& name);

// Bytes from a compact hex text ("FF FE 00 ..."; blanks are ignored).
QByteArray HexBytes(const char* hex);
