/*
 * Drives the camera calibration command of a started application: the dialog request it makes, the
 * message it records, and the values that end up in the application's calibration. Each file is
 * written under the temporary installation's Data folder, and its path is given to the scripted
 * chooser, so no dialog opens, except in the last test, which drives the desktop file dialog. A
 * refused, missing or cancelled file must leave the calibration loaded before it. One test checks
 * on its own how the application installs itself as, and removes itself from, the global
 * calibration source.
 */
#include "apptest.h"

#include "document/picture/calibrationsource.h"
#include "document/picture/cameracalibration.h"
#include "foundation/apppaths.h"
#include "platform/resources.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"
#include "view/commandtable.h"

#include <QFileDialog>
#include <QFile>
#include <QLineEdit>

#include <random>

#include <unistd.h>

namespace {

class CalibrationTest : public AppTest {
protected:
    // Answers the full path WriteFile reports; the tests hand it to the chooser and expect it back
    // as the calibration's name and in the messages.
    QString WriteCalibration(const QString& name, const QByteArray& numbers)
    {
        return m_installation.WriteFile(QStringLiteral("Data/") + name, numbers);
    }
    const CCameraCalibration& Calibration() { return m_app->GetCameraCalibration(); }
};

TEST_F(CalibrationTest, ChosenFileBecomesTheCalibrationOfThePictures)
{
    ASSERT_TRUE(Start());
    // Nine numbers separated by spaces, a tab and a newline; the first is read as Fx and the last
    // as P2, so all three kinds of whitespace must separate them.
    const QString path = WriteCalibration(QStringLiteral("camera.cfg"), "4000 1900\t4100 1000 1\n-0.1 0.05 -0.008 0.003");
    m_chooser.answers = {path};
    ASSERT_TRUE(Run(ID_CAMERA_CALIBRATION));

    // One run of the command makes exactly one request to the chooser.
    ASSERT_EQ(m_chooser.requests.size(), 1u);
    const FileDialogRequest& request = m_chooser.requests[0];
    EXPECT_EQ(request.title, QStringLiteral("Load Camera Configuration File"));
    EXPECT_EQ(request.defaultExtension, QStringLiteral("cfg"));
    // Description and pattern alternate, separated by '|', with a closing '|'.
    EXPECT_EQ(request.filter, QStringLiteral("Configuration Files (*.cfg)|*.cfg|All Files (*.*)|*.*|"));
    EXPECT_EQ(request.initialFolder, m_installation.Path(QStringLiteral("Data")));

    ASSERT_EQ(m_messages.Ids(), std::vector<int>{IDS_CALIBRATION_LOADED});
    EXPECT_EQ(m_messages.Messages()[0].text, QStringLiteral("Loaded ") + path);
    // The installed source must answer the application's own calibration object, compared by
    // address.
    ASSERT_EQ(GetInstalledCameraCalibration(), &Calibration());
    EXPECT_TRUE(Calibration().IsLoaded());
    EXPECT_EQ(Calibration().GetName(), path);
    EXPECT_EQ(Calibration().GetFx(), 4000.0);
    EXPECT_EQ(Calibration().GetP2(), 0.003);
}

TEST_F(CalibrationTest, CancelAndARefusedFileKeepTheEarlierCalibration)
{
    ASSERT_TRUE(Start());
    const QString good = WriteCalibration(QStringLiteral("good.cfg"), "100 20 100 15 1 0.1 0.2 0.3 0.4");
    const QString five = WriteCalibration(QStringLiteral("five.cfg"), "200 40 200 30 1");
    // The empty answer stands for Cancel. The five-number file is refused. Only two message ids
    // follow, so the cancelled run shows nothing.
    m_chooser.answers = {good, QString(), five};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Run(ID_CAMERA_CALIBRATION));

    EXPECT_EQ(m_messages.Ids(), (std::vector<int>{IDS_CALIBRATION_LOADED, IDS_CALIBRATION_REFUSED}));
    EXPECT_EQ(Calibration().GetName(), good);
    EXPECT_EQ(Calibration().GetFx(), 100.0);
    // 0.4 is the last of good.cfg's nine numbers, so all of the earlier file's values survived the
    // refusal.
    EXPECT_EQ(Calibration().GetP2(), 0.4);
}

// Whatever keeps a chosen file from loading is said, naming the file; the earlier
// calibration stays.
TEST_F(CalibrationTest, EveryRefusedFileIsNamedWithTheReason)
{
    ASSERT_TRUE(Start());
    const QString good = WriteCalibration(QStringLiteral("good.cfg"), "100 20 100 15 1 0.1 0.2 0.3 0.4");
    m_chooser.answers = {good};
    ASSERT_TRUE(Run(ID_CAMERA_CALIBRATION));
    // A fixed seed makes the random files the same on every run, so the 4 KiB case behaves the
    // same each time.
    std::mt19937 generator(7);
    const auto randomBytes = [&generator](qsizetype size) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& byte : bytes)
            byte = char(generator());
        return bytes;
    };
    // %1 is filled with the file's path by FormatMessageText below.
    const QString notLoaded = QStringLiteral("The camera calibration was not loaded.\n\"%1\" ");
    struct Case {
        const char* name;
        QString path;
        int messageId;
        QString text; // %1 is the path
        bool byPermissions = false; // the superuser reads it all the same
    };
    const std::vector<Case> cases = {
        {"missing", m_installation.Path(QStringLiteral("Data/missing.cfg")), IDS_CALIBRATION_NOT_LOADED,
         notLoaded + QStringLiteral("does not exist.")},
        {"100 KiB of random bytes", WriteCalibration(QStringLiteral("large.cfg"), randomBytes(100 << 10)),
         IDS_CALIBRATION_NOT_LOADED,
         notLoaded + QStringLiteral("is too large: a file of this kind may hold at most 64 KiB.")},
        {"4 KiB of random bytes", WriteCalibration(QStringLiteral("random.cfg"), randomBytes(4 << 10)),
         IDS_CALIBRATION_REFUSED, LoadString(IDS_CALIBRATION_REFUSED)},
        {"not readable", WriteCalibration(QStringLiteral("locked.cfg"), "200 40 200 30 1 0 0 0 0"),
         IDS_CALIBRATION_NOT_LOADED,
         notLoaded + QStringLiteral("cannot be read: reading it is not permitted, or it failed."), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.byPermissions) {
            // With an effective user id of 0 the file stays readable whatever its permissions, so
            // that case is skipped.
            if (geteuid() == 0)
                continue;
            // An empty permission set removes read access for the owner as well.
            ASSERT_TRUE(QFile::setPermissions(c.path, {}));
        }
        // Counting before the run checks that each refused file adds exactly one message.
        const std::size_t before = m_messages.Messages().size();
        m_chooser.answers = {c.path};
        ASSERT_TRUE(Run(ID_CAMERA_CALIBRATION));
        ASSERT_EQ(m_messages.Messages().size(), before + 1);
        const MessageRequest& shown = m_messages.Messages().back();
        EXPECT_EQ(shown.stringId, c.messageId);
        EXPECT_EQ(shown.text, FormatMessageText(c.text, {c.path}));
        EXPECT_EQ(Calibration().GetName(), good);
        EXPECT_EQ(Calibration().GetFx(), 100.0);
    }
}

// Covers three states: a job is open, no job is open, and a command is waiting. The command must
// run in each of them.
TEST_F(CalibrationTest, AvailableWithAndWithoutAJobAndWhileACommandWaits)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().UpdateCommand(ID_CAMERA_CALIBRATION).IsEnabled());
    Run(ID_FILE_CLOSE);
    // The closed job window is deleted later, so deferred deletions are processed before the list
    // is checked.
    ProcessDeletions();
    ASSERT_TRUE(Frame().GetChildFrames().isEmpty());
    EXPECT_TRUE(Run(ID_CAMERA_CALIBRATION));
    // The scope marks CMD_LINE as waiting until the end of the test.
    const CommandScope waiting(CMD_LINE);
    EXPECT_TRUE(Run(ID_CAMERA_CALIBRATION));
    // UpdateCommand only queries the state, so only the two runs asked for a file. The chooser has
    // no answers left, so both act as a cancel.
    EXPECT_EQ(m_chooser.requests.size(), 2u);
}

// The application is the pipeline's calibration while it lives, and takes away only
// itself: a source installed after it stays.
TEST_F(CalibrationTest, ApplicationIsTheCalibrationSourceWhileItLives)
{
    class OtherSource : public ICameraCalibrationSource {
    public:
        const CCameraCalibration& GetCameraCalibration() const override { return calibration; }
        CCameraCalibration calibration;
    };

    // Constructing the application, without InitInstance, already installs it as the source.
    auto app = std::make_unique<CKestrovaApp>();
    EXPECT_EQ(GetInstalledCameraCalibration(), &app->GetCameraCalibration());
    app.reset();
    EXPECT_EQ(GetInstalledCameraCalibration(), nullptr);

    OtherSource other;
    app = std::make_unique<CKestrovaApp>();
    // SetCameraCalibrationSource answers the source it replaces, here the application.
    const ICameraCalibrationSource* replaced = SetCameraCalibrationSource(&other);
    EXPECT_EQ(replaced, app.get());
    // The application's destruction removes only itself, so the other source stays installed.
    app.reset();
    EXPECT_EQ(GetInstalledCameraCalibration(), &other.calibration);
    // Clears the global so it does not keep pointing at the local source once it is destroyed.
    SetCameraCalibrationSource(nullptr);
}

// The desktop's file dialog opens in the calibration folder and hands over the file
// the user picks there.
TEST_F(CalibrationTest, FileDialogOpensInTheCalibrationFolder)
{
    ASSERT_TRUE(Start());
    const QString path = WriteCalibration(QStringLiteral("camera.cfg"), "100 20 100 15 1 0 0 0 0");
    CFileDialogChooser desktop;
    SetFileChooser(&desktop);
    QString shownFolder;
    QString shownTitle;
    // The callback runs when a modal dialog named "FileDialog" appears. It records the folder and
    // title, types the name into the line edit named fileNameEdit and accepts with Return, so the
    // typed name is resolved in the folder the dialog shows.
    WhenModalShows(QStringLiteral("FileDialog"), [&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        shownFolder = files.directory().absolutePath();
        shownTitle = files.windowTitle();
        auto& name = Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"));
        TypeInto(name, QStringLiteral("camera.cfg"));
        QTest::keyClick(&name, Qt::Key_Return);
    });
    ASSERT_TRUE(Run(ID_CAMERA_CALIBRATION));
    // The scripted chooser is put back before desktop goes out of scope.
    SetFileChooser(&m_chooser);

    EXPECT_EQ(shownFolder, g_appPaths.GetCalibrationFolder());
    EXPECT_EQ(shownTitle, QStringLiteral("Load Camera Configuration File"));
    EXPECT_EQ(Calibration().GetName(), path);
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_CALIBRATION_LOADED});
}

} // namespace
