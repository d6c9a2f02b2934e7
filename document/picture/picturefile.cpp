#include "document/picture/picturefile.h"

#include "platform/messages.h"
#include "resources/stringids.h"

#include <QFile>
#include <QSaveFile>

#include <opencv2/imgcodecs.hpp>

#include <vector>

namespace {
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
    cv::Mat read;
    try {
        read = cv::imread(QFile::encodeName(path).toStdString(), cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
    } catch (const cv::Exception&) {
        read.release();
    }
    if (read.empty()) {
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
