#pragma once

#include "document/picture/contourtree.h"

#include <QString>

#include <opencv2/core.hpp>

// Edge detection: the outlines of a dark template on a light background in a rectified
// picture, traced into chains of lines at the picture's scale.

// Fills grey with a heavily smoothed grey version of the colour picture: bilateral
// smoothing of the colour picture, then grey, then pyramid and bilateral passes that
// flatten texture and JPEG noise while keeping the template's edges.
void PreprocessPicture(const cv::Mat& picture, cv::Mat& grey);

// Fills edges with the binary outline image of the grey picture: pixels brighter than
// 70 become 0 and all others 255, so the dark template becomes white.
void MakeEdgeImage(const cv::Mat& grey, cv::Mat& edges);

// Appends the outlines traced in the picture at path, in model units (pixels divided by
// the scale factors, y upwards). False, with contours unchanged, when the picture cannot
// be read (reported) or a scale factor is not positive.
bool DetectEdges(const QString& path, EdgeContours& contours, double scaleX, double scaleY);
