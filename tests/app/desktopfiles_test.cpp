#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QByteArray output;
};

// Runs a tool of the distribution; its standard output and error together.
ToolRun RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll()};
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// This build installed into a temporary prefix once for all cases.
class Installation : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_prefix = new QTemporaryDir;
        s_install = RunTool(QStringLiteral(KESTROVA_CMAKE_COMMAND),
                            {QStringLiteral("--install"), QStringLiteral(KESTROVA_BINARY_DIR), QStringLiteral("--prefix"),
                             s_prefix->path()});
    }
    static void TearDownTestSuite()
    {
        delete s_prefix;
        s_prefix = nullptr;
    }
    void SetUp() override { ASSERT_EQ(s_install.exitCode, 0) << s_install.output.toStdString(); }

    static QString Installed(const char* relative) { return s_prefix->filePath(QString::fromLatin1(relative)); }
    // The tool must be there: the build's package list installs it.
    static QString Tool(const char* name)
    {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        EXPECT_FALSE(path.isEmpty()) << name << " is not installed (scripts/install-deps.sh installs it)";
        return path;
    }

    static inline QTemporaryDir* s_prefix = nullptr;
    static inline ToolRun s_install;
};

TEST_F(Installation, ProgramAndItsDataFilesShareOneFolderAndTheCommandReachesIt)
{
    const QFileInfo command(Installed("bin/kestrova"));
    ASSERT_TRUE(command.isSymLink());
    const QFileInfo program(command.canonicalFilePath());
    EXPECT_EQ(program.absoluteFilePath(), QFileInfo(Installed("lib/kestrova/kestrova")).canonicalFilePath());
    EXPECT_TRUE(program.isExecutable());
    for (const char* file : {"lib/kestrova/Kestrova.html", "lib/kestrova/Tips.txt"})
        EXPECT_TRUE(QFileInfo::exists(Installed(file))) << file;
    for (const char* icon : {"share/icons/hicolor/32x32/apps/kestrova.png",
                             "share/icons/hicolor/32x32/mimetypes/application-x-kestrova-job.png"})
        EXPECT_TRUE(QFileInfo::exists(Installed(icon))) << icon;
}

TEST_F(Installation, DesktopEntryIsValidAndOpensJobFiles)
{
    const QString entry = Installed("share/applications/kestrova.desktop");
    const QString validator = Tool("desktop-file-validate");
    ASSERT_FALSE(validator.isEmpty());
    const ToolRun validated = RunTool(validator, {entry});
    EXPECT_EQ(validated.exitCode, 0);
    // Not even a hint.
    EXPECT_EQ(validated.output, QByteArray());
    const QByteArray text = Contents(entry);
    EXPECT_TRUE(text.contains("\nExec=kestrova %f\n"));
    EXPECT_TRUE(text.contains("\nIcon=kestrova\n"));
    EXPECT_TRUE(text.contains("\nMimeType=application/x-kestrova-job;\n"));
}

TEST_F(Installation, JobFileTypeIsAValidMimeTypeForPrjFiles)
{
    const QString package = Installed("share/mime/packages/kestrova-job.xml");
    const QString xmllint = Tool("xmllint");
    ASSERT_FALSE(xmllint.isEmpty());
    const ToolRun wellFormed = RunTool(xmllint, {QStringLiteral("--noout"), package});
    EXPECT_EQ(wellFormed.exitCode, 0) << wellFormed.output.toStdString();

    // The distribution's database builder refuses what the shared MIME-info standard does not allow.
    const QString builder = Tool("update-mime-database");
    ASSERT_FALSE(builder.isEmpty());
    const ToolRun built = RunTool(builder, {QStringLiteral("-V"), Installed("share/mime")});
    EXPECT_EQ(built.exitCode, 0) << built.output.toStdString();
    EXPECT_FALSE(built.output.contains("Error")) << built.output.toStdString();
    EXPECT_FALSE(built.output.contains("Warning")) << built.output.toStdString();
    EXPECT_TRUE(Contents(Installed("share/mime/globs2")).contains(":application/x-kestrova-job:*.prj"));
    EXPECT_TRUE(Contents(Installed("share/mime/subclasses")).contains("application/x-kestrova-job application/x-ole-storage"));
    EXPECT_TRUE(Contents(Installed("share/mime/icons")).contains("application/x-kestrova-job:application-x-kestrova-job"));
    EXPECT_TRUE(QFileInfo::exists(Installed("share/mime/application/x-kestrova-job.xml")));
}

} // namespace
