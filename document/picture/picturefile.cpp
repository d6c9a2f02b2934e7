#include "document/picture/picturefile.h"

#include "document/picture/jpegphotograph.h"
#include "foundation/filerefusal.h"
#include "foundation/picturereader.h"
#include "platform/filebytes.h"
#include "platform/filelimits.h"
#include "platform/messages.h"
#include "resources/stringids.h"

#include <QSysInfo>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace {
// The picture's pixels as OpenCV holds a colour picture: three 8-bit channels in the
// order blue, green, red. A decoded photograph comes as 32-bit pixels whose bytes lie in
// memory as blue, green, red and an unused one; those are taken over in one pass into
// the buffer that is used. Any other format goes through Qt's conversion.
cv::Mat ToColourMat(QImage picture)
{
    cv::Mat colour;
    if (picture.format() == QImage::Format_RGB32 && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        const cv::Mat bgrx(picture.height(), picture.width(), CV_8UC4, const_cast<uchar*>(picture.constBits()),
                           std::size_t(picture.bytesPerLine()));
        cv::cvtColor(bgrx, colour, cv::COLOR_BGRA2BGR);
        return colour;
    }
    const QImage bgr = std::move(picture).convertToFormat(QImage::Format_BGR888);
    return cv::Mat(bgr.height(), bgr.width(), CV_8UC3, const_cast<uchar*>(bgr.constBits()),
                   std::size_t(bgr.bytesPerLine()))
        .clone();
}

bool EncodeJpeg(const cv::Mat& image, std::vector<uchar>& bytes)
{
    try {
        return !image.empty() && cv::imencode(".jpg", image, bytes);
    } catch (const cv::Exception&) {
        return false;
    }
}

// A link placed at the name (beside the user's picture, perhaps in a shared folder) is
// replaced, never written through.
FileWriteStatus WriteAtomically(const QString& path, const std::vector<uchar>& bytes)
{
    return ReplaceFileAt(path, [&bytes](ReplacementFile& file) {
        return file.Write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    });
}
} // namespace

bool ReadPicture(const QString& path, cv::Mat& image)
{
    // The picture is decoded by the reader the picture entity uses, so that both take the
    // same formats and see the same pixels (OpenCV's own reader knows other formats and
    // no GIF). The reader refuses a picture stating too many pixels before decoding it;
    // that refusal is told apart here, to say so.
    CPictureReader reader(path);
    const QSize stated = reader.StatedSize();
    if (stated.isValid() && !IsTakenPictureSize(stated)) {
        ShowMessage(IDS_PICTURE_TOO_LARGE, {path, QString::number(stated.width()), QString::number(stated.height())},
                    MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    if (reader.IsJpeg()) {
        const std::optional<QByteArray> bytes = ReadFileBytes(path, MAX_PICTURE_FILE_SIZE);
        if (bytes && DecodeJpegPhotograph(*bytes, stated, image))
            return true;
    }
    QImage picture = reader.Read();
    if (picture.isNull()) {
        ShowMessage(IDS_PICTURE_UNREADABLE, {path}, MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    image = ToColourMat(std::move(picture));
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
    if (!EncodeJpeg(image, bytes)) {
        ShowMessage(IDS_PICTURE_NOT_WRITTEN, {target}, MessageButtons::Ok, MessageIcon::Error);
        return {};
    }
    if (const FileWriteStatus written = WriteAtomically(target, bytes); written != FileWriteStatus::ok) {
        ShowFileWriteFailure(IDS_PICTURE_NOT_WRITTEN, target, written, MessageIcon::Error);
        return {};
    }
    return target;
}
