/*
 * Produces a made-up downloads report with nothing stored: a count is recomputed from a hash of
 * the day, the country's index, the app's index and a salt, so the same arguments give the same
 * number in any request. report() walks the days from the first report date to the day before
 * `today`, because the all-time totals need the whole history, and fills the other figures from
 * the requested range alone. Countries and apps are passed around as positions in the two fixed
 * lists, so the order of those lists is part of the data: moving an entry changes the figures of
 * past days.
 */
#include "ConsoleDownloads.h"

#include "DevServer.h"

#include <boost/json/array.hpp>

#include <vector>

namespace devserver::downloads {

namespace json = boost::json;

namespace {
// Unsigned arithmetic wraps on overflow by definition, so the result is the same on any platform.
// The steps are reversible, so two different inputs never give the same output.
quint64 mix(quint64 x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The factors keep the four parts apart: app and salt together stay below 101, and with the
// country they stay below 1'000'003. Country 1, app 2, salt 1 adds 101 + 14 + 1 = 116 to the day's
// part, a sum no other combination in use reaches.
quint64 seed(const QDate& day, int country, int app, int salt)
{
    return mix(quint64(day.toJulianDay()) * 1'000'003ull + quint64(country) * 101ull + quint64(app) * 7ull + quint64(salt));
}

// Bigger storefronts first; the product's own app sells best.
double weight(int country, int app)
{
    // Country 0 weighs 40, country 1 weighs 40 / 1.6 = 25, and the fall flattens from there. For
    // app 1 in country 1 the result is 25 * 0.55 = 13.75.
    const double byCountry = 40.0 / (1.0 + country * 0.6);
    const double byApp = app == 0 ? 1.0 : app == 1 ? 0.55 : 0.3;
    return byCountry * byApp;
}
}  // namespace

const QList<StoreApp>& storeApps()
{
    static const QList<StoreApp> apps = {
        {"6479462721", "Pennrook"},
        {"6502817736", "Tamsel"},
        {"6511402290", "Pennrook Lite"},
    };
    return apps;
}

const QList<QString>& storefronts()
{
    // Built once, on the first call, and alive until the program ends, so the reference stays
    // valid. The position is the country index that weight() ranks by: "ID" at 0 gets the largest
    // counts.
    static const QList<QString> codes = [] {
        QList<QString> out;
        for (const char* c : {"ID", "US", "MY", "SG", "GB", "DE", "AU", "JP", "NL", "FR", "CA", "PH", "TH", "VN", "IN",
                              "KR", "TW", "HK", "BR", "MX", "ES", "IT", "SE", "NO", "DK", "FI", "CH", "AT", "BE", "IE",
                              "NZ", "PL", "CZ", "PT", "TR", "AE", "SA", "ZA", "EG", "NG", "KE", "AR", "CL", "CO", "PE",
                              "IL", "GR", "HU", "RO", "UA"})
            out.append(QString::fromLatin1(c));
        return out;
    }();
    return codes;
}

QDate firstReportDate() { return QDate(2023, 6, 1); }

// The cast drops the fraction, so small storefronts often come out as 0. On the first report day,
// a Thursday, country 0 and app 0 give 40 * 1 * 1 * noise * 0.5, which is 0 to 19. Growth reaches
// 2 after 900 days.
qint64 downloadsOn(const QDate& day, int country, int app)
{
    const double w = weight(country, app);
    const quint64 h = seed(day, country, app, 1);
    // A weekly swing and a slow rise over the years, with noise: integer, never negative.
    const double weekly = 1.0 + 0.25 * ((day.dayOfWeek() >= 6) ? 1 : 0);
    const double growth = 1.0 + double(firstReportDate().daysTo(day)) / 900.0;
    const double noise = double(h % 1000) / 1000.0;
    return qint64(w * weekly * growth * noise * 0.5);
}

qint64 redownloadsOn(const QDate& day, int country, int app)
{
    // Salt 2 makes this draw independent of the downloads' noise. Remainders 0 to 7 of 100 count
    // as one, so about 8 in 100 combinations have a single re-download.
    return qint64(seed(day, country, app, 2) % 100) < 8 ? 1 : 0;
}

json::object report(const Query& query, const QDate& today, const QString& updatedAt, bool syncing)
{
    const QDate last = today.addDays(-1);
    const QDate first = firstReportDate();
    // Both ends count, hence the minus one: 7 days ending on 10 June start on 4 June. A range
    // reaching back before the first report day is cut to it.
    const QDate start = query.days == 0 ? first : std::max(first, last.addDays(-(query.days - 1)));
    const auto& apps = storeApps();
    const auto& codes = storefronts();
    const int appCount = int(apps.size());

    QList<int> countries;
    if (query.country) {
        const int i = int(codes.indexOf(*query.country));
        // A code that is not in the list leaves `countries` empty. The report is then still built,
        // with zero totals and no country entries, rather than refused.
        if (i >= 0) countries.append(i);
    } else {
        for (int i = 0; i < codes.size(); ++i) countries.append(i);
    }

    std::vector<qint64> appDownloads(appCount), appRedownloads(appCount), appAllTime(appCount);
    // The outer index is the position in `countries`, not the storefront index. With one country
    // chosen, k is 0 while countries[k] may be 12.
    std::vector<std::vector<qint64>> countryDownloads(countries.size(), std::vector<qint64>(appCount));
    json::array daily;
    // If `last` lies before the first report day, the loop never runs and the totals stay zero.
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const bool inRange = day >= start;
        std::vector<qint64> dayDownloads(appCount);
        for (qsizetype k = 0; k < countries.size(); ++k)
            for (int a = 0; a < appCount; ++a) {
                const qint64 n = downloadsOn(day, countries[k], a);
                // Must come before the range check, as days outside the range still count towards
                // the all-time figure.
                appAllTime[a] += n;
                if (!inRange) continue;
                dayDownloads[a] += n;
                countryDownloads[k][a] += n;
                appRedownloads[a] += redownloadsOn(day, countries[k], a);
            }
        if (!inRange) continue;
        json::object byApp;
        for (int a = 0; a < appCount; ++a) {
            appDownloads[a] += dayDownloads[a];
            byApp[apps[a].appleId] = dayDownloads[a];
        }
        daily.push_back(json::object{{"date", jsonString(day.toString(Qt::ISODate))}, {"downloads", std::move(byApp)}});
    }

    json::array appList;
    for (int a = 0; a < appCount; ++a) {
        // The device split of the range: most on iPhone, some on iPad, a few on Mac.
        const qint64 total = appDownloads[a];
        // Integer division rounds the two smaller shares down and the iPhone takes the rest, so
        // the three add up to the total: 47 gives 9 iPad, 2 Mac and 36 iPhone.
        const qint64 ipad = total / 5;
        const qint64 mac = total / 20;
        appList.push_back(json::object{
            {"appleId", apps[a].appleId},
            {"title", apps[a].title},
            {"downloads", total},
            {"redownloads", appRedownloads[a]},
            {"allTimeDownloads", appAllTime[a]},
            {"devices", json::array{json::object{{"device", "iPhone"}, {"downloads", total - ipad - mac}},
                                    json::object{{"device", "iPad"}, {"downloads", ipad}},
                                    json::object{{"device", "Desktop"}, {"downloads", mac}}}},
        });
    }
    json::array countryList;
    for (qsizetype k = 0; k < countries.size(); ++k) {
        json::object byApp;
        qint64 total = 0;
        for (int a = 0; a < appCount; ++a) {
            // Zero counts are left out here, and so is a country whose total is zero. The daily
            // entries above do keep their zeros, so a day lists each app.
            if (countryDownloads[k][a] == 0) continue;
            byApp[apps[a].appleId] = countryDownloads[k][a];
            total += countryDownloads[k][a];
        }
        if (total == 0) continue;
        countryList.push_back(json::object{{"country", jsonString(codes[countries[k]])}, {"downloads", std::move(byApp)}, {"total", total}});
    }

    json::object out{
        {"firstReportDate", jsonString(first.toString(Qt::ISODate))},
        {"lastReportDate", jsonString(last.toString(Qt::ISODate))},
        {"updatedAt", jsonString(updatedAt)},
        {"range", json::object{{"start", jsonString(start.toString(Qt::ISODate))}, {"end", jsonString(last.toString(Qt::ISODate))}, {"days", query.days}}},
        {"apps", std::move(appList)},
        {"daily", std::move(daily)},
        {"countries", std::move(countryList)},
        {"configured", true},
        {"syncing", syncing},
    };
    if (query.country) out["country"] = jsonString(*query.country);
    return out;
}

}  // namespace devserver::downloads
