/*
 * Turns one retention report into texts, fractions and colours that are ready to show. The
 * functions keep no state between calls: each reads the report it is given, and the two that
 * depend on time take the current moment as an argument. Rows come out in the report's own order,
 * so the wording and scaling that speak of a first or top entry rest on how the report is sorted.
 * Some results are pointers into the report's lists, so the report has to outlive them and stay
 * unchanged while they are used.
 */
#include "model/admin/AdminRetentionFigures.h"

#include "model/admin/AdminDates.h"
#include "model/admin/AdminDisplay.h"
#include "model/admin/AdminRevenue.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

namespace pennrook::model::admin {

namespace {

// Groups digits by the application's default locale. Texts built with QString::number instead,
// such as the country counts, stay ungrouped.
QString groupedCount(qint64 n) { return QLocale().toString(n); }

// Finds the checkpoint by its day value, not its position, so the report may list checkpoints in
// any order. The pointer aims into r.cameBack and is null when there is no 1-day entry, so callers
// test it before reading.
const AdminRetention::Return* dayOneReturn(const AdminRetention& r)
{
    for (const auto& ret : r.cameBack)
        if (ret.days == 1) return &ret;
    return nullptr;
}

// Settled sign-up weeks: a readable day at least 13 days in the past, with 5 or more people.
constexpr qint64 kSettledSeconds = 1123200;

}  // namespace

// Without a 1-day checkpoint the third tile stays in place and shows a dash as both value and
// detail. The tile ids and their order are fixed, whatever the report holds.
QList<AdminGrowthMetric> adminRetentionHeadline(const AdminRetention& r)
{
    const auto* d1 = dayOneReturn(r);
    const QString dash = QStringLiteral("—");
    return {
        {"signed", "Signed Up", groupedCount(r.users), "person.badge.plus", AdminGrowthColor::accent, 0,
         groupedCount(r.signedUpLast30Days) + QStringLiteral(" in the last 30 days"), {}, {}, AdminGrowthAppIcon::none},
        {"active", "Active This Week", groupedCount(r.activity.week), "waveform.path.ecg", AdminGrowthColor::green, 0,
         adminShareOfTotal(r.activity.week, r.users) + QStringLiteral(" of all users"), {}, {}, AdminGrowthAppIcon::none},
        {"back", "Came Back After Day 1", d1 ? adminShareOfTotal(d1->count, d1->eligible) : dash,
         "arrow.uturn.backward.circle", AdminGrowthColor::amber, 0,
         d1 ? groupedCount(d1->count) + QStringLiteral(" of ") + groupedCount(d1->eligible) + QStringLiteral(" users") : dash,
         {}, {}, AdminGrowthAppIcon::none},
        {"still", "Still Active", adminShareOfTotal(r.stillActive.count, r.stillActive.eligible),
         "person.crop.circle.badge.checkmark", AdminGrowthColor::indigo, 0,
         QStringLiteral("Joined 1+ week ago · ") + groupedCount(r.stillActive.count) + QStringLiteral(" of ")
             + groupedCount(r.stillActive.eligible),
         {}, {}, AdminGrowthAppIcon::none},
    };
}

// Without a download count the first step shows a dash with an empty bar, and sign-ups become the
// funnel's top. The notes compare neighbouring steps while the bars compare with the top, so the
// two percentages of a row usually differ.
QList<AdminFunnelStep> adminRetentionFunnel(const AdminRetention& r, const std::optional<AdminDownloads>& downloads,
                                            const AdminStoreIdentity& identity)
{
    std::optional<qint64> downloaded;
    if (downloads)
        for (const auto& app : downloads->apps)
            if (app.appleId == identity.ownAppleId) {
                downloaded = app.allTimeDownloads;
                break;
            }
    const auto& f = r.funnel;
    // The floor of 1 keeps the divisions below defined when nobody downloaded or signed up. With
    // 200 downloads, 50 sign-ups and 20 returns the bars are 1.0, 0.25 and 0.1; without downloads
    // the same report gives 0, 1.0 and 0.4.
    const double top = double(std::max<qint64>(1, downloaded.value_or(f.signedUp)));
    std::optional<QString> signedNote;
    if (downloaded) signedNote = adminShareOfTotal(f.signedUp, downloaded) + QStringLiteral(" of downloads");
    return {
        {"Downloaded", QStringLiteral("App Store"), downloaded ? groupedCount(*downloaded) : QStringLiteral("—"),
         downloaded ? 1.0 : 0.0, AdminGrowthColor::teal},
        {"Signed up", signedNote, groupedCount(f.signedUp), double(f.signedUp) / top, AdminGrowthColor::accent},
        {"Came back another day", adminShareOfTotal(f.cameBack, f.signedUp) + QStringLiteral(" of sign-ups"),
         groupedCount(f.cameBack), double(f.cameBack) / top, AdminGrowthColor::amber},
        {"Still active this week", adminShareOfTotal(f.cameBackActive, f.cameBack) + QStringLiteral(" of those"),
         groupedCount(f.cameBackActive), double(f.cameBackActive) / top, AdminGrowthColor::green},
    };
}

// The rate has to be finite, because converting NaN or infinity to an integer is undefined. The
// callers here rule out a zero divisor before they compute one.
QString adminRatePercentText(double rate) { return QString::number(qint64(std::round(rate * 100.0))) + u'%'; }

// Each rule appends at most one finding and has its own minimum sample, so a small or new app may
// get an empty list. The rules are independent of one another, and the order of the blocks is the
// order of the cards.
QList<AdminInsight> adminRetentionInsights(const AdminRetention& r, const QDateTime& now)
{
    QList<AdminInsight> insights;

    // Below 20 eligible accounts a single person would shift the ratio by more than 5 points.
    // Above it the share is rounded to tenths: 9 of 24 is 3.75 in 10 and reads as "4 in 10".
    if (const auto* d1 = dayOneReturn(r); d1 && d1->eligible >= 20) {
        const qint64 n = qint64(std::round(double(d1->count) / double(d1->eligible) * 10.0));
        insights.append({QString::number(n) + QStringLiteral(" in 10 come back after day one."),
                         groupedCount(d1->count) + QStringLiteral(" of ") + groupedCount(d1->eligible)
                             + QStringLiteral(" opened Pennrook again a day or more after signing up."),
                         AdminInsightColor::amber});
    }

    // Lifetime and premium are pooled into one paying group, and plans such as trial are left out
    // of the comparison. Plan names are matched exactly, including case.
    qint64 paidUsers = 0, paidActive = 0;
    const AdminRetention::Plan* freePlan = nullptr;
    for (const auto& p : r.plans) {
        if (p.plan == QLatin1String("lifetime") || p.plan == QLatin1String("premium")) {
            paidUsers = adminSaturatingAdd(paidUsers, p.users);
            paidActive = adminSaturatingAdd(paidActive, p.activeWeek);
        }
        if (!freePlan && p.plan == QLatin1String("free")) freePlan = &p;
    }
    // These minimums also keep both divisors below above zero.
    if (freePlan && paidUsers >= 5 && freePlan->users >= 20) {
        const double paidRate = double(paidActive) / double(paidUsers);
        const double freeRate = double(freePlan->activeWeek) / double(freePlan->users);
        // Paying users must lead by more than 10 percentage points. With 6 of 8 paying and 10 of
        // 40 free users active, 0.25 + 0.1 is below 0.75 and the finding appears.
        if (freeRate + 0.1 < paidRate)
            insights.append({QStringLiteral("Paying users stay."),
                             adminRatePercentText(paidRate)
                                 + QStringLiteral(" of Premium and Lifetime users opened Pennrook this week. Free users: ")
                                 + adminRatePercentText(freeRate) + u'.',
                             AdminInsightColor::green});
    }

    qint64 earlyUsers = 0, earlyPaying = 0, allPaying = 0;
    for (const auto& c : r.cohorts) {
        // Takes whole weeks from the front of the list until they hold at least 20 people, so
        // weeks of 8, 9 and 7 give 24. Nothing is sorted here: "first users" is true only when the
        // report starts with the oldest week. The total of paying users still runs over every
        // week.
        if (earlyUsers < 20) {
            earlyUsers = adminSaturatingAdd(earlyUsers, c.users);
            earlyPaying = adminSaturatingAdd(earlyPaying, c.paying);
        }
        allPaying = adminSaturatingAdd(allPaying, c.paying);
    }
    // The early group may be at most a third of all users, and must pay at twice the overall rate
    // or better. With 6 of 24 early users paying and 10 of 100 overall, 72 <= 100 and 0.2 <= 0.25
    // both hold. The first two tests also guarantee that r.users is above zero before the
    // division, so they must stay in front. Working in double keeps the tripling from overflowing.
    if (earlyUsers >= 20 && 3 * double(earlyUsers) <= double(r.users) && earlyPaying >= 3
        && 2.0 * (double(allPaying) / double(r.users)) <= double(earlyPaying) / double(earlyUsers))
        insights.append({QStringLiteral("Your first users stay best."),
                         QString::number(earlyPaying) + QStringLiteral(" of your first ") + QString::number(earlyUsers)
                             + QStringLiteral(" users pay today."),
                         AdminInsightColor::indigo});

    QList<const AdminRetention::Cohort*> settled;
    for (const auto& c : r.cohorts) {
        const auto day = adminUTCDay(c.weekStart);
        // The same 13-day limit as adminCohortIsTooNew, seen from the other side; change both
        // together. Weeks with an unreadable start are skipped. The list holds pointers into
        // r.cohorts, not copies.
        if (day && adminUTCStart(*day).addSecs(kSettledSeconds) < now && c.users >= 5) settled.append(&c);
    }
    if (settled.size() >= 3) {
        QList<qint64> sizes;
        for (const auto* c : settled) sizes.append(c->users);
        std::sort(sizes.begin(), sizes.end());
        // For an even number of weeks this is the upper of the two middle sizes: 6, 8, 10 and 30
        // give 10.
        const qint64 median = sizes[sizes.size() / 2];
        // A busy week has at least twice the median size and at least 20 people, so in an app with
        // a median of 6 a week of 12 is not a rush. The comparison with half the maximum avoids
        // overflow when doubling.
        const qint64 threshold = std::max<qint64>(median > INT64_MAX / 2 ? INT64_MAX : 2 * median, 20);
        qint64 busyUsers = 0, busyActive = 0, otherUsers = 0, otherActive = 0;
        int busyWeeks = 0, otherWeeks = 0;
        for (const auto* c : settled) {
            if (c->users >= threshold) {
                ++busyWeeks;
                busyUsers = adminSaturatingAdd(busyUsers, c->users);
                busyActive = adminSaturatingAdd(busyActive, c->activeWeek);
            } else {
                ++otherWeeks;
                otherUsers = adminSaturatingAdd(otherUsers, c->users);
                otherActive = adminSaturatingAdd(otherActive, c->activeWeek);
            }
        }
        if (busyWeeks > 0 && otherWeeks > 0) {
            // People are pooled before dividing, so a large week weighs more than a small one. The
            // finding needs a gap of more than 5 percentage points.
            const double busyRate = busyUsers < 1 ? 0.0 : double(busyActive) / double(busyUsers);
            const double otherRate = otherUsers < 1 ? 0.0 : double(otherActive) / double(otherUsers);
            if (busyRate + 0.05 < otherRate)
                insights.append({QStringLiteral("Rush weeks keep fewer people."),
                                 QStringLiteral("Only ") + adminRatePercentText(busyRate)
                                     + QStringLiteral(" of people from the busiest weeks are still active. Other weeks: ")
                                     + adminRatePercentText(otherRate) + u'.',
                                 AdminInsightColor::red});
        }
    }

    qint64 activeCountries = 0;
    for (const auto& c : r.countries)
        if (c.activeWeek > 0) ++activeCountries;
    if (activeCountries >= 3) {
        QString body = QStringLiteral("This week's ") + groupedCount(r.activity.week) + QStringLiteral(" active users are in ")
                       + QString::number(activeCountries) + QStringLiteral(" countries.");
        qint64 totalBuyers = 0;
        for (const auto& s : r.buyerStorefronts) totalBuyers = adminSaturatingAdd(totalBuyers, s.buyers);
        // A non-empty list can still add up to no buyers, and then the sentence about buyers is
        // dropped. The first storefront is taken as the leading one without a search, so the text
        // follows the report's order. A storefront without a known name appears by its code.
        if (!r.buyerStorefronts.isEmpty() && totalBuyers >= 1) {
            const auto& top = r.buyerStorefronts.first();
            const QString name = countryName(top.storefront).value_or(top.storefront);
            if (top.buyers == totalBuyers)
                body += QStringLiteral(" All ") + QString::number(totalBuyers) + QStringLiteral(" App Store buyers are in ") + name + u'.';
            else
                body += QStringLiteral(" Most App Store buyers are in ") + name + QStringLiteral(" (") + QString::number(top.buyers)
                        + QStringLiteral(" of ") + QString::number(totalBuyers) + QStringLiteral(").");
        }
        insights.append({QStringLiteral("Active in ") + QString::number(activeCountries) + QStringLiteral(" countries."), body,
                         AdminInsightColor::accent});
    }
    return insights;
}

QString adminCohortWeekLabel(const QString& weekStart)
{
    const auto day = adminUTCDay(weekStart);
    if (!day) return weekStart;
    const QDate last = day->addDays(6);
    const QString from = formatAdminDayMonth(adminUTCStart(*day));
    // A week spans six days past its start, so comparing months without the year is enough. A week
    // inside one month repeats only the day number; one that crosses over reads like "Mar 31 – Apr
    // 6".
    if (last.month() == day->month()) return from + QStringLiteral(" – ") + QString::number(last.day());
    return from + QStringLiteral(" – ") + formatAdminDayMonth(adminUTCStart(last));
}

// A start that cannot be read counts as too new, so no judgement is made on it. At exactly 13 days
// the week is still too new.
bool adminCohortIsTooNew(const QString& weekStart, const QDateTime& now)
{
    const auto day = adminUTCDay(weekStart);
    return !day || adminUTCStart(*day).addSecs(kSettledSeconds) >= now;
}

qint64 adminCohortsPaying(const AdminRetention& r)
{
    qint64 paying = 0;
    for (const auto& c : r.cohorts) paying = saturatingAdd(paying, c.paying);
    return paying;
}

QString adminCountAndShare(qint64 part, qint64 whole)
{
    return groupedCount(part) + QStringLiteral(" · ") + adminShareOfTotal(part, whole);
}

QList<AdminCohortField> adminCohortFields(const AdminRetention::Cohort& c)
{
    return {{QStringLiteral("Signed up"), groupedCount(c.users)},
            {QStringLiteral("Came back another day"), adminCountAndShare(c.cameBack, c.users)},
            {QStringLiteral("Active this week"), adminCountAndShare(c.activeWeek, c.users)},
            {QStringLiteral("Paying today"), adminCountAndShare(c.paying, c.users)}};
}

// One day needs its own wording in the label, the unit and the caption. Without eligible accounts
// the fraction is 0, which avoids dividing by zero.
QList<AdminReturnRow> adminReturnRows(const AdminRetention& r)
{
    QList<AdminReturnRow> rows;
    for (const auto& ret : r.cameBack) {
        const bool one = ret.days == 1;
        const QString days = QString::number(ret.days);
        const QString unit = one ? QStringLiteral("day") : QStringLiteral("days");
        AdminReturnRow row;
        row.label = one ? QStringLiteral("After 1 day") : QStringLiteral("After ") + days + QStringLiteral(" days");
        row.rate = adminShareOfTotal(ret.count, ret.eligible);
        row.fraction = ret.eligible < 1 ? 0.0 : double(ret.count) / double(ret.eligible);
        row.caption = groupedCount(ret.count) + QStringLiteral(" of ") + groupedCount(ret.eligible)
                      + (one ? QStringLiteral(" users") : QStringLiteral(" who joined ") + days + QStringLiteral("+ days ago"));
        row.detailTitle = QStringLiteral("Coming back after ") + days + u' ' + unit;
        row.detailNote = QStringLiteral("Users who opened Pennrook at least ") + days + u' ' + unit
                         + QStringLiteral(" after signing up. Only accounts old enough for this checkpoint are eligible.");
        rows.append(row);
    }
    return rows;
}

QList<AdminPlanRow> adminPlanRows(const AdminRetention& r)
{
    static const QStringList tiers{QStringLiteral("Free"), QStringLiteral("Trial"), QStringLiteral("Premium"),
                                   QStringLiteral("Lifetime"), QStringLiteral("Admin")};
    QList<AdminPlanRow> rows;
    for (const auto& p : r.plans) {
        // Any casing of a known tier is accepted, so "PREMIUM" becomes "Premium". Other names fall
        // back to the first tier, which is why "Free" must stay at the front of the list. The
        // row's key keeps the plan as sent, and the empty check protects the access to the first
        // character.
        QString capitalised = p.plan.toLower();
        if (!capitalised.isEmpty()) capitalised[0] = capitalised[0].toUpper();
        const QString tier = tiers.contains(capitalised) ? capitalised : tiers.first();
        rows.append({p.plan, tier, groupedCount(p.activeWeek) + QStringLiteral(" of ") + groupedCount(p.users),
                     adminShareOfTotal(p.activeWeek, p.users), p.users < 1 ? 0.0 : double(p.activeWeek) / double(p.users)});
    }
    return rows;
}

std::optional<QString> adminPlanTrialNote(const AdminRetention& r)
{
    // The first trial plan decides: if it has no users there is no note, even if another trial
    // entry follows.
    for (const auto& p : r.plans)
        if (p.plan == QLatin1String("trial")) {
            if (p.users >= 1) return QStringLiteral("Trials are new accounts, so most of them were active this week.");
            return std::nullopt;
        }
    return std::nullopt;
}

AdminCountryActivity adminCountryActivity(const AdminRetention& r)
{
    AdminCountryActivity a;
    for (const auto& c : r.countries)
        if (c.activeWeek > 0) a.active.append(c);
    // Bars are scaled to the first active country, not to the largest, so they stay within full
    // width only when the report lists countries by activity.
    if (!a.active.isEmpty()) a.top = std::max(1.0, double(a.active.first().activeWeek));
    a.first = a.active.mid(0, 8);
    // Starts where the first part ended, so no country is lost or shown twice: 12 active countries
    // split into 8 and 4, and up to 8 leave the rest empty.
    a.rest = a.active.mid(a.first.size());
    // The user count is the report's weekly total, not the sum over the listed countries, so the
    // two can differ.
    a.caption = groupedCount(r.activity.week) + QStringLiteral(" users in ") + QString::number(a.active.size())
                + QStringLiteral(" countries");
    for (const auto& c : a.rest) a.moreActive = adminSaturatingAdd(a.moreActive, c.activeWeek);
    if (!a.rest.isEmpty()) a.moreLabel = QString::number(a.rest.size()) + QStringLiteral(" more countries");
    return a;
}

namespace {
// The code a country is compared by: its alpha-2 code when it names a country, else the text as
// sent (so an unknown code still finds itself).
QString comparableCountry(const QString& code) { return adminCountryCode(code).value_or(code); }
}  // namespace

// Returns the first match as a pointer into r.countries, or null when the report has no such
// country.
const AdminRetention::Country* adminRetentionCountry(const AdminRetention& r, const QString& code)
{
    const QString wanted = comparableCountry(code);
    for (const auto& c : r.countries)
        if (comparableCountry(c.country) == wanted) return &c;
    return nullptr;
}

// Adds up every matching row, since two spellings of one country may be listed apart. Unlike the
// country lookup, a storefront whose code is not recognised is skipped and not compared as raw
// text.
qint64 adminStorefrontBuyers(const AdminRetention& r, const QString& code)
{
    const QString wanted = comparableCountry(code);
    qint64 buyers = 0;
    for (const auto& s : r.buyerStorefronts) {
        const auto alpha2 = adminCountryCode(s.storefront);
        if (alpha2 && *alpha2 == wanted) buyers = adminSaturatingAdd(buyers, s.buyers);
    }
    return buyers;
}

}  // namespace pennrook::model::admin
