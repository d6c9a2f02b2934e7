/*
 * Converts between QDateTime and the stored day count from the shared epoch. Either way the result
 * is invalid when the value is not finite or falls outside the years 100 to 9999.
 */
#include "platform/oledatetime.h"

#include <cmath>

namespace {
const QDate EPOCH(1899, 12, 30);
constexpr qint64 MSECS_PER_DAY = 86400000;
// 1 January 100 and the end of 31 December 9999.
constexpr double MIN_DAYS = -657434.0;
constexpr double MAX_DAYS = 2958466.0;

bool InRange(double days)
{
    return std::isfinite(days) && days >= MIN_DAYS && days < MAX_DAYS;
}
} // namespace

COleDateTime COleDateTime::GetCurrentTime()
{
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return FromQDateTime(now);
}

COleDateTime COleDateTime::FromQDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return COleDateTime(0.0, invalid);
    const qint64 wholeDays = EPOCH.daysTo(dateTime.date());
    const double fraction = double(dateTime.time().msecsSinceStartOfDay()) / MSECS_PER_DAY;
    // Before the epoch the fraction is subtracted: 29 December 1899 at 06:00 is -1 day plus 0.25,
    // giving -1 - 0.25 = -1.25.
    const double days = wholeDays < 0 ? double(wholeDays) - fraction : double(wholeDays) + fraction;
    return InRange(days) ? COleDateTime(days) : COleDateTime(0.0, invalid);
}

QDateTime COleDateTime::ToQDateTime() const
{
    if (m_status != valid || !InRange(m_dt))
        return QDateTime();
    const double wholeDays = std::trunc(m_dt);
    // Rounding can reach a whole day, for example 0.9999999999 days rounds to 86400000 ms. That
    // day is carried into the date below, giving midnight of the next day.
    const qint64 msecs = std::llround(std::fabs(m_dt - wholeDays) * MSECS_PER_DAY);
    const QDate date = EPOCH.addDays(qint64(wholeDays) + msecs / MSECS_PER_DAY);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msecs % MSECS_PER_DAY)));
}
