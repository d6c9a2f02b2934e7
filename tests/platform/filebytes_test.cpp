#include "platform/filebytes.h"
#include "platform/filelimits.h"
#include "support/fixtures.h"
#include "support/unusablefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class ReadFileBytesTest : public ::testing::Test {
protected:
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
    for (const qsizetype size : {1, 4096, 70000}) {
        QByteArray bytes(size, '\0');
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char(i * 13);
        EXPECT_EQ(ReadFileBytes(Write(QStringLiteral("whole.bin"), bytes), NO_FILE_SIZE_LIMIT), bytes) << size;
    }
}

TEST_F(ReadFileBytesTest, ReadsAFileThatReportsNoSizeToItsEnd)
{
    // Files of /proc report a size of 0 and have text all the same.
    if (!QFile::exists(QStringLiteral("/proc/self/status")))
        GTEST_SKIP() << "no /proc";
    const std::optional<QByteArray> bytes = ReadFileBytes(QStringLiteral("/proc/self/status"), NO_FILE_SIZE_LIMIT);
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
    FileOpenStatus status = FileOpenStatus::ok;
    EXPECT_EQ(ReadFileBytes(m_dir.filePath(QStringLiteral("missing.bin")), NO_FILE_SIZE_LIMIT, status), std::nullopt);
    EXPECT_EQ(status, FileOpenStatus::missing);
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
    constexpr qint64 LIMIT = 1000;
    struct Case {
        UnusableFile kind;
        FileOpenStatus status;
    };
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
        FileOpenStatus read = FileOpenStatus::unreadable;
        EXPECT_EQ(ReadFileBytes(path, LIMIT, read).has_value(), c.status == FileOpenStatus::ok);
        EXPECT_EQ(read, c.status);
        EXPECT_FALSE(guard.SteppedIn());
    }
    QFile file;
    EXPECT_EQ(OpenRegularFile(file, m_dir.filePath(QStringLiteral("missing")), LIMIT), FileOpenStatus::missing);
    EXPECT_EQ(ReadFileBytes(Write(QStringLiteral("exact.bin"), QByteArray(LIMIT, 'x')), LIMIT), QByteArray(LIMIT, 'x'));
}

// A file of /proc states no size: it is read up to the limit, and refused beyond it.
TEST_F(ReadFileBytesTest, AFileThatReportsNoSizeIsRefusedBeyondTheLimit)
{
    if (!QFile::exists(QStringLiteral("/proc/self/status")))
        GTEST_SKIP() << "no /proc";
    FileOpenStatus status = FileOpenStatus::ok;
    EXPECT_EQ(ReadFileBytes(QStringLiteral("/proc/self/status"), 16, status), std::nullopt);
    EXPECT_EQ(status, FileOpenStatus::tooLarge);
}

// A file that replaces another keeps its permission bits, whatever the umask, so that a
// file of a shared installation stays readable by whoever could read it; a new file gets
// what the umask gives. A link at the name is replaced, and the bits of the file it points
// to are not taken.
TEST_F(ReadFileBytesTest, ReplaceFileAtKeepsTheReplacedFilesModeAndGivesANewOneTheUmasks)
{
    enum class Before { nothing, file, link };
    struct Case {
        const char* name;
        Before before;
        mode_t beforeMode; // of the file, or of the file the link points to
        mode_t mask;
        mode_t expected;
    };
    const Case cases[] = {
        {"0644 file, umask 077", Before::file, 0644, 077, 0644},
        {"0664 file, umask 022", Before::file, 0664, 022, 0664},
        {"0640 file, umask 002", Before::file, 0640, 002, 0640},
        {"0600 file, umask 022", Before::file, 0600, 022, 0600},
        {"0755 file, umask 077", Before::file, 0755, 077, 0755},
        {"new, umask 022", Before::nothing, 0, 022, 0644},
        {"new, umask 002", Before::nothing, 0, 002, 0664},
        {"new, umask 077", Before::nothing, 0, 077, 0600},
        {"link to a 0600 file, umask 022", Before::link, 0600, 022, 0644},
        {"link to a 0666 file, umask 077", Before::link, 0666, 077, 0600},
    };
    const QString path = m_dir.filePath(QStringLiteral("shared.dat"));
    const QString linked = m_dir.filePath(QStringLiteral("linked.dat"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        QFile::remove(linked);
        if (c.before != Before::nothing) {
            const QString file = Write(c.before == Before::file ? QStringLiteral("shared.dat") : QStringLiteral("linked.dat"),
                                       "before");
            ASSERT_EQ(chmod(QFile::encodeName(file).constData(), c.beforeMode), 0);
        }
        if (c.before == Before::link) {
            ASSERT_TRUE(QFile::link(linked, path));
        }
        {
            const ScopedUmask mask(c.mask);
            ASSERT_TRUE(ReplaceFileAt(path, QByteArray("after")));
        }
        EXPECT_EQ(Octal(PermissionsAt(path)), Octal(c.expected));
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_EQ(ReadFileBytes(path, NO_FILE_SIZE_LIMIT), QByteArray("after"));
        if (c.before == Before::link) {
            EXPECT_EQ(ReadFileBytes(linked, NO_FILE_SIZE_LIMIT), QByteArray("before"));
            EXPECT_EQ(Octal(PermissionsAt(linked)), Octal(c.beforeMode));
        }
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
              (QStringList{QStringLiteral("linked.dat"), QStringLiteral("shared.dat")}))
        << "no temporary file is left behind";
}

// A write that fails leaves the file at the name as it was, with its mode, and no file
// beside it.
TEST_F(ReadFileBytesTest, AFailedReplacementLeavesTheOldFile)
{
    const QString path = Write(QStringLiteral("kept.dat"), "before");
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);
    EXPECT_FALSE(ReplaceFileAt(path, [](QIODevice& file) { return file.write("half") < 0; }));
    EXPECT_EQ(ReadFileBytes(path, NO_FILE_SIZE_LIMIT), QByteArray("before"));
    EXPECT_EQ(Octal(PermissionsAt(path)), "0640");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{"kept.dat"});
    EXPECT_FALSE(ReplaceFileAt(m_dir.filePath(QStringLiteral("no folder/new.dat")), QByteArray("x")));
}

} // namespace
