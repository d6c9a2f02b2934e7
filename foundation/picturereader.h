#pragma once

#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

class QIODevice;

// Reads pictures in the formats the program takes: JPEG, BMP and GIF. The format is
// told from the content, whatever the file is called, and the pixels are read as stored
// (an EXIF orientation is not applied), so that the picture shown and the picture
// processed are the same pixels. Anything else is refused as not a picture.
class CPictureReader {
public:
    // The device must stay open while the reader lives.
    explicit CPictureReader(QIODevice* device);
    explicit CPictureReader(const QString& path);

    // The size the picture's header states, read without decoding the picture; invalid
    // when the content is not a picture of a format the program takes.
    QSize StatedSize();
    // The decoded picture; a null image when the content is not a picture of a format
    // the program takes or cannot be decoded.
    QImage Read();

private:
    void ReadContentAsStored();
    bool IsTakenFormat();

    QImageReader m_reader;
};
