// Pictures, read as the picture pipeline and the picture entity read them. A picture
// that cannot be read, or whose header states more pixels than the program shows, is
// reported and nothing is read; both take the same pictures; small pictures that are
// read also go through undistortion and edge detection.

#include "fuzzsupport.h"

#include "document/picture/edgedetection.h"
#include "document/picture/picturefile.h"
#include "document/picture/undistortion.h"
#include "entities/entpicture.h"
#include "geometry/contour2d.h"

#include <QFile>

namespace {
// Pictures up to this many pixels also run through the pipeline; larger ones would
// only slow the search down.
constexpr qint64 PIPELINE_PIXELS = 256 * 256;

void CheckPipeline(const QString& path)
{
    const QString undistorted = UndistortPicture(path);
    FuzzCheck(undistorted.isEmpty() || QFile::exists(undistorted), "undistortion answered a file it did not write");
    EdgeContours chains;
    DetectEdges(path, chains, 1.0, 1.0);
    for (const auto& chain : chains)
        FuzzCheck(chain && chain->GetCount() > 0, "edge detection answered an empty chain");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzFile(QStringLiteral("Data/picture.jpg"), data, size);
    QFile::remove(ProcessedPicturePath(path));

    int messages = FuzzMessageCount();
    const cv::Mat untouched(1, 1, CV_8UC3, cv::Scalar::all(7));
    cv::Mat image = untouched;
    const bool read = ReadPicture(path, image);
    if (read) {
        FuzzCheck(FuzzMessageCount() == messages, "a picture that was read was reported");
        FuzzCheck(!image.empty() && image.type() == CV_8UC3, "a picture was read without three colour channels");
        FuzzCheck(qint64(image.cols) * image.rows <= MAX_PICTURE_PIXELS, "a picture beyond the limit was read");
        if (qint64(image.cols) * image.rows <= PIPELINE_PIXELS)
            CheckPipeline(path);
    } else {
        FuzzCheck(FuzzMessageCount() > messages, "a picture that was not read was not reported");
        FuzzCheck(image.data == untouched.data, "a picture that was not read changed the image");
    }

    messages = FuzzMessageCount();
    const std::unique_ptr<CEntPicture> picture = CEntPicture::FromFile(path);
    if (picture) {
        FuzzCheck(picture->GetWidth() > 0.0 && picture->GetHeight() < 0.0, "a picture entity has no size");
        FuzzCheck(!picture->GetPicture().IsEmpty(), "a picture entity holds no picture");
    } else {
        FuzzCheck(FuzzMessageCount() > messages, "a picture entity that was not made was not reported");
    }
    FuzzCheck(bool(picture) == read, "the picture entity and the picture processing disagree on a picture");
    return 0;
}
