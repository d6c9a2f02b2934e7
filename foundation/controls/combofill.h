#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

// Replaces the items of combo by the strings of array, in order. Nothing when combo is null.
void FillComboBox(QComboBox* combo, const QStringList& array);
// Replaces the items of combo by the lines of an 8-bit text file (code page 1252), each
// trimmed, empty ones and ones holding a zero byte left out. Lines longer than 1023 bytes come as several items. A file
// that cannot be read leaves the box empty. Nothing when combo is null.
void FillComboFromFile(const QString& path, QComboBox* combo);
