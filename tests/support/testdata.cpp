#include "support/testdata.h"

#include "platform/filebytes.h"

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
    return ReadFileBytes(path).value_or(QByteArray());
}
