/*
 * Reduces a downloads report to what one view shows: all apps together or the one matching the
 * current admin app. AdminDownloadsScope::make works in a fixed order, as apps and their total
 * come first, countries and days are then counted over those apps, and chart bars are built from
 * the finished days. Small helpers used across the downloads code sit beside it, for sums, country
 * labels, palette indexes, percentages, colours and sign-ups. Country labels are the only state
 * kept between calls.
 */
#include "model/admin/AdminDownloadsScope.h"

#include "model/admin/AdminDates.h"
#include "model/admin/AdminDisplay.h"
#include "platform/KeptCaches.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pennrook::model::admin {

namespace {
constexpr auto kBuiltInId = "pennrook";
}  // namespace

qint64 adminSaturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Two numbers can only overflow when they have the same sign, so the sign of b tells which end
    // was passed.
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

bool adminStoreAppMatches(const AdminDownloads::App& app, const AdminScopeApp& admin, const AdminStoreIdentity& identity)
{
    if (admin.id == QLatin1String(kBuiltInId)) return app.appleId == identity.ownAppleId;
    // The own app belongs to the built-in admin app alone; without this line, a similar name could
    // claim it for another.
    if (app.appleId == identity.ownAppleId) return false;
    const QString name = admin.name.toLower();
    // Empty texts must be ruled out first, since every string contains the empty one and the test
    // below would match any app.
    if (name.isEmpty()) return false;
    const QString title = app.title.toLower();
    if (title.isEmpty()) return false;
    // Either text may be the longer one: "Notes" matches "Notes for Teams" and the other way
    // round, ignoring case.
    return title.contains(name) || name.contains(title);
}

AdminDownloadsScope AdminDownloadsScope::make(const AdminDownloads& data, const QList<AdminScopeApp>& registered,
                                              bool combined, const AdminScopeApp& current,
                                              const AdminStoreIdentity& identity)
{
    AdminDownloadsScope s;
    // The whole report stays beside the filtered lists, because map tiles and palette indexes are
    // worked out from all its countries and apps.
    s.data = data;
    s.combined = combined;
    for (const AdminDownloads::App& app : data.apps) {
        if (combined || adminStoreAppMatches(app, current, identity)) {
            s.apps.append(app);
            s.total = adminSaturatingAdd(s.total, app.downloads);
            s.redownloads = adminSaturatingAdd(s.redownloads, app.redownloads);
        }
        // Names are collected for apps outside the scope too. The first entry of an id decides,
        // and so does the first registered app that matches; without a match the store title
        // stays.
        if (s.names.contains(app.appleId)) continue;
        QString name = app.title;
        for (const AdminScopeApp& admin : registered)
            if (adminStoreAppMatches(app, admin, identity)) {
                name = admin.name;
                break;
            }
        s.names.insert(app.appleId, name);
    }

    for (const AdminDownloads::Country& country : data.countries) {
        qint64 t = 0;
        for (const AdminDownloads::App& app : s.apps) t = adminSaturatingAdd(t, country.downloads.value(app.appleId, 0));
        // Countries without downloads from the apps in scope get no row, so every row has a total
        // of at least 1.
        if (t < 1) continue;
        const AdminCountryLabel label = adminCountryLabel(country.country);
        const double fraction = s.total < 1 ? 0.0 : double(t) / double(s.total);
        // The row takes the country's counts for all apps, including those out of scope; readers
        // pick the ones they need by app id.
        s.countries.append({country.country, label.name, label.flag, t, fraction, country.downloads});
    }
    std::stable_sort(s.countries.begin(), s.countries.end(), [](const CountryRow& a, const CountryRow& b) {
        // Equal totals are ordered by code, so the list doesn't depend on the report's order.
        if (a.total != b.total) return a.total > b.total;
        return a.code < b.code;
    });

    s.days.reserve(data.daily.size());
    // Days whose date can't be read are left out. The rest are moved to the start of their UTC
    // day.
    for (const AdminDownloads::Day& day : data.daily)
        if (const auto d = adminUTCDay(day.date)) s.days.append({adminUTCStart(*d), day.downloads});
    s.dates.reserve(s.days.size());
    // Copied from s.days, not from data.daily, so a skipped day is missing from both and the
    // indexes still match.
    for (const Day& d : s.days) s.dates.append(d.date);

    QList<QString> appNames;
    appNames.reserve(s.apps.size());
    for (const AdminDownloads::App& app : s.apps) appNames.append(s.names.value(app.appleId, app.title));
    const int appCount = int(s.apps.size());
    s.bars.reserve(s.days.size() * appCount);
    for (int i = 0; i < s.days.size(); ++i)
        for (int j = 0; j < appCount; ++j)
            s.bars.append({i * appCount + j, s.days[i].date, appNames[j], s.days[i].downloads.value(s.apps[j].appleId, 0)});
    return s;
}

qint64 AdminDownloadsScope::dayTotal(const Day& day) const
{
    qint64 t = 0;
    for (const AdminDownloads::App& app : apps) t = adminSaturatingAdd(t, day.downloads.value(app.appleId, 0));
    return t;
}

namespace {

// The countries' labels by code. Read and written on the GUI thread only, like the views that show
// the rows. The codes come from the server's answers: past a world's worth of them the memo starts
// again.
struct CountryLabels final : platform::KeptCache {
    CountryLabels() : KeptCache("country labels", Follows::nothing) {}

    platform::KeptCacheFill fill() const override { return {labels.size(), labels.size(), kBound}; }
    void clear() override { labels.clear(); }

    static constexpr qsizetype kBound = 512;
    QHash<QString, AdminCountryLabel> labels;
};

}  // namespace

AdminCountryLabel adminCountryLabel(const QString& code)
{
    QHash<QString, AdminCountryLabel>& labels = platform::KeptCaches::shared().of<CountryLabels>().labels;
    const auto hit = labels.constFind(code);
    if (hit != labels.constEnd()) return *hit;
    AdminCountryLabel label{countryName(code).value_or(code), countryFlag(code).value_or(QString())};
    // Emptied before the insert, so the memo never holds more than kBound labels. The label is a
    // local copy and survives the clearing.
    if (labels.size() >= CountryLabels::kBound) labels.clear();
    labels.insert(code, label);
    return label;
}

int adminDownloadsAppPaletteIndex(const QString& appleId, const QList<AdminDownloads::App>& apps,
                                  const AdminStoreIdentity& identity)
{
    if (appleId == identity.ownAppleId) return 0;
    QList<QString> others;
    for (const AdminDownloads::App& app : apps)
        if (app.appleId != identity.ownAppleId) others.append(app.appleId);
    // Sorting by id makes the colour independent of the report's order. The order is that of text:
    // "100" comes before "20", so "100" gets index 1 and "20" gets 2.
    std::sort(others.begin(), others.end());
    const qsizetype at = others.indexOf(appleId);
    constexpr int cycle[] = {1, 2, 6, 3};
    // An id not in the list gets the first colour of the cycle, and the fifth other app starts the
    // cycle again.
    return cycle[(at < 0 ? 0 : at) % 4];
}

QString adminPercentOneDecimal(double fraction)
{
    return QLocale::system().toString(fraction * 100.0, 'f', 1) + u'%';
}

QString adminShareOfTotal(std::optional<qint64> part, std::optional<qint64> whole)
{
    // The check for a whole below 1 also prevents a division by zero. 37 of 1000 is 3.7 and reads
    // 4%.
    if (!part || !whole || *whole < 1) return QStringLiteral("—");
    return QString::number(qint64(std::round(double(*part) / double(*whole) * 100.0))) + u'%';
}

quint32 adminHexRGB(const QString& text)
{
    QString digits = text.trimmed();
    digits.remove(u'#');
    quint64 value = 0;
    for (const QChar c : digits) {
        const int d = QStringView(&c, 1).toInt(nullptr, 16);
        const bool hex = (c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f');
        // Reading stops at the first character that isn't a hex digit and keeps what came before,
        // so "12AB" gives 0x0012AB and text without digits gives 0.
        if (!hex) break;
        value = ((value << 4) | quint64(d)) & 0xFFFFFFFFFFull;  // only the low 24 bits count in the end
    }
    return quint32(value & 0xFFFFFF);
}

std::optional<qint64> adminDownloadsRangeSignups(const AdminDownloads::Range& range, bool allTime,
                                                 std::optional<qint64> retentionUsers,
                                                 const QList<AdminSignupDay>& builtInDaily)
{
    // For all time the account total is the answer, and the daily list isn't looked at.
    if (allTime) return retentionUsers;
    qint64 kept = 0;
    qint64 sum = 0;
    bool complete = true;
    for (const AdminSignupDay& day : builtInDaily) {
        if (day.date < range.start || day.date > range.end) continue;
        ++kept;
        if (!day.newSignups) complete = false;
        else sum = adminSaturatingAdd(sum, *day.newSignups);
    }
    // A partial sum would pass for a full one, so there is no result unless the range has exactly
    // as many entries as days, each with a count. 29 entries for 30 days give none.
    if (kept != range.days || !complete) return std::nullopt;
    return sum;
}

}  // namespace pennrook::model::admin
