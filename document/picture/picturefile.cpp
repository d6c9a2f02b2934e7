#include "document/picture/picturefile.h"

#include "platform/messages.h"
#include "resources/stringids.h"

#include <QFile>
#include <QImageReader>
#include <QSaveFile>

#include <opencv2/imgcodecs.hpp>

#include <vector>

namespace {
// The size the picture's header states, read without decoding it; empty when the file
// is not a picture the program can show.
QSize StatedPictureSize(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    return size.isValid() ? size : QSize();
}

bool EncodeJpeg(const cv::Mat& image, std::vector<uchar>& bytes)
{
    try {
        return !image.empty() && cv::imencode(".jpg", image, bytes);
    } catch (const cv::Exception&) {
        return false;
    }
}

bool WriteAtomically(const QString& path, const std::vector<uchar>& bytes)
{
    QSaveFile file(path);
    const auto size = qint64(bytes.size());
    return file.open(QIODevice::WriteOnly) && file.write(reinterpret_cast<const char*>(bytes.data()), size) == size &&
           file.commit();
}
} // namespace

bool ReadPicture(const QString& path, cv::Mat& image)
{
    // The decoder would allocate and fill whatever size a header states, so a few bytes
    // could ask for gigabytes: the size is checked before anything is decoded.
    const QSize stated = StatedPictureSize(path);
    if (!stated.isEmpty() && qint64(stated.width()) * stated.height() > MAX_PICTURE_PIXELS) {
        ShowMessage(IDS_PICTURE_TOO_LARGE, {path, QString::number(stated.width()), QString::number(stated.height())},
                    MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    cv::Mat read;
    try {
        read = cv::imread(QFile::encodeName(path).toStdString(), cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
    } catch (const cv::Exception&) {
        read.release();
    }
    if (stated.isEmpty() || read.empty()) {
        ShowMessage(IDS_PICTURE_UNREADABLE, {path}, MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    image = read;
    return true;
}

QString ProcessedPicturePath(const QString& path)
{
    return path + QStringLiteral(".jpg");
}

QString SavePictureJpeg(const QString& path, const cv::Mat& image)
{
    const QString target = ProcessedPicturePath(path);
    std::vector<uchar> bytes;
    if (!EncodeJpeg(image, bytes) || !WriteAtomically(target, bytes)) {
        ShowMessage(IDS_PICTURE_NOT_WRITTEN, {target}, MessageButtons::Ok, MessageIcon::Error);
        return {};
    }
    return target;
}
