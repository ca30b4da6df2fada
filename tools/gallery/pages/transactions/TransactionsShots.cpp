// The transactions page: a month with the category donut, a quarter with the heat map, a year, and
// search results in category groups, drawn from a generated household's year of spending.

#include "gallery/Gallery.h"

#include "features/transactions/TransactionDetailSheet.h"
#include "features/transactions/TransactionsPage.h"
#include "model/transactions/TransactionsPeriods.h"
#include "platform/UserDefaults.h"
#include "gallery/pages/OfflineStore.h"

#include <QtCore/QDate>
#include <QtCore/QRandomGenerator>
#include <QtWidgets/QLineEdit>

namespace pennrook::gallery::transactionsShots {

namespace {

using model::AppData;
using model::CreditLine;
using model::CreditLineType;
using model::SpendingEntry;
using model::SpendingType;
using model::Transaction;
namespace TP = model::transactions;

// Generates 365 days of spending for one household, keeps it in a store shared by the shots, and
// opens the transactions page on it in chosen views. The view choices go into the user defaults
// and the period into the shared model before the page is built, because its constructor is given
// neither. Whatever cannot be set that way, such as the income type or a filter, is called on the
// finished page. Some shots count on records placed at fixed distances from this date, so the
// generator's day rules and those shots have to change together.
const QDate kPageToday(2025, 3, 20);

QString pageDay(int daysBack) { return model::calendar::dayKey(kPageToday.addDays(-daysBack)); }

CreditLine pageLine(const char* id, CreditLineType type, const char* bank, const char* product,
                    std::optional<QString> currency = std::nullopt)
{
    CreditLine l;
    l.id = QString::fromUtf8(id);
    l.type = type;
    l.bankName = QString::fromUtf8(bank);
    l.productName = QString::fromUtf8(product);
    l.totalLimit = 25'000'000;
    l.dueDay = 5;
    l.statementDay = 20;
    l.currency = std::move(currency);
    // Well before the oldest record, which is at most 364 days back.
    l.createdAt = pageDay(700);
    return l;
}

Transaction pageCharge(const QString& id, int back, const QString& description, double amount, const QString& category)
{
    Transaction t;
    t.id = id;
    t.date = pageDay(back);
    // Adding 10 keeps the minute at two digits, from 10 to 49, so the timestamp stays well formed:
    // 3 days back gives T04:13:00Z.
    t.createdAt = pageDay(back) + QStringLiteral("T04:%1:00Z").arg(10 + back % 40);
    t.description = description;
    t.amount = amount;
    // Sets the category even when the string passed in is null. A caller that wants no category
    // has to reset it afterwards.
    t.category = category;
    return t;
}

// The type defaults to expense, so the salary has to name its type while the rides and gifts do
// not.
SpendingEntry pageEntry(const QString& id, int back, const QString& description, double amount, const QString& category,
                        SpendingType type = SpendingType::expense)
{
    SpendingEntry e;
    e.id = id;
    e.type = type;
    e.date = pageDay(back);
    e.createdAt = pageDay(back) + QStringLiteral("T11:%1:00Z").arg(10 + back % 40);
    e.description = description;
    e.amount = amount;
    e.category = category;
    return e;
}

// A year of a household's spending on a credit card, a debit card, a dollar card and by hand,
// with salaries, a gift left out of the totals, a few charges in dollars and a monthly one saved
// without a category.
AppData pageHousehold()
{
    CreditLine bca = pageLine("bca", CreditLineType::creditCard, "BCA", "Everyday");
    CreditLine mandiri = pageLine("mandiri", CreditLineType::debitCard, "Mandiri", "Tabungan");
    CreditLine jenius = pageLine("jenius", CreditLineType::debitCard, "Jenius", "USD", QStringLiteral("USD"));
    jenius.currencyLimit = 2'000;
    // Seeded with a constant, so the generator gives the same sequence from run to run. The rules
    // below that test the remainder of the day count place their records without a chance draw,
    // which lets shots refer to them by day or id.
    QRandomGenerator random(20250320);
    QList<SpendingEntry> entries;
    const QStringList shops = {QStringLiteral("Superindo"), QStringLiteral("Kopi Kenangan"), QStringLiteral("Hero"),
                               QStringLiteral("Warung Padang")};
    // Reaches back to 21 March 2024, so the shots of the year 2024 hold no records from before
    // that day.
    for (int back = 0; back < 365; ++back) {
        if (random.bounded(10) < 7)
            bca.transactions.append(pageCharge(QStringLiteral("g%1").arg(back), back, shops.at(random.bounded(shops.size())),
                                               25'000 + random.bounded(40) * 5'000, QStringLiteral("foods_groceries")));
        if (random.bounded(10) < 4)
            entries.append(pageEntry(QStringLiteral("t%1").arg(back), back, QStringLiteral("Gojek"),
                                     18'000 + random.bounded(20) * 1'000, QStringLiteral("transportation")));
        // Steps of 30 days drift against the calendar: 3 back is 17 March, 33 back is 15 February.
        // The shot with the two filter chips needs the bill at 3.
        if (back % 30 == 3)
            mandiri.transactions.append(pageCharge(QStringLiteral("pln%1").arg(back), back, QStringLiteral("PLN electricity"),
                                                   650'000 + random.bounded(10) * 10'000, QStringLiteral("housing_utilities")));
        // Puts one salary in February 2025, at 31 days back, and ten in 2024, at 91 to 361 days
        // back. The income shots show these.
        if (back % 30 == 1)
            entries.append(pageEntry(QStringLiteral("s%1").arg(back), back, QStringLiteral("Salary"), 18'500'000,
                                     QStringLiteral("salary"), SpendingType::income));
        if (back % 45 == 7)
            bca.transactions.append(pageCharge(QStringLiteral("f%1").arg(back), back, QStringLiteral("Uniqlo"),
                                               349'000 + random.bounded(5) * 50'000, QStringLiteral("fashion_clothes")));
        // Stored as an ordinary expense. Only its category, excluded further down, keeps it out of
        // the totals.
        if (back % 40 == 12)
            entries.append(pageEntry(QStringLiteral("gift%1").arg(back), back, QStringLiteral("Wedding gift"), 1'000'000,
                                     QStringLiteral("social_family")));
        if (back % 30 == 9) {
            // A charge the debit card's form saved without a category: it counts under Uncategorized.
            Transaction t = pageCharge(QStringLiteral("nocat%1").arg(back), back, QStringLiteral("Indomaret"), 500'000, QString());
            // The helper has stored a null string, which still counts as a category that is set.
            // Resetting makes the field truly absent, the case this record is here to show.
            t.category.reset();
            mandiri.transactions.append(t);
        }
        if (back % 33 == 5) {
            Transaction t = pageCharge(QStringLiteral("usd%1").arg(back), back, QStringLiteral("Netflix US"), 325'000,
                                       QStringLiteral("subscriptions"));
            // Has to agree with the rupiah amount and the rate the fixture sets: 20 × 16,250 =
            // 325,000. Change one of the three and the others must follow.
            t.currencyAmount = 20;
            jenius.transactions.append(t);
        }
    }
    // The accounts are copied here, so charges appended to them later would not reach the result.
    AppData d = AppData::empty().withCreditLines({bca, mandiri, jenius}).withSpendingEntries(entries);
    model::CustomCategories categories = d.customCategories;
    categories.expense = {QStringLiteral("foods_groceries"), QStringLiteral("transportation"),
                          QStringLiteral("housing_utilities"), QStringLiteral("fashion_clothes"),
                          QStringLiteral("social_family"), QStringLiteral("subscriptions")};
    categories.income = {QStringLiteral("salary")};
    d = d.withCustomCategories(categories);
    // The category also stays in the expense list above, so the gifts remain known records and are
    // merely left out of sums. The call returns a new value, which is why d is assigned again.
    d = d.withExcludedCategories({QStringLiteral("social_family")}, {});
    return d;
}

struct PageFixture : OfflineModel {
    PageFixture() : OfflineModel(QStringLiteral("gallery.transactions.session"))
    {
        // Must match the day the records count back from, so that the current month is March 2025
        // and holds the newest of them.
        store.setDayClockForTesting(model::calendar::Clock::atDay(kPageToday));
        store.replaceState(pageHousehold());
    }
};

PageFixture& pageFixture()
{
    // One instance serves all these shots and is never deleted, so anything a shot changes in its
    // model is still there for the next one.
    static PageFixture* const f = new PageFixture;
    // Repeated on each call because the statistics shots set rates too, for another day and
    // without a dollar rate.
    useRupiahRates(kPageToday, {{QStringLiteral("USD"), 16'250}});
    return *f;
}

// The page with the stored view choices of a shot, on a period of the shot.
QWidget* page(TP::TxPeriodType periodType, const QString& chartMode, std::optional<QString> period)
{
    PageFixture& f = pageFixture();
    // Written before the page is constructed, as these are stored choices and not arguments. Each
    // call writes both keys and the period, so the choices of an earlier shot do not carry over.
    platform::UserDefaults::standard().setString(TP::kPeriodTypeKey, TP::rawValue(periodType));
    platform::UserDefaults::standard().setString(TP::kChartModeKey, chartMode);
    // The text has to suit the period type: 2025-02 for a month, 2024-Q4 for a quarter, 2024 for a
    // year. Passing nullopt clears the period left by an earlier shot.
    f.model.setSpendingPeriod(std::move(period));
    auto* p = new features::transactions::TransactionsPage(f.context, f.store);
    p->setMinimumHeight(1120);  // the page fills the window it is shown in
    return p;
}

void addTransactionsPageShots(Registry& registry)
{
    const QSize size(1320, 1180);
    registry.addScreen(QStringLiteral("transactions"), QStringLiteral("page"), QStringLiteral("month-donut"), size,
                       [] { return page(TP::TxPeriodType::month, TP::kChartDonut, std::nullopt); });
    registry.addScreen(QStringLiteral("transactions"), QStringLiteral("page"), QStringLiteral("quarter-heatmap"), size,
                       [] { return page(TP::TxPeriodType::quarter, TP::kChartHeatmap, QStringLiteral("2024-Q4")); });
    registry.addScreen(QStringLiteral("transactions"), QStringLiteral("page"), QStringLiteral("year-income"), size, [] {
        // The cast is unchecked, but holds because page() builds a TransactionsPage and returns it
        // as a plain QWidget.
        auto* p = static_cast<features::transactions::TransactionsPage*>(
            page(TP::TxPeriodType::year, TP::kChartDonut, QStringLiteral("2024")));
        // Not among the choices page() stores, so it is set on the finished page.
        p->setType(SpendingType::income);
        return p;
    });
    registry
        .addScreen(QStringLiteral("transactions"), QStringLiteral("page"), QStringLiteral("search-by-category"), size,
                   [] { return page(TP::TxPeriodType::month, TP::kChartDonut, QStringLiteral("2025-02")); })
        .prepare = [](QWidget* w) {
        auto* p = static_cast<features::transactions::TransactionsPage*>(w);
        // Grouping by category comes first, since the next call acts on a category group.
        p->setGrouping(model::HistoryGrouping::category);
        p->toggleCategoryGroup(QStringLiteral("foods_groceries"));
        // Aims at Kopi Kenangan, the only shop name in the generated data with this word. Its
        // charges are all in the group toggled above.
        p->searchField()->setText(QStringLiteral("kopi"));
    };
    // A day picked on the heat map and a category on the donut: the two filter chips over the list.
    registry
        .addScreen(QStringLiteral("transactions"), QStringLiteral("page"), QStringLiteral("day-and-category-chips"), size,
                   [] { return page(TP::TxPeriodType::month, TP::kChartHeatmap, std::nullopt); })
        .prepare = [](QWidget* w) {
        auto* p = static_cast<features::transactions::TransactionsPage*>(w);
        // Three days back is 17 March, the day of an electricity bill, so this day and the
        // category below have a record in common. The second argument is the month, cut from the
        // day key: 2025-03.
        p->selectHeatmapDay(pageDay(3), model::calendar::dayKey(kPageToday).left(7));
        p->selectCategory(QStringLiteral("housing_utilities"));
    };
    // Right to left: signed amounts keep their sign before the figure, the income page shows "+".
    auto& rtl = registry.addScreen(QStringLiteral("transactions"), QStringLiteral("page"),
                                   QStringLiteral("month-income-rightToLeft"), size, [] {
                                       auto* p = static_cast<features::transactions::TransactionsPage*>(
                                           page(TP::TxPeriodType::month, TP::kChartDonut, QStringLiteral("2025-02")));
                                       p->setType(SpendingType::income);
                                       return p;
                                   });
    // Set through the reference, so it changes the registered entry itself.
    rtl.direction = Qt::RightToLeft;
    registry
        .addScreen(QStringLiteral("transactions"), QStringLiteral("page"), QStringLiteral("month-expense-rightToLeft"),
                   size, [] { return page(TP::TxPeriodType::month, TP::kChartDonut, std::nullopt); })
        .direction = Qt::RightToLeft;
    // The detail of the charge saved without a category: its category reads as its list row does.
    registry.addScreen(QStringLiteral("transactions"), QStringLiteral("detail"), QStringLiteral("uncategorised-charge"), QSize(),
                       [] {
                           // Goes to the fixture directly, as a detail sheet needs the data and
                           // rates but none of the page's view choices.
                           PageFixture& f = pageFixture();
                           // The target is looked up by account and charge id. The charge nocat9
                           // exists because 9 % 30 is 9, and it was added to mandiri; changing
                           // that rule or its prefix would leave this sheet without its charge.
                           return new features::transactions::TransactionDetailSheet(
                               &f.context, &f.store,
                               model::transactions::TransactionTarget::card(QStringLiteral("mandiri"), QStringLiteral("nocat9")));
                       });
}

// Last in the file, so the constants above are initialised before the function is handed to the
// gallery.
const Registration registration(addTransactionsPageShots);

}  // namespace

}  // namespace pennrook::gallery::transactionsShots
