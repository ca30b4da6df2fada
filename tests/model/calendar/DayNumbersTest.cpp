#include "model/calendar/DayNumbers.h"

#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtCore/QString>

namespace dayNumbersTest {

using namespace pennrook::model;

// The day number of a stored day key is the calendar's Julian day of its date, on every day of two
// centuries and at the ends of the calendar; 0 for a date of the plain form that is no day.
TEST(DayNumbers, AreTheCalendarsJulianDays)
{
    for (QDate d(1899, 12, 1); d <= QDate(2101, 1, 31); d = d.addDays(1))
        ASSERT_EQ(calendar::plainDayNumber(d.toString(u"yyyy-MM-dd")), d.toJulianDay()) << d.toString(Qt::ISODate).toStdString();
    const struct {
        const char* date;
        qint64 day;
    } edges[] = {
        {"0001-01-01", QDate(1, 1, 1).toJulianDay()},
        {"0004-02-29", QDate(4, 2, 29).toJulianDay()},
        {"9999-12-31", QDate(9999, 12, 31).toJulianDay()},
        {"0000-01-01", 0},  // the calendar has no year 0
        {"1900-02-29", 0},
        {"2100-02-29", 0},
        {"2000-02-30", 0},
        {"2025-04-31", 0},
        {"2025-00-10", 0},
        {"2025-13-01", 0},
        {"2025-01-00", 0},
        {"2025-01-32", 0},
    };
    for (const auto& c : edges) EXPECT_EQ(calendar::plainDayNumber(QString::fromLatin1(c.date)), c.day) << c.date;

    // Texts of nearly the plain form: a unit next to the digits in place of a digit (':' and '?'
    // just above them, '/' just below), one that is a digit in its low byte only, other digits and
    // separators, and other lengths.
    for (const char16_t* odd : {u"2025-03-0:", u"2025-03-0?", u"2025-03-/5", u"2025-0:-05", u"2?25-03-05",
                                u"2025-03-1\u0131", u"2025-03-\u0661\u0665", u"\uFF12\uFF10\uFF12\uFF15-03-05",
                                u"2025/03/05", u"2025-03_05", u"2025-03-051", u"2025-03-5"}) {
        const QString date = QString::fromUtf16(odd);
        EXPECT_EQ(calendar::plainDayNumber(date), 0) << date.toStdString();
    }
}

}  // namespace dayNumbersTest
