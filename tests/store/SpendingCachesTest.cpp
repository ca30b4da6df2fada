// The store's spending caches: the merged list and its counted part built once per document and
// exchange rates, bounded maps of slices and heat maps, and what clears them.

#include "StoreTestSupport.h"

#include "currency/FxContext.h"
#include "model/transactions/TransactionsPeriods.h"
#include "store/SpendingMonthIndex.h"

namespace spendingCachesTest {

using namespace storetest;
using pennrook::model::AppData;
using pennrook::model::CreditLine;
using pennrook::model::CreditLineType;
using pennrook::model::ExcludedCategories;
using pennrook::model::SpendingEntry;
using pennrook::model::SpendingType;
using pennrook::store::DerivedCaches;
using pennrook::store::SpendingMonthIndex;

namespace {

SpendingEntry entry(const char* id, const char* date, const char* category, double amount,
                    SpendingType type = SpendingType::expense)
{
    SpendingEntry e;
    e.id = QLatin1String(id);
    e.type = type;
    e.category = QLatin1String(category);
    e.amount = amount;
    e.date = QLatin1String(date);
    return e;
}

AppData document()
{
    AppData d;
    d.spendingEntries = {entry("a", "2025-03-02", "food", 10), entry("b", "2025-02-10", "rent", 500),
                         entry("c", "2025-03-05", "salary", 900, SpendingType::income),
                         entry("short", "2025", "food", 1)};
    return d;
}

QStringList ids(const QList<pennrook::model::spending::SpendingDisplayEntry>& rows)
{
    QStringList out;
    for (const auto& r : rows) out << r.id();
    return out;
}

class SpendingCaches : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        device.signIn(QStringLiteral("token"));
        store = device.makeStore();
    }
    Device device{QUrl(QStringLiteral("http://127.0.0.1:1"))};
    std::unique_ptr<AppDataStore> store;
};

}  // namespace

TEST_F(SpendingCaches, BuiltOncePerDocumentAndRates)
{
    EXPECT_TRUE(store->spendingDisplay().isEmpty());
    EXPECT_TRUE(store->countedSpending().isEmpty());

    AppData d = document();
    store->replaceState(d);
    const auto first = store->spendingDisplay();
    EXPECT_EQ(first.size(), 4);
    EXPECT_TRUE(store->spendingDisplay().isSharedWith(first));  // served from the cache

    // A change of other records keeps it; a change of the entries rebuilds it.
    d.bills = {};
    d.featuredGoalId = QStringLiteral("g");
    store->replaceState(d);
    EXPECT_TRUE(store->spendingDisplay().isSharedWith(first));
    d.spendingEntries.append(entry("d", "2025-03-09", "fun", 5));
    store->replaceState(d);
    EXPECT_EQ(store->spendingDisplay().size(), 5);

    // Excluded categories leave the list as it is and rebuild the counted part.
    const auto list = store->spendingDisplay();
    EXPECT_EQ(store->countedSpending().size(), 5);
    store->replaceState(d.withExcludedCategories({QStringLiteral("food")}, {}));
    EXPECT_TRUE(store->spendingDisplay().isSharedWith(list));
    EXPECT_EQ(ids(store->countedSpending()), (QStringList{"d", "c", "b"}));

    // New exchange rates rebuild everything derived from the list.
    const auto counted = store->countedSpending();
    Q_EMIT pennrook::currency::FxContext::shared().ratesChanged();
    EXPECT_FALSE(store->spendingDisplay().isSharedWith(list));
    EXPECT_FALSE(store->countedSpending().isSharedWith(counted));
    EXPECT_EQ(store->countedSpending(), counted);

    store->replaceState(std::nullopt);
    EXPECT_TRUE(store->spendingDisplay().isEmpty());
}

// What the widgets read off the GUI thread: the list as kept, only for the very snapshot of the
// rates it was valued with, and never built for the asking.
TEST_F(SpendingCaches, TheKeptListIsHandedOutOnlyForTheRatesItWasValuedWith)
{
    auto& fx = pennrook::currency::FxContext::shared();
    AppData d = document();
    store->replaceState(d);
    EXPECT_FALSE(store->keptSpendingDisplay(fx.snapshot()));
    EXPECT_FALSE(store->keptSpendingDisplay(fx.snapshot()));

    const auto list = store->spendingDisplay();
    const auto kept = store->keptSpendingDisplay(fx.snapshot());
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isSharedWith(list));
    // Equal rates in another snapshot are not the ones it was valued with.
    EXPECT_FALSE(store->keptSpendingDisplay(std::make_shared<const pennrook::currency::FxRates>(*fx.snapshot())));
    EXPECT_FALSE(store->keptSpendingDisplay(nullptr));

    // New rates, and new entries, drop it until a view asks again.
    Q_EMIT fx.ratesChanged();
    EXPECT_FALSE(store->keptSpendingDisplay(fx.snapshot()));
    store->spendingDisplay();
    EXPECT_TRUE(store->keptSpendingDisplay(fx.snapshot()));
    d.spendingEntries.append(entry("d", "2025-03-09", "fun", 5));
    store->replaceState(d);
    EXPECT_FALSE(store->keptSpendingDisplay(fx.snapshot()));
}

// Rows read their texts from the records the list was made of: a list handed out earlier (and a
// row copied out of it) must keep reading them after a commit and a replaced document let go of them.
TEST_F(SpendingCaches, RowsKeepTheirRecordsWhenTheDocumentMovesOn)
{
    // Texts made at run time, so that a record freed too early would be read through freed memory.
    const auto text = [](const char* s, int n) -> QString { return QString::fromLatin1(s) + QString::number(n); };
    AppData d;
    SpendingEntry lunch = entry("x", "2025-03-02", "x", 10);
    lunch.id = text("lunch-", 1);
    lunch.category = text("food-", 1);
    lunch.description = text("noodles ", 1);
    lunch.subcategory = text("street-", 1);
    d.spendingEntries = {lunch};
    CreditLine card;
    card.id = text("line-", 2);
    card.bankName = text("Bank ", 2);
    card.dueDay = 10;
    card.statementDay = 25;
    pennrook::model::Transaction charge;
    charge.id = text("tx-", 2);
    charge.date = text("2025-03-0", 3);
    charge.createdAt = text("2025-03-03T08:00:0", 0);
    charge.description = text("fuel ", 2);
    charge.category = text("transport-", 2);
    charge.amount = 40;
    card.transactions = {charge};
    d.creditLines = {card};
    store->replaceState(d);

    const auto rows = store->spendingDisplay();
    ASSERT_EQ(rows.size(), 2);
    const pennrook::model::spending::SpendingDisplayEntry copied = rows.last();

    const bool committed = run(store->commit([&](const AppData& current) -> std::optional<AppData> {
        AppData next = current;
        next.spendingEntries[0].description = text("changed ", 3);
        next.creditLines[0].transactions.edit(0, [&](auto& t) { t.description = text("changed ", 4); });
        return next;
    }));
    ASSERT_TRUE(committed) << store->saveError().value_or(QString()).toStdString();
    EXPECT_EQ(store->spendingDisplay().last().description(), text("changed ", 3));
    store->replaceState(AppData{});
    d = AppData{};
    lunch = {};
    card = {};
    charge = {};
    EXPECT_TRUE(store->spendingDisplay().isEmpty());

    EXPECT_EQ(ids(rows), (QStringList{"card-line-2-tx-2", "lunch-1"}));
    EXPECT_EQ(rows[0].description(), QStringLiteral("fuel 2"));
    EXPECT_EQ(rows[0].category(), QStringLiteral("transport-2"));
    EXPECT_EQ(rows[0].createdAt(), QStringLiteral("2025-03-03T08:00:00"));
    EXPECT_EQ(rows[0].source().name, QStringLiteral("Bank 2"));
    EXPECT_EQ(copied.id(), QStringLiteral("lunch-1"));
    EXPECT_EQ(copied.description(), QStringLiteral("noodles 1"));
    EXPECT_EQ(copied.subcategory(), QStringLiteral("street-1"));
    EXPECT_EQ(copied.date(), QStringLiteral("2025-03-02"));
}

// The list of an installed document is made on a worker before anyone asks (a commit starts it on
// its writer): whoever reads it gets the list of the document installed, valued with the rates of
// the moment, as if it were made at the asking.
TEST_F(SpendingCaches, AListMadeAheadIsTheOneMadeAtTheAsking)
{
    auto& fx = pennrook::currency::FxContext::shared();
    const auto expectMadeHere = [&](const char* when) {
        ASSERT_TRUE(store->state()) << when;
        EXPECT_EQ(store->spendingDisplay(), pennrook::model::spending::displayEntries(*store->state(), *fx.snapshot())) << when;
    };
    AppData d;
    d.spendingEntries = {entry("a", "2025-03-02", "food", 10), entry("b", "2025-02-10", "rent", 500),
                         entry("c", "2025-03-05", "salary", 900, SpendingType::income)};
    CreditLine card;
    card.id = QStringLiteral("cc");
    card.bankName = QStringLiteral("Bank");
    card.dueDay = 10;
    card.statementDay = 25;
    pennrook::model::Transaction charge;
    charge.id = QStringLiteral("t");
    charge.date = QStringLiteral("2025-03-04");
    charge.description = QStringLiteral("fuel");
    charge.category = QStringLiteral("transport");
    charge.amount = 30;
    card.transactions = {charge};
    d.creditLines = {card};
    store->replaceState(d);
    expectMadeHere("installed");
    const auto commit = [&](auto change) {
        ASSERT_TRUE(run(store->commit(change))) << store->saveError().value_or(QString()).toStdString();
    };
    commit([](const AppData& current) -> std::optional<AppData> {
        auto entries = current.spendingEntries;
        entries[0].amount = 11;
        return current.withSpendingEntries(entries);
    });
    expectMadeHere("after a commit of an entry");
    commit([](const AppData& current) -> std::optional<AppData> {
        auto lines = current.creditLines;
        lines[0].transactions.edit(0, [](auto& t) { t.amount = 45; });
        return current.withCreditLines(lines);
    });
    Q_EMIT fx.ratesChanged();  // between the install and the first reader
    expectMadeHere("after a commit of a charge and new rates");
    // Each list from here on follows the one before it, read or not.
    commit([](const AppData& current) -> std::optional<AppData> {
        auto lines = current.creditLines;
        lines[0].transactions.edit(0, [](auto& t) { t.date = QStringLiteral("2025-03-06"); });
        return current.withCreditLines(lines);
    });
    commit([](const AppData& current) -> std::optional<AppData> {
        auto lines = current.creditLines;
        lines[0].productName = QStringLiteral("Gold");
        return current.withCreditLines(lines);
    });
    expectMadeHere("after a charge moved and its card renamed, unread in between");
    commit([](const AppData& current) -> std::optional<AppData> {
        auto lines = current.creditLines;
        lines.prepend(lines[0]);
        lines[0].id = QStringLiteral("cc2");
        lines[0].transactions.edit(0, [](auto& t) { t.id = QStringLiteral("t2"); });
        return current.withCreditLines(lines);
    });
    expectMadeHere("after a card added");
    commit([](const AppData& current) -> std::optional<AppData> { return current.withExcludedCategories({QStringLiteral("rent")}, {}); });
    expectMadeHere("after a commit that leaves the records alone");
    store->replaceState(d);
    store->replaceState(d.withSpendingEntries({}));
    expectMadeHere("after two documents, the first one never read");
}

TEST_F(SpendingCaches, SlicesFilterInListOrder)
{
    store->replaceState(document());
    using Months = std::optional<QList<QString>>;
    const auto slice = [&](Months months, std::optional<QString> category, std::optional<SpendingType> type,
                           bool counted = false) { return ids(store->spendingSlice(months, category, type, counted)); };
    EXPECT_EQ(slice(QList<QString>{QStringLiteral("2025-03")}, std::nullopt, std::nullopt),
              (QStringList{"c", "a"}));
    EXPECT_EQ(slice(QList<QString>{QStringLiteral("2025-03"), QStringLiteral("2025-02")}, std::nullopt, SpendingType::expense),
              (QStringList{"a", "b"}));
    // The same months in another order is another slice with the same rows.
    EXPECT_EQ(slice(QList<QString>{QStringLiteral("2025-02"), QStringLiteral("2025-03")}, std::nullopt, SpendingType::expense),
              (QStringList{"a", "b"}));
    EXPECT_TRUE(slice(QList<QString>{}, std::nullopt, std::nullopt).isEmpty());
    EXPECT_EQ(slice(std::nullopt, QStringLiteral("food"), std::nullopt).size(), 2);
    // A date shorter than a month key is compared whole.
    EXPECT_EQ(slice(QList<QString>{QStringLiteral("2025")}, std::nullopt, std::nullopt), (QStringList{"short"}));
    // Without a filter, every row of the months, in the whole list's order.
    const auto whole = store->spendingDisplay();
    for (const QList<QString>& months : {QList<QString>{QStringLiteral("2025-03"), QStringLiteral("2025-02")},
                                         QList<QString>{QStringLiteral("2025-02"), QStringLiteral("2025"), QStringLiteral("2025-03")},
                                         QList<QString>{QStringLiteral("2025-02"), QStringLiteral("2025")}}) {
        QStringList expected;
        for (const auto& r : whole)
            if (months.contains(QStringView(r.date()).left(7).toString())) expected << r.id();
        EXPECT_EQ(slice(months, std::nullopt, std::nullopt), expected) << months.join(u' ').toStdString();
    }
    store->replaceState(document().withExcludedCategories({QStringLiteral("food")}, {}));
    EXPECT_EQ(slice(std::nullopt, QStringLiteral("food"), std::nullopt, true), QStringList());
    EXPECT_EQ(slice(std::nullopt, QStringLiteral("food"), std::nullopt, false).size(), 2);
}

TEST_F(SpendingCaches, MapsAreBoundedAndEmptiedWhole)
{
    DerivedCaches caches;
    const std::optional<AppData> d = document();
    for (int i = 0; i < 32; ++i)
        caches.spendingSlice(d, {QList<QString>{QStringLiteral("2024-%1").arg(i)}, std::nullopt, std::nullopt, false});
    EXPECT_EQ(caches.spendingSliceCount(), 32);  // the 32nd is added without clearing
    caches.spendingSlice(d, {std::nullopt, QStringLiteral("food"), std::nullopt, false});
    EXPECT_EQ(caches.spendingSliceCount(), 1);  // the 33rd empties the map first
    caches.spendingSlice(d, {std::nullopt, QStringLiteral("food"), std::nullopt, false});
    EXPECT_EQ(caches.spendingSliceCount(), 1);  // a hit adds nothing

    for (int i = 1; i <= 8; ++i)
        caches.spendingHeatmap(d, {SpendingType::expense, QStringLiteral("2025-%1").arg(i, 2, 10, QLatin1Char('0')),
                                   QStringLiteral("2025-03-10")});
    EXPECT_EQ(caches.heatmapCount(), 8);
    const auto map = caches.spendingHeatmap(d, {SpendingType::income, QStringLiteral("2025-03"), QStringLiteral("2025-03-10")});
    EXPECT_EQ(caches.heatmapCount(), 1);
    EXPECT_EQ(map.activeDays, 1);  // only the counted income of that type

    // A change of the document's entries empties everything built from them.
    caches.documentChanged({.spendingEntries = true}, d);
    EXPECT_EQ(caches.spendingSliceCount(), 0);
    EXPECT_EQ(caches.heatmapCount(), 0);
}

TEST_F(SpendingCaches, ObserversOfAChangeReadTheNewFigures)
{
    store->replaceState(document());
    ASSERT_EQ(store->spendingSlice(QStringList{QStringLiteral("2025-03")}, std::nullopt, SpendingType::expense, true).size(), 1);
    qsizetype seen = -1;
    QObject::connect(store.get(), &AppDataStore::stateChanged, store.get(), [&] {
        seen = store->spendingSlice(QStringList{QStringLiteral("2025-03")}, std::nullopt, SpendingType::expense, true).size();
    });
    AppData d = document();
    d.excludedCategories = ExcludedCategories{{QStringLiteral("food")}, {}};
    store->replaceState(d);
    EXPECT_EQ(seen, 0);
}

namespace {

// The slice as a pass over the whole source list would keep it.
QStringList scanned(const QList<pennrook::model::spending::SpendingDisplayEntry>& source, const std::optional<QList<QString>>& months,
                    const std::optional<QString>& category, const std::optional<SpendingType>& type)
{
    QStringList out;
    for (const auto& e : source)
        if ((!months || months->contains(e.date().left(7))) && (!category || e.category() == *category) &&
            (!type || e.type == *type))
            out << e.id();
    return out;
}

// Five months of entries, several a day, both kinds, a short date, and an excluded category.
AppData busyDocument(int extraInMarch = 0)
{
    AppData d;
    const char* categories[] = {"food", "rent", "fun"};
    int n = 0;
    for (const char* month : {"2024-11", "2024-12", "2025-01", "2025-02", "2025-03"})
        for (int day = 1; day <= 6; ++day)
            for (int i = 0; i < 3; ++i, ++n)
                d.spendingEntries.append(entry(qPrintable(QStringLiteral("e%1").arg(n)),
                                               qPrintable(QStringLiteral("%1-%2").arg(QLatin1String(month)).arg(day, 2, 10, QLatin1Char('0'))),
                                               categories[n % 3], 10 + n, n % 4 == 0 ? SpendingType::income : SpendingType::expense));
    for (int i = 0; i < extraInMarch; ++i)
        d.spendingEntries.append(entry(qPrintable(QStringLiteral("x%1").arg(i)), "2025-03-28", "food", 1));
    d.spendingEntries.append(entry("short", "2025", "food", 1));
    return d.withExcludedCategories({QStringLiteral("fun")}, {});
}

}  // namespace

TEST_F(SpendingCaches, SlicesByMonthMatchAFullScan)
{
    const QString q1[] = {QStringLiteral("2025-01"), QStringLiteral("2025-02"), QStringLiteral("2025-03")};
    QList<QString> year;
    for (int m = 1; m <= 12; ++m) year << QStringLiteral("2024-%1").arg(m, 2, 10, QLatin1Char('0'));
    const struct {
        const char* kind;
        std::optional<QList<QString>> months;
    } periods[] = {
        {"month", QList<QString>{QStringLiteral("2025-02")}},
        {"quarter", QList<QString>(std::begin(q1), std::end(q1))},
        {"year", year},
        {"months out of list order", QList<QString>{QStringLiteral("2024-11"), QStringLiteral("2025-03")}},
        {"a month named twice", QList<QString>{QStringLiteral("2025-01"), QStringLiteral("2025-01")}},
        {"a month without entries", QList<QString>{QStringLiteral("2023-05")}},
        {"no months", QList<QString>{}},
        {"a short date", QList<QString>{QStringLiteral("2025")}},
        {"every month", std::nullopt},
    };
    const auto check = [&](const char* when) {
        for (const auto& p : periods)
            for (const bool counted : {false, true})
                for (const auto& type : {std::optional<SpendingType>(), std::optional(SpendingType::expense)})
                    for (const auto& category : {std::optional<QString>(), std::optional(QStringLiteral("food"))}) {
                        const auto source = counted ? store->countedSpending() : store->spendingDisplay();
                        EXPECT_EQ(ids(store->spendingSlice(p.months, category, type, counted)),
                                  scanned(source, p.months, category, type))
                            << when << ": " << p.kind << (counted ? ", counted" : "") << (type ? ", expense" : "")
                            << (category ? ", food" : "");
                    }
    };
    store->replaceState(busyDocument());
    check("first document");
    // New rows move every position of the list: a month index kept from the old list would read
    // the wrong rows.
    store->replaceState(busyDocument(4));
    check("after new entries");
    EXPECT_EQ(store->spendingSlice(QList<QString>{QStringLiteral("2025-03")}, QStringLiteral("food"), std::nullopt, false)
                  .first()
                  .id(),
              QStringLiteral("x0"));
    store->replaceState(busyDocument(4).withExcludedCategories({QStringLiteral("food")}, {}));
    check("after other excluded categories");
}

// The periods a page lists come from the store's months: they are those of a scan of every entry,
// for each kind of period, and follow the entries when they change.
TEST_F(SpendingCaches, PeriodsFromTheMonthsMatchAScanOfEveryEntry)
{
    namespace TP = pennrook::model::transactions;
    EXPECT_TRUE(store->spendingMonths().isEmpty());
    const auto check = [&](const char* when) {
        for (const TP::TxPeriodType type : TP::allPeriodTypes())
            EXPECT_EQ(TP::monthPeriodKeys(type, store->spendingMonths()),
                      TP::entryPeriodKeys(type, store->spendingDisplay()))
                << when << ": " << TP::rawValue(type).toStdString();
    };
    store->replaceState(document());  // with a date shorter than a month
    check("first document");
    AppData d = document();
    d.spendingEntries.append(entry("old", "2019-11-30", "food", 5));
    store->replaceState(d);
    check("after an entry in another month");
    EXPECT_TRUE(store->spendingMonths().contains(QStringLiteral("2019-11")));
    store->replaceState(busyDocument());
    check("busy document");
}

TEST_F(SpendingCaches, HeatmapsFromTheirMonthsMatchTheWholeList)
{
    store->replaceState(busyDocument(4));
    const struct {
        SpendingType type;
        const char* lastMonth;
        const char* today;
    } keys[] = {
        {SpendingType::expense, "2025-02", "2025-03-10"},
        {SpendingType::income, "2025-03", "2025-03-10"},
        {SpendingType::expense, "2025-10", "2025-03-10"},  // the window's first month is the oldest with entries
        {SpendingType::expense, "2025-13x", "2025-01-31"},  // not a month: the window of today
        {SpendingType::expense, "", "2024-12-05"},
        {SpendingType::expense, "2026-06", "2026-06-01"},  // nothing in its window
    };
    for (const auto& k : keys) {
        QList<std::pair<QString, double>> amounts;
        for (const auto& e : store->countedSpending())
            if (e.type == k.type) amounts.append({e.date(), e.amount});
        EXPECT_EQ(store->spendingHeatmap(k.type, QLatin1String(k.lastMonth), QLatin1String(k.today)),
                  pennrook::model::spending::SpendingHeatmap::build(amounts, QLatin1String(k.lastMonth), QLatin1String(k.today)))
            << k.lastMonth << " " << k.today;
    }
}

TEST(SpendingMonthIndexRuns, MonthsInterleavedInTheListComeBackInListOrder)
{
    auto at = [](const char* date) {
        SpendingEntry e;
        e.date = QLatin1String(date);
        return pennrook::model::spending::entryRow(e, {});
    };
    const SpendingMonthIndex index({at("2025-03-02"), at("2025-03-01"), at("2025-02-10"), at("2025-03-09"), at("2025")});
    using Runs = QList<SpendingMonthIndex::Run>;
    EXPECT_EQ(index.runs({QStringLiteral("2025-03")}), (Runs{{0, 2}, {3, 4}}));
    EXPECT_EQ(index.runs({QStringLiteral("2025-03"), QStringLiteral("2025-02")}), (Runs{{0, 2}, {2, 3}, {3, 4}}));
    EXPECT_EQ(index.runs({QStringLiteral("2025")}), (Runs{{4, 5}}));
    EXPECT_TRUE(index.runs({}).isEmpty());

    // Days next to each other across a month's or a year's end, and dates that are not plain days
    // (a month's text alone, a day of the month with letters in it) inside a month's run.
    const SpendingMonthIndex edges({at("2025-03-01"), at("2025-02-28"), at("2025-02-1x"), at("2025-02"), at("2025-02-03"),
                                    at("2025-01-01"), at("2024-12-31"), at("2024-12-31T09:00"), at("2025-01-15")});
    EXPECT_EQ(edges.runs({QStringLiteral("2025-03")}), (Runs{{0, 1}}));
    EXPECT_EQ(edges.runs({QStringLiteral("2025-02")}), (Runs{{1, 5}}));
    EXPECT_EQ(edges.runs({QStringLiteral("2025-01")}), (Runs{{5, 6}, {8, 9}}));
    EXPECT_EQ(edges.runs({QStringLiteral("2024-12")}), (Runs{{6, 8}}));
    QStringList months = edges.months();
    months.sort();
    EXPECT_EQ(months, (QStringList{QStringLiteral("2024-12"), QStringLiteral("2025-01"), QStringLiteral("2025-02"),
                                   QStringLiteral("2025-03")}));
}

}  // namespace spendingCachesTest
