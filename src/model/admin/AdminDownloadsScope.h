#pragma once

#include "model/admin/AdminDownloads.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

// The downloads report cut down to the admin apps in scope, with what the downloads views draw:
// totals, one row per country, the days, one bar per day and app, and a name per App Store app.
// Built once per reply and scope (not per paint): linear in the report, plus one sort of the
// countries.
namespace pennrook::model::admin {

// The App Store identities the console knows by itself: the product's own app, and the word in
// the name or title of the other app that has its own brand in the console.
struct AdminStoreIdentity {
    QString ownAppleId = QStringLiteral("6479462721");
    QString otherAppleId = QStringLiteral("6502817736");
    QString otherAppWord = QStringLiteral("tamsel");
};

// A registered admin app as the scope sees it.
struct AdminScopeApp {
    QString id;  // "pennrook" for the built-in app
    QString name;
};

// Whether an App Store app belongs to an admin app: the built-in app has exactly the product's own
// App Store app; any other has the apps (never the product's own) whose lower-cased title and its
// lower-cased name contain one another.
bool adminStoreAppMatches(const AdminDownloads::App& app, const AdminScopeApp& admin, const AdminStoreIdentity& identity);

struct AdminDownloadsScope {
    struct Day {
        QDateTime date;                   // 00:00 UTC
        QMap<QString, qint64> downloads;  // every app of the report, by App Store identifier
        bool operator==(const Day&) const = default;
    };
    struct Bar {
        int id = 0;  // day index × apps in scope + app index
        QDateTime date;
        QString name;
        qint64 count = 0;
        bool operator==(const Bar&) const = default;
    };
    struct CountryRow {
        QString code;  // as the report writes it
        QString name;
        QString flag;  // empty when there is none
        qint64 total = 0;
        double fraction = 0;  // of the scope's total; 0 when that is 0
        QMap<QString, qint64> byApp;
        bool operator==(const CountryRow&) const = default;
    };

    AdminDownloads data;
    QList<AdminDownloads::App> apps;
    bool combined = false;
    qint64 total = 0;
    qint64 redownloads = 0;
    QList<CountryRow> countries;
    QList<Day> days;
    QList<QDateTime> dates;
    QList<Bar> bars;
    QHash<QString, QString> names;

    // `registered`: every admin app, the built-in one first. `combined`: all apps are shown at once.
    // `current`: the admin app shown alone otherwise.
    static AdminDownloadsScope make(const AdminDownloads& data, const QList<AdminScopeApp>& registered, bool combined,
                                    const AdminScopeApp& current, const AdminStoreIdentity& identity = {});

    // The downloads of the apps in scope on one day.
    qint64 dayTotal(const Day& day) const;

    bool operator==(const AdminDownloadsScope&) const = default;
};

// The country's name and flag, remembered for the run (the name is the code when unknown).
struct AdminCountryLabel {
    QString name;
    QString flag;
};
AdminCountryLabel adminCountryLabel(const QString& code);

// The chart colour of an App Store app, as a position in the design palette: 0 for the product's
// own app, else one of 1, 2, 6, 3 by the app's place among the report's other apps, so that an app
// keeps its colour whichever admin app is shown.
int adminDownloadsAppPaletteIndex(const QString& appleId, const QList<AdminDownloads::App>& apps,
                                  const AdminStoreIdentity& identity = {});

// "12.3%" in the user's locale.
QString adminPercentOneDecimal(double fraction);
// "38%", "—" when a side is missing or the whole is below 1.
QString adminShareOfTotal(std::optional<qint64> part, std::optional<qint64> whole);
// The 24-bit colour of a "#RRGGBB" text (blanks and "#" ignored); black when unreadable.
quint32 adminHexRGB(const QString& text);

// One day of the built-in app's daily statistics, for the sign-ups of a downloads range.
struct AdminSignupDay {
    QString date;
    std::optional<qint64> newSignups;
};
// The sign-ups that go with a downloads range: all accounts for all time, else the sum over the
// range's days, and nothing unless every day of the range is there with its sign-ups.
std::optional<qint64> adminDownloadsRangeSignups(const AdminDownloads::Range& range, bool allTime,
                                                 std::optional<qint64> retentionUsers,
                                                 const QList<AdminSignupDay>& builtInDaily);

// A sum of server counts that saturates rather than overflows.
qint64 adminSaturatingAdd(qint64 a, qint64 b);

}  // namespace pennrook::model::admin
