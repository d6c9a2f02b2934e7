/*
 * Locates test data under a build-time folder, turns spaced hex text into bytes and reads whole
 * files.
 */
#include "support/testdata.h"

#include "platform/filebytes.h"
#include "platform/filelimits.h"

QString TestDataPath(const QString& name)
{
    return QStringLiteral(KESTROVA_TEST_DATA_DIR "/") + name;
}

QByteArray HexBytes(const char* hex)
{
    QByteArray compact(hex);
    compact.replace(' ', "");
    compact.replace('\n', "");
    return QByteArray::fromHex(compact);
}

QByteArray FileBytes(const QString& path)
{
    // A failed read yields an empty array.
    return ReadFileBytes(path, NO_FILE_SIZE_LIMIT).value_or(QByteArray());
}
