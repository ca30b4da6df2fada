// The console's growth pages: the overview with one app and with three, a new app with little
// data and an app without accounts; downloads for 7 days and all time, syncing, not configured,
// a picked day and the country sheet; the retention page; testers new, added, e-mailed and none.

#include "gallery/Gallery.h"
#include "AdminGalleryFixture.h"
#include "AdminGrowthFixture.h"

#include "features/admin/AdminDownloadsPage.h"
#include "features/admin/AdminGrowthChart.h"
#include "features/admin/AdminOverviewPage.h"
#include "features/admin/AdminRetentionCards.h"
#include "features/admin/AdminRetentionPage.h"
#include "features/admin/AdminSubscriptionMix.h"
#include "features/admin/AdminTestersPage.h"
#include "features/admin/kit/AdminKitChartControls.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimeZone>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <cmath>

namespace pennrook::gallery::adminGrowthShots {

namespace {

using adminShots::consoleWithGrowth;
using adminShots::GalleryGrowth;

using app::AdminPage;
using namespace model::admin;

// The keys of the apps in the downloads reports. The daily series and the revenue use other keys,
// pennrook, 5B1D and 9C2E, which also serve as scopes of the console.
const QString kOwn = QStringLiteral("6479462721");
const QString kTamsel = QStringLiteral("6502817736");
const QString kLite = QStringLiteral("6511402290");
// The dates below count back from this moment and not from the computer's clock, so the data is
// the same on whatever day the gallery runs. kToday is 21 March 2025, a Friday; it reads kNow and
// so has to be defined after it.
const QDateTime kNow = admin::adminGalleryNow();
const QDate kToday = kNow.date();

// Downloads that rise slowly with a weekly swing, over `days` days ending yesterday.
AdminDownloads downloadsReport(int days, qint64 rangeDays, bool syncing = false, bool configured = true)
{
    AdminDownloads d;
    d.configured = configured;
    d.syncing = syncing;
    // Without a configuration the report carries only its two flags and `days` isn't used, so the
    // caller can pass 0.
    if (!configured) return d;
    // Both ends count: 30 days end on 20 March and start 29 days earlier, on 19 February.
    const QDate last = kToday.addDays(-1);
    const QDate first = last.addDays(-(days - 1));
    d.firstReportDate = kToday.addDays(-660).toString(Qt::ISODate);
    d.lastReportDate = last.toString(Qt::ISODate);
    d.updatedAt = kNow.addSecs(-3 * 3600 - 30 * 60).toString(Qt::ISODate);
    // rangeDays is stored as given, not worked out from `days`: the all-time report holds 640 days
    // and passes 0.
    d.range = {first.toString(Qt::ISODate), last.toString(Qt::ISODate), rangeDays};
    const QList<std::pair<QString, QString>> apps = {{kOwn, QStringLiteral("Pennrook")}, {kTamsel, QStringLiteral("Tamsel")},
                                                     {kLite, QStringLiteral("Pennrook Lite")}};
    // Weights relative to ID. They add up to 2.67 but are divided by 2.9 below, so the countries
    // together stay under an app's total.
    const QList<std::pair<const char*, double>> countries = {{"ID", 1.0}, {"US", 0.42}, {"MY", 0.3}, {"SG", 0.22}, {"DE", 0.18},
                                                             {"GB", 0.15}, {"AU", 0.12}, {"JP", 0.1}, {"NL", 0.06}, {"BR", 0.05},
                                                             {"IN", 0.05}, {"XK", 0.02}};
    QMap<QString, qint64> totals;
    QMap<QString, QMap<QString, qint64>> byCountry;
    for (int i = 0; i < days; ++i) {
        const QDate day = first.addDays(i);
        AdminDownloads::Day entry{day.toString(Qt::ISODate), {}};
        for (int a = 0; a < apps.size(); ++a) {
            // The sine repeats about every 7 days (2 pi / 0.9) and swings by 30 percent, and the
            // last factor adds a quarter of a percent per day. For the first app day 0 gives 40,
            // and day 2 gives 40 * 1.292 * 1.005 = 51.9, cut to 51.
            const double base = (a == 0 ? 40 : a == 1 ? 18 : 7) * (1 + 0.3 * std::sin(i * 0.9)) * (1 + i / 400.0);
            const qint64 n = qint64(base);
            entry.downloads.insert(apps[a].first, n);
            totals[apps[a].first] += n;
            // Cut to a whole number for each day, not once at the end: 40 downloads give ID 13 and
            // US 5, and a small share may never reach 1. Over 30 days BR, IN and XK stay at 0 but
            // keep their place in the list.
            for (const auto& [code, share] : countries) byCountry[QString::fromLatin1(code)][apps[a].first] += qint64(n * share / 2.9);
        }
        d.daily.append(entry);
    }
    // An app's other figures are fixed ratios of its total. Each device count is cut by itself, so
    // the two can fall one short: a total of 7 gives 5 and 1.
    for (const auto& [id, title] : apps)
        d.apps.append({id, title, totals[id], totals[id] / 14, totals[id] * 3 + 1200,
                       {{QStringLiteral("iPhone"), totals[id] * 3 / 4}, {QStringLiteral("iPad"), totals[id] / 4}}});
    // The list follows the order of the shares, so ID comes first, which countrySheet() relies on.
    // The total is summed from the counts already cut, so it agrees with them.
    for (const auto& [code, share] : countries) {
        AdminDownloads::Country c{QString::fromLatin1(code), byCountry[QString::fromLatin1(code)], 0};
        for (qint64 n : c.downloads) c.total += n;
        d.countries.append(c);
    }
    return d;
}

AdminRetention retentionReport()
{
    // These figures agree with each other and have to be changed together: the four activity
    // buckets add up to the 1284 users, the plans do too, and the plans' second numbers add up to
    // the first bucket, 402.
    AdminRetention r;
    r.users = 1284;
    r.signedUpLast30Days = 212;
    r.activeToday = 96;
    r.activity = {402, 318, 431, 133};
    r.cameBack = {{1, 1240, 688}, {7, 1102, 451}, {30, 860, 247}};
    r.stillActive = {1102, 377};
    r.funnel = {1284, 812, 360};
    for (int w = 0; w < 8; ++w) {
        // The Mondays of eight weeks, oldest first. Today is day 5 of its week, so w = 7 goes back
        // 4 days to 17 March, and w = 0 another 49 days to 27 January.
        const QDate monday = kToday.addDays(-(kToday.dayOfWeek() - 1) - 7 * (7 - w));
        r.cohorts.append({monday.toString(Qt::ISODate), 40 + w * 6, 26 + w * 3, 14 + w, 3 + w / 2});
    }
    r.plans = {{QStringLiteral("free"), 1010, 280}, {QStringLiteral("trial"), 64, 41}, {QStringLiteral("premium"), 190, 70},
               {QStringLiteral("lifetime"), 20, 11}};
    r.countries = {{QStringLiteral("ID"), 880, 290}, {QStringLiteral("MY"), 110, 38}, {QStringLiteral("SG"), 72, 25},
                   {QStringLiteral("US"), 64, 18}, {QStringLiteral("DE"), 30, 9}, {QStringLiteral("AU"), 22, 6},
                   {QStringLiteral("JP"), 18, 4}, {QStringLiteral("GB"), 17, 4}, {QStringLiteral("NL"), 9, 2}};
    // The sum of the first numbers in the country list above, 62 fewer than `users`.
    r.knownCountryUsers = 1222;
    r.buyerStorefronts = {{QStringLiteral("ID"), 140}, {QStringLiteral("MY"), 22}};
    return r;
}

QList<AdminDailyPoint> dailySeries(int days, qint64 base, double revenue)
{
    QList<AdminDailyPoint> out;
    qint64 total = base;
    // Counts down so that the list runs forward in time; it ends today, one day later than the
    // downloads. `total` includes the day's own sign-ups: with a base of 1000 and 60 days, the
    // first day has 8 sign-ups and 1008 users.
    for (int i = days - 1; i >= 0; --i) {
        AdminDailyPoint p;
        p.date = kToday.addDays(-i).toString(Qt::ISODate);
        p.newSignups = 4 + (i % 5);
        total += *p.newSignups;
        p.totalUsers = total;
        // The four tiers take 80, 5, 12.5 and 2.5 percent, together the whole, but each is cut
        // down: 1008 users give 806, 50, 126 and 25, one short of the total.
        p.free = total * 8 / 10;
        p.trial = total / 20;
        p.premium = total / 8;
        p.lifetime = total / 40;
        p.activeSubscribers = *p.premium + *p.lifetime;
        p.mrrEstimate = revenue * 30;
        // The sine takes i in radians, so the amount wavers by up to 20 percent around `revenue`;
        // given 0, all the money figures of the day are 0.
        p.revenue = revenue * (1 + 0.2 * std::sin(i));
        p.appleRevenue = *p.revenue * 0.8;  // the rest came through web checkout
        // Taken as the remainder, so the two sources make up the day's revenue.
        p.lynkRevenue = *p.revenue - *p.appleRevenue;
        p.refundsEstimate = revenue / 50;
        p.monthlyGrants = 2;
        p.yearlyGrants = 1;
        p.lifetimeGrants = 0;
        out.append(p);
    }
    return out;
}

AdminRevenue revenuePage(double mrr)
{
    AdminRevenue r;
    r.mrrEstimate = mrr;
    // The first number is the sum of the other three. The counts and percentages here stay the
    // same for any `mrr`; only the money scales with it.
    r.activeSubscribers = {210, 150, 44, 16};
    r.trial.active = 64;
    r.trial.conversionPercent = 38;
    r.churn.ratePercent = 4;
    r.periodRevenue = AdminRevenue::PeriodRevenue{mrr * 1.1, mrr, mrr * 0.1};
    // The purchases of the last 90 days before the gallery's moment, most through the App Store.
    QList<AdminRevenue::SeriesPoint> series;
    // Runs backwards from today, so the series is newest first. Monthly amounts cycle through 70,
    // 80, 90 and 100 percent of a thirtieth of `mrr`: 385,000 to 550,000 for 16.5 million. Every
    // third day adds a yearly purchase, 330,000 in that case, which makes 120 points in all.
    for (int d = 0; d < 90; ++d) {
        const QString day = kToday.addDays(-d).toString(Qt::ISODate);
        series.append({day, QStringLiteral("monthly"), QStringLiteral("apple"), mrr / 30 * (0.7 + 0.1 * (d % 4))});
        if (d % 3 == 0) series.append({day, QStringLiteral("yearly"), QStringLiteral("lynk"), mrr / 30 * 0.6});
    }
    r.revenueSeries = series;
    AdminRevenue::Cohorts cohorts;
    cohorts.maxOffset = 5;
    // Six months, October 2024 to March 2025, oldest first. A cohort has one value for each month
    // it has reached: the oldest has six, from 100 down to 30, and the newest just the 100.
    // maxOffset is the last index of the oldest one, so it has to follow the number of months.
    for (int m = 0; m < 6; ++m) {
        AdminRevenue::Cohort c{QDate(kToday.year(), kToday.month(), 1).addMonths(m - 5).toString(QStringLiteral("MMM yyyy")), 30 + m * 4, {}};
        for (int k = 0; k <= 5 - m; ++k) c.retention.append(100 - k * 14);
        cohorts.cohorts.append(c);
    }
    r.cohortRetention = cohorts;
    return r;
}

void fillOverview(GalleryGrowth& g, int apps, int days)
{
    // `days` sets the length of the daily series only; the downloads report keeps its 30 days and
    // holds three apps whatever `apps` is.
    g.downloadsReport = downloadsReport(30, 30);
    g.retentionReport = retentionReport();
    g.daily_.insert(QStringLiteral("pennrook"), dailySeries(days, 1000, 1'650'000));
    g.revenue.insert(QStringLiteral("pennrook"), revenuePage(16'500'000));
    // The steps build on each other, so three apps get the second app's data as well.
    if (apps >= 2) {
        g.daily_.insert(QStringLiteral("5B1D"), dailySeries(days, 300, 420'000));
        g.revenue.insert(QStringLiteral("5B1D"), revenuePage(4'200'000));
    }
    if (apps >= 3) {
        g.daily_.insert(QStringLiteral("9C2E"), dailySeries(days, 120, 90'000));
        g.revenue.insert(QStringLiteral("9C2E"), revenuePage(900'000));
    }
    g.revenueForAll = true;
    // Repeats the amounts inserted above: 16.5 million for one app, 20.7 for two and 21.6 for
    // three. A change to an app's amount has to be made here too.
    g.combinedRevenue = revenuePage(16'500'000 + (apps >= 2 ? 4'200'000 : 0) + (apps >= 3 ? 900'000 : 0));
    // The same counts as the plans in retentionReport(), in another order: 20, 190, 64 and 1010
    // add up to the 1284 in front.
    g.tiers = AdminTierCounts{1284, 20, 190, 64, 1010};
    g.total = 1284;
    g.onlineNow = 23;
}

// The built-in app's daily sign-ups and its retention report, which the sign-up rate divides by.
void withSignups(GalleryGrowth& g)
{
    g.daily_.insert(QStringLiteral("pennrook"), dailySeries(60, 1000, 1'650'000));
    g.retentionReport = retentionReport();
}

QList<AdminTester> testers(AdminTesterStatus status, int count)
{
    const char* names[] = {"Rina Putri", "Budi Santoso", "Maya Lestari", "Arif Hidayat", "Tom Becker", "Kenji Sato"};
    QList<AdminTester> out;
    for (int i = 0; i < count; ++i) {
        AdminTester t;
        t.id = 40 - i;
        t.name = QString::fromLatin1(names[i % 6]);
        t.email = t.name->toLower().replace(u' ', u'.') + QStringLiteral("@mail.test");
        t.language = QStringLiteral("id");
        t.country = QStringLiteral("ID");
        t.status = status;
        // The first tester dates from 10 March at 9:00 and each next one from a day later. With
        // addedAt on 18 March at 10:00, up to nine testers keep created before added; a tenth
        // would break that order.
        t.createdAt = kNow.addDays(-11 + i).addSecs(-1800).toString(Qt::ISODate);
        // An e-mailed tester was added before, so it gets both dates, while a new one gets neither
        // and its fields stay unset.
        if (status != AdminTesterStatus::new_) t.addedAt = kNow.addDays(-3).addSecs(1800).toString(Qt::ISODate);
        if (status == AdminTesterStatus::emailed) t.emailedAt = kNow.addDays(-1).addSecs(1800).toString(Qt::ISODate);
        out.append(t);
    }
    return out;
}

// The sheet of Indonesia; `loaded` false: its country's load brought nothing.
QWidget* countrySheet(bool loaded = true)
{
    auto* growth = new GalleryGrowth;
    growth->downloadsReport = downloadsReport(30, 30);
    growth->retentionReport = retentionReport();
    // The country's own report is the general one with the country set and the list cut to its
    // first entry, which is ID.
    AdminDownloads id = downloadsReport(30, 30);
    id.country = QStringLiteral("ID");
    id.countries = {id.countries.front()};
    // Left out, countryDownloads() gives nullopt, and as the fixture's load does nothing, the
    // sheet has no report to find later either.
    if (loaded) growth->countries.insert(QStringLiteral("ID"), id);
    auto* sheet = new features::admin::AdminCountrySheet(*growth, QStringLiteral("ID"));
    // Closing the sheet must not delete it, since the caller holds the pointer returned here.
    sheet->setAttribute(Qt::WA_DeleteOnClose, false);
    // The sheet was given a reference to `growth`, so it becomes the parent and the two are
    // deleted together.
    growth->setParent(sheet);
    return sheet;
}

void addShots(Registry& r)
{
    const QString admin = QStringLiteral("admin");
    r.addScreen(admin, QStringLiteral("overview"), QStringLiteral("oneApp"), {}, [] {
        return consoleWithGrowth(AdminPage::overview, 1, QStringLiteral("pennrook"), [](GalleryGrowth& g) { fillOverview(g, 1, 60); });
    });
    r.addScreen(admin, QStringLiteral("overview"), QStringLiteral("threeApps"), {}, [] {
        return consoleWithGrowth(AdminPage::overview, 3, QStringLiteral("all"), [](GalleryGrowth& g) { fillOverview(g, 3, 60); });
    });
    r.addScreen(admin, QStringLiteral("overview"), QStringLiteral("newApp"), {}, [] {
        return consoleWithGrowth(AdminPage::overview, 1, QStringLiteral("pennrook"), [](GalleryGrowth& g) {
            // Three days with no users to start from and no income. The reports stay unset, so the
            // page meets missing data here and not reports full of zeros.
            g.daily_.insert(QStringLiteral("pennrook"), dailySeries(3, 0, 0));
            g.total = 3;
        });
    });
    r.addScreen(admin, QStringLiteral("retention"), QStringLiteral("withoutAccounts"), {}, [] {
        return consoleWithGrowth(AdminPage::retention, 2, QStringLiteral("5B1D"), [](GalleryGrowth& g) {
            g.downloadsReport = downloadsReport(30, 30);
            g.revenue.insert(QStringLiteral("5B1D"), revenuePage(4'200'000));
        });
    });
    r.addScreen(admin, QStringLiteral("retention"), QStringLiteral("report"), {}, [] {
        return consoleWithGrowth(AdminPage::retention, 1, QStringLiteral("pennrook"), [](GalleryGrowth& g) { fillOverview(g, 1, 60); });
    });
    // The retention page scrolled to where its users are now (a bucket pinned), the sign-up weeks and
    // the checkpoints; then to its plans and countries; and narrow, its rows of two cards stacked.
    const struct {
        const char* state;
        const char* card;
        QSize size;
    } retentionScrolls[] = {{"activityPinned", "retention.activity", {}},
                            {"plansAndCountries", "retention.plans", {}},
                            {"narrow", "retention.cohorts", {1080, 760}}};  // the window's smallest width
    for (const auto& shot : retentionScrolls) {
        // prepare gets its own copies of these, so it depends on neither the table nor the loop
        // variable when it runs.
        const QString card = QString::fromLatin1(shot.card);
        const QSize size = shot.size;
        r.addScreen(admin, QStringLiteral("retention"), QString::fromLatin1(shot.state), {}, [] {
            return consoleWithGrowth(AdminPage::retention, 1, QStringLiteral("pennrook"), [](GalleryGrowth& g) { fillOverview(g, 1, 60); });
        }).prepare = [card, size](QWidget* w) {
            // A size left as {} is invalid (-1 by -1) and keeps the window as built. After a
            // resize the layout has to settle first, because the card's position is read below.
            if (size.isValid()) {
                w->setFixedSize(size);
                QCoreApplication::processEvents();  // the page lays itself out at the new width
            }
            // Runs for all three shots, so the bucket is pinned in the other two as well.
            if (auto* activity = w->findChild<features::admin::AdminRetentionActivityChart*>())
                activity->togglePin(QStringLiteral("Quiet for 30+ days"));
            auto* target = w->findChild<QWidget*>(card);
            auto* page = w->findChild<features::admin::AdminRetentionPage*>();
            // The position is measured within the scrolled content, and 24 pixels are left above
            // the card. The scroll bar holds the value to its range, so a card near the end of the
            // page may sit lower.
            if (target && page && page->scrollArea())
                page->scrollArea()->verticalScrollBar()->setValue(target->mapTo(page->scrollArea()->widget(), QPoint(0, 0)).y() - 24);
        };
    }
    r.addScreen(admin, QStringLiteral("downloads"), QStringLiteral("week"), {}, [] {
        return consoleWithGrowth(AdminPage::downloads, 1, QStringLiteral("pennrook"), [](GalleryGrowth& g) {
            // The report and the range are separate fields and have to be set to match; shots with
            // 30 days keep the default, month.
            g.downloadsReport = downloadsReport(7, 7);
            g.range = AdminDownloadsRange::week;
            withSignups(g);
        });
    });
    r.addScreen(admin, QStringLiteral("downloads"), QStringLiteral("allTime"), {}, [] {
        return consoleWithGrowth(AdminPage::downloads, 3, QStringLiteral("all"), [](GalleryGrowth& g) {
            g.downloadsReport = downloadsReport(640, 0);
            g.range = AdminDownloadsRange::all;
            withSignups(g);
        });
    });
    r.addScreen(admin, QStringLiteral("downloads"), QStringLiteral("syncing"), {}, [] {
        return consoleWithGrowth(AdminPage::downloads, 1, QStringLiteral("pennrook"), [](GalleryGrowth& g) {
            // Built by hand, because downloadsReport() fills in days, apps and countries even when
            // `syncing` is true.
            AdminDownloads d;
            d.configured = true;
            d.syncing = true;
            g.downloadsReport = d;
        });
    });
    r.addScreen(admin, QStringLiteral("downloads"), QStringLiteral("notConfigured"), {}, [] {
        return consoleWithGrowth(AdminPage::downloads, 1, QStringLiteral("pennrook"),
                                 [](GalleryGrowth& g) { g.downloadsReport = downloadsReport(0, 30, false, false); });
    });
    r.addScreen(admin, QStringLiteral("downloads"), QStringLiteral("pickedDay"), {}, [] {
        QWidget* console = consoleWithGrowth(AdminPage::downloads, 1, QStringLiteral("pennrook"),
                                             [](GalleryGrowth& g) {
                                                 g.downloadsReport = downloadsReport(30, 30);
                                                 withSignups(g);
                                             });
        // Days count from 0 at the oldest, so 24 is 15 March, with five more days after it.
        if (auto* chart = console->findChild<features::admin::AdminDownloadsChart*>()) chart->pickDay(24);
        return console;
    });
    // The table of days open under the chart of three apps, one app highlighted and the newest day
    // pinned (the first row, marked up to the panel's rounded corners).
    r.addScreen(admin, QStringLiteral("downloads"), QStringLiteral("dataTable"), {}, [] {
        return consoleWithGrowth(AdminPage::downloads, 3, QStringLiteral("all"),
                                 [](GalleryGrowth& g) { g.downloadsReport = downloadsReport(30, 30); });
    }).prepare = [](QWidget* w) {
        auto* chart = w->findChild<features::admin::AdminDownloadsChart*>();
        auto* page = w->findChild<features::admin::AdminDownloadsPage*>();
        // Without the page or its scroll area the chart is left untouched too, so the shot is
        // prepared fully or not at all.
        if (!chart || !page || !page->scrollArea()) return;
        chart->setShowData(true);
        chart->focusApp(kTamsel);
        chart->pickDay(29);
        // Goes 120 pixels past the chart's top, which moves the start of the chart out of view and
        // leaves more room for the rows under it.
        page->scrollArea()->verticalScrollBar()->setValue(chart->mapTo(page->scrollArea()->widget(), QPoint(0, 0)).y() + 120);
    };
    // Every country listed ("Show all 19 countries" clicked), the page scrolled to the countries card.
    r.addScreen(admin, QStringLiteral("downloads"), QStringLiteral("allCountries"), {}, [] {
        return consoleWithGrowth(AdminPage::downloads, 3, QStringLiteral("all"), [](GalleryGrowth& g) {
            g.downloadsReport = downloadsReport(30, 30);
            // A longer tail of countries, each a few downloads of the first two apps.
            const char* more[] = {"FR", "ES", "IT", "CA", "MX", "KR", "TH", "PH", "VN", "PL"};
            // Whole-number division takes the counts from 8 and 3 down to 4 and 1, so no country
            // here is empty. These ten and the nine of the report that have downloads make the 19
            // named above.
            for (int i = 0; i < int(std::size(more)); ++i) {
                AdminDownloads::Country c{QString::fromLatin1(more[i]), {{kOwn, 8 - i / 2}, {kTamsel, 3 - i / 4}}, 0};
                for (qint64 n : c.downloads) c.total += n;
                g.downloadsReport->countries.append(c);
            }
        });
    }).prepare = [](QWidget* w) {
        // Clicked before the scroll, since opening the list changes the height of the card being
        // scrolled to.
        if (auto* showAll = w->findChild<QAbstractButton*>(QStringLiteral("downloads.showAll"))) showAll->click();
        auto* card = w->findChild<QWidget*>(QStringLiteral("downloads.countries"));
        auto* page = w->findChild<features::admin::AdminDownloadsPage*>();
        if (card && page && page->scrollArea())
            page->scrollArea()->verticalScrollBar()->setValue(card->mapTo(page->scrollArea()->widget(), QPoint(0, 0)).y() - 24);
    };
    r.addScreen(admin, QStringLiteral("countrySheet"), QStringLiteral("indonesia"), {}, [] { return countrySheet(); });
    r.addScreen(admin, QStringLiteral("countrySheet"), QStringLiteral("loadFailed"), {}, [] { return countrySheet(false); });
    // Another admin app alone: its figures since launch beside the chart.
    r.addScreen(admin, QStringLiteral("downloads"), QStringLiteral("sinceLaunch"), {}, [] {
        return consoleWithGrowth(AdminPage::downloads, 2, QStringLiteral("5B1D"),
                                 [](GalleryGrowth& g) { g.downloadsReport = downloadsReport(30, 30); });
    });
    // The overview scrolled to its revenue row: the growth chart beside the subscription mix, a plan pinned.
    r.addScreen(admin, QStringLiteral("overview"), QStringLiteral("subscriptionMix"), {}, [] {
        // The pin below takes the date at index 20 and is skipped with fewer than 21 dates; the
        // series here has 60 days.
        return consoleWithGrowth(AdminPage::overview, 3, QStringLiteral("all"), [](GalleryGrowth& g) { fillOverview(g, 3, 60); });
    }).prepare = [](QWidget* w) {
        if (auto* mix = w->findChild<features::admin::AdminSubscriptionMixChart*>()) mix->togglePin(QStringLiteral("Yearly"));
        auto* row = w->findChild<QWidget*>(QStringLiteral("overview.mix"));
        auto* page = w->findChild<features::admin::AdminOverviewPage*>();
        if (row && page && page->scrollArea())
            page->scrollArea()->verticalScrollBar()->setValue(row->mapTo(page->scrollArea()->widget(), QPoint(0, 0)).y() - 60);
        // A day of the growth chart pinned: its readout, rule and dots.
        if (auto* growth = w->findChild<features::admin::OverviewGrowthChart*>(); growth && growth->pick().dates().size() > 20)
            growth->pick().click(growth->pick().dates()[20]);
    };
    // The overview scrolled to its downloads cards: the per-day chart beside the top countries, and
    // in a narrow window the countries under the chart.
    const auto toDownloadCards = [](QWidget* w) {
        // Used by three shots. If the cards or the page can't be found, the scroll position stays
        // as it is.
        auto* cards = w->findChild<QWidget*>(QStringLiteral("overview.downloadCards"));
        auto* page = w->findChild<features::admin::AdminOverviewPage*>();
        if (cards && page && page->scrollArea())
            page->scrollArea()->verticalScrollBar()->setValue(cards->mapTo(page->scrollArea()->widget(), QPoint(0, 0)).y() - 60);
    };
    r.addScreen(admin, QStringLiteral("overview"), QStringLiteral("downloadCards"), {}, [] {
        return consoleWithGrowth(AdminPage::overview, 3, QStringLiteral("all"), [](GalleryGrowth& g) { fillOverview(g, 3, 60); });
    }).prepare = toDownloadCards;
    // A range without a download anywhere: the chart says so and the countries card has its note.
    r.addScreen(admin, QStringLiteral("overview"), QStringLiteral("downloadCardsEmpty"), {}, [] {
        return consoleWithGrowth(AdminPage::overview, 1, QStringLiteral("pennrook"), [](GalleryGrowth& g) {
            // Has to come first, as it creates the report that is emptied here. The 30 days and
            // the apps stay in their lists with no downloads, so the report still has its dates.
            fillOverview(g, 1, 60);
            g.downloadsReport->countries.clear();
            for (auto& day : g.downloadsReport->daily) day.downloads.clear();
            for (auto& app : g.downloadsReport->apps) app.downloads = 0;
        });
    }).prepare = toDownloadCards;
    r.addScreen(admin, QStringLiteral("overview"), QStringLiteral("downloadCardsNarrow"), {}, [] {
        QWidget* w = consoleWithGrowth(AdminPage::overview, 3, QStringLiteral("all"), [](GalleryGrowth& g) { fillOverview(g, 3, 60); });
        w->setFixedSize(900, 1000);  // the chart would get less than 390 points beside the countries
        return w;
    }).prepare = toDownloadCards;
    const struct {
        const char* state;
        AdminTesterStatus status;
        int count;
    } testerStates[] = {{"new", AdminTesterStatus::new_, 5}, {"added", AdminTesterStatus::added, 4},
                        {"emailed", AdminTesterStatus::emailed, 6}, {"empty", AdminTesterStatus::new_, 0}};
    for (const auto& s : testerStates) {
        const AdminTesterStatus status = s.status;
        const int count = s.count;
        r.addScreen(admin, QStringLiteral("testers"), QString::fromLatin1(s.state), {}, [status, count] {
            return consoleWithGrowth(AdminPage::testers, 1, QStringLiteral("pennrook"), [status, count](GalleryGrowth& g) {
                // With a count of 0 the list is empty but the stats are still set, to zeros, so
                // the page gets figures for no testers and not missing figures.
                g.testerList = testers(status, count);
                AdminTesterStats stats;
                stats.total = count;
                stats.new_ = status == AdminTesterStatus::new_ ? count : 0;
                // E-mailed testers count as added too: six of them give total 6, new 0, added 6
                // and emailed 6, while four added ones give 4, 0, 4 and 0.
                stats.added = status == AdminTesterStatus::new_ ? 0 : count;
                stats.emailed = status == AdminTesterStatus::emailed ? count : 0;
                g.stats = stats;
            });
        });
    }
}

// Constructed at program start, which passes addShots on. It has to stay below the constants:
// objects of one source file are constructed in the order they are defined, so the ids and dates
// are ready even if addShots is called right from this constructor.
const Registration registration(addShots);

}  // namespace

}  // namespace pennrook::gallery::adminGrowthShots
