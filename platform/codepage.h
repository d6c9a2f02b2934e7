#pragma once

#include <QByteArray>
#include <QString>

// 8-bit text of the files the program reads and writes is Windows code page 1252.
QString FromCp1252(const QByteArray& bytes);
// Characters outside the code page become '?'.
QByteArray ToCp1252(const QString& text);
