#pragma once

#include <QByteArrayView>

// Splits DXF text into groups exactly as dxflib reads a file: lines as fgets returns them
// into 1024 bytes, each group a code line then a value line. A line that starts with a
// NUL byte leaves the previous text of its kind (code or value) in place, and so does the
// value line missing after a last code line; a last code line without its line end is
// never read. Lines are kept as dxflib keeps them: up to the first NUL byte, without
// line-end characters at the end, and a code line also without blanks and tabs at
// either end.
//
// A line longer than fgets reads whole ends the reading (see MetLongLine): dxflib would
// split it into further lines, which this reader does not follow.
//
// The reader is a small value: a copy reads on from the same place, to look ahead.
class CDxfGroupReader {
public:
    // The text must outlive the reader.
    explicit CDxfGroupReader(QByteArrayView text) : m_text(text) {}

    // Reads the next group; false at the end of the text or at a line too long.
    bool Next();
    // Whether the reading ended at a line too long to be read whole.
    bool MetLongLine() const { return m_metLongLine; }
    // How much of the text has been read: the lines of the groups read.
    qsizetype Position() const { return m_pos; }

    // The code as dxflib takes it: strtol of the code line, narrowed to int.
    int Code() const { return m_code; }
    // The value line as dxflib keeps it.
    QByteArrayView Value() const { return m_value; }

private:
    // Reads the next group when it is plain enough to be read at once; false, having read
    // nothing, for any other.
    bool NextPlain();
    // The next line as dxflib keeps it, whether it starts with a NUL byte and whether it
    // ends with a line end; false at the end of the text or at a line too long.
    bool NextLine(QByteArrayView& line, bool& startsWithNul, bool& endsWithNewline);
    // The code of a code line as dxflib keeps it.
    static int CodeOf(QByteArrayView line);

    QByteArrayView m_text;
    qsizetype m_pos = 0;
    bool m_metLongLine = false;
    // The code and value of the last lines read; a line starting with a NUL byte leaves
    // them as they are.
    QByteArrayView m_value;
    int m_code = 0;
};

// The text as a C library integer reading takes it: strtol, then narrowed to int, as
// dxflib reads codes and counts.
int DxfToInt(QByteArrayView text);
// The text without blanks and tabs at the start and without line-end characters, blanks
// and tabs at the end.
QByteArrayView DxfTrimmed(QByteArrayView text);
