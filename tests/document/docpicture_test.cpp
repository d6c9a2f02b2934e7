/*
 * Tests how a picture becomes a traced outline in a job: a picture file is loaded onto the picture
 * layer, four reference corners are picked, ApplyReferenceRectangle rectifies to a rectangle in
 * millimetres, and OnEdgeDetection or ReplaceEdgeOutlines puts outlines on the vector layer. The
 * PictureJob fixture holds one CKestrovaDoc and helpers that bring it into each state; the steps
 * run in the order load, pick, rectify, detect, since each reads what the one before stored.
 * Failed rectifications are checked to leave the job byte for byte as it was, with the expected
 * message ids recorded by the fixture's message recorder.
 */
#include "jobtest.h"

#include "document/busyindicator.h"
#include "document/docview.h"
#include "document/picture/picturefile.h"
#include "document/picture/undistortion.h"
#include "entities/entmarker.h"
#include "entities/entpicture.h"
#include "entities/entpline.h"
#include "geometry/contour2d.h"
#include "picture/picturetest.h"
#include "resources/stringids.h"

#include <opencv2/imgproc.hpp>

namespace {

using Shape = TemplateShape;

// Counts the redraws the document asks for.
// The four sides of a box, for comparisons that show the numbers.
std::array<double, 4> Sides(const CBox2D& box) { return {box.xmin, box.ymin, box.xmax, box.ymax}; }
using Sides4 = std::array<double, 4>;

// A view that only counts InvalidateAll calls, so a test can see how many full redraws the
// document asked of its views after AddView.
class CountingView : public CDocView {
public:
    void InvalidateAll() override { ++invalidated; }
    int invalidated = 0;
};

// Fixture holding the job under test, with helpers that load a picture, pick corners given in
// pixels and look at what the picture layer holds.
class PictureJob : public JobTest {
protected:
    // Loads the picture file into the job as Load a Picture does.
    void LoadPicture(const QString& path)
    {
        // ASSERT_TRUE returns from this helper only, not from the calling test, which carries on
        // with the failure recorded.
        std::unique_ptr<CEntPicture> picture = CEntPicture::FromFile(path);
        ASSERT_TRUE(picture);
        // Rectification later reads the picture from this path, not from the entity.
        m_doc.SetPicturePath(path);
        m_doc.GetPictureLayer()->AddEntity(std::move(picture));
    }
    // Picks the four corners (top-left, bottom-left, bottom-right, top-right) given in
    // picture pixels (y downwards) on a picture of that height.
    void PickCorners(const std::array<cv::Point2f, 4>& pixels, int height)
    {
        // The drawing's y runs upwards, so pixel row p.y is picked at height - p.y: pixel (100,
        // 100) on a 1000-high picture becomes (100, 900). Corner index 0 to 3 follows the order of
        // the array, and each pick must return 1.
        for (int corner = 0; corner < 4; ++corner) {
            const cv::Point2f& p = pixels[std::size_t(corner)];
            ASSERT_EQ(m_doc.SetReferencePoint(corner, CPoint2D(p.x, height - p.y)), 1);
        }
    }
    const CEntPicture* Picture() const
    {
        // FindPicture reports through index where the picture entity sits; the result is null when
        // the layer holds none.
        int index = 0;
        const CLayer& layer = *m_doc.GetPictureLayer();
        return layer.FindPicture(index) ? static_cast<const CEntPicture*>(layer.GetEntity(index)) : nullptr;
    }
    int CountOnPictureLayer(int kind) const
    {
        const auto& entities = m_doc.GetPictureLayer()->GetEntities();
        // Counts entities whose GetKind equals kind, as KIND_MARKER for the corner markers.
        return int(std::count_if(entities.begin(), entities.end(), [&](const auto& e) { return e->GetKind() == kind; }));
    }

    CKestrovaDoc m_doc;
};

// A white picture 600 pixels wide and 1000 high, as a JPEG file.
QString WhitePicture(const QTemporaryDir& dir)
{
    // A cv::Mat takes rows first, so 1000 rows by 600 columns is 600 wide and 1000 high, three
    // 8-bit channels all 255.
    return WriteImage(dir, QStringLiteral("white.jpg"), cv::Mat(1000, 600, CV_8UC3, cv::Scalar::all(255)));
}

// The corners of a 200 x 400 rectangle drawn upright on the white picture.
const std::array<cv::Point2f, 4> UPRIGHT{cv::Point2f(100.0f, 100.0f), cv::Point2f(100.0f, 900.0f),
                                         cv::Point2f(500.0f, 900.0f), cv::Point2f(500.0f, 100.0f)};

TEST_F(PictureJob, RectificationGivesTheJobItsScale)
{
    const QString path = WhitePicture(m_files);
    LoadPicture(path);
    PickCorners(UPRIGHT, 1000);
    m_doc.SetModifiedFlag(false);

    ASSERT_TRUE(m_doc.ApplyReferenceRectangle(QStringLiteral("Frame"), 200.0, 400.0));

    // 800 pixels measure 400 mm: 2 pixels per millimetre, and the picture is half as
    // large in millimetres as in pixels.
    EXPECT_DOUBLE_EQ(m_doc.GetScaleX(), 2.0);
    EXPECT_DOUBLE_EQ(m_doc.GetScaleY(), 2.0);
    EXPECT_DOUBLE_EQ(m_doc.GetPixelSize(), 0.5);
    const CEntPicture* picture = Picture();
    ASSERT_TRUE(picture);
    // 600 by 1000 pixels at 2 pixels per millimetre gives 300 by 500 mm; the height is negative
    // while the extents still run from 0 to 500.
    EXPECT_DOUBLE_EQ(picture->GetWidth(), 300.0);
    EXPECT_DOUBLE_EQ(picture->GetHeight(), -500.0);
    EXPECT_EQ(Sides(picture->GetExtents()), (Sides4{0.0, 0.0, 300.0, 500.0}));
    // The job's extents start at -10 on both axes, below and left of the picture's own corner at
    // 0, 0.
    EXPECT_EQ(Sides(m_doc.GetExtents()), (Sides4{-10.0, -10.0, 300.0, 500.0}));
    // The rectified picture replaces the picture and the corner markers.
    EXPECT_EQ(m_doc.GetPictureLayer()->GetCount(), 1);
    // The rectified picture is written beside the original with ".jpg" appended, and the original
    // path stays the job's picture path.
    EXPECT_EQ(m_doc.GetRectifiedPicturePath(), path + ".jpg");
    EXPECT_TRUE(QFile::exists(path + ".jpg"));
    EXPECT_EQ(m_doc.GetPicturePath(), path);
    EXPECT_TRUE(m_doc.IsReferenceDefined());
    EXPECT_EQ(m_doc.GetRefRect().GetName(), QStringLiteral("Frame"));
    EXPECT_DOUBLE_EQ(m_doc.GetRefRect().GetLength(), 200.0);
    EXPECT_DOUBLE_EQ(m_doc.GetRefRect().GetWidth(), 400.0);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_messages.Ids().empty());
    // Edge detection is offered once a rectified picture exists.
    EXPECT_TRUE(m_doc.OnUpdateEdgeDetection());
}

TEST_F(PictureJob, RectifyingAgainStartsFromThePictureFile)
{
    const QString path = WhitePicture(m_files);
    LoadPicture(path);
    PickCorners(UPRIGHT, 1000);
    ASSERT_TRUE(m_doc.ApplyReferenceRectangle(QStringLiteral("Frame"), 200.0, 400.0));
    // The second rectification again reads the original and overwrites the same rectified file,
    // instead of rectifying the rectified picture into ".jpg.jpg".
    ASSERT_TRUE(m_doc.ApplyReferenceRectangle(QStringLiteral("Wide"), 400.0, 400.0));

    EXPECT_EQ(m_doc.GetRectifiedPicturePath(), path + ".jpg");
    EXPECT_FALSE(QFile::exists(path + ".jpg.jpg"));
    EXPECT_EQ(m_doc.GetPictureLayer()->GetCount(), 1);
    EXPECT_EQ(m_doc.GetRefRect().GetName(), QStringLiteral("Wide"));
}

// A job whose rectification fails is byte for byte what it was, and not modified.
struct FailedRectification {
    // Names the test instance.
    const char* name;
    // Whether a picture entity is loaded onto the picture layer.
    bool withPicture;
    // When false, the picture path is cleared after loading.
    bool withPath;
    // When false, the path points at a file of text that is no image.
    bool pathReadable;
    // When true, all four corners are picked at the same pixel.
    bool degenerateCorners;
    // The message ids the failed attempt must record, in order; empty when it fails without a
    // message.
    std::vector<int> messages;
};

// Runs one test per FailedRectification row, each a different way rectification can fail.
class RectificationFailure : public PictureJob, public ::testing::WithParamInterface<FailedRectification> {};

TEST_P(RectificationFailure, LeavesTheJobAsItWas)
{
    const FailedRectification& row = GetParam();
    const QString path = WhitePicture(m_files);
    if (row.withPicture)
        LoadPicture(path);
    // Clearing comes after LoadPicture, which sets the path.
    if (!row.withPath)
        m_doc.SetPicturePath(QString());
    if (!row.pathReadable) {
        const QString broken = FilePath(QStringLiteral("broken.jpg"));
        WriteBytes(broken, QByteArray("not a picture"));
        m_doc.SetPicturePath(broken);
    }
    if (row.degenerateCorners)
        PickCorners({UPRIGHT[0], UPRIGHT[0], UPRIGHT[0], UPRIGHT[0]}, 1000);
    else
        PickCorners(UPRIGHT, 1000);
    m_doc.SetModifiedFlag(false);
    // The job is archived before the attempt so that a failure can be compared byte for byte; the
    // extents are compared on their own.
    const QByteArray before = JobArchive(m_doc);
    const Sides4 extentsBefore = Sides(m_doc.GetExtents());

    EXPECT_FALSE(m_doc.ApplyReferenceRectangle(QStringLiteral("Frame"), 200.0, 400.0));

    EXPECT_EQ(m_messages.Ids(), row.messages);
    EXPECT_EQ(JobArchive(m_doc), before);
    EXPECT_EQ(Sides(m_doc.GetExtents()), extentsBefore);
    EXPECT_TRUE(m_doc.GetRectifiedPicturePath().isEmpty());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_FALSE(m_doc.OnUpdateEdgeDetection());
}

// A job without a picture entity fails silently, one without a path asks for the picture to be
// reloaded, an unreadable file is reported, and coincident corners are refused as no rectangle.
// The lambda names each instance after its row.
INSTANTIATE_TEST_SUITE_P(
    PictureJob, RectificationFailure,
    ::testing::Values(FailedRectification{"NoPictureEntity", false, true, true, false, {}},
                      FailedRectification{"NoPicturePath", true, false, true, false, {IDS_RELOAD_AND_SET_REFERENCE}},
                      FailedRectification{"UnreadablePicture", true, true, false, false, {IDS_PICTURE_UNREADABLE}},
                      FailedRectification{"CoincidentCorners", true, true, true, true, {IDS_REFERENCE_NOT_RECTANGLE}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureJob, UndoAfterRectificationBringsNoCornerMarkersBack)
{
    LoadPicture(WhitePicture(m_files));
    PickCorners(UPRIGHT, 1000);
    ASSERT_TRUE(m_doc.ApplyReferenceRectangle(QStringLiteral("Frame"), 200.0, 400.0));
    // The snapshot holds the rectified job; undoing the line added after it returns there, not to
    // the job with corner markers from before rectification.
    ASSERT_TRUE(m_doc.GetUndoManager().TakeSnapshot(7));
    AddLine(PartLayer(m_doc), 0.0, 0.0, 10.0, 10.0);

    ASSERT_TRUE(m_doc.GetUndoManager().Undo());

    // Only the rectified picture is left on the picture layer, and the part layer is empty again.
    EXPECT_EQ(PartLayer(m_doc).GetCount(), 0);
    EXPECT_EQ(CountOnPictureLayer(KIND_MARKER), 0);
    EXPECT_EQ(CountOnPictureLayer(KIND_PICTURE), 1);
}

// Contours of the given lengths along x, each of that many segments.
ContourList Chains(const std::vector<std::pair<double, int>>& lengthsAndSegments)
{
    ContourList chains;
    // Contour i lies at y = i, so no two overlap, and its points split the length evenly: {1.0, 2}
    // gives (0, 1), (0.5, 1), (1, 1).
    for (const auto& [length, segments] : lengthsAndSegments) {
        std::vector<CPoint2D> points;
        for (int i = 0; i <= segments; ++i)
            points.emplace_back(length * i / segments, double(chains.size()));
        chains.push_back(std::make_unique<CContour2D>(points, false));
    }
    return chains;
}

TEST_F(PictureJob, EdgeContoursLongerThanOneMillimetreBecomeEntitiesOnTheVectorLayer)
{
    // Of 0.5, 1.0, 1.5 and 30 mm, only 1.5 and 30 are longer than one millimetre; 1.0 is not
    // strictly longer and is dropped.
    ContourList chains = Chains({{0.5, 1}, {1.0, 2}, {1.5, 1}, {30.0, 4}});
    m_doc.SetModifiedFlag(false);

    EXPECT_EQ(m_doc.ReplaceEdgeOutlines(chains), 2);

    // The list is emptied, kept and dropped contours alike.
    EXPECT_TRUE(chains.empty());
    const CLayer& vector = *m_doc.GetVectorLayer();
    ASSERT_EQ(vector.GetCount(), 2);
    // The one-segment contour becomes a line, the four-segment one a polyline.
    EXPECT_EQ(vector.GetEntity(0)->GetKind(), KIND_LINE);
    EXPECT_EQ(vector.GetEntity(1)->GetKind(), KIND_PLINE);
    EXPECT_EQ(PartLayer(m_doc).GetCount(), 0);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(PictureJob, NoEdgeContoursLeaveTheJobUnmodified)
{
    ContourList chains = Chains({{0.9, 3}});
    m_doc.SetModifiedFlag(false);
    // A 0.9 mm contour is under the limit, so nothing is added and the modified flag stays clear.
    EXPECT_EQ(m_doc.ReplaceEdgeOutlines(chains), 0);
    EXPECT_TRUE(chains.empty());
    EXPECT_EQ(m_doc.GetVectorLayer()->GetCount(), 0);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(PictureJob, EdgeDetectionOnAnEmptyPictureAddsNothingButRedraws)
{
    LoadPicture(WhitePicture(m_files));
    PickCorners(UPRIGHT, 1000);
    ASSERT_TRUE(m_doc.ApplyReferenceRectangle(QStringLiteral("Frame"), 200.0, 400.0));
    CountingView view;
    m_doc.AddView(&view);
    m_doc.SetModifiedFlag(false);

    m_doc.OnEdgeDetection();

    EXPECT_EQ(m_doc.GetVectorLayer()->GetCount(), 0);
    EXPECT_FALSE(m_doc.IsModified());
    // A white picture has no edges, yet the views are still redrawn once.
    EXPECT_EQ(view.invalidated, 1);
    // The view is a local: it is removed before it goes out of scope so that the document keeps no
    // pointer to it.
    m_doc.RemoveView(&view);
}

// Detecting the edges again replaces the outlines of the first detection: the outline
// of the dark block is on "__Vector" once, not twice.
TEST_F(PictureJob, EdgeDetectionAgainReplacesTheEarlierOutlines)
{
    // A dark block on a light ground; cv::rectangle includes both corner points, so columns 200 to
    // 399 and rows 300 to 699 make 200 by 400 pixels. BMP keeps the pixel values exactly, unlike
    // JPEG.
    cv::Mat block(1000, 600, CV_8UC3, cv::Scalar::all(230));
    cv::rectangle(block, cv::Point(200, 300), cv::Point(399, 699), cv::Scalar::all(20), cv::FILLED);
    LoadPicture(WriteImage(m_files, QStringLiteral("block.bmp"), block));
    PickCorners(UPRIGHT, 1000);
    ASSERT_TRUE(m_doc.ApplyReferenceRectangle(QStringLiteral("Frame"), 200.0, 400.0));

    m_doc.OnEdgeDetection();
    ASSERT_EQ(m_doc.GetVectorLayer()->GetCount(), 1);
    // Kept to check that the second detection gives the same single outline, not a second copy
    // beside the first.
    const CBox2D first = m_doc.GetVectorLayer()->GetEntity(0)->GetExtents();
    ASSERT_TRUE(m_doc.OnUpdateEdgeDetection());
    m_doc.OnEdgeDetection();

    ASSERT_EQ(m_doc.GetVectorLayer()->GetCount(), 1);
    EXPECT_EQ(Sides(m_doc.GetVectorLayer()->GetEntity(0)->GetExtents()), Sides(first));
    EXPECT_TRUE(m_messages.Ids().empty());
}

TEST_F(PictureJob, EdgeDetectionReportsAVanishedRectifiedPicture)
{
    LoadPicture(WhitePicture(m_files));
    PickCorners(UPRIGHT, 1000);
    ASSERT_TRUE(m_doc.ApplyReferenceRectangle(QStringLiteral("Frame"), 200.0, 400.0));
    // Removing the rectified file leaves a job that still expects one, so OnEdgeDetection must
    // report it unreadable and change nothing.
    ASSERT_TRUE(QFile::remove(m_doc.GetRectifiedPicturePath()));
    m_doc.SetModifiedFlag(false);

    m_doc.OnEdgeDetection();

    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_PICTURE_UNREADABLE});
    EXPECT_EQ(m_doc.GetVectorLayer()->GetCount(), 0);
    EXPECT_FALSE(m_doc.IsModified());
}

// Notes how many messages had been shown when the job began and ended being busy;
// installed while it lives.
class RecordingBusyIndicator : public IBusyIndicator {
public:
    // Installs itself with SetBusyIndicator and keeps what that call returns, which the destructor
    // hands back; the recorder it refers to must outlive it.
    explicit RecordingBusyIndicator(const MessageRecorder& messages)
        : m_messages(messages), m_previous(SetBusyIndicator(this))
    {
    }
    ~RecordingBusyIndicator() override { SetBusyIndicator(m_previous); }

    // Each call records how many messages exist at that moment, so the two vectors together show
    // which messages fell inside each busy span.
    void BeginBusy() override { messagesAtBegin.push_back(m_messages.Ids().size()); }
    void EndBusy() override { messagesAtEnd.push_back(m_messages.Ids().size()); }

    std::vector<std::size_t> messagesAtBegin;
    std::vector<std::size_t> messagesAtEnd;

private:
    const MessageRecorder& m_messages;
    IBusyIndicator* m_previous;
};

TEST_F(PictureJob, EdgeDetectionIsBusyWhileItReadsThePicture)
{
    LoadPicture(WhitePicture(m_files));
    PickCorners(UPRIGHT, 1000);
    ASSERT_TRUE(m_doc.ApplyReferenceRectangle(QStringLiteral("Frame"), 200.0, 400.0));
    ASSERT_TRUE(QFile::remove(m_doc.GetRectifiedPicturePath()));
    // Without the rectified file, detection records the unreadable-picture message, which shows up
    // in the counts between BeginBusy and EndBusy.
    RecordingBusyIndicator busy(m_messages);

    m_doc.OnEdgeDetection();

    // The message of the unreadable picture came between the beginning and the end.
    EXPECT_EQ(busy.messagesAtBegin, std::vector<std::size_t>{0});
    EXPECT_EQ(busy.messagesAtEnd, std::vector<std::size_t>{1});
}

// The whole way of a photograph: lens correction with the camera's calibration, the
// corners picked on the corrected picture, rectification to the 300 x 200 mm reference,
// and edge detection. The traced plate and hole must lie where the template lies on the
// reference rectangle, at true size.
TEST_F(PictureJob, PhotographBecomesATracedOutlineAtTrueSize)
{
    // The odd size puts the principal point 800.5, 600.5 at the centre of the 1601 by 1201
    // picture.
    const cv::Size size(1601, 1201);
    const cv::Matx33d camera(1500.0, 0.0, 800.5, 0.0, 1500.0, 600.5, 0.0, 0.0, 1.0);
    const cv::Vec4d lens(-0.22, 0.06, 0.0008, -0.0006);
    // A skewed quadrilateral, listed top-left, bottom-left, bottom-right, top-right as PickCorners
    // expects.
    const std::array<cv::Point2f, 4> corners{cv::Point2f(360.0f, 250.0f), cv::Point2f(300.0f, 960.0f),
                                             cv::Point2f(1330.0f, 1000.0f), cv::Point2f(1260.0f, 220.0f)};
    const QString photo = WriteImage(m_files, QStringLiteral("template.jpg"),
                                     PhotographTemplate(size, camera, lens, corners));
    // The calibration is made from the same camera and lens that produced the photograph, and
    // stays installed for the rest of the test.
    ScopedCalibration calibration(MakeCalibration(m_files, camera, lens));
    const QString undistorted = UndistortPicture(photo);
    // Undistortion appends ".jpg" to the photograph's path and rectification appends another,
    // which gives ".jpg.jpg".
    ASSERT_EQ(undistorted, photo + ".jpg");
    LoadPicture(undistorted);
    PickCorners(corners, size.height);
    ASSERT_TRUE(m_doc.ApplyReferenceRectangle(QStringLiteral("Board"), Shape::REF_LENGTH, Shape::REF_WIDTH));
    EXPECT_EQ(m_doc.GetRectifiedPicturePath(), photo + ".jpg.jpg");
    CountingView view;
    m_doc.AddView(&view);
    m_doc.SetModifiedFlag(false);

    m_doc.OnEdgeDetection();
    m_doc.RemoveView(&view);

    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(view.invalidated, 1);
    // Where the reference rectangle lies after rectification: it keeps its measured
    // height (top and bottom as picked, averaged), takes its width from the reference's
    // proportions and is centred on the picked corners; y runs upwards in the drawing.
    const double top = (corners[0].y + corners[3].y) / 2.0;
    const double bottom = (corners[1].y + corners[2].y) / 2.0;
    const double centreX = (corners[0].x + corners[1].x + corners[2].x + corners[3].x) / 4.0;
    const double scale = m_doc.GetScaleY();
    ASSERT_NEAR(scale, (bottom - top) / Shape::REF_WIDTH, 1e-4);
    // With these corners the top is at row 235 and the bottom at row 980, 745 pixels apart, and
    // the centre is at column 812.5. The origin is the rectangle's lower-left corner in
    // millimetres: half its width in pixels left of the centre, and 1201 - 980 = 221 pixels up
    // from the bottom, both divided by pixels per millimetre.
    const CPoint2D origin((centreX - (bottom - top) * Shape::REF_LENGTH / Shape::REF_WIDTH / 2.0) / scale,
                          (size.height - bottom) / scale);
    // The plate's box reaches BULGE beyond its right side; the hole's is the square around its
    // circle.
    const CBox2D plate(origin.x + Shape::LEFT, origin.y + Shape::BOTTOM, origin.x + Shape::RIGHT + Shape::BULGE,
                       origin.y + Shape::TOP);
    const CBox2D hole(origin.x + Shape::HOLE_CENTRE.x - Shape::HOLE_RADIUS,
                      origin.y + Shape::HOLE_CENTRE.y - Shape::HOLE_RADIUS,
                      origin.x + Shape::HOLE_CENTRE.x + Shape::HOLE_RADIUS,
                      origin.y + Shape::HOLE_CENTRE.y + Shape::HOLE_RADIUS);
    // Smoothing and thresholding move an edge up to 5 pixels; centres stay within 1.5
    // pixels (one pixel is 1 / scale mm, here about 0.27 mm).
    const double outline = 5.0 / scale;
    const double centre = 1.5 / scale;
    for (const CBox2D& expected : {plate, hole}) {
        SCOPED_TRACE(testing::Message() << "expected " << expected.xmin << " " << expected.ymin << " "
                                        << expected.xmax << " " << expected.ymax);
        const CEntity* found = nullptr;
        for (const auto& entity : m_doc.GetVectorLayer()->GetEntities()) {
            // A polyline counts when its centre is within 5 mm of the expected centre; when
            // several match, the last one found is checked.
            if (entity->GetKind() == KIND_PLINE && Distance(entity->GetExtents().GetCenter(), expected.GetCenter()) < 5.0)
                found = entity.get();
        }
        ASSERT_TRUE(found);
        // Sides may lie up to outline from the expected box, the centre up to centre.
        ExpectBoxNear(found->GetExtents(), expected, outline, centre);
    }
}

} // namespace

TEST_F(PictureJob, ANewDetectionReplacesAFullLayerOfOutlines)
{
    // The test compares a full layer of FULL outlines against a second full layer.
    constexpr int FULL = 65535;
    const auto lines = [](int count, double length) {
        ContourList chains;
        // Two-point contours at y = i, each longer than one millimetre, so every one becomes an
        // outline.
        for (int i = 0; i < count; ++i)
            chains.push_back(std::make_unique<CContour2D>(std::vector<CPoint2D>{{0, double(i)}, {length, double(i)}}, false));
        return chains;
    };
    ContourList first = lines(FULL, 5.0);
    ASSERT_EQ(m_doc.ReplaceEdgeOutlines(first), FULL);

    ContourList second = lines(FULL, 7.0);
    EXPECT_EQ(m_doc.ReplaceEdgeOutlines(second), FULL);

    const CLayer& vector = *m_doc.GetVectorLayer();
    ASSERT_EQ(vector.GetCount(), FULL);
    // Every remaining entity is 7 mm long, so none of the 5 mm lines from the first detection
    // survive.
    for (const auto& entity : vector.GetEntities())
        ASSERT_EQ(entity->GetExtents().xmax, 7.0);
}
