#pragma once

#include "document/exchange/dxfgroupreader.h"
#include "document/exchange/dxfinputcheck.h"

#include <QByteArray>
#include <QByteArrayView>

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stop_token>
#include <sys/types.h>
#include <thread>

// A C stream over DXF text for dxflib to read as it reads a file, which hands out the
// text only as far as CDxfInputCheck has passed it: dxflib never gets a group the check
// has not passed. At a group or line the check refuses, the stream ends there and
// Refused tells why it ended.
//
// Beside the reading, the check runs group by group on a thread of its own, ahead of the
// reading, so that checking costs the reading no time; dxflib waits for the check where
// it would overtake it. Inline, the reading itself checks each buffer's worth of text
// before it hands it out: where only one processor is free, a thread would take turns
// with the reading and add the cost of handing over.
class CDxfCheckedStream {
public:
    enum class Checking { Inline, BesideTheReading };

    // The text must outlive the stream. Starts the check.
    CDxfCheckedStream(QByteArrayView text, Checking checking);
    // Takes the text over and gives its memory back to the system as it is read, for the
    // contours made meanwhile to take (see ReleaseHugePages).
    CDxfCheckedStream(QByteArray&& text, Checking checking);
    // The C stream calls back into this object, which therefore stays where it is.
    CDxfCheckedStream(const CDxfCheckedStream&) = delete;
    CDxfCheckedStream& operator=(const CDxfCheckedStream&) = delete;

    // The stream to read; null when the C library could not make one.
    FILE* File() const { return m_file.get(); }
    // Whether the check refused the text: the stream then ended before the refused part.
    // Final once the stream has been read to its end.
    bool Refused() const;

private:
    // Checks on until at least the text up to target has passed or the check has ended,
    // then passes on the progress.
    void CheckUpTo(qsizetype target);
    // The check on its own thread: passes on its progress a step at a time, and at its
    // end; stops early when the stream is dropped before its end.
    void Check(std::stop_token stop);
    // Fills the buffer with checked text, waiting for the check where none is left; 0 at
    // the end.
    ssize_t Read(char* buffer, std::size_t size);
    // Gives back the memory of the text taken over that has been read, a few huge pages
    // at a time.
    void ReleaseRead();

    // The text taken over, if any, and the text read.
    QByteArray m_owned;
    QByteArrayView m_text;
    // The memory of the text taken over before this place has been given back.
    qsizetype m_released = 0;
    Checking m_checking;
    // The stream's buffer, which outlives the stream.
    std::unique_ptr<char[]> m_buffer;
    std::unique_ptr<FILE, int (*)(FILE*)> m_file;
    // The check and how far it has come, owned by whoever runs the check.
    CDxfGroupReader m_reader;
    CDxfInputCheck m_check;
    qsizetype m_checked = 0;
    bool m_checkDone = false;
    bool m_checkRefused = false;
    // The text up to m_passed has passed the check, that up to m_given has been read.
    // The check's results are shared under the mutex; m_given belongs to the reader.
    mutable std::mutex m_mutex;
    std::condition_variable m_progress;
    qsizetype m_passed = 0;
    bool m_checkEnded = false;
    bool m_refused = false;
    qsizetype m_given = 0;
    // Declared last: it stops and joins the check before the rest goes; none inline.
    std::jthread m_checker;
};
