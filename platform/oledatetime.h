#pragma once

#include <QDateTime>

#include <cstdint>

// The framework's date and time value as job files store it: days since midnight of
// 30 December 1899 (local time, no zone) with the time of day as the fraction, and a
// status. Before that day the fraction still counts forward from midnight: -1.25 is
// 29 December 1899, 06:00.
class COleDateTime {
public:
    enum DateTimeStatus : std::int32_t { valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;
    explicit COleDateTime(double days, DateTimeStatus status = valid) : m_dt(days), m_status(status) {}

    // Now, to the whole second.
    static COleDateTime GetCurrentTime();
    // Invalid for an invalid date and time or one outside the years 100 to 9999.
    static COleDateTime FromQDateTime(const QDateTime& dateTime);
    // To the millisecond; an invalid QDateTime unless the status is valid and the value
    // lies within the years 100 to 9999.
    QDateTime ToQDateTime() const;

    double m_dt = 0.0;
    DateTimeStatus m_status = valid;

    friend bool operator==(const COleDateTime&, const COleDateTime&) = default;
};
