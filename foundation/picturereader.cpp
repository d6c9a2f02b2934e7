#include "foundation/picturereader.h"

CPictureReader::CPictureReader(QIODevice* device) : m_reader(device) { ReadContentAsStored(); }

CPictureReader::CPictureReader(const QString& path) : m_reader(path) { ReadContentAsStored(); }

QSize CPictureReader::StatedSize()
{
    if (!IsTakenFormat())
        return {};
    const QSize size = m_reader.size();
    return size.isValid() ? size : QSize();
}

QImage CPictureReader::Read()
{
    return IsTakenFormat() ? m_reader.read() : QImage();
}

bool CPictureReader::IsTakenFormat()
{
    const QByteArray format = m_reader.format();
    return format == "jpeg" || format == "bmp" || format == "gif";
}

void CPictureReader::ReadContentAsStored()
{
    m_reader.setDecideFormatFromContent(true);
    m_reader.setAutoTransform(false);
}
