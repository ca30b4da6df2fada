#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <array>
#include <optional>
#include <utility>

namespace pennrook::model::spending {

// Twelve consecutive calendar months of day cells whose level (0 to 4) grows with the amount spent
// or received that day, ranked against every day of the window that had a positive total.
struct SpendingHeatmap {
    struct Day {
        QString id;  // "yyyy-MM-dd"
        int day = 1;
        double total = 0;
        int count = 0;
        int level = 0;
        bool isToday = false;
        bool isFuture = false;
        bool operator==(const Day&) const = default;
    };
    // Monday first, Sunday last; an absent cell lies before the 1st or after the last day.
    using Week = std::array<std::optional<Day>, 7>;
    struct Month {
        QString id;  // "yyyy-MM"
        int year = 0;
        int month = 1;
        QList<Week> weeks;  // 4 to 6
        // The month's days in calendar order.
        QList<Day> days() const;
        bool operator==(const Month&) const = default;
    };

    QList<Month> months;  // twelve, oldest first, ending with the requested last month
    int activeDays = 0;   // distinct day keys of the window whose total is above 0

    bool operator==(const SpendingHeatmap&) const = default;

    // The heat map of the twelve months ending with `lastMonth` (the month of `today` when that is
    // no month key), from (date, amount) pairs in any order. Dates count by their first ten
    // characters; shorter dates and dates outside the window are left out. Pure; never fails.
    static SpendingHeatmap build(const QList<std::pair<QString, double>>& entries, const QString& lastMonth,
                                 const QString& today);
    // year × 12 + month − 1 of a month key (a day key gives its month); none when it is no key.
    static std::optional<int> monthIndex(QStringView key);
    // "%04d-%02d" of a month index.
    static QString monthKey(int index);
    // The last month of the twelve-month window in which the period from `periodFirst` to
    // `periodLast` is shown, given today's month.
    static QString endMonth(const QString& periodFirst, const QString& periodLast, const QString& todayMonth);
    // The weekday of the 1st (0 Sunday … 6 Saturday) and the length of a month, in the proleptic
    // Gregorian calendar.
    static int weekdayOfFirst(int year, int month);
    static int daysInMonth(int year, int month);
};

}  // namespace pennrook::model::spending
