/*
 * Tests COleDateTime's conversion to and from QDateTime, where a value counts days from midnight
 * of 30 December 1899 and its fraction gives the time of day. Each table case is checked both
 * ways. Invalid or null status, day counts outside years 100 to 9999, and invalid QDateTimes all
 * give invalid results. GetCurrentTime is checked to carry no milliseconds.
 */
#include "platform/oledatetime.h"

#include <gtest/gtest.h>

namespace {

TEST(OleDateTime, CountsDaysFromTheEndOf1899WithTheTimeAsFraction)
{
    const struct {
        double days;
        QDateTime dateTime;
    } cases[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {1.0, QDateTime(QDate(1899, 12, 31), QTime(0, 0))},
        {2.75, QDateTime(QDate(1900, 1, 1), QTime(18, 0))},
        {43831.5, QDateTime(QDate(2020, 1, 1), QTime(12, 0))},
        // Before the epoch the fraction still counts forward from midnight.
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {-2.0, QDateTime(QDate(1899, 12, 28), QTime(0, 0))},
        {-657434.0, QDateTime(QDate(100, 1, 1), QTime(0, 0))},
        {2958465.5, QDateTime(QDate(9999, 12, 31), QTime(12, 0))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(COleDateTime(c.days).ToQDateTime(), c.dateTime) << c.days;
        // The way back must give a valid value equal to the day count, so each case checks both
        // directions.
        const COleDateTime back = COleDateTime::FromQDateTime(c.dateTime);
        EXPECT_EQ(back.m_status, COleDateTime::valid) << c.days;
        EXPECT_DOUBLE_EQ(back.m_dt, c.days);
    }
    // -0.5 and 0.5 are the same moment: the sign only says which way the days count.
    EXPECT_EQ(COleDateTime(-0.5).ToQDateTime(), QDateTime(QDate(1899, 12, 30), QTime(12, 0)));
}

TEST(OleDateTime, InvalidValuesStayInvalid)
{
    EXPECT_FALSE(COleDateTime(100.0, COleDateTime::invalid).ToQDateTime().isValid());
    EXPECT_FALSE(COleDateTime(100.0, COleDateTime::null).ToQDateTime().isValid());
    // 3e6 lies past 2958465.5, which is noon on 31 December 9999, and -7e5 lies before -657434,
    // which is 1 January 100, so both are out of range.
    EXPECT_FALSE(COleDateTime(3e6).ToQDateTime().isValid());
    EXPECT_FALSE(COleDateTime(-7e5).ToQDateTime().isValid());
    EXPECT_EQ(COleDateTime::FromQDateTime(QDateTime()).m_status, COleDateTime::invalid);
    EXPECT_EQ(COleDateTime::FromQDateTime(QDateTime(QDate(10000, 1, 1), QTime(0, 0))).m_status,
              COleDateTime::invalid);
    EXPECT_EQ(COleDateTime::FromQDateTime(QDateTime(QDate(99, 12, 31), QTime(0, 0))).m_status,
              COleDateTime::invalid);
}

TEST(OleDateTime, NowIsTakenToTheWholeSecond)
{
    // Taking a second off leaves room for the dropped milliseconds: 10:00:00.700 taken as
    // 10:00:00.000 is still not before 09:59:59.700.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime now = COleDateTime::GetCurrentTime().ToQDateTime();
    EXPECT_EQ(now.time().msec(), 0);
    EXPECT_GE(now, before);
    EXPECT_LE(now, QDateTime::currentDateTime());
}

} // namespace
