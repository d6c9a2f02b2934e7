#include "document/exchange/dxfcheckedstream.h"

#include "document/exchange/dxfgroupreader.h"
#include "document/exchange/dxfinputcheck.h"

#include <algorithm>
#include <cstring>
#include <stdio_ext.h>

namespace {
// The check passes on its progress at least every so many bytes: a step small enough
// for the reader to start soon, large enough that passing it on costs nothing.
constexpr qsizetype PROGRESS_STEP = 64 * 1024;
constexpr std::size_t BUFFER_SIZE = 256 * 1024;
} // namespace

CDxfCheckedStream::CDxfCheckedStream(QByteArrayView text)
    : m_text(text), m_buffer(std::make_unique_for_overwrite<char[]>(BUFFER_SIZE)), m_file(nullptr, &std::fclose)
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
    // A buffer large enough for the memory to stream the text in, and small enough to
    // stay in the cache until dxflib has read it. The C library takes a buffer's size
    // only together with the buffer.
    std::setvbuf(m_file.get(), m_buffer.get(), _IOFBF, BUFFER_SIZE);
    m_checker = std::jthread([this](std::stop_token stop) { Check(stop); });
}

bool CDxfCheckedStream::Refused() const
{
    const std::lock_guard lock(m_mutex);
    return m_refused;
}

void CDxfCheckedStream::Check(std::stop_token stop)
{
    CDxfGroupReader reader(m_text);
    CDxfInputCheck check;
    qsizetype passed = 0;
    qsizetype shown = 0;
    for (;;) {
        bool ended = false;
        bool refused = false;
        if (!reader.Next()) {
            ended = true;
            refused = reader.MetLongLine();
            // What is left is a last code line that no group comes of.
            if (!refused)
                passed = m_text.size();
        } else if (check.Accept(reader)) {
            passed = reader.Position();
        } else {
            ended = true;
            refused = true;
        }
        if (!ended && passed - shown < PROGRESS_STEP)
            continue;
        {
            const std::lock_guard lock(m_mutex);
            m_passed = passed;
            m_checkEnded = ended;
            m_refused = refused;
        }
        m_progress.notify_one();
        if (ended || stop.stop_requested())
            return;
        shown = passed;
    }
}

ssize_t CDxfCheckedStream::Read(char* buffer, std::size_t size)
{
    qsizetype passed = 0;
    {
        std::unique_lock lock(m_mutex);
        m_progress.wait(lock, [this] { return m_checkEnded || m_passed > m_given; });
        passed = m_passed;
    }
    const std::size_t count = std::min(size, std::size_t(passed - m_given));
    // An empty text may have no data at all, which memcpy must not be given.
    if (count > 0)
        std::memcpy(buffer, m_text.data() + m_given, count);
    m_given += qsizetype(count);
    return ssize_t(count);
}
