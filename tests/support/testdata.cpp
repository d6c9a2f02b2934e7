#include "support/testdata.h"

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
