#include "viewtest.h"

#include "document/busyindicator.h"
#include "document/filechooser.h"
#include "document/picture/calibrationsource.h"
#include "document/picture/cameracalibration.h"
#include "entities/entpicture.h"
#include "platform/archive.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"
#include "support/picturefiles.h"
#include "view/commandtarget.h"
#include "view/dialogs/generalinfoeditor.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

// Answers the picture dialog with one file (empty: Cancel) and keeps what it was asked.
class PictureChooser : public IFileChooser {
public:
    QString ChooseFileToOpen(const FileDialogRequest& request) override
    {
        requests.push_back(request);
        return answer;
    }
    QString ChooseFileToSave(const FileDialogRequest&) override { return {}; }

    QString answer;
    std::vector<FileDialogRequest> requests;
};

// The calibration the picture pipeline sees, unloaded until a test loads a file; stands
// in for the application while it lives.
class InstalledCalibration : public ICameraCalibrationSource {
public:
    InstalledCalibration() : m_previous(SetCameraCalibrationSource(this)) {}
    ~InstalledCalibration() { SetCameraCalibrationSource(m_previous); }
    const CCameraCalibration& GetCameraCalibration() const override { return calibration; }

    CCameraCalibration calibration;

private:
    const ICameraCalibrationSource* m_previous;
};

// Counts the times the program showed itself busy; stands in for the application's wait
// cursor while it lives.
class CountingBusyIndicator : public IBusyIndicator {
public:
    CountingBusyIndicator() : m_previous(SetBusyIndicator(this)) {}
    ~CountingBusyIndicator() override { SetBusyIndicator(m_previous); }
    void BeginBusy() override { ++begun; }
    void EndBusy() override { ++ended; }

    int begun = 0;
    int ended = 0;

private:
    IBusyIndicator* m_previous;
};

class LoadPictureTest : public ViewTest {
protected:
    // The job's properties are edited with the General Information dialog, as the
    // application installs it.
    LoadPictureTest()
        : m_previousChooser(SetFileChooser(&m_chooser)), m_previousEditor(SetJobPropertiesEditor(&m_editor))
    {
    }
    ~LoadPictureTest() override
    {
        SetJobPropertiesEditor(m_previousEditor);
        SetFileChooser(m_previousChooser);
    }

    // A 40 x 30 picture with a diagonal stripe, so that undistortion has something to
    // move, as a file of the format.
    QString WritePicture(const QString& name, const char* format = "JPEG")
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int x = 0; x < 30; ++x)
            image.setPixel(x, x, qRgb(0, 0, 0));
        const QString path = m_installation.Path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_GT(file.write(EncodePicture(image, format)), 0);
        return path;
    }
    void LoadCalibration()
    {
        const QString path = m_installation.WriteFile(QStringLiteral("Data/camera.cfg"), "100 20 100 15 1\n0.1 0 0 0\n");
        ASSERT_TRUE(m_calibration.calibration.LoadFromFile(path));
    }
    // Runs the command as the menu does, closing the General Information dialog with
    // OK (button 1) or Cancel (button 2).
    bool Run(const QString& pictureFile, const char* generalInformationButton = "1")
    {
        m_chooser.answer = pictureFile;
        WhenModalShows(QStringLiteral("259"), [generalInformationButton](QDialog& dialog) {
            Click(dialog, QString::fromLatin1(generalInformationButton));
        });
        return Route().Execute(ID_TOOLS_LOAD_PICTURE);
    }
    CCommandRoute Route() { return CCommandRoute({&View()}); }
    // The job as saving would write it.
    QByteArray JobArchive()
    {
        CArchive archive = CArchive::ForStoring();
        Doc().Serialize(archive);
        return archive.Data();
    }
    int PictureCount()
    {
        int last = 0;
        return Doc().GetPictureLayer()->FindPicture(last);
    }
    const CEntPicture* Picture()
    {
        int last = 0;
        CLayer& layer = *Doc().GetPictureLayer();
        return layer.FindPicture(last) > 0 ? dynamic_cast<const CEntPicture*>(layer.GetEntity(last)) : nullptr;
    }
    // Nothing of the picture arrived and no undo step was taken.
    void ExpectNoPicture()
    {
        EXPECT_EQ(PictureCount(), 0);
        EXPECT_TRUE(Doc().GetPicturePath().isEmpty());
        EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
        ExpectBox(Window(), 0, 0, 1000, 600);
        EXPECT_TRUE(Route().Update(ID_TOOLS_LOAD_PICTURE).IsEnabled());
    }
    // The picture at path was refused with the one message that names it, and no
    // processed copy was written beside it.
    void ExpectRefusedAsUnreadable(const QString& path, std::size_t messagesBefore)
    {
        ASSERT_EQ(m_messages.Messages().size(), messagesBefore + 1);
        const MessageRequest& message = m_messages.Messages().back();
        EXPECT_EQ(message.stringId, IDS_PICTURE_UNREADABLE);
        EXPECT_TRUE(message.text.contains(path));
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".jpg")));
        ExpectNoPicture();
    }

    InstalledCalibration m_calibration;
    PictureChooser m_chooser;
    IFileChooser* m_previousChooser;
    CGeneralInfoEditor m_editor;
    IJobPropertiesEditor* m_previousEditor;
};

// Reading (and undistorting) a photograph takes seconds: the wait cursor shows meanwhile,
// and is gone again before the command ends.
TEST_F(LoadPictureTest, ShowsTheWaitCursorWhileItReadsThePicture)
{
    LoadCalibration();
    CountingBusyIndicator busy;
    ASSERT_TRUE(Run(WritePicture(QStringLiteral("slow.jpg"))));
    EXPECT_EQ(PictureCount(), 1);
    EXPECT_EQ(busy.begun, 1);
    EXPECT_EQ(busy.ended, 1);
}

TEST_F(LoadPictureTest, PictureArrivesOnThePictureLayerZoomedWithAMargin)
{
    const QString path = WritePicture(QStringLiteral("sole.jpg"));
    ASSERT_TRUE(Route().Update(ID_TOOLS_LOAD_PICTURE).IsEnabled());
    ASSERT_TRUE(Run(path));

    ASSERT_EQ(m_chooser.requests.size(), 1u);
    const FileDialogRequest& request = m_chooser.requests[0];
    EXPECT_EQ(request.title, QStringLiteral("Select the Scanned Bitmap file to be Loaded..."));
    EXPECT_EQ(request.defaultExtension, QStringLiteral("jpg"));
    EXPECT_EQ(request.filter, QStringLiteral("Jpeg Files (*.jpg;*.jpeg)|*.jpg; *.jpeg|Picture Files (*.bmp)|*.bmp|"
                                             "Image Files (*.gif)|*.gif|"));

    // Without a calibration the chosen file itself is the picture.
    EXPECT_TRUE(m_messages.Ids().empty());
    ASSERT_EQ(PictureCount(), 1);
    const CEntPicture* picture = Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 40.0);
    EXPECT_EQ(picture->GetHeight(), -30.0);
    ExpectBox(picture->GetExtents(), 0, 0, 40, 30);
    EXPECT_EQ(Doc().GetPicturePath(), path);
    EXPECT_EQ(Doc().GetJobInfo().GetProjectName(), QStringLiteral("sole"));
    EXPECT_TRUE(Doc().IsModified());
    // A tenth of the height (3 mm) on every side.
    ExpectBox(Window(), -3, -3, 43, 33);

    // One undo step, and a job holds one picture.
    EXPECT_TRUE(Doc().GetUndoManager().Undo());
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
    EXPECT_FALSE(Route().Update(ID_TOOLS_LOAD_PICTURE).IsEnabled());
    EXPECT_FALSE(Route().Execute(ID_TOOLS_LOAD_PICTURE));
}

TEST_F(LoadPictureTest, WithACalibrationTheUndistortedCopyIsLoaded)
{
    LoadCalibration();
    const QString path = WritePicture(QStringLiteral("sole.bmp"), "BMP");
    ASSERT_TRUE(Run(path));

    const QString copy = path + QStringLiteral(".jpg");
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_CALIBRATION_LOADED});
    EXPECT_EQ(Doc().GetPicturePath(), copy);
    EXPECT_TRUE(QFileInfo::exists(copy));
    ASSERT_EQ(PictureCount(), 1);
    EXPECT_EQ(Picture()->GetWidth(), 40.0);
    EXPECT_EQ(Picture()->GetHeight(), -30.0);
    EXPECT_NE(QImage(copy).convertToFormat(QImage::Format_RGB32), QImage(path).convertToFormat(QImage::Format_RGB32));
    ExpectBox(Window(), -3, -3, 43, 33);
    EXPECT_TRUE(Doc().GetUndoManager().CanUndo());
}

TEST_F(LoadPictureTest, UnreadablePictureIsReportedAndChangesNothing)
{
    for (const bool calibrated : {false, true}) {
        SCOPED_TRACE(calibrated ? "calibrated" : "not calibrated");
        if (calibrated)
            LoadCalibration();
        const std::size_t before = m_messages.Messages().size();
        const QString path = m_installation.WriteFile(QStringLiteral("garbage.jpg"), "not a picture at all");
        ASSERT_TRUE(Run(path));

        ExpectRefusedAsUnreadable(path, before);
    }
}

// A picture file of one format, named as a user would name it.
struct PictureFormat {
    const char* name;
    const char* fileName;
    const char* format;
};

void PrintTo(const PictureFormat& format, std::ostream* out)
{
    *out << format.name;
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<PictureFormat, bool>>& info)
{
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Calibrated" : "Uncalibrated");
}

class PictureFormatTest : public LoadPictureTest,
                          public ::testing::WithParamInterface<std::tuple<PictureFormat, bool>> {
protected:
    const PictureFormat& Format() const { return std::get<0>(GetParam()); }
    bool Calibrated() const { return std::get<1>(GetParam()); }
};

// The formats the file dialog offers load the same with and without a calibration, and
// the job can go on to the reference rectangle, which reads the loaded file again.
using TakenPictureFormatTest = PictureFormatTest;

TEST_P(TakenPictureFormatTest, LoadsAndCanBeRectified)
{
    if (Calibrated())
        LoadCalibration();
    const QString path = WritePicture(QString::fromLatin1(Format().fileName), Format().format);
    ASSERT_TRUE(Run(path));

    EXPECT_EQ(m_messages.Ids(), Calibrated() ? std::vector<int>{IDS_CALIBRATION_LOADED} : std::vector<int>{});
    ASSERT_EQ(PictureCount(), 1);
    EXPECT_EQ(Picture()->GetWidth(), 40.0);
    EXPECT_EQ(Picture()->GetHeight(), -30.0);
    EXPECT_EQ(Doc().GetPicturePath(), Calibrated() ? path + QStringLiteral(".jpg") : path);
    EXPECT_TRUE(Doc().GetUndoManager().CanUndo());
    ExpectBox(Window(), -3, -3, 43, 33);

    const CPoint2D corners[] = {CPoint2D(4, 26), CPoint2D(4, 4), CPoint2D(36, 4), CPoint2D(36, 26)};
    for (int corner = 0; corner < 4; ++corner)
        Doc().GetRefRect().SetPoint(corner, corners[corner]);
    EXPECT_TRUE(Doc().ApplyReferenceRectangle(QStringLiteral("A"), 64.0, 44.0));
    EXPECT_EQ(Doc().GetRectifiedPicturePath(), Doc().GetPicturePath() + QStringLiteral(".jpg"));
    EXPECT_EQ(PictureCount(), 1);
    EXPECT_EQ(m_messages.Ids(), Calibrated() ? std::vector<int>{IDS_CALIBRATION_LOADED} : std::vector<int>{});
}

const PictureFormat TAKEN_FORMATS[] = {
    {"Jpeg", "sole.jpg", "JPEG"},
    {"JpegWithTheLongExtension", "sole.jpeg", "JPEG"},
    {"Bmp", "sole.bmp", "BMP"},
    {"Gif", "sole.gif", "GIF"},
    {"JpegNamedAsABitmap", "sole.bmp", "JPEG"},
};
INSTANTIATE_TEST_SUITE_P(LoadPicture, TakenPictureFormatTest,
                         ::testing::Combine(::testing::ValuesIn(TAKEN_FORMATS), ::testing::Bool()), CaseName);

// Any other format is refused with the message of an unreadable picture before the job
// changes: no copy is written, no undo step taken, and the job saves as before.
using RefusedPictureFormatTest = PictureFormatTest;

TEST_P(RefusedPictureFormatTest, IsRefusedAndChangesNothing)
{
    if (Calibrated())
        LoadCalibration();
    const std::size_t before = m_messages.Messages().size();
    const QString path = WritePicture(QString::fromLatin1(Format().fileName), Format().format);
    const QByteArray job = JobArchive();
    ASSERT_TRUE(Run(path));

    ExpectRefusedAsUnreadable(path, before);
    EXPECT_EQ(JobArchive(), job);
}

const PictureFormat REFUSED_FORMATS[] = {
    {"Png", "sole.png", "PNG"},
    {"Ppm", "sole.ppm", "PPM"},
    {"PngNamedAsAJpeg", "sole.jpg", "PNG"},
};
INSTANTIATE_TEST_SUITE_P(LoadPicture, RefusedPictureFormatTest,
                         ::testing::Combine(::testing::ValuesIn(REFUSED_FORMATS), ::testing::Bool()), CaseName);

TEST_F(LoadPictureTest, CancelInEitherDialogChangesNothing)
{
    const QString path = WritePicture(QStringLiteral("sole.jpg"));
    ASSERT_TRUE(Run(path, "2"));
    EXPECT_TRUE(m_chooser.requests.empty());
    EXPECT_FALSE(Doc().IsModified());
    ExpectNoPicture();

    ASSERT_TRUE(Run(QString()));
    EXPECT_EQ(m_chooser.requests.size(), 1u);
    ExpectNoPicture();
    EXPECT_TRUE(m_messages.Ids().empty());
}

TEST_F(LoadPictureTest, WithoutAJobPropertiesEditorItEndsAsAfterCancel)
{
    SetJobPropertiesEditor(nullptr);
    m_chooser.answer = WritePicture(QStringLiteral("sole.jpg"));
    ASSERT_TRUE(Route().Execute(ID_TOOLS_LOAD_PICTURE));
    EXPECT_TRUE(m_chooser.requests.empty());
    EXPECT_FALSE(Doc().IsModified());
    ExpectNoPicture();
}

} // namespace
