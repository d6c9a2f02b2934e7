#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

class CArchive;
class QPainter;

// The holder of one picture (JPEG, BMP or GIF): the picture file's encoded bytes, kept
// as they were read so that saving writes them back unchanged, and the decoded image.
// The pixels are taken as stored: an EXIF orientation is not applied, so that they match
// what the picture processing reads from the same file. The picture's size is its size
// in pixels.
//
// Archive form: the marker bytes 6C 74 00 00, a 32-bit length, then the picture file's
// bytes. An empty holder is stored with the length 0.
class CPicture {
public:
    CPicture() = default;

    // Each load replaces the current picture. False when the file cannot be read or its
    // content is not a picture of a known format; the holder is then empty.
    bool LoadFromFile(const QString& path);
    bool LoadFromData(const QByteArray& bytes);
    // Reads exactly one archive form. A record of the length 0 gives an empty holder,
    // bytes that do not decode answer false and leave it empty; a missing marker or data
    // that end early raise CArchiveException.
    bool LoadFromArchive(CArchive& archive);
    // Writes the archive form; false when the holder is empty (the record is then the
    // empty picture, which reads back as such).
    bool SaveToArchive(CArchive& archive) const;

    // Empties the holder.
    void Release();
    bool IsEmpty() const { return m_image.isNull(); }
    // (0, 0) for an empty holder.
    QSize GetSize() const { return m_image.size(); }
    const QImage& GetImage() const { return m_image; }
    const QByteArray& GetData() const { return m_data; }

    // Draws the whole picture stretched into the target, in the painter's coordinates; a
    // negative width or height turns the picture over that way. False when there is
    // nothing to draw.
    bool Render(QPainter& painter, const QRectF& target) const;

private:
    QByteArray m_data;
    QImage m_image;
};
