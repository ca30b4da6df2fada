#pragma once

#include "platform/JsonReader.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <expected>
#include <optional>

// The App Store downloads report of an admin app: first-time downloads per UTC day, app and
// country for one range, with re-downloads counted apart. Every key is required but the report
// dates and the country; one bad day, app or country fails the whole report.
namespace pennrook::model::admin {

using platform::DecodeError;
using platform::JsonReader;

struct AdminDownloads {
    struct Range {
        QString start;
        QString end;
        qint64 days = 0;  // 0 for all time
        static std::expected<Range, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Range&) const = default;
    };
    struct Device {
        QString device;
        qint64 downloads = 0;
        static std::expected<Device, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Device&) const = default;
    };
    struct App {
        QString appleId;
        QString title;
        qint64 downloads = 0;
        qint64 redownloads = 0;
        qint64 allTimeDownloads = 0;
        QList<Device> devices;
        static std::expected<App, DecodeError> decode(const JsonReader& reader);
        bool operator==(const App&) const = default;
    };
    // Downloads of one UTC day, by App Store identifier.
    struct Day {
        QString date;
        QMap<QString, qint64> downloads;
        static std::expected<Day, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Day&) const = default;
    };
    struct Country {
        QString country;
        QMap<QString, qint64> downloads;
        qint64 total = 0;
        static std::expected<Country, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Country&) const = default;
    };

    std::optional<QString> firstReportDate;
    std::optional<QString> lastReportDate;
    std::optional<QString> updatedAt;
    Range range;
    std::optional<QString> country;
    QList<App> apps;
    QList<Day> daily;
    QList<Country> countries;
    bool configured = false;
    bool syncing = false;

    static std::expected<AdminDownloads, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminDownloads&) const = default;
};

// The ranges the console asks the report for, by their number of days.
enum class AdminDownloadsRange { week = 7, month = 30, quarter = 90, year = 365, all = 0 };
inline constexpr AdminDownloadsRange kAdminDownloadsRanges[] = {AdminDownloadsRange::week, AdminDownloadsRange::month,
                                                                AdminDownloadsRange::quarter, AdminDownloadsRange::year,
                                                                AdminDownloadsRange::all};
std::optional<AdminDownloadsRange> adminDownloadsRangeFromDays(qint64 days);
// "Last 7 days" ... "Last 365 days", "All time".
QString adminPeriodLabel(AdminDownloadsRange range);
// The "days" query of the report: the day count, or "all" for the whole history.
QString adminDownloadsDaysQuery(AdminDownloadsRange range);

}  // namespace pennrook::model::admin
