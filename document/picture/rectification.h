#pragma once

#include "geometry/box2d.h"
#include "geometry/point2d.h"

#include <QString>

#include <opencv2/core.hpp>

#include <array>

// Rectification of a picture to the reference rectangle photographed with the template:
// the picture is warped so that the picked corners form an upright rectangle of the
// reference's proportions, which gives the picture its true scale.

using CornerPoints = std::array<cv::Point2f, 4>;

// What rectifying a picture gives the job.
struct ReferenceRectification {
    // The picked corners and where they go, in image pixels (y downwards, pixel i spanning
    // i to i + 1 as the picture entity draws it), in the order top-left, bottom-left,
    // bottom-right, top-right.
    CornerPoints source;
    CornerPoints target;
    // Pixels of the rectified picture per millimetre along x and along y.
    double scaleX = -1.0;
    double scaleY = -1.0;
    // The size in millimetres of the picture entity that shows the rectified picture.
    double pictureWidth = 0.0;
    double pictureHeight = 0.0;
    // The job's extents around that picture.
    CBox2D extents;
    // Millimetres per pixel (ComputePixelSize).
    double pixelSize = 0.0;
    // The rectified copy of the picture; empty until it has been written.
    QString rectifiedPath;
};

// The millimetres per pixel of a picture with these scale factors: 1 / max(min, 0.1).
double ComputePixelSize(double scaleX, double scaleY);

// Works out the rectification (all but the path) from the four corners as picked on the
// picture entity (drawing coordinates, y upwards, one unit per pixel, in the order of
// ReferenceRectification::source), the entity's width and height (the height's sign is
// ignored) and the reference rectangle's length along x and width along y. The measured
// height sets the scale; the target keeps it, takes its width from the reference's
// proportions and is centred on the measured rectangle. False when a size is not
// positive or the corners span no rectangle: a measured height below one pixel (also
// when bottom and top are swapped), a measured width below one pixel, or three corners
// on one line.
bool PlanRectification(const std::array<CPoint2D, 4>& corners, double pictureWidth, double pictureHeight, double length,
                       double width, ReferenceRectification& plan);

// Warps the picture so that the source points go to the target points (pixel i spanning
// i to i + 1; bicubic; the area outside the source repeats its border, so that it adds
// no edge), smooths it and writes it with SavePictureJpeg; answers that path, or empty
// after a message.
QString RectifyPicture(const CornerPoints& source, const CornerPoints& target, const QString& path);

// PlanRectification, then RectifyPicture of the picture at picturePath. On success the
// whole result, path included, goes to result; otherwise the failure has been reported
// and result is unchanged.
bool RectifyToReference(const QString& picturePath, const std::array<CPoint2D, 4>& corners, double pictureWidth,
                        double pictureHeight, double length, double width, ReferenceRectification& result);
