/*
 * Tests the compound file writer and readers against each other through real files in a temporary
 * folder. WriteCompoundFile stores one stream under a fixed name. The in-memory readers
 * (IsCompoundFile, ReadCompoundStream) and the path-based ones (IsCompoundFileAt,
 * ReadCompoundFileStream) must give that stream back unchanged. A wrong stream name, a missing
 * file, a file cut to its first sector, or a valid start followed by garbage must read as nothing.
 * A failed write must leave the folder as it was.
 */
#include "platform/compoundfile.h"
#include "support/testdata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString STREAM = QStringLiteral("Contents");

// Each test gets a fresh temporary folder, which QTemporaryDir removes when the fixture is
// destroyed.
class CompoundFile : public ::testing::Test {
protected:
    // The file written for the stream, or nothing when writing failed.
    QByteArray Write(const QByteArray& stream, const QString& name = QStringLiteral("job.prj"))
    {
        const QString path = m_dir.filePath(name);
        // An empty result stands for failure; the size test relies on even a zero-byte stream
        // giving a non-empty file.
        if (WriteCompoundFile(path, STREAM, stream) != FileWriteStatus::ok)
            return {};
        return FileBytes(path);
    }

    QTemporaryDir m_dir;
};

TEST_F(CompoundFile, StreamsOfAnySizeReadBack)
{
    // Sizes on both sides of 4096, one far past it, and the smallest streams.
    for (const qsizetype size : {0, 1, 4095, 4096, 70000}) {
        QByteArray data(size, '\0');
        for (qsizetype i = 0; i < size; ++i)
            data[i] = char(i * 7);
        const QByteArray file = Write(data);
        ASSERT_FALSE(file.isEmpty()) << size;
        EXPECT_TRUE(IsCompoundFile(file));
        EXPECT_EQ(file.size() % 512, 0) << size;
        EXPECT_EQ(ReadCompoundStream(file, STREAM), data) << size;
        EXPECT_TRUE(IsCompoundFileAt(m_dir.filePath(QStringLiteral("job.prj"))));
        EXPECT_EQ(ReadCompoundFileStream(m_dir.filePath(QStringLiteral("job.prj")), STREAM), data) << size;
        // Writing the same data under a second name must give identical bytes, so the output
        // depends on the stream alone.
        EXPECT_EQ(Write(data, QStringLiteral("again.prj")), file) << "the same stream gives the same file";
    }
}

TEST_F(CompoundFile, OtherDataAreNoCompoundFiles)
{
    const QByteArray file = Write("job");
    EXPECT_FALSE(ReadCompoundStream(file, QStringLiteral("Other")));
    EXPECT_FALSE(IsCompoundFile(QByteArray("\x98\x00", 2)));
    EXPECT_FALSE(ReadCompoundStream(QByteArray("\x98\x00", 2), STREAM));
    // The signature alone does not make a readable file.
    EXPECT_FALSE(ReadCompoundStream(file.left(512), STREAM));
    // The first 8 bytes followed by two sectors of 0xFF must be refused as well.
    EXPECT_FALSE(ReadCompoundStream(file.left(8) + QByteArray(1024, '\xFF'), STREAM));
}

TEST_F(CompoundFile, OtherFilesAreNoCompoundFiles)
{
    const QByteArray file = Write("job");
    // Writes raw bytes to a file in the temporary folder and returns its path, so the path-based
    // readers can be given any content.
    const auto save = [this](const QString& name, const QByteArray& bytes) {
        QFile out(m_dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        return out.fileName();
    };
    EXPECT_FALSE(ReadCompoundFileStream(m_dir.filePath(QStringLiteral("job.prj")), QStringLiteral("Other")));
    const QString plain = save(QStringLiteral("plain.bin"), QByteArray("\x98\x00", 2));
    EXPECT_FALSE(IsCompoundFileAt(plain));
    EXPECT_FALSE(ReadCompoundFileStream(plain, STREAM));
    EXPECT_FALSE(IsCompoundFileAt(m_dir.filePath(QStringLiteral("missing.prj"))));
    EXPECT_FALSE(ReadCompoundFileStream(m_dir.filePath(QStringLiteral("missing.prj")), STREAM));
    // The signature alone does not make a readable file.
    const QString cut = save(QStringLiteral("cut.prj"), file.left(512));
    // The path check accepts the cut file, because its first sector is intact, yet its stream
    // cannot be read.
    EXPECT_TRUE(IsCompoundFileAt(cut));
    EXPECT_FALSE(ReadCompoundFileStream(cut, STREAM));
    EXPECT_FALSE(ReadCompoundFileStream(save(QStringLiteral("bad.prj"), file.left(8) + QByteArray(1024, '\xFF')), STREAM));
}

TEST_F(CompoundFile, FailedWriteLeavesNoFileBehind)
{
    ASSERT_FALSE(Write("first").isEmpty());
    // The target folder does not exist, so the write must fail with missingFolder rather than
    // create it.
    EXPECT_EQ(WriteCompoundFile(m_dir.filePath(QStringLiteral("missing/job.prj")), STREAM, "x"),
              FileWriteStatus::missingFolder);
    // Only the first write's file remains; the failed write leaves neither a partial file nor a
    // temporary one.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"job.prj"});
}

} // namespace
