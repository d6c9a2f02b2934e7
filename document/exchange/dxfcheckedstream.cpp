#include "document/exchange/dxfcheckedstream.h"

#include "platform/largearray.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdio_ext.h>

namespace {
// The check passes on its progress at least every so many bytes: a step small enough
// for the reader to start soon, large enough that passing it on costs nothing.
constexpr qsizetype PROGRESS_STEP = 64 * 1024;
constexpr std::size_t BUFFER_SIZE = 256 * 1024;
} // namespace

CDxfCheckedStream::CDxfCheckedStream(QByteArrayView text, Checking checking)
    : m_text(text), m_checking(checking), m_buffer(std::make_unique_for_overwrite<char[]>(BUFFER_SIZE)),
      m_file(nullptr, &std::fclose), m_reader(text)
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
    if (checking == Checking::BesideTheReading)
        m_checker = std::jthread([this](std::stop_token stop) { Check(stop); });
}

// data() makes the text this stream's own, copying it only where it is shared.
CDxfCheckedStream::CDxfCheckedStream(QByteArray&& text, Checking checking)
    : CDxfCheckedStream(QByteArrayView(text.data(), text.size()), checking)
{
    m_owned = std::move(text);
}

bool CDxfCheckedStream::Refused() const
{
    const std::lock_guard lock(m_mutex);
    return m_refused;
}

void CDxfCheckedStream::CheckUpTo(qsizetype target)
{
    while (!m_checkDone && m_checked < target) {
        if (!m_reader.Next()) {
            m_checkDone = true;
            m_checkRefused = m_reader.MetLongLine();
            // What is left is a last code line that no group comes of.
            if (!m_checkRefused)
                m_checked = m_text.size();
        } else if (m_check.Accept(m_reader)) {
            m_checked = m_reader.Position();
        } else {
            m_checkDone = true;
            m_checkRefused = true;
        }
    }
    {
        const std::lock_guard lock(m_mutex);
        m_passed = m_checked;
        m_checkEnded = m_checkDone;
        m_refused = m_checkRefused;
    }
    m_progress.notify_one();
}

void CDxfCheckedStream::Check(std::stop_token stop)
{
    while (!m_checkDone && !stop.stop_requested())
        CheckUpTo(m_checked + PROGRESS_STEP);
}

ssize_t CDxfCheckedStream::Read(char* buffer, std::size_t size)
{
    if (m_checking == Checking::Inline)
        CheckUpTo(m_given + qsizetype(size));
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
    ReleaseRead();
    return ssize_t(count);
}

void CDxfCheckedStream::ReleaseRead()
{
    // The check runs ahead of the reading and never looks back: the text read so far is
    // read no more. A text this large has memory of its own, which goes back to the
    // system as a whole when the text goes; the memory of a smaller one is kept for the
    // next use, which would only have to take back what was given.
    constexpr qsizetype RELEASE_STEP = 2 * qsizetype(HUGE_PAGE_SIZE);
    constexpr qsizetype RELEASED_TEXT_SIZE = qsizetype(32) << 20;
    if (m_owned.isNull() || m_text.size() < RELEASED_TEXT_SIZE)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(m_text.data());
    const qsizetype upTo = qsizetype(((start + std::uintptr_t(m_given)) & ~std::uintptr_t(HUGE_PAGE_SIZE - 1)) - start);
    if (upTo - m_released < RELEASE_STEP)
        return;
    ReleaseHugePages(const_cast<char*>(m_text.data()) + m_released, std::size_t(upTo - m_released));
    m_released = upTo;
}
