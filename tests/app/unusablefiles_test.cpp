// Every reader of a file refuses, at once and with its usual answer, what is no regular
// file of a size it can hold: a pipe, a folder, a link to /dev/zero, a file of zeros and a
// file beyond its limit. The drawing stays as it was. Where the user chose the file, or
// the program cannot go on without it, the refusal names the file and says why.

#include "apptest.h"
#include "app/tipdlg.h"
#include "document/picture/cameracalibration.h"
#include "document/picture/picturefile.h"
#include "entities/entsymbol.h"
#include "foundation/controls/combofill.h"
#include "foundation/picture.h"
#include "platform/archive.h"
#include "platform/filelimits.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/languagepack.h"
#include "support/testdata.h"
#include "support/unusablefiles.h"

#include <QComboBox>
#include <QLabel>
#include <QRandomGenerator>

#include <opencv2/core.hpp>

#include <functional>

namespace {

// Whether text names the file at path and says why a file of the kind was refused: a
// pipe, a folder and a device are no regular files, and a file beyond the limit is too
// large, with the limit said.
::testing::AssertionResult SaysWhy(const QString& text, const QString& path, UnusableFile kind, const char* limit)
{
    const QString why = kind == UnusableFile::oversize
                            ? QStringLiteral("is too large: a file of this kind may hold at most %1.").arg(limit)
                            : QStringLiteral("is not a regular file: folders, pipes and devices cannot be read.");
    if (text.contains(u'"' + path + QStringLiteral("\" ") + why))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the text \"" << text.toStdString() << "\" does not say \""
                                         << path.toStdString() << "\" " << why.toStdString();
}

// A reader, the file it reads and the largest file it takes; the fixture records the
// messages it shows.
struct ReaderCase {
    const char* name;
    QString relativePath; // in the installation folder
    qint64 sizeLimit;
    // Reads the file at path with the program started; checks what only this reader can.
    std::function<void(class UnusableFilesTest& test, const QString& path, UnusableFile kind)> read;
};

class UnusableFilesTest : public AppTest {
public:
    using AppTest::Frame;
    using AppTest::Run;
    // The job of the active window as a snapshot stores it: the drawing, byte for byte.
    QByteArray DrawingBytes()
    {
        CArchive archive = CArchive::ForStoring();
        Active()->GetView()->GetDocument()->SerializeSnapshot(archive);
        return archive.Data();
    }
    CKestrovaDoc& Doc() { return *Active()->GetView()->GetDocument(); }
    // Opens the file as File Open does when the user chose it.
    void OpenJob(const QString& path)
    {
        m_chooser.answers = {path};
        Run(ID_FILE_OPEN);
    }
    std::vector<int> Messages() const { return m_messages.Ids(); }
    const MessageRequest& LastMessage() const { return m_messages.Messages().back(); }
    // The usual messages of a reader that refuses: id for a file it cannot use, zeroId for
    // the file of zeros.
    static std::vector<int> Usual(UnusableFile kind, std::vector<int> id, std::vector<int> zeroId)
    {
        return kind == UnusableFile::zeroFilled ? zeroId : id;
    }

    // Runs read on the unusable file of the kind at the case's path, guarded against a
    // hang, and checks that the drawing did not change.
    void Check(const ReaderCase& reader, UnusableFile kind)
    {
        const QString path = m_installation.Path(reader.relativePath);
        MakeUnusableFile(kind, path, reader.sizeLimit);
        const QByteArray before = DrawingBytes();
        {
            const HangGuard guard(path);
            reader.read(*this, path, kind);
            EXPECT_FALSE(guard.SteppedIn()) << "the read waited on the pipe";
        }
        EXPECT_EQ(DrawingBytes(), before);
        EXPECT_FALSE(Doc().IsModified());
        EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
    }

    // The messages shown since the count given.
    std::vector<int> MessagesSince(std::size_t count) const
    {
        const std::vector<int> ids = m_messages.Ids();
        return {ids.begin() + qsizetype(std::min(count, ids.size())), ids.end()};
    }
};

// The readers that run while the program runs.
std::vector<ReaderCase> RunningReaders()
{
    using Test = UnusableFilesTest;
    return {
        {"DXF import", QStringLiteral("files/drawing.dxf"), MAX_DXF_FILE_SIZE,
         [](Test& test, const QString& path, UnusableFile) {
             const std::size_t before = test.Messages().size();
             EXPECT_EQ(test.Doc().ImportDxf(path), std::nullopt);
             EXPECT_EQ(test.MessagesSince(before), std::vector<int>{IDS_CANNOT_OPEN_INPUT_FILE});
         }},
        {"point list", QStringLiteral("files/points.txt"), MAX_POINT_LIST_FILE_SIZE,
         [](Test& test, const QString& path, UnusableFile kind) {
             const std::size_t before = test.Messages().size();
             EXPECT_FALSE(test.Doc().ImportPointList(path));
             // Zeros are text without points, which adds nothing and says nothing.
             ASSERT_EQ(test.MessagesSince(before), test.Usual(kind, {IDS_POINT_LIST_NOT_IMPORTED}, {}));
             if (kind != UnusableFile::zeroFilled) {
                 EXPECT_TRUE(SaysWhy(test.LastMessage().text, path, kind, "16 MiB"));
             }
         }},
        {"Paste", QStringLiteral("Temp/clp.prj"), MAX_CLIPBOARD_FILE_SIZE,
         [](Test& test, const QString&, UnusableFile kind) {
             const std::size_t before = test.Messages().size();
             const bool regular = kind == UnusableFile::zeroFilled || kind == UnusableFile::oversize;
             // Anything else than a regular file is no clipboard: Paste is not offered.
             EXPECT_EQ(test.Run(ID_EDIT_PASTE), regular);
             EXPECT_EQ(test.MessagesSince(before),
                       regular ? test.Usual(kind, {IDP_FAILED_IO_ERROR_READ}, {IDS_CLIPBOARD_DAMAGED})
                               : std::vector<int>{});
         }},
        {"Tip of the Day", QStringLiteral("Tips.txt"), MAX_TIPS_FILE_SIZE,
         [](Test&, const QString& path, UnusableFile kind) {
             CTipDlg dialog;
             dialog.show();
             const QString shown = dialog.Control<QLabel>(CTipDlg::IDC_TIP_STRING)->text();
             if (kind == UnusableFile::zeroFilled)
                 EXPECT_EQ(shown, LoadString(IDS_NO_TIPS));
             else
                 EXPECT_TRUE(SaysWhy(shown, path, kind, "4 MiB"));
         }},
        {"camera calibration", QStringLiteral("files/camera.cfg"), MAX_CALIBRATION_FILE_SIZE,
         [](Test& test, const QString& path, UnusableFile kind) {
             const std::size_t before = test.Messages().size();
             CCameraCalibration calibration;
             EXPECT_FALSE(calibration.LoadFromFile(path));
             EXPECT_FALSE(calibration.IsLoaded());
             ASSERT_EQ(test.MessagesSince(before),
                       test.Usual(kind, {IDS_CALIBRATION_NOT_LOADED}, {IDS_CALIBRATION_REFUSED}));
             if (kind == UnusableFile::zeroFilled)
                 EXPECT_TRUE(test.LastMessage().text.startsWith(u'"' + path + u'"'));
             else
                 EXPECT_TRUE(SaysWhy(test.LastMessage().text, path, kind, "64 KiB"));
         }},
        {"symbol file", QStringLiteral("Symbol/General/shape.sym"), MAX_SYMBOL_FILE_SIZE,
         [](Test&, const QString&, UnusableFile) {
             CEntSymbol symbol(QStringLiteral("General/shape"));
             bool loaded = true;
             try {
                 loaded = symbol.LoadFromLibrary();
             } catch (const CArchiveException&) {
                 loaded = false;
             }
             EXPECT_FALSE(loaded);
             EXPECT_TRUE(symbol.GetContours().empty());
         }},
        {"picture to process", QStringLiteral("files/photo.jpg"), MAX_PICTURE_FILE_SIZE,
         [](Test& test, const QString& path, UnusableFile) {
             const std::size_t before = test.Messages().size();
             cv::Mat image;
             EXPECT_FALSE(ReadPicture(path, image));
             EXPECT_EQ(test.MessagesSince(before), std::vector<int>{IDS_PICTURE_UNREADABLE});
         }},
        {"picture to show", QStringLiteral("files/photo.jpg"), MAX_PICTURE_FILE_SIZE,
         [](Test&, const QString& path, UnusableFile) { EXPECT_FALSE(CPicture().LoadFromFile(path)); }},
        {"phrases", QStringLiteral("files/phrases.txt"), MAX_PHRASES_FILE_SIZE,
         [](Test&, const QString& path, UnusableFile) {
             QComboBox combo;
             FillComboFromFile(path, &combo);
             EXPECT_EQ(combo.count(), 0);
         }},
        {"language pack", QStringLiteral("files/French.rcc"), MAX_LANGUAGE_PACK_FILE_SIZE,
         [](Test&, const QString& path, UnusableFile) { EXPECT_FALSE(RegisterLanguagePack(path)); }},
        // Job files have no size limit: the large file of zeros here holds three gigabytes.
        {"job file", QStringLiteral("files/job.prj"), (qint64(3) << 30) - 1,
         [](Test& test, const QString& path, UnusableFile kind) {
             const std::size_t before = test.Messages().size();
             const qsizetype windows = test.Frame().GetChildFrames().size();
             test.OpenJob(path);
             EXPECT_EQ(test.Frame().GetChildFrames().size(), windows);
             const bool zeros = kind == UnusableFile::zeroFilled || kind == UnusableFile::oversize;
             ASSERT_EQ(test.MessagesSince(before),
                       std::vector<int>{zeros ? IDP_FAILED_INVALID_FORMAT : IDP_FAILED_IO_ERROR_READ});
             if (zeros)
                 EXPECT_TRUE(test.LastMessage().text.endsWith(u'"' + path + QStringLiteral("\" is not a job file, or it is damaged.")));
             else
                 EXPECT_TRUE(SaysWhy(test.LastMessage().text, path, kind, ""));
         }},
    };
}

TEST_F(UnusableFilesTest, ReadersOfARunningProgramRefuseThemAtOnce)
{
    ASSERT_TRUE(Start());
    for (const ReaderCase& reader : RunningReaders()) {
        for (const UnusableFile kind : ALL_UNUSABLE_FILES) {
            SCOPED_TRACE(std::string(reader.name) + ": " + UnusableFileName(kind));
            Check(reader, kind);
        }
    }
}

// The files read at start-up: the program starts as it does without the file (the
// profile and the machine settings count as absent), or ends after its message as it does
// when the file cannot be read (the reference library); it never waits.
TEST_F(UnusableFilesTest, StartUpRefusesThemAtOnce)
{
    const QString library = m_installation.Path(QStringLiteral("Data/ReferenceDb.dat"));
    const QByteArray libraryText = FileBytes(library);
    for (UnusableFile kind : ALL_UNUSABLE_FILES) {
        SCOPED_TRACE(std::string("reference library: ") + UnusableFileName(kind));
        MakeUnusableFile(kind, library, MAX_REFERENCE_LIBRARY_FILE_SIZE);
        const std::size_t before = m_messages.Ids().size();
        const HangGuard guard(library);
        EXPECT_FALSE(Start());
        EXPECT_EQ(MessagesSince(before), std::vector<int>{IDS_CANNOT_READ_INPUT_FILE});
        if (!m_messages.Messages().empty()) {
            const QString& text = m_messages.Messages().back().text;
            EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot read input file\n")));
            // Zeros are no text, so no library.
            if (kind == UnusableFile::zeroFilled)
                EXPECT_TRUE(text.contains(u'"' + library + QStringLiteral("\" is not a reference library: ")));
            else
                EXPECT_TRUE(SaysWhy(text, library, kind, "4 MiB"));
        }
        EXPECT_FALSE(guard.SteppedIn()) << "start-up waited on the pipe";
        Stop();
    }
    MakeUnusableFile(UnusableFile::zeroFilled, library, 0);
    m_installation.WriteFile(QStringLiteral("Data/ReferenceDb.dat"), libraryText);

    for (const QString& settings : {m_installation.ProfileFile(), m_installation.MachineFile()}) {
        const QByteArray text = FileBytes(settings);
        QFile::remove(settings);
        std::size_t before = m_messages.Ids().size();
        const bool startsWithout = Start();
        const std::vector<int> shownWithout = MessagesSince(before);
        Stop();
        for (UnusableFile kind : ALL_UNUSABLE_FILES) {
            SCOPED_TRACE(settings.toStdString() + ": " + UnusableFileName(kind));
            MakeUnusableFile(kind, settings, MAX_SETTINGS_FILE_SIZE);
            before = m_messages.Ids().size();
            const HangGuard guard(settings);
            const bool started = Start();
            EXPECT_EQ(started, startsWithout);
            // A file of zeros is a regular file of settings: it is read (and holds none).
            if (kind != UnusableFile::zeroFilled) {
                EXPECT_EQ(MessagesSince(before), shownWithout);
                if (settings == m_installation.ProfileFile()) {
                    EXPECT_FALSE(WriteProfileString(QStringLiteral("Test"), QStringLiteral("Value"), QStringLiteral("1")))
                        << "a profile that is no regular file of settings takes no writes";
                }
            }
            EXPECT_FALSE(guard.SteppedIn()) << "start-up waited on the pipe";
            Stop();
        }
        MakeUnusableFile(UnusableFile::zeroFilled, settings, 0);
        if (!text.isEmpty()) {
            QFile file(settings);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
    }
}

// A language pack that is no regular file of a pack's size is refused at start-up at once,
// named with the reason, and the program starts with its built-in texts; so is a file of
// zeros, which is no pack.
TEST_F(UnusableFilesTest, ALanguagePackIsNamedWithTheReasonAtStartUp)
{
    const QString pack = m_installation.Path(QStringLiteral("French.rcc"));
    m_installation.SetMachineValue(QStringLiteral("Language"), QStringLiteral("French.rcc"));
    for (UnusableFile kind : ALL_UNUSABLE_FILES) {
        SCOPED_TRACE(std::string("language pack: ") + UnusableFileName(kind));
        MakeUnusableFile(kind, pack, MAX_LANGUAGE_PACK_FILE_SIZE);
        const std::size_t before = m_messages.Ids().size();
        const HangGuard guard(pack);
        EXPECT_TRUE(Start());
        ASSERT_EQ(MessagesSince(before), std::vector<int>{IDS_LANGUAGE_PACK_MISSING});
        const QString& text = LastMessage().text;
        if (kind == UnusableFile::zeroFilled) {
            EXPECT_TRUE(text.endsWith(QStringLiteral(
                "\n\"%1\" is no language pack: it does not begin as a Qt binary resource file does.").arg(pack)))
                << text.toStdString();
        } else {
            EXPECT_TRUE(SaysWhy(text, pack, kind, "16 MiB"));
        }
        EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE), QStringLiteral("Ready"));
        EXPECT_FALSE(guard.SteppedIn()) << "start-up waited on the pipe";
        Stop();
    }
}

// A library file of random bytes is no library: it is refused with a message that names it
// and says why, and the start ends as it does without a library, instead of taking its
// bytes for rectangles.
TEST_F(UnusableFilesTest, ALibraryOfRandomBytesEndsTheStartAsAMissingOneDoes)
{
    const QString library = m_installation.Path(QStringLiteral("Data/ReferenceDb.dat"));
    QFile::remove(library);
    EXPECT_FALSE(Start());
    const std::vector<int> shownWithout = m_messages.Ids();
    Stop();
    QByteArray random(4096, Qt::Uninitialized);
    QRandomGenerator generator(109);
    for (char& byte : random)
        byte = char(generator.bounded(256));
    m_installation.WriteFile(QStringLiteral("Data/ReferenceDb.dat"), random);
    const std::size_t before = m_messages.Ids().size();
    EXPECT_FALSE(Start());
    EXPECT_EQ(g_refRectLibrary.GetCount(), 0);
    EXPECT_EQ(MessagesSince(before), shownWithout);
    ASSERT_FALSE(m_messages.Messages().empty());
    EXPECT_TRUE(m_messages.Messages().back().text.contains(u'"' + library + QStringLiteral("\" is not a reference library: ")))
        << m_messages.Messages().back().text.toStdString();
}

// A reader opens its file once and reads what it checked: a pipe that someone who may
// write the installation folder puts at the name after the check never holds the program.
// The machine settings are read at every look-up of an installation path: the read under
// way gives the checked file's values, and the pipe then at the name counts as no settings.
TEST_F(UnusableFilesTest, MachineSettingsSwappedForAPipeAfterTheirCheckAreNeverWaitedFor)
{
    const QString settings = m_installation.MachineFile();
    {
        const PipeAfterCheck swap(settings);
        const HangGuard guard(settings);
        QString installDir;
        EXPECT_TRUE(ReadMachineValue(QStringLiteral("InstallDir"), installDir));
        EXPECT_EQ(installDir.toStdString(), m_installation.Root().toStdString());
        EXPECT_TRUE(swap.Swapped());
        EXPECT_FALSE(ReadMachineValue(QStringLiteral("InstallDir"), installDir));
        EXPECT_FALSE(guard.SteppedIn()) << "the read waited on the pipe";
    }
    const QByteArray text = FileBytes(settings);
    QFile::remove(settings);
    const bool startsWithout = Start();
    const std::vector<int> shownWithout = m_messages.Ids();
    Stop();
    m_installation.WriteFile(QDir(m_installation.Root()).relativeFilePath(settings), text);
    {
        const PipeAfterCheck swap(settings);
        const HangGuard guard(settings);
        const std::size_t before = m_messages.Ids().size();
        EXPECT_EQ(Start(), startsWithout);
        EXPECT_EQ(MessagesSince(before), shownWithout);
        EXPECT_TRUE(swap.Swapped());
        EXPECT_FALSE(guard.SteppedIn()) << "start-up waited on the pipe";
        Stop();
    }
}

// The language pack is read once, at start-up: the pack that was checked is the one
// registered, whatever was put at its name since.
TEST_F(UnusableFilesTest, ALanguagePackSwappedForAPipeAfterItsCheckIsNeverWaitedFor)
{
    const QString pack = m_installation.Path(QStringLiteral("French.rcc"));
    ASSERT_TRUE(BuildLanguagePack(
        {{QStringLiteral("strings.json"), QStringLiteral(R"({"%1": "Prêt"})").arg(IDS_IDLE_MESSAGE).toUtf8()}}, pack));
    m_installation.SetMachineValue(QStringLiteral("Language"), QStringLiteral("French.rcc"));
    const PipeAfterCheck swap(pack);
    const HangGuard guard(pack);
    EXPECT_TRUE(Start());
    EXPECT_TRUE(swap.Swapped());
    EXPECT_FALSE(guard.SteppedIn()) << "start-up waited on the pipe";
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{});
    EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE), QStringLiteral("Prêt"));
}

} // namespace
