#include "document/picture/cameracalibration.h"

#include "foundation/filerefusal.h"
#include "platform/filebytes.h"
#include "platform/filelimits.h"
#include "platform/messages.h"
#include "resources/stringids.h"

#include <charconv>
#include <cmath>

namespace {
// One white-space separated word as a whole finite number, as "%lf" would read it when
// nothing follows the number.
bool ParseWord(const QByteArray& word, double& value)
{
    const char* first = word.constData();
    const char* last = first + word.size();
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && std::isfinite(value);
}

using CalibrationNumbers = std::array<double, CCameraCalibration::NUMBER_COUNT>;

// The nine numbers at the start of text; false when fewer can be read.
bool ParseNumbers(const QByteArray& text, CalibrationNumbers& numbers)
{
    const QList<QByteArray> words = text.simplified().split(' ');
    if (words.size() < CCameraCalibration::NUMBER_COUNT)
        return false;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (!ParseWord(words[int(i)], numbers[i]))
            return false;
    }
    return true;
}

// Undistortion divides by the focal lengths and by m22.
bool HasInvertibleMatrix(const CalibrationNumbers& numbers)
{
    return numbers[0] != 0.0 && numbers[2] != 0.0 && numbers[4] != 0.0;
}
} // namespace

bool CCameraCalibration::LoadFromFile(const QString& path)
{
    FileOpenStatus status = FileOpenStatus::ok;
    const std::optional<QByteArray> bytes = ReadFileBytes(path, MAX_CALIBRATION_FILE_SIZE, status);
    if (!bytes) {
        ShowFileRefusal(IDS_CALIBRATION_NOT_LOADED, path, status, MAX_CALIBRATION_FILE_SIZE, MessageIcon::Error);
        return false;
    }
    CalibrationNumbers numbers{};
    if (!ParseNumbers(*bytes, numbers) || !HasInvertibleMatrix(numbers)) {
        ShowMessage(IDS_CALIBRATION_REFUSED, {path}, MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    m_numbers = numbers;
    m_name = path.trimmed();
    ShowMessage(IDS_CALIBRATION_LOADED, {path}, MessageButtons::Ok, MessageIcon::Information);
    return IsLoaded();
}
