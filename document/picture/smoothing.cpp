/*
 * Two filters that rectification applies in turn: a Gaussian pyramid round trip that keeps the
 * exact size, and a small bilateral filter.
 */
#include "document/picture/smoothing.h"

#include <opencv2/imgproc.hpp>

namespace {
constexpr int BILATERAL_DIAMETER = 3;
constexpr double BILATERAL_SIGMA = 100.0;
} // namespace

void PyramidSmooth(const cv::Mat& from, cv::Mat& to)
{
    if (from.cols < 2 || from.rows < 2) {
        from.copyTo(to);
        return;
    }
    const cv::Size size = from.size();
    cv::Mat half;
    // A 5 by 3 picture goes to 2 by 1 and back to 5 by 3.
    cv::pyrDown(from, half, cv::Size(size.width / 2, size.height / 2));
    cv::pyrUp(half, to, size);
}

void BilateralSmooth(const cv::Mat& from, cv::Mat& to)
{
    cv::bilateralFilter(from, to, BILATERAL_DIAMETER, BILATERAL_SIGMA, BILATERAL_SIGMA);
}
