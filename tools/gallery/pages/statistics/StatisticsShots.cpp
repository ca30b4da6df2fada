// The statistics page: a month, a quarter and a year of a generated household, an empty month, the
// year chart with a month pinned, and a month read right to left.

#include "gallery/Gallery.h"

#include "features/statistics/StatisticsPage.h"
#include "features/statistics/StatisticsPageData.h"
#include "features/statistics/StatsTrendChart.h"
#include "gallery/pages/OfflineStore.h"

#include <QtCore/QDate>
#include <QtCore/QRandomGenerator>

namespace pennrook::gallery::statisticsShots {

namespace {

using model::AppData;
using model::CreditLine;
using model::CreditLineType;
using model::SpendingEntry;
using model::SpendingType;
using model::statistics::StatsPeriodKind;
using model::Transaction;
using features::statistics::StatisticsPage;

// Builds one invented household's money history, loads it into an offline store and registers
// statistics page shots that read it. Small record builders feed the generator, its result goes
// into a fixture made once and shared by the shots, and a page factory sets the period kind and
// offset for each shot. This date anchors the whole chain: records count days back from it, the
// store's clock is pinned to it and the rates are set for it, so an offset picks the same period
// whenever the gallery runs.
const QDate kStatsShotToday(2025, 5, 27);

QString statsShotDay(int daysBack) { return model::calendar::dayKey(kStatsShotToday.addDays(-daysBack)); }

CreditLine statsShotLine(const char* id, CreditLineType type, const char* bank, const char* product)
{
    CreditLine l;
    l.id = QString::fromUtf8(id);
    l.type = type;
    l.bankName = QString::fromUtf8(bank);
    l.productName = QString::fromUtf8(product);
    l.totalLimit = 30'000'000;
    l.dueDay = 5;
    l.statementDay = 20;
    // Earlier than the oldest generated charge, which lies at most 499 days back, so no charge
    // predates its account.
    l.createdAt = statsShotDay(800);
    return l;
}

Transaction statsShotCharge(const QString& id, int back, const QString& description, double amount,
                            const QString& category, std::optional<QString> subcategory = std::nullopt)
{
    Transaction t;
    t.id = id;
    t.date = statsShotDay(back);
    // The minute runs from 10 to 49, so it has two digits without padding: 45 days back gives 10 +
    // 5, or T04:15:00Z. Hand entries use hour 11, which places them after the charges of the same
    // day.
    t.createdAt = statsShotDay(back) + QStringLiteral("T04:%1:00Z").arg(10 + back % 40);
    t.description = description;
    t.amount = amount;
    t.category = category;
    t.subcategory = std::move(subcategory);
    return t;
}

// The route for income, since a charge carries no type. The type comes before the subcategory, so
// a caller that sets a subcategory must spell out the type as well, as the rides do.
SpendingEntry statsShotEntry(const QString& id, int back, const QString& description, double amount,
                             const QString& category, SpendingType type = SpendingType::expense,
                             std::optional<QString> subcategory = std::nullopt)
{
    SpendingEntry e;
    e.id = id;
    e.type = type;
    e.date = statsShotDay(back);
    e.createdAt = statsShotDay(back) + QStringLiteral("T11:%1:00Z").arg(10 + back % 40);
    e.description = description;
    e.amount = amount;
    e.category = category;
    e.subcategory = std::move(subcategory);
    return e;
}

// Sixteen months of a household: a salary and a side income, groceries and dining on a credit
// card, bills from a debit account with its transfer fees, rides and cash by hand. Nothing at all in
// November 2024, for the empty period.
AppData statsShotHousehold()
{
    CreditLine bca = statsShotLine("bca", CreditLineType::creditCard, "BCA", "Everyday");
    CreditLine mandiri = statsShotLine("mandiri", CreditLineType::debitCard, "Mandiri", "Tabungan");
    // The fixed seed repeats the same numbers on each run. An amount is drawn only after its
    // chance test passes, so adding a draw or moving a branch changes the days and amounts that
    // follow.
    QRandomGenerator random(20250515);
    QList<SpendingEntry> entries;
    const QStringList groceries = {QStringLiteral("Superindo"), QStringLiteral("Hero"), QStringLiteral("Pasar")};
    const QStringList groceryKinds = {QStringLiteral("Vegetables"), QStringLiteral("Meat"), QStringLiteral("Snacks")};
    // Runs from today back to 14 January 2024, filling the lists newest first. That first month is
    // partial: its salary on the 25th is made, its bill on the 3rd is not.
    for (int back = 0; back < 500; ++back) {
        const QDate day = kStatsShotToday.addDays(-back);
        // Skips the fixed-day rules as well as the chance ones, so days 178 to 207 back get
        // neither salary nor bill.
        if (day.year() == 2024 && day.month() == 11) continue;
        if (random.bounded(10) < 6) {
            // Drawn once and kept, because one index picks both the shop and its goods: 2 gives
            // Pasar with Snacks. The two lists must stay equally long.
            const int g = int(random.bounded(groceries.size()));
            bca.transactions.append(statsShotCharge(QStringLiteral("g%1").arg(back), back, groceries.at(g),
                                                    45'000 + random.bounded(30) * 5'000, QStringLiteral("foods_groceries"),
                                                    groceryKinds.at(g)));
        }
        if (random.bounded(10) < 3)
            bca.transactions.append(statsShotCharge(QStringLiteral("d%1").arg(back), back, QStringLiteral("Warung Padang"),
                                                    38'000 + random.bounded(20) * 2'000, QStringLiteral("foods_groceries"),
                                                    QStringLiteral("Dining out")));
        if (random.bounded(10) < 4)
            entries.append(statsShotEntry(QStringLiteral("t%1").arg(back), back, QStringLiteral("Gojek"),
                                          15'000 + random.bounded(20) * 1'000, QStringLiteral("transportation"),
                                          SpendingType::expense, QStringLiteral("Ride")));
        if (day.day() == 3) {
            Transaction bill = statsShotCharge(QStringLiteral("pln%1").arg(back), back, QStringLiteral("PLN electricity"),
                                               620'000 + random.bounded(12) * 15'000, QStringLiteral("housing_utilities"),
                                               QStringLiteral("Electricity"));
            // Kept apart from the amount, so a bill of 620,000 is not stored as 622,500. It must
            // be set before the append, which stores a copy.
            bill.adminFee = 2'500;
            mandiri.transactions.append(bill);
        }
        if (day.day() == 25)
            entries.append(statsShotEntry(QStringLiteral("s%1").arg(back), back, QStringLiteral("Salary"), 14'500'000,
                                          QStringLiteral("salary"), SpendingType::income));
        // February and April qualify in 2025 but May does not, so the month shot has the salary as
        // its only income while the quarter shot gets one side payment.
        if (day.day() == 12 && day.month() % 2 == 0)
            entries.append(statsShotEntry(QStringLiteral("side%1").arg(back), back, QStringLiteral("Design work"),
                                          3'250'000, QStringLiteral("salary"), SpendingType::income));
        // Matches 9, 46, 83 and so on up to 490 days back. The one at 194 falls on 14 November
        // 2024 and is skipped above, which leaves 13 purchases.
        if (back % 37 == 9)
            bca.transactions.append(statsShotCharge(QStringLiteral("f%1").arg(back), back, QStringLiteral("Uniqlo"),
                                                    399'000 + random.bounded(5) * 50'000, QStringLiteral("fashion_clothes")));
    }
    // The braces copy both accounts, so their transactions have to be complete by this point.
    AppData d = AppData::empty().withCreditLines({bca, mandiri}).withSpendingEntries(entries);
    model::CustomCategories categories = d.customCategories;
    // These ids must match the ones the loop writes into its records.
    categories.expense = {QStringLiteral("foods_groceries"), QStringLiteral("transportation"),
                          QStringLiteral("housing_utilities"), QStringLiteral("fashion_clothes")};
    categories.income = {QStringLiteral("salary")};
    return d.withCustomCategories(categories);
}

struct StatsShotFixture : OfflineModel {
    StatsShotFixture() : OfflineModel(QStringLiteral("gallery.statistics.session"))
    {
        // Must be the day the household counts back from, or offset 0 would miss the newest
        // records.
        store.setDayClockForTesting(model::calendar::Clock::atDay(kStatsShotToday));
        store.replaceState(statsShotHousehold());
    }
};

StatsShotFixture& statsShotFixture()
{
    // Made on first use and never deleted, so pages can refer to its model and store until the
    // program ends.
    static StatsShotFixture* const f = new StatsShotFixture;
    // Runs on each call, not just the first, because the transactions shots make the same call
    // with another day and a dollar rate.
    useRupiahRates(kStatsShotToday, {});
    return *f;
}

QWidget* statsShotPage(StatsPeriodKind kind, qint64 offset)
{
    StatsShotFixture& f = statsShotFixture();
    // Comes before the constructor, which is not given a kind. The offset then counts in that
    // kind: -1 means April 2025 for months, but January to March for quarters.
    features::statistics::rememberStatsKind(kind);
    auto* p = new StatisticsPage(f.model, f.model, f.store);
    p->setOffset(offset);
    p->setMinimumHeight(1120);
    return p;
}

void addStatisticsShots(Registry& registry)
{
    const QSize size(1320, 1180);
    registry.addScreen(QStringLiteral("statistics"), QStringLiteral("page"), QStringLiteral("month"), size,
                       [] { return statsShotPage(StatsPeriodKind::month, 0); });
    registry.addScreen(QStringLiteral("statistics"), QStringLiteral("page"), QStringLiteral("quarter"), size,
                       [] { return statsShotPage(StatsPeriodKind::quarter, -1); });
    registry.addScreen(QStringLiteral("statistics"), QStringLiteral("page"), QStringLiteral("year"), size,
                       [] { return statsShotPage(StatsPeriodKind::year, 0); });
    // November 2024 holds nothing.
    registry.addScreen(QStringLiteral("statistics"), QStringLiteral("page"), QStringLiteral("empty"), size,
                       [] { return statsShotPage(StatsPeriodKind::month, -6); });
    // The year chart with March pinned: the other bars fade, its label and point stand out.
    registry
        .addScreen(QStringLiteral("statistics"), QStringLiteral("page"), QStringLiteral("year-pinned"), size,
                   [] { return statsShotPage(StatsPeriodKind::year, 0); })
        .prepare = [](QWidget* w) {
        auto* chart = w->findChild<features::statistics::StatsTrendChart*>();
        // The chart supplies the x, so no pixel position is fixed here. Without a chart the shot
        // is still drawn, just with nothing pinned.
        if (chart) chart->clickAt(chart->xOfPoint(3));
    };
    // A past month right to left, with day 12 pinned: the rule and both points over the lines.
    auto& rtl = registry.addScreen(QStringLiteral("statistics"), QStringLiteral("page"),
                                   QStringLiteral("month-pinned-rightToLeft"), size,
                                   [] { return statsShotPage(StatsPeriodKind::month, -1); });
    // Held by reference, so the direction and the prepare step reach the registered entry and not
    // a copy.
    rtl.direction = Qt::RightToLeft;
    rtl.prepare = [](QWidget* w) {
        auto* chart = w->findChild<features::statistics::StatsTrendChart*>();
        if (chart) chart->clickAt(chart->xOfPoint(12));
    };
}

// Hands over the function during static initialisation. Objects in one file are initialised from
// top to bottom, so the date constant above is ready by then.
const Registration registration(addStatisticsShots);

}  // namespace

}  // namespace pennrook::gallery::statisticsShots
