// The console's money pages: Revenue and Transactions in rupiah and in dollars, with one app and
// with three, with an app that failed, and the transaction sheet.

#include "gallery/Gallery.h"
#include "gallery/pages/admin/AdminGalleryFixture.h"

#include "app/AppModel.h"
#include "features/admin/AdminContainer.h"
#include "features/admin/AdminPurchaseViews.h"
#include "features/admin/AdminRevenueChart.h"
#include "features/admin/AdminSidebar.h"
#include "interface/AdminConsoleAccess.h"
#include "interface/AdminCurrencyAccess.h"
#include "model/admin/AdminAccounts.h"

#include <QtCore/QTimeZone>
#include <QtWidgets/QHBoxLayout>

#include <memory>

namespace pennrook::gallery::adminRevenueShots {

namespace {

using app::AdminPage;
using model::admin::AdminActivityEvent;
using model::admin::AdminRevenue;

// Builds console windows and transaction sheets from invented money figures and registers them as
// gallery screens. A shot makes a Fixture, has its console's withApps generate reports, apps and
// daily points, lets the shot adjust that state, then builds the widget, which reads everything
// back through the console's reader functions. That order matters, because withApps overwrites the
// figures a shot may want to change. Dates are counted back from kNow and amounts come from plain
// arithmetic, so the same shot gets the same data on each run.
const QDateTime kNow = admin::adminGalleryNow();

// The display currency in a fixed state.
class GalleryCurrency final : public app::AdminCurrencyAccess {
public:
    model::admin::AdminCurrency currency() const override { return m_currency; }
    // The quote is returned in rupiah mode too, so the mode depends on m_currency alone. Its date
    // is midnight UTC of kNow's day, while fetchedAt is ten minutes before kNow.
    std::optional<model::admin::AdminExchangeQuote> quote() const override
    {
        return model::admin::AdminExchangeQuote{QStringLiteral("fx:USD"), 16250.0, QStringLiteral("IDR"), QStringLiteral("fx"),
                                                QDateTime(kNow.date(), QTime(0, 0), QTimeZone::utc()).toString(Qt::ISODate), QStringLiteral("ok")};
    }
    std::optional<QDateTime> fetchedAt() const override { return kNow.addSecs(-600); }
    bool isRefreshing() const override { return false; }
    bool hasError() const override { return false; }
    bool usesLastAvailableRate() const override { return false; }
    void setCurrency(model::admin::AdminCurrency currency) override { m_currency = currency; }
    QCoro::Task<> refresh(bool) override { co_return; }

    // Public because withApps sets it directly when it chooses between rupiah and dollars.
    model::admin::AdminCurrency m_currency = model::admin::AdminCurrency::idr;
};

// Derives the whole event from n, so a given n differs between apps only in app id and name. For n
// = 1 that gives Budi S, monthly, source lynk, 12 hours before kNow, 49000 and reference
// LYNK-300121. Ids such as e1 therefore repeat from app to app.
AdminActivityEvent purchase(int n, const QString& app, const QString& appName)
{
    static const char* const names[] = {"Ayu Pratama", "Budi S", "Citra Dewi", "Dimas", "Eka Putri", "Fajar N", "Gita", "Hana W"};
    static const char* const plans[] = {"yearly", "monthly", "monthly", "lifetime"};
    AdminActivityEvent e;
    e.id = QStringLiteral("e%1").arg(n);
    e.appID = app;
    e.appName = appName;
    e.account = QString::fromLatin1(names[n % 8]);
    e.plan = QString::fromLatin1(plans[n % 4]);
    e.source = n % 3 == 1 ? QStringLiteral("lynk") : QStringLiteral("apple");
    // A larger n is older by seven hours a step: n = 0 is 5 hours back and n = 11 is 82. A list
    // built with rising n is already newest first.
    e.date = kNow.addSecs(-3600 * (5 + n * 7)).toString(Qt::ISODate);
    e.amount = e.plan == QLatin1String("yearly") ? 399000 : e.plan == QLatin1String("lifetime") ? 999000 : 49000;
    if (e.source == QLatin1String("apple")) e.storefront = n % 2 ? QStringLiteral("USA") : QStringLiteral("IDN");
    // This test comes first, so an event without a known price is not also marked estimated; n =
    // 19 would meet both conditions. Among n = 0 to 11 it picks 4 and 9, and the estimated branch
    // picks 3, 7 and 11.
    if (n % 5 == 4) {
        e.priceKnown = false;
        e.amount = 0;
        e.originalAmount = 24.99;
        e.originalCurrency = QStringLiteral("USD");
    } else if (n % 4 == 3) {
        e.priceBasis = QStringLiteral("estimated");
    }
    if (e.source == QLatin1String("lynk")) e.refId = QStringLiteral("LYNK-%1").arg(300120 + n);
    return e;
}

// Scale shrinks the money and most counts so that several apps look different, while trial, churn,
// cohorts, pending purchases and price coverage stay the same for every app. Counts are cut to
// whole numbers by the cast: 131 at scale 0.5 becomes 65.
AdminRevenue reportOf(const QString& app, const QString& appName, double scale)
{
    AdminRevenue r;
    r.mrrEstimate = 8'420'000 * scale;
    r.activeSubscribers = {qint64(212 * scale), qint64(131 * scale), qint64(64 * scale), qint64(17 * scale)};
    r.newSubscribers = {qint64(23 * scale), qint64(19 * scale)};
    r.trial = {14, 38};
    r.churn = {6, 9, 150};
    // The totals agree with each other and must be changed together: 41.2 million less 1.15
    // million is 40.05 million, and the two sources, 32 and 9.2 million, add up to the same 41.2
    // million.
    r.revenueSummary = AdminRevenue::Summary{41'200'000 * scale, 1'150'000 * scale, 40'050'000 * scale};
    r.bySource.apple = {qint64(170 * scale), 32'000'000 * scale};
    r.bySource.lynk = {qint64(42 * scale), 9'200'000 * scale};
    r.periodRevenue = AdminRevenue::PeriodRevenue{41'200'000 * scale, 32'000'000 * scale, 9'200'000 * scale};
    r.eventCounts = {qint64(418 * scale), qint64(302 * scale), qint64(96 * scale), qint64(20 * scale)};
    for (int i = 0; i < 12; ++i) r.recentActivity.append(purchase(i, app, appName));
    r.activityNextCursor = QStringLiteral("next");
    QList<AdminRevenue::SeriesPoint> series;
    for (int d = 0; d < 90; ++d) {
        const QString day = kNow.date().addDays(-d).toString(Qt::ISODate);
        // The remainder is taken before the addition, so at scale 1 a day stays between 180,000
        // and 599,000. Day 12 gives 444,000 % 420,000 = 24,000, hence 204,000.
        series.append({day, QStringLiteral("monthly"), QStringLiteral("apple"), (180'000 + (d * 37'000) % 420'000) * scale});
        // Every third day gets a second point with another plan and source, so a date can occur
        // twice in the series and a reader has to add its points together.
        if (d % 3 == 0) series.append({day, QStringLiteral("yearly"), QStringLiteral("lynk"), 399'000 * scale});
    }
    r.revenueSeries = series;
    AdminRevenue::Cohorts cohorts;
    // Month 0 is the oldest cohort, five months back, and has six retention values, 100 down to
    // 45. Each later cohort has one fewer, and the current month holds only 100, which gives the
    // table its triangular shape.
    for (int m = 0; m < 6; ++m) {
        AdminRevenue::Cohort c;
        c.monthKey = kNow.date().addMonths(-5 + m).toString(QStringLiteral("yyyy-MM"));
        c.size = 30 + m * 4;
        for (int k = 0; k <= 5 - m; ++k) c.retention.append(qint64(100 - k * 11));
        cohorts.cohorts.append(c);
    }
    // The last offset of the longest row; it has to follow the loop bounds above if the number of
    // months changes.
    cohorts.maxOffset = 5;
    r.cohortRetention = cohorts;
    // The first purchase has all its details, the second only an id and a date, so the page is
    // also drawn with the optional fields absent.
    r.pendingLynkPurchases = QList<AdminRevenue::Pending>{
        {QStringLiteral("w1"), QStringLiteral("rina@example.com"), kNow.addDays(-1).toString(Qt::ISODate),
         QStringLiteral("Pennrook Premium Yearly"), 399000, QStringLiteral("LYNK-1")},
        {QStringLiteral("w2"), std::nullopt, kNow.addDays(-3).toString(Qt::ISODate), std::nullopt, std::nullopt, std::nullopt}};
    r.priceCoverage = AdminRevenue::PriceCoverage{400, 12, 6};
    return r;
}

// A console holding one or three apps' money figures.
class MoneyConsole final : public app::AdminConsoleAccess {
public:
    // The readers capture this and look at the members when called, so withApps and later edits
    // show up without setting the readers again. For the same reason the console must stay at one
    // address while they are in use.
    MoneyConsole()
    {
        m_readers.isOpen = [] { return true; };
        m_readers.summary = [] { return model::admin::AdminSummary{}; };
        m_readers.revenue = [this] { return m_revenue; };
        m_readers.revenueFigures = [this] { return admin::galleryRevenueFigures(*this); };
        m_readers.lastUpdated = [] { return kNow.addSecs(-20); };
        // Stays on revenue even for the transactions shots; those choose their page through the
        // model in pageOn.
        m_readers.currentPage = [] { return AdminPage::revenue; };
        m_readers.apps = [this] { return m_apps; };
        m_readers.showsAllApps = [this] { return m_apps.size() > 1; };
        // Needs a non-empty app list, so withApps has to run before anything asks for the current
        // app.
        m_readers.currentAppId = [this] { return m_apps.first().id; };
        m_readers.daily = [this] { return m_daily; };
        m_readers.revenueByApp = [this] { return m_byApp; };
        m_readers.activity = [this] { return m_revenue ? m_revenue->recentActivity : QList<AdminActivityEvent>(); };
        m_readers.hasMoreActivity = [] { return true; };
    }
    std::optional<QString> pageFailure(AdminPage) const override { return failure; }
    void setActionError(std::optional<QString>) override {}
    QCoro::Task<> refresh(AdminPage, bool, bool) override { co_return; }
    QCoro::Task<> reload(AdminPage) override { co_return; }
    void selectScope(const QString&) override {}
    bool acceptsAddress(const QString&) const override { return true; }
    QCoro::Task<QSet<QString>> appsWithKeys() override { co_return {}; }
    QCoro::Task<std::expected<void, QString>> connectApp(app::AdminAppForm, std::optional<QString>,
                                                         platform::CancellationToken) override
    {
        co_return std::unexpected(QString());
    }
    QCoro::Task<bool> removeApp(QString) override { co_return true; }
    // The method is const but hands out a pointer that can change the currency, which is why
    // m_currency is mutable.
    app::AdminCurrencyAccess* currencies() const override { return &m_currency; }

    // Replaces the currency, apps and figures in one go, so it can be called again with another
    // count. Any count below 2 still leaves the built-in app, and any count above 3 gives three.
    void withApps(int count, bool dollars)
    {
        m_currency.m_currency = dollars ? model::admin::AdminCurrency::usd : model::admin::AdminCurrency::idr;
        m_apps = {{model::admin::builtInAppId(), QStringLiteral("Pennrook"), QUrl(), true, true}};
        if (count >= 2) m_apps.append({QStringLiteral("5B1D"), QStringLiteral("Tamsel"), QUrl(QStringLiteral("https://admin.tamsel.app")), false, false});
        if (count >= 3) m_apps.append({QStringLiteral("9C2E"), QStringLiteral("Ledgerly"), QUrl(QStringLiteral("https://console.ledgerly.io")), true, false});
        QList<AdminRevenue> reports;
        m_byApp.clear();
        for (qsizetype i = 0; i < m_apps.size(); ++i) {
            // Apps get scales 1, 1/2 and 1/3, so their period totals fall from 41.2 to 20.6 to
            // about 13.7 million and keep a clear ranking.
            AdminRevenue r = reportOf(m_apps[i].id, m_apps[i].name, 1.0 / double(i + 1));
            m_byApp.append({m_apps[i], r.periodRevenue->total, r});
            reports.append(r);
        }
        m_revenue = reports.front();
        if (count > 1) {
            QList<AdminActivityEvent> all;
            for (const auto& r : reports) all += r.recentActivity;
            // The dates are ISO text in one format, so comparing text compares time. Event n has
            // the same date in every app, and the stable sort keeps such ties in app order: with
            // three apps, the first three rows are their n = 0 purchases.
            std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.date > b.date; });
            m_revenue->recentActivity = all;
        }
        m_daily.clear();
        // Runs from 44 days ago to today, oldest first, unlike the revenue series in reportOf.
        // Subscribers climb from 190 to 190 + 44 / 2 = 212, the unscaled report's active count.
        for (int d = 44; d >= 0; --d) {
            model::admin::AdminDailyPoint p;
            p.date = kNow.date().addDays(-d).toString(Qt::ISODate);
            p.mrrEstimate = 7'900'000 + (44 - d) * 12'000;
            p.revenue = 900'000 + (d * 53'000) % 700'000;
            p.activeSubscribers = 190 + (44 - d) / 2;
            p.newSignups = 3 + d % 5;
            p.monthlyGrants = 6 + d % 4;
            p.yearlyGrants = 1 + d % 3;
            p.lifetimeGrants = d % 7 == 0 ? 1 : 0;
            m_daily.append(p);
        }
    }

    std::optional<QString> failure;
    // Public so that a shot can clear it; the activity reader then returns an empty list.
    std::optional<AdminRevenue> m_revenue;

private:
    mutable GalleryCurrency m_currency;
    QList<app::AdminAppEntry> m_apps;
    QList<AppRevenue> m_byApp;
    QList<model::admin::AdminDailyPoint> m_daily;

    const app::AdminConsoleReaders& readers() const override { return m_readers; }
    app::AdminConsoleReaders m_readers;
};

class Fixture : public admin::AdminGalleryFixture<MoneyConsole> {
public:
    Fixture() : AdminGalleryFixture(QStringLiteral("gallery.admin.revenue.session")) {}
};

// The extra step runs after withApps, which would otherwise undo it, and before the window is
// built, so the page starts out with the changed state.
QWidget* pageOn(AdminPage page, int apps, bool dollars, const std::function<void(MoneyConsole&)>& more = {})
{
    auto* fixture = new Fixture;
    fixture->console.withApps(apps, dollars);
    if (more) more(fixture->console);
    fixture->model->setAdminPage(page);
    return admin::adminConsoleWindow(fixture, QSize(1440, 1180), kNow, [] { return kNow; });
}

QWidget* transactionSheet(bool dollars, int index)
{
    auto* fixture = new Fixture;
    fixture->console.withApps(3, dollars);
    // The index counts in the list merged from three apps, so 1 is the second app's newest
    // purchase. An index past the end would yield a default event, because value() does not fail.
    const AdminActivityEvent event = fixture->console.activity().value(index);
    auto* sheet = new features::admin::AdminTransactionSheet(fixture->console, event, fixture->console.currencies()->display(), {});
    sheet->setAttribute(Qt::WA_DeleteOnClose, false);
    // The sheet works on the fixture's console, so the fixture becomes its child and is deleted
    // with it. With delete-on-close turned off, closing the sheet leaves both alive.
    fixture->setParent(sheet);
    sheet->adjustSize();
    return sheet;
}

// Registers functions that build a widget when called, not the widgets themselves. They capture
// dollars by value, since the loop variable is gone by the time they run.
void addShots(Registry& r)
{
    for (const bool dollars : {false, true}) {
        const QString currency = dollars ? QStringLiteral("Usd") : QStringLiteral("Idr");
        r.addScreen(QStringLiteral("admin"), QStringLiteral("revenue"), QStringLiteral("oneApp") + currency, {},
                    [dollars] { return pageOn(AdminPage::revenue, 1, dollars); });
        r.addScreen(QStringLiteral("admin"), QStringLiteral("revenue"), QStringLiteral("threeApps") + currency, {},
                    [dollars] { return pageOn(AdminPage::revenue, 3, dollars); });
        r.addScreen(QStringLiteral("admin"), QStringLiteral("transactions"), QStringLiteral("oneApp") + currency, {},
                    [dollars] { return pageOn(AdminPage::transactions, 1, dollars); });
        r.addScreen(QStringLiteral("admin"), QStringLiteral("transactions"), QStringLiteral("threeApps") + currency, {},
                    [dollars] { return pageOn(AdminPage::transactions, 3, dollars); });
        r.addScreen(QStringLiteral("admin"), QStringLiteral("transactionSheet"), QStringLiteral("purchase") + currency, {},
                    [dollars] { return transactionSheet(dollars, 1); });
    }
    r.addScreen(QStringLiteral("admin"), QStringLiteral("transactionSheet"), QStringLiteral("unpriced"), {},
                [] { return transactionSheet(false, 4); });
    // A pinned bar: its amount and period in the readout, the other bars faint.
    r.addScreen(QStringLiteral("admin"), QStringLiteral("revenue"), QStringLiteral("pinnedBar"), {}, [] {
        QWidget* window = pageOn(AdminPage::revenue, 1, false);
        // Pins the fourth bar from the end: with 12 buckets that is index 8. If no chart is found,
        // the window is returned unpinned.
        if (auto* chart = window->findChild<features::admin::AdminRevenueChart*>()) chart->togglePin(int(chart->buckets().size()) - 4);
        return window;
    });
    r.addScreen(QStringLiteral("admin"), QStringLiteral("revenue"), QStringLiteral("failedApp"), {}, [] {
        return pageOn(AdminPage::revenue, 3, false, [](MoneyConsole& c) {
            c.failure = QStringLiteral("Couldn't reach Ledgerly. Check its server address and your connection.");
        });
    });
    // Clearing the revenue leaves the page with a failure and no report to fall back on, whereas
    // the shot before it keeps its figures beside the message.
    r.addScreen(QStringLiteral("admin"), QStringLiteral("revenue"), QStringLiteral("failedAlone"), {}, [] {
        return pageOn(AdminPage::revenue, 1, false, [](MoneyConsole& c) {
            c.failure = QStringLiteral("Couldn't reach Pennrook. Check your connection.");
            c.m_revenue.reset();
        });
    });
}

// Hands addShots to the gallery while the program's globals are being set up; nothing else here
// refers to that function.
const Registration registration(addShots);

}  // namespace

}  // namespace pennrook::gallery::adminRevenueShots
