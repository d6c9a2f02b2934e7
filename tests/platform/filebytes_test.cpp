#include "platform/filebytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
        EXPECT_EQ(ReadFileBytes(Write(QStringLiteral("whole.bin"), bytes)), bytes) << size;
    }
}

TEST_F(ReadFileBytesTest, ReadsAFileThatReportsNoSizeToItsEnd)
{
    // Files of /proc report a size of 0 and have text all the same.
    if (!QFile::exists(QStringLiteral("/proc/self/status")))
        GTEST_SKIP() << "no /proc";
    const std::optional<QByteArray> bytes = ReadFileBytes(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->startsWith("Name:")) << bytes->left(40).toStdString();
    EXPECT_TRUE(bytes->endsWith('\n'));
}

TEST_F(ReadFileBytesTest, AnEmptyFileGivesEmptyBytes)
{
    const std::optional<QByteArray> bytes = ReadFileBytes(Write(QStringLiteral("empty.bin"), {}));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->isEmpty());
}

TEST_F(ReadFileBytesTest, GivesNothingForWhatCannotBeRead)
{
    EXPECT_EQ(ReadFileBytes(m_dir.filePath(QStringLiteral("missing.bin"))), std::nullopt);
    EXPECT_EQ(ReadFileBytes(m_dir.path()), std::nullopt) << "a folder";
    // Opens, but reading its first page fails: what was read is not the file.
    if (QFile::exists(QStringLiteral("/proc/self/mem"))) {
        EXPECT_EQ(ReadFileBytes(QStringLiteral("/proc/self/mem")), std::nullopt) << "a read error";
    }
}

} // namespace
