#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstring>

// The image as a GIF of grey levels. Qt writes no GIF, so it is encoded here: every
// pixel is sent as its own code, and a clear code comes before the code table would
// outgrow 9-bit codes, which keeps the encoder trivial and readable by any decoder.
inline QByteArray GreyGif(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray gif("GIF89a");
    const auto put16 = [&gif](int value) {
        gif.append(char(value & 0xFF));
        gif.append(char((value >> 8) & 0xFF));
    };
    put16(grey.width());
    put16(grey.height());
    gif.append("\xF7\x00\x00", 3); // a global table of 256 colours, background 0
    for (int level = 0; level < 256; ++level)
        gif.append(QByteArray(3, char(level)));
    gif.append('\x2C'); // the image: at (0, 0), the full size, no local table
    put16(0);
    put16(0);
    put16(grey.width());
    put16(grey.height());
    gif.append('\0');

    constexpr int LEVEL_BITS = 8;
    constexpr int CODE_BITS = LEVEL_BITS + 1;
    constexpr int CLEAR = 1 << LEVEL_BITS;
    constexpr int END = CLEAR + 1;
    // Each pixel after the first adds a table entry; 200 of them stay below code 512.
    constexpr int PIXELS_PER_TABLE = 200;
    QByteArray codes;
    quint32 pending = 0;
    int pendingBits = 0;
    const auto put = [&](int code) {
        pending |= quint32(code) << pendingBits;
        for (pendingBits += CODE_BITS; pendingBits >= 8; pendingBits -= 8, pending >>= 8)
            codes.append(char(pending & 0xFF));
    };
    put(CLEAR);
    int sinceClear = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x, ++sinceClear) {
            if (sinceClear == PIXELS_PER_TABLE) {
                put(CLEAR);
                sinceClear = 0;
            }
            put(line[x]);
        }
    }
    put(END);
    if (pendingBits > 0)
        codes.append(char(pending & 0xFF));

    gif.append(char(LEVEL_BITS));
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append('\0');
    gif.append('\x3B');
    return gif;
}

// The image as a file of the format ("JPEG", "BMP", "PNG", "PPM", ...; "GIF" in grey
// levels).
inline QByteArray EncodePicture(const QImage& image, const char* format)
{
    if (std::strcmp(format, "GIF") == 0)
        return GreyGif(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
