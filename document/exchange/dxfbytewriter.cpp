#include "document/exchange/dxfbytewriter.h"

#include <cstring>

CDxfByteWriter::CDxfByteWriter(DL_Codes::version version) : DL_WriterA("", version) {}

void CDxfByteWriter::dxfInt(int gc, int value) const
{
    const QByteArray text = QByteArray::number(value);
    AppendGroup(gc, text.constData(), text.size());
}

void CDxfByteWriter::dxfString(int gc, const char* value) const
{
    AppendGroup(gc, value, qsizetype(std::strlen(value)));
}

void CDxfByteWriter::dxfString(int gc, const std::string& value) const
{
    AppendGroup(gc, value.data(), qsizetype(value.size()));
}

void CDxfByteWriter::AppendGroup(int gc, const char* value, qsizetype length) const
{
    m_bytes.append(QByteArray::number(gc).rightJustified(3, ' '));
    m_bytes.append('\n');
    m_bytes.append(value, length);
    m_bytes.append('\n');
}
