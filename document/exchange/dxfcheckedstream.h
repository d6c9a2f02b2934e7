#pragma once

#include "document/exchange/dxfgroupreader.h"
#include "document/exchange/dxfinputcheck.h"

#include <QByteArrayView>

#include <cstdio>
#include <memory>
#include <sys/types.h>

// A C stream over DXF text for dxflib to read as it reads a file, which hands out the
// text only as far as CDxfInputCheck has passed it: the check runs group by group just
// ahead of the reading, so the text is checked in the same pass that reads it and dxflib
// never gets a group the check has not passed. At a group or line the check refuses, the
// stream ends there and Refused tells why it ended.
class CDxfCheckedStream {
public:
    // The text must outlive the stream.
    explicit CDxfCheckedStream(QByteArrayView text);
    // The C stream calls back into this object, which therefore stays where it is.
    CDxfCheckedStream(const CDxfCheckedStream&) = delete;
    CDxfCheckedStream& operator=(const CDxfCheckedStream&) = delete;

    // The stream to read; null when the C library could not make one.
    FILE* File() const { return m_file.get(); }
    // Whether the check refused the text: the stream then ended before the refused part.
    bool Refused() const { return m_refused; }

private:
    // Fills the buffer with checked text; 0 at the end.
    ssize_t Read(char* buffer, std::size_t size);

    QByteArrayView m_text;
    CDxfGroupReader m_reader;
    CDxfInputCheck m_check;
    // The text up to m_passed has passed the check, that up to m_given has been read.
    qsizetype m_passed = 0;
    qsizetype m_given = 0;
    bool m_checkEnded = false;
    bool m_refused = false;
    std::unique_ptr<FILE, int (*)(FILE*)> m_file;
};
