/*
 * Holds one picture as its encoded bytes and the image decoded from them. Each load first empties
 * the holder and stores bytes and image together only when decoding succeeds, so an empty image
 * always means an empty holder. The archive form wraps the encoded bytes, so a saved picture is
 * written back byte for byte.
 */
#include "foundation/picture.h"

#include "foundation/picturereader.h"
#include "platform/archive.h"
#include "platform/filebytes.h"
#include "platform/filelimits.h"

#include <QBuffer>
#include <QPainter>

#include <cstdint>
#include <limits>
#include <string>

namespace {
// The marker bytes 6C 74 00 00 that open a stored picture, read as a 32-bit value.
constexpr std::uint32_t PICTURE_MARKER = 0x746C;

// The decoded picture, pixels as stored; a null image when the bytes are not a picture
// of a format the program takes.
QImage Decode(const QByteArray& bytes)
{
    // The buffer outlives the temporary reader, which needs its device to stay open while it
    // reads.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return CPictureReader(&buffer).Read();
}
} // namespace

bool CPicture::LoadFromFile(const QString& path)
{
    // Emptied first, so an unreadable or oversized file leaves the holder empty.
    Release();
    const std::optional<QByteArray> bytes = ReadFileBytes(path, MAX_PICTURE_FILE_SIZE);
    return bytes && LoadFromData(*bytes);
}

bool CPicture::LoadFromData(const QByteArray& bytes)
{
    Release();
    QImage image = Decode(bytes);
    if (image.isNull())
        return false;
    m_data = bytes;
    m_image = std::move(image);
    return true;
}

bool CPicture::LoadFromArchive(CArchive& archive)
{
    Release();
    std::uint32_t marker = 0;
    archive >> marker;
    if (marker != PICTURE_MARKER)
        throw CArchiveException(CArchiveException::badData,
                                "A stored picture does not start with its marker but with " + std::to_string(marker));
    std::uint32_t length = 0;
    archive >> length;
    // The bytes are read before the length and the decode are checked, so the archive is left
    // after the record even when the picture is refused.
    const QByteArray bytes = archive.ReadBytes(qsizetype(length));
    return length != 0 && LoadFromData(bytes);
}

bool CPicture::SaveToArchive(CArchive& archive) const
{
    // The length is stored in 32 bits, and a larger picture would write a length that does not
    // match its bytes.
    if (std::uint64_t(m_data.size()) > std::numeric_limits<std::uint32_t>::max())
        throw CArchiveException(CArchiveException::badData, "A picture is too large to be stored");
    // An empty holder writes the marker and the length 0 with no bytes, which LoadFromArchive
    // reads as an empty picture.
    archive << PICTURE_MARKER << std::uint32_t(m_data.size());
    archive.WriteBytes(m_data);
    return !IsEmpty();
}

void CPicture::Release()
{
    m_data.clear();
    m_image = QImage();
}

bool CPicture::Render(QPainter& painter, const QRectF& target) const
{
    // A null image is caught here, so the image sizes used for the scale below are never zero.
    if (IsEmpty() || target.width() == 0.0 || target.height() == 0.0)
        return false;
    painter.save();
    painter.translate(target.topLeft());
    // Example: a 200 x 100 image into a 400 x 100 target scales by 2 across and by 1 down. The
    // painter is saved and restored around this, so the caller's transform is unchanged.
    painter.scale(target.width() / m_image.width(), target.height() / m_image.height());
    painter.drawImage(QPointF(0.0, 0.0), m_image);
    painter.restore();
    return true;
}
