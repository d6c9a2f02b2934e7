/*
 * Reads the picture, smooths it to grey, thresholds it so the dark template turns white, then
 * traces its contour tree into model-unit line chains.
 */
#include "document/picture/edgedetection.h"

#include "document/picture/picturefile.h"
#include "document/picture/smoothing.h"

#include <opencv2/imgproc.hpp>

namespace {
// Grey levels above this count as background.
constexpr double EDGE_THRESHOLD = 70.0;
constexpr int PYRAMID_PASSES = 3;
} // namespace

void PreprocessPicture(const cv::Mat& picture, cv::Mat& grey)
{
    cv::Mat a;
    cv::Mat b;
    BilateralSmooth(picture, a);
    BilateralSmooth(a, b);
    BilateralSmooth(b, a);
    cv::Mat c;
    cv::cvtColor(a, c, cv::COLOR_BGR2GRAY);
    cv::Mat d;
    // Each of the three passes runs pyramid smoothing, a bilateral pass into d, and pyramid
    // smoothing back into c.
    for (int pass = 0; pass < PYRAMID_PASSES; ++pass) {
        PyramidSmooth(c, c);
        BilateralSmooth(c, d);
        PyramidSmooth(d, c);
    }
    BilateralSmooth(c, grey);
}

void MakeEdgeImage(const cv::Mat& grey, cv::Mat& edges)
{
    cv::threshold(grey, edges, EDGE_THRESHOLD, 255.0, cv::THRESH_BINARY);
    cv::bitwise_not(edges, edges);
}

bool DetectEdges(const QString& path, EdgeContours& contours, double scaleX, double scaleY)
{
    cv::Mat picture;
    // A bad scale returns false before the picture is read, and contours are touched only after
    // both checks pass.
    if (!(scaleX > 0.0 && scaleY > 0.0) || !ReadPicture(path, picture))
        return false;
    cv::Mat grey;
    cv::Mat edges;
    PreprocessPicture(picture, grey);
    MakeEdgeImage(grey, edges);
    std::vector<std::vector<cv::Point>> found;
    std::vector<cv::Vec4i> hierarchy;
    // RETR_TREE keeps the full nesting of outlines, which ContourTreeToChains walks to three
    // levels.
    cv::findContours(edges, found, hierarchy, cv::RETR_TREE, cv::CHAIN_APPROX_TC89_KCOS);
    ContourTreeToChains(found, hierarchy, EDGE_TREE_DEPTH, picture.rows, contours, scaleX, scaleY);
    return true;
}
