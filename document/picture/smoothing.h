#pragma once

#include <opencv2/core.hpp>

// The two smoothing steps that rectification and edge detection share.

// Gaussian pyramid down to half the size (rounded down) and back up to from's size: a
// blur that keeps odd widths and heights. Pictures less than two pixels wide or high
// have no half size and are copied unchanged. to may be from.
void PyramidSmooth(const cv::Mat& from, cv::Mat& to);

// Edge-preserving smoothing over a 3 x 3 window, colour and space sigma 100. to must
// not be from.
void BilateralSmooth(const cv::Mat& from, cv::Mat& to);
