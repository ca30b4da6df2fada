#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::admin {

// The period of the console's reports: one month of a (Gregorian) year, or all time.
struct AdminPeriod {
    std::optional<int> year;
    std::optional<int> month;  // 1 to 12; both set, or neither for all time

    static AdminPeriod allTime() { return {}; }
    static AdminPeriod monthOf(int year, int month) { return {year, month}; }
    bool isAllTime() const { return !year || !month; }

    // "year" and "month" in decimal for a month ("2025", "3"); nothing for all time.
    QMap<QString, QString> queryParameters() const;

    bool operator==(const AdminPeriod& other) const
    {
        if (isAllTime() || other.isAllTime()) return isAllTime() == other.isAllTime();
        return *year == *other.year && *month == *other.month;
    }
};

}  // namespace pennrook::model::admin
