// The picture pipeline (undistort, rectify, trace edges) on a 6000 x 4000 photograph,
// beside the same OpenCV calls made bare in one function: the bare run is the limit for
// this design, and the ratio shows what the pipeline's structure costs on top of it
// (file checks, atomic writes, messages, chains of line segments). Both run with OpenCV
// on one thread, so that the ratio does not measure how busy the other cores were, and
// again with all its threads, for the time a user waits.

#include "document/picture/edgedetection.h"
#include "document/picture/rectification.h"
#include "document/picture/undistortion.h"
#include "ratioreporter.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

const cv::Size PHOTO_SIZE(6000, 4000);
// A 300 x 200 mm reference rectangle seen at a slant: its corners in the photograph.
const std::array<cv::Point2f, 4> CORNERS{cv::Point2f(1300, 900), cv::Point2f(1100, 3300), cv::Point2f(4900, 3450),
                                         cv::Point2f(4700, 800)};
constexpr double REF_LENGTH = 300.0;
constexpr double REF_WIDTH = 200.0;

std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Millimetres on the reference rectangle (y upwards) to photograph pixels.
cv::Mat SceneToPhoto()
{
    const std::array<cv::Point2f, 4> scene{cv::Point2f(0, float(REF_WIDTH)), cv::Point2f(0, 0),
                                           cv::Point2f(float(REF_LENGTH), 0),
                                           cv::Point2f(float(REF_LENGTH), float(REF_WIDTH))};
    return cv::getPerspectiveTransform(scene.data(), CORNERS.data());
}

std::vector<cv::Point> Project(const std::vector<cv::Point2f>& scene, const cv::Mat& transform)
{
    std::vector<cv::Point2f> photo;
    cv::perspectiveTransform(scene, photo, transform);
    return {photo.begin(), photo.end()};
}

std::vector<cv::Point2f> Circle(cv::Point2f centre, float radius, float from, float to)
{
    std::vector<cv::Point2f> points;
    for (int i = 0; i <= 180; ++i) {
        const double angle = from + (to - from) * i / 180.0;
        points.emplace_back(centre.x + radius * float(std::cos(angle)), centre.y + radius * float(std::sin(angle)));
    }
    return points;
}

// A dark plate with an arc edge and a round hole on white paper, on a grey table.
cv::Mat MakePhotograph()
{
    const cv::Mat transform = SceneToPhoto();
    cv::Mat photo(PHOTO_SIZE, CV_8UC3, cv::Scalar(140, 150, 160));
    const cv::Scalar paper(228, 236, 240);
    cv::fillPoly(
        photo,
        std::vector<std::vector<cv::Point>>{Project(
            {{0, 0}, {float(REF_LENGTH), 0}, {float(REF_LENGTH), float(REF_WIDTH)}, {0, float(REF_WIDTH)}}, transform)},
        paper, cv::LINE_AA);
    std::vector<cv::Point2f> plate{{70, 150}, {70, 50}};
    const float half = float(std::asin(50.0 / 62.5));
    const std::vector<cv::Point2f> arc = Circle({162.5f, 100}, 62.5f, -half, half);
    plate.insert(plate.end(), arc.begin(), arc.end());
    cv::fillPoly(photo, std::vector<std::vector<cv::Point>>{Project(plate, transform)}, cv::Scalar(30, 25, 20),
                 cv::LINE_AA);
    cv::fillPoly(photo,
                 std::vector<std::vector<cv::Point>>{Project(Circle({120, 100}, 20, 0, float(2 * CV_PI)), transform)},
                 paper, cv::LINE_AA);
    return photo;
}

struct Photograph {
    QTemporaryDir dir;
    QString path;

    Photograph() : path(dir.filePath(QStringLiteral("template.jpg"))) { cv::imwrite(Native(path), MakePhotograph()); }
};

const Photograph& ThePhotograph()
{
    static const Photograph photograph;
    return photograph;
}

// The reference corners as picked on the picture entity: y upwards.
std::array<CPoint2D, 4> PickedCorners()
{
    std::array<CPoint2D, 4> picked;
    for (std::size_t i = 0; i < picked.size(); ++i)
        picked[i] = CPoint2D(CORNERS[i].x, PHOTO_SIZE.height - CORNERS[i].y);
    return picked;
}

void Pipeline(benchmark::State& state)
{
    const QString path = ThePhotograph().path;
    std::size_t traced = 0;
    for (auto _ : state) {
        const QString undistorted = UndistortPicture(path);
        ReferenceRectification result;
        RectifyToReference(undistorted, PickedCorners(), PHOTO_SIZE.width, -PHOTO_SIZE.height, REF_LENGTH, REF_WIDTH,
                           result);
        EdgeContours chains;
        DetectEdges(result.rectifiedPath, chains, result.scaleX, result.scaleY);
        traced = chains.size();
    }
    state.counters["chains"] = double(traced);
}

void Bilateral(const cv::Mat& from, cv::Mat& to)
{
    cv::bilateralFilter(from, to, 3, 100, 100);
}

void Pyramid(const cv::Mat& from, cv::Mat& to)
{
    cv::Mat half;
    cv::pyrDown(from, half, cv::Size(from.cols / 2, from.rows / 2));
    cv::pyrUp(half, to, from.size());
}

// The same OpenCV calls with nothing around them.
void BareOpenCv(benchmark::State& state)
{
    const std::string path = Native(ThePhotograph().path);
    const int flags = cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION;
    const cv::Matx33d camera(4259.771, 0, 1918.264, 0, 4235.812, 1066.018, 0, 0, 1);
    const cv::Vec4d distortion(-0.125295, 0.049582, -0.00818, 0.003656);
    std::size_t traced = 0;
    for (auto _ : state) {
        cv::Mat picture = cv::imread(path, flags);
        cv::Mat corrected;
        cv::undistort(picture, corrected, camera, distortion);
        cv::imwrite(path + ".jpg", corrected);

        picture = cv::imread(path + ".jpg", flags);
        ReferenceRectification plan;
        PlanRectification(PickedCorners(), PHOTO_SIZE.width, PHOTO_SIZE.height, REF_LENGTH, REF_WIDTH, plan);
        // OpenCV puts pixel i's centre at i, the drawn picture at i + 0.5; the area outside
        // the photograph repeats its border.
        for (cv::Point2f& p : plan.source)
            p -= cv::Point2f(0.5f, 0.5f);
        for (cv::Point2f& p : plan.target)
            p -= cv::Point2f(0.5f, 0.5f);
        cv::Mat warped;
        cv::warpPerspective(picture, warped, cv::getPerspectiveTransform(plan.source.data(), plan.target.data()),
                            picture.size(), cv::INTER_CUBIC, cv::BORDER_REPLICATE);
        Pyramid(warped, warped);
        Bilateral(warped, picture);
        Bilateral(picture, warped);
        cv::imwrite(path + ".jpg.jpg", warped);

        picture = cv::imread(path + ".jpg.jpg", flags);
        cv::Mat a, b, c, d, grey;
        Bilateral(picture, a);
        Bilateral(a, b);
        Bilateral(b, a);
        cv::cvtColor(a, c, cv::COLOR_BGR2GRAY);
        for (int pass = 0; pass < 3; ++pass) {
            Pyramid(c, c);
            Bilateral(c, d);
            Pyramid(d, c);
        }
        Bilateral(c, grey);
        cv::threshold(grey, grey, 70.0, 255.0, cv::THRESH_BINARY);
        cv::bitwise_not(grey, grey);
        std::vector<std::vector<cv::Point>> contours;
        std::vector<cv::Vec4i> hierarchy;
        cv::findContours(grey, contours, hierarchy, cv::RETR_TREE, cv::CHAIN_APPROX_TC89_KCOS);
        traced = contours.size();
        benchmark::DoNotOptimize(contours.data());
    }
    state.counters["contours"] = double(traced);
}

// The benchmark run with OpenCV limited to that many threads (0: all it would use).
void WithThreads(benchmark::State& state, void (*run)(benchmark::State&))
{
    const int before = cv::getNumThreads();
    cv::setNumThreads(int(state.range(0)));
    run(state);
    cv::setNumThreads(before);
}

void PipelineThreads(benchmark::State& state) { WithThreads(state, Pipeline); }
void BareOpenCvThreads(benchmark::State& state) { WithThreads(state, BareOpenCv); }

BENCHMARK(PipelineThreads)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BareOpenCvThreads)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv,
                         {{"PipelineThreads/1", "BareOpenCvThreads/1"}, {"PipelineThreads/0", "BareOpenCvThreads/0"}});
}
