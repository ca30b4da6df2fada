#pragma once

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <boost/json/object.hpp>

#include <optional>

// The App Store downloads report, made up: nothing on this server sees the store, so every count
// comes from a generator seeded by the day, the country and the app, and the server's (test) clock
// decides which days have been reported. Three apps, fifty storefronts, reports since a fixed
// first day; the newest reported day is yesterday.
namespace devserver::downloads {

struct StoreApp {
    const char* appleId;
    const char* title;
};
const QList<StoreApp>& storeApps();
const QList<QString>& storefronts();  // alpha-2, upper case
QDate firstReportDate();

// Downloads (and re-downloads) of one app in one storefront on one day.
qint64 downloadsOn(const QDate& day, int country, int app);
qint64 redownloadsOn(const QDate& day, int country, int app);

// What the report is asked for (read from the route's query by ConsoleQuery.h).
struct Query {
    qint64 days = 30;  // 0 for all time
    std::optional<QString> country;
};

// The report of `query` as of `today`: {firstReportDate, lastReportDate, updatedAt, range, country?,
// apps, daily, countries, configured: true, syncing}.
boost::json::object report(const Query& query, const QDate& today, const QString& updatedAt, bool syncing);

}  // namespace devserver::downloads
