#include "document/exchange/dxfcheckedstream.h"

#include <algorithm>
#include <cstring>
#include <stdio_ext.h>

CDxfCheckedStream::CDxfCheckedStream(QByteArrayView text) : m_text(text), m_reader(text), m_file(nullptr, &std::fclose)
{
    cookie_io_functions_t functions{};
    functions.read = [](void* cookie, char* buffer, std::size_t size) {
        return static_cast<CDxfCheckedStream*>(cookie)->Read(buffer, size);
    };
    m_file.reset(fopencookie(this, "r", functions));
    if (!m_file)
        return;
    // Only the one reading thread uses the stream: the C library need not lock it for
    // every line.
    __fsetlocking(m_file.get(), FSETLOCKING_BYCALLER);
    // The text is checked a buffer at a time just before dxflib reads it; a buffer
    // large enough for the memory to stream it in, and small enough to stay in the
    // cache until dxflib has read it.
    std::setvbuf(m_file.get(), nullptr, _IOFBF, 256 * 1024);
}

ssize_t CDxfCheckedStream::Read(char* buffer, std::size_t size)
{
    // Checks whole groups until there is enough text to hand out.
    while (!m_checkEnded && std::size_t(m_passed - m_given) < size) {
        if (!m_reader.Next()) {
            m_checkEnded = true;
            m_refused = m_reader.MetLongLine();
            // What is left is a last code line that no group comes of.
            if (!m_refused)
                m_passed = m_text.size();
        } else if (m_check.Accept(m_reader)) {
            m_passed = m_reader.Position();
        } else {
            m_checkEnded = true;
            m_refused = true;
        }
    }
    const std::size_t count = std::min(size, std::size_t(m_passed - m_given));
    // An empty text may have no data at all, which memcpy must not be given.
    if (count > 0)
        std::memcpy(buffer, m_text.data() + m_given, count);
    m_given += qsizetype(count);
    return ssize_t(count);
}
