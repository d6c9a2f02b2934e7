#include "foundation/controls/combofill.h"

#include "platform/codepage.h"
#include "platform/filebytes.h"
#include "platform/filelimits.h"

#include <QComboBox>
#include <QFile>

#include <array>

void FillComboBox(QComboBox* combo, const QStringList& array)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItems(array);
}

void FillComboFromFile(const QString& path, QComboBox* combo)
{
    if (!combo)
        return;
    combo->clear();
    QFile file;
    if (OpenRegularFile(file, path, MAX_PHRASES_FILE_SIZE) != FileOpenStatus::ok)
        return;
    // A piece ends at a line end or after 1023 bytes, whichever comes first.
    std::array<char, 1024> piece{};
    for (qint64 length = file.readLine(piece.data(), piece.size()); length > 0;
         length = file.readLine(piece.data(), piece.size())) {
        const QString item = FromCp1252(QByteArray(piece.data(), length)).trimmed();
        // A piece with a zero byte in it is no text (a file of zeros holds no phrase).
        if (!item.isEmpty() && !item.contains(QChar(0)))
            combo->addItem(item);
    }
}
