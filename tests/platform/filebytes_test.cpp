/*
 * Tests that ReadFileBytes, CheckRegularFile and OpenRegularFile give a regular file's whole
 * content, including /proc files that report a size of 0, and refuse missing files, folders,
 * pipes, links to devices and files over the limit with a FileOpenStatus. The fixture writes each
 * test's files into its own temporary folder. Unusable files come from MakeUnusableFile, and each
 * path's HangGuard must never report that it stepped in.
 */
#include "platform/filebytes.h"
#include "platform/filelimits.h"
#include "support/unusablefiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ReadFileBytesTest : public ::testing::Test {
protected:
    // Returns the path even when the open or the write fails; the failure is reported, tagged with
    // the name.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << name.toStdString();
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(ReadFileBytesTest, ReadsTheWholeFile)
{
    // Sizes below, at and past 4096 bytes. Each byte is i * 13 cut to a char, so bytes vary with
    // their offset and a chunk read into the wrong place shows: byte 20 is 260, kept as 4.
    for (const qsizetype size : {1, 4096, 70000}) {
        QByteArray bytes(size, '\0');
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char(i * 13);
        // Every size reuses one name, so each write truncates the file left by the last.
        EXPECT_EQ(ReadFileBytes(Write(QStringLiteral("whole.bin"), bytes), NO_FILE_SIZE_LIMIT), bytes) << size;
    }
}

TEST_F(ReadFileBytesTest, ReadsAFileThatReportsNoSizeToItsEnd)
{
    // Files of /proc report a size of 0 and have text all the same.
    if (!QFile::exists(QStringLiteral("/proc/self/status")))
        GTEST_SKIP() << "no /proc";
    const std::optional<QByteArray> bytes = ReadFileBytes(QStringLiteral("/proc/self/status"), NO_FILE_SIZE_LIMIT);
    // Both ends are checked, so a read that stopped at the reported size of 0 fails.
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->startsWith("Name:")) << bytes->left(40).toStdString();
    EXPECT_TRUE(bytes->endsWith('\n'));
}

TEST_F(ReadFileBytesTest, AnEmptyFileGivesEmptyBytes)
{
    const std::optional<QByteArray> bytes = ReadFileBytes(Write(QStringLiteral("empty.bin"), {}), NO_FILE_SIZE_LIMIT);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->isEmpty());
}

TEST_F(ReadFileBytesTest, GivesNothingForWhatCannotBeRead)
{
    // The status starts as ok, so the missing result below can only come from ReadFileBytes.
    FileOpenStatus status = FileOpenStatus::ok;
    EXPECT_EQ(ReadFileBytes(m_dir.filePath(QStringLiteral("missing.bin")), NO_FILE_SIZE_LIMIT, status), std::nullopt);
    EXPECT_EQ(status, FileOpenStatus::missing);
    // The folder's own path exists, yet it is not a regular file.
    EXPECT_EQ(ReadFileBytes(m_dir.path(), NO_FILE_SIZE_LIMIT, status), std::nullopt) << "a folder";
    EXPECT_EQ(status, FileOpenStatus::notRegular);
    // Opens, but reading its first page fails: what was read is not the file.
    if (QFile::exists(QStringLiteral("/proc/self/mem"))) {
        EXPECT_EQ(ReadFileBytes(QStringLiteral("/proc/self/mem"), NO_FILE_SIZE_LIMIT, status), std::nullopt)
            << "a read error";
        EXPECT_EQ(status, FileOpenStatus::unreadable);
    }
}

// Only a regular file of at most the limit is opened or read; the rest is told apart
// without waiting (a pipe) or reading (a device, a file beyond the limit).
TEST_F(ReadFileBytesTest, TakesOnlyRegularFilesWithinTheLimit)
{
    // The same limit goes to MakeUnusableFile, which sizes the oversize and zero-filled files
    // against it.
    constexpr qint64 LIMIT = 1000;
    struct Case {
        UnusableFile kind;
        FileOpenStatus status;
    };
    // Only the zero-filled file is within the limit and regular; the pipe, folder and device link
    // are notRegular, and the oversize file is tooLarge.
    for (const Case& c : {Case{UnusableFile::pipe, FileOpenStatus::notRegular},
                          Case{UnusableFile::folder, FileOpenStatus::notRegular},
                          Case{UnusableFile::linkToDevice, FileOpenStatus::notRegular},
                          Case{UnusableFile::zeroFilled, FileOpenStatus::ok},
                          Case{UnusableFile::oversize, FileOpenStatus::tooLarge}}) {
        SCOPED_TRACE(UnusableFileName(c.kind));
        const QString path = m_dir.filePath(QStringLiteral("file"));
        MakeUnusableFile(c.kind, path, LIMIT);
        const HangGuard guard(path);
        EXPECT_EQ(CheckRegularFile(path, LIMIT), c.status);
        QFile file;
        EXPECT_EQ(OpenRegularFile(file, path, LIMIT), c.status);
        EXPECT_EQ(file.isOpen(), c.status == FileOpenStatus::ok);
        EXPECT_EQ(ReadFileBytes(path, LIMIT).has_value(), c.status == FileOpenStatus::ok);
        // Starts at unreadable, which no case expects, so matching c.status shows that the
        // overload set it.
        FileOpenStatus read = FileOpenStatus::unreadable;
        EXPECT_EQ(ReadFileBytes(path, LIMIT, read).has_value(), c.status == FileOpenStatus::ok);
        EXPECT_EQ(read, c.status);
        EXPECT_FALSE(guard.SteppedIn());
    }
    QFile file;
    EXPECT_EQ(OpenRegularFile(file, m_dir.filePath(QStringLiteral("missing")), LIMIT), FileOpenStatus::missing);
    // A file of exactly LIMIT bytes is read whole: the limit itself is allowed.
    EXPECT_EQ(ReadFileBytes(Write(QStringLiteral("exact.bin"), QByteArray(LIMIT, 'x')), LIMIT), QByteArray(LIMIT, 'x'));
}

// A file of /proc states no size: it is read up to the limit, and refused beyond it.
TEST_F(ReadFileBytesTest, AFileThatReportsNoSizeIsRefusedBeyondTheLimit)
{
    if (!QFile::exists(QStringLiteral("/proc/self/status")))
        GTEST_SKIP() << "no /proc";
    FileOpenStatus status = FileOpenStatus::ok;
    // A limit of 16 bytes is shorter than the file's "Name:" line and the lines after it, so the
    // read passes the limit.
    EXPECT_EQ(ReadFileBytes(QStringLiteral("/proc/self/status"), 16, status), std::nullopt);
    EXPECT_EQ(status, FileOpenStatus::tooLarge);
}

} // namespace
