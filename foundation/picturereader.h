#pragma once

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

class QIODevice;

// The most pixels a picture may have: 8192 x 8192. A decoded picture takes up to four
// bytes a pixel, 256 MB at most.
inline constexpr qint64 MAX_PICTURE_PIXELS = qint64(1) << 26;
// The longest side a picture may have: the picture processing addresses pixels with
// 16-bit coordinates.
inline constexpr int MAX_PICTURE_SIDE = 32766;

// Whether a picture of the size is within both limits.
bool IsTakenPictureSize(const QSize& size);

// Reads pictures in the formats the program takes: JPEG, BMP and GIF. The format is
// told from the content, whatever the file is called, and the pixels are read as stored
// (an EXIF orientation is not applied), so that the picture shown and the picture
// processed are the same pixels. Anything else is refused as not a picture, and so is
// a picture whose header states a size that IsTakenPictureSize refuses.
class CPictureReader {
public:
    // The device must stay open while the reader lives.
    explicit CPictureReader(QIODevice* device);
    // Reads the file at path only when it is a regular file of at most
    // MAX_PICTURE_FILE_SIZE bytes; anything else is no picture.
    explicit CPictureReader(const QString& path);

    // The size the picture's header states, read without decoding the picture; invalid
    // when the content is not a picture of a format the program takes.
    QSize StatedSize();
    // The decoded picture; a null image when the content is not a picture of a format
    // the program takes, is of a size IsTakenPictureSize refuses or cannot be decoded.
    QImage Read();
    // Whether the content is a JPEG.
    bool IsJpeg();

private:
    void ReadContentAsStored();
    bool IsTakenFormat();

    QFile m_file; // the file read by path; before the reader, which uses it
    QImageReader m_reader;
};
