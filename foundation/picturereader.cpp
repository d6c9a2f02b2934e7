#include "foundation/picturereader.h"

#include "platform/filebytes.h"
#include "platform/filelimits.h"

namespace {
constexpr int BYTES_PER_PIXEL = 4;
constexpr int MAX_PICTURE_MEGABYTES = int(MAX_PICTURE_PIXELS * BYTES_PER_PIXEL / (1024 * 1024));

// Qt's decoders refuse pictures that need more memory than a limit of the process,
// which some Qt versions set as low as 128 MB (a 32-megapixel photograph); pictures
// are allowed as much as the program's own limit needs.
void AllowPictureAllocation()
{
    const int limit = QImageReader::allocationLimit();
    if (limit != 0 && limit < MAX_PICTURE_MEGABYTES)
        QImageReader::setAllocationLimit(MAX_PICTURE_MEGABYTES);
}
} // namespace

bool IsTakenPictureSize(const QSize& size)
{
    return size.width() <= MAX_PICTURE_SIDE && size.height() <= MAX_PICTURE_SIDE &&
           qint64(size.width()) * size.height() <= MAX_PICTURE_PIXELS;
}

CPictureReader::CPictureReader(QIODevice* device) : m_reader(device) { ReadContentAsStored(); }

CPictureReader::CPictureReader(const QString& path)
{
    if (OpenRegularFile(m_file, path, MAX_PICTURE_FILE_SIZE) == FileOpenStatus::ok)
        m_reader.setDevice(&m_file);
    ReadContentAsStored();
}

QSize CPictureReader::StatedSize()
{
    if (!IsTakenFormat())
        return {};
    const QSize size = m_reader.size();
    return size.isValid() ? size : QSize();
}

QImage CPictureReader::Read()
{
    const QSize stated = StatedSize();
    if (!stated.isValid() || !IsTakenPictureSize(stated))
        return {};
    AllowPictureAllocation();
    // A GIF may state the size of its first frame but decode to its larger screen.
    QImage picture = m_reader.read();
    return IsTakenPictureSize(picture.size()) ? picture : QImage();
}

bool CPictureReader::IsJpeg()
{
    return m_reader.format() == "jpeg";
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
