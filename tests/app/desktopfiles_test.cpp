#include "document/kestrovadoc.h"
#include "entities/entline.h"

#include <QDir>
#include <QDirIterator>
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

// The files below the folder, by their paths relative to it; folders end in "/".
QStringList FolderContents(const QString& folder)
{
    QStringList contents;
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        contents << QDir(folder).relativeFilePath(entry.filePath()) + (entry.isDir() ? QStringLiteral("/") : QString());
    }
    contents.sort();
    return contents;
}

// Everything the build stages beside the program is installed beside it: the data files
// the program reads from its installation folder (without "Data/ReferenceDb.dat" it
// does not start) and the symbol group folder that Save as Symbol offers. What a run of
// the staged program wrote into its Temp folder is not the build's.
TEST_F(Installation, InstallationFolderHoldsEverythingTheStagedOneHolds)
{
    QStringList staged = FolderContents(QStringLiteral(KESTROVA_BINARY_DIR "/stage"));
    staged.removeIf([](const QString& path) { return path.startsWith(QStringLiteral("Temp/")); });
    const QStringList installed = FolderContents(Installed("lib/kestrova"));
    for (const QString& path : staged)
        EXPECT_TRUE(installed.contains(path)) << path.toStdString();
    for (const char* path : {"Data/ReferenceDb.dat", "Symbol/General/", "Kestrova.html", "Tips.txt"})
        EXPECT_TRUE(installed.contains(QString::fromLatin1(path))) << path;
}

// The installed program, started as a script would start it, with its own profile.
class InstalledProgram : public Installation {
protected:
    struct Run {
        int exitCode = -1;
        QByteArray errors;
        bool ended = false;
    };
    Run Start(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        process.setProcessEnvironment(environment);
        process.start(Installed("bin/kestrova"), arguments);
        Run run;
        // A message box would wait for a click that never comes.
        run.ended = process.waitForFinished(60000);
        if (!run.ended) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.errors = process.readAllStandardError();
        return run;
    }
    // A job with one line on "Part", saved by this build.
    QString WriteJob()
    {
        CKestrovaDoc job;
        job.GetLayer(job.GetPartLayerIndex())->AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(300, 200)));
        const QString path = m_home.filePath(QStringLiteral("outline.prj"));
        EXPECT_TRUE(job.OnSaveDocument(path));
        return path;
    }

    QTemporaryDir m_home;
};

TEST_F(InstalledProgram, PrintsAJobToAPdfFileAndEnds)
{
    const QString pdf = m_home.filePath(QStringLiteral("outline.pdf"));
    const Run run = Start({QStringLiteral("-pt"), WriteJob(), pdf});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(Contents(pdf).startsWith("%PDF-"));
}

// A job that is not there, or a PDF file in a folder that is not there: the message goes
// to the standard error stream and the program ends with failure, without waiting.
TEST_F(InstalledProgram, PrintingFailuresGoToStandardErrorWithAFailingExitCode)
{
    const QString job = WriteJob();
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("-p"), m_home.filePath(QStringLiteral("none.prj"))},
          QStringList{QStringLiteral("-pt"), job, m_home.filePath(QStringLiteral("no folder/outline.pdf"))}}) {
        const Run run = Start(arguments);
        ASSERT_TRUE(run.ended) << arguments.join(' ').toStdString();
        EXPECT_NE(run.exitCode, 0) << arguments.join(' ').toStdString();
        EXPECT_FALSE(run.errors.trimmed().isEmpty()) << arguments.join(' ').toStdString();
    }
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
