// The account's kept spending: the merged list and its counted part built once per document and
// snapshot of the rates, bounded slices and heat maps, and what lets go of them as the store installs
// new documents.

#include "StoreTestSupport.h"

#include "currency/FxContext.h"
#include "model/document/KeptResultsOwner.h"
#include "model/transactions/TransactionsPeriods.h"
#include "model/spending/KeptSpending.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <future>

namespace keptSpendingTest {

using namespace storetest;
using pennrook::model::AppData;
using pennrook::model::CreditLine;
using pennrook::model::CreditLineType;
using pennrook::model::ExcludedCategories;
using pennrook::model::SpendingEntry;
using pennrook::model::SpendingType;
using pennrook::model::spending::HeatmapKey;
using pennrook::model::spending::KeptSpending;
using pennrook::model::spending::SpendingMonthIndex;
using pennrook::model::spending::SpendingSlice;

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

using Rows = QList<pennrook::model::spending::SpendingDisplayEntry>;

std::shared_ptr<const pennrook::currency::FxRates> rates() { return pennrook::currency::FxContext::shared().snapshot(); }

// Rates that differ from the shared ones now, as a refresh brings them: a new snapshot.
void newRates()
{
    pennrook::currency::FxContext::shared().update([](pennrook::currency::FxRates r) {
        r.own.insert(QStringLiteral("USD"), r.own.value(QStringLiteral("USD"), 15'000) + 1);
        return r;
    });
}

// The store's kept spending, asked as the pages ask it: of the store's document, at the shared rates.
class KeptSpendingOfTheStore : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        device.signIn(QStringLiteral("token"));
        store = device.makeStore();
    }
    KeptSpending& kept() { return store->kept().of<KeptSpending>(); }
    Rows display() { return kept().display(store->state(), rates()); }
    Rows counted() { return kept().counted(store->state(), rates()); }
    Rows slice(std::optional<QList<QString>> months, std::optional<QString> category, std::optional<SpendingType> type,
               bool counted)
    {
        return kept().slice(store->state(), rates(), {std::move(months), std::move(category), type, counted});
    }
    QList<QString> months() { return kept().months(store->state(), rates()); }
    std::optional<Rows> keptDisplay(const std::shared_ptr<const pennrook::currency::FxRates>& r)
    {
        return kept().keptDisplay(*store->state(), r);
    }
    Device device{QUrl(QStringLiteral("http://127.0.0.1:1"))};
    std::unique_ptr<AppDataStore> store;
};

}  // namespace

TEST_F(KeptSpendingOfTheStore, BuiltOncePerDocumentAndRates)
{
    EXPECT_TRUE(display().isEmpty());
    EXPECT_TRUE(counted().isEmpty());

    AppData d = document();
    store->replaceState(d);
    const auto first = display();
    EXPECT_EQ(first.size(), 4);
    EXPECT_TRUE(display().isSharedWith(first));  // served from the cache

    // A change of other records keeps it; so do the same records read anew, in lists of their own;
    // a change of the entries rebuilds it.
    d.bills = {};
    d.featuredGoalId = QStringLiteral("g");
    store->replaceState(d);
    EXPECT_TRUE(display().isSharedWith(first));
    AppData readAnew = d;
    readAnew.spendingEntries = QList<SpendingEntry>(d.spendingEntries.cbegin(), d.spendingEntries.cend());
    ASSERT_FALSE(readAnew.spendingEntries.isSharedWith(d.spendingEntries));
    store->replaceState(readAnew);
    EXPECT_TRUE(display().isSharedWith(first));
    EXPECT_TRUE(keptDisplay(rates())) << "found for the document read anew, as the widgets ask";
    EXPECT_EQ(kept().builds(), 1);
    d.spendingEntries.append(entry("d", "2025-03-09", "fun", 5));
    store->replaceState(d);
    EXPECT_EQ(display().size(), 5);

    // Excluded categories leave the list as it is and rebuild the counted part.
    const auto list = display();
    EXPECT_EQ(counted().size(), 5);
    store->replaceState(d.withExcludedCategories({QStringLiteral("food")}, {}));
    EXPECT_TRUE(display().isSharedWith(list));
    EXPECT_EQ(ids(counted()), (QStringList{"d", "c", "b"}));

    // New exchange rates rebuild everything derived from the list.
    const auto before = counted();
    newRates();
    EXPECT_FALSE(display().isSharedWith(list));
    EXPECT_FALSE(counted().isSharedWith(before));
    EXPECT_EQ(counted(), before);

    store->replaceState(std::nullopt);
    EXPECT_TRUE(display().isEmpty());
}

// What the widgets read off the GUI thread: the list as kept, only for the very snapshot of the
// rates it was valued with, and never built for the asking.
TEST_F(KeptSpendingOfTheStore, TheKeptListIsHandedOutOnlyForTheRatesItWasValuedWith)
{
    auto& fx = pennrook::currency::FxContext::shared();
    AppData d = document();
    store->replaceState(d);
    EXPECT_FALSE(keptDisplay(fx.snapshot()));
    EXPECT_FALSE(keptDisplay(fx.snapshot()));

    const auto list = display();
    const auto kept = keptDisplay(fx.snapshot());
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isSharedWith(list));
    // Equal rates in another snapshot are not the ones it was valued with.
    EXPECT_FALSE(keptDisplay(std::make_shared<const pennrook::currency::FxRates>(*fx.snapshot())));
    EXPECT_FALSE(keptDisplay(nullptr));

    // New rates, and new entries, drop it until a view asks again.
    newRates();
    EXPECT_FALSE(keptDisplay(fx.snapshot()));
    display();
    EXPECT_TRUE(keptDisplay(fx.snapshot()));
    d.spendingEntries.append(entry("d", "2025-03-09", "fun", 5));
    store->replaceState(d);
    EXPECT_FALSE(keptDisplay(fx.snapshot()));
}

// Rows read their texts from the records the list was made of: a list handed out earlier (and a
// row copied out of it) must keep reading them after a commit and a replaced document let go of them.
TEST_F(KeptSpendingOfTheStore, RowsKeepTheirRecordsWhenTheDocumentMovesOn)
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

    const auto rows = display();
    ASSERT_EQ(rows.size(), 2);
    const pennrook::model::spending::SpendingDisplayEntry copied = rows.last();

    const bool committed = run(store->commit([&](const AppData& current) -> std::optional<AppData> {
        AppData next = current;
        next.spendingEntries[0].description = text("changed ", 3);
        next.creditLines[0].transactions.edit(0, [&](auto& t) { t.description = text("changed ", 4); });
        return next;
    }));
    ASSERT_TRUE(committed) << store->saveError().value_or(QString()).toStdString();
    EXPECT_EQ(display().last().description(), text("changed ", 3));
    store->replaceState(AppData{});
    d = AppData{};
    lunch = {};
    card = {};
    charge = {};
    EXPECT_TRUE(display().isEmpty());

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
TEST_F(KeptSpendingOfTheStore, AListMadeAheadIsTheOneMadeAtTheAsking)
{
    auto& fx = pennrook::currency::FxContext::shared();
    const auto expectMadeHere = [&](const char* when) {
        ASSERT_TRUE(store->state()) << when;
        EXPECT_EQ(display(), pennrook::model::spending::displayEntries(*store->state(), *fx.snapshot())) << when;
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

TEST_F(KeptSpendingOfTheStore, SlicesFilterInListOrder)
{
    store->replaceState(document());
    using Months = std::optional<QList<QString>>;
    const auto sliced = [&](Months months, std::optional<QString> category, std::optional<SpendingType> type,
                            bool counted = false) { return ids(slice(months, category, type, counted)); };
    EXPECT_EQ(sliced(QList<QString>{QStringLiteral("2025-03")}, std::nullopt, std::nullopt),
              (QStringList{"c", "a"}));
    EXPECT_EQ(sliced(QList<QString>{QStringLiteral("2025-03"), QStringLiteral("2025-02")}, std::nullopt, SpendingType::expense),
              (QStringList{"a", "b"}));
    // The same months in another order is another slice with the same rows.
    EXPECT_EQ(sliced(QList<QString>{QStringLiteral("2025-02"), QStringLiteral("2025-03")}, std::nullopt, SpendingType::expense),
              (QStringList{"a", "b"}));
    EXPECT_TRUE(sliced(QList<QString>{}, std::nullopt, std::nullopt).isEmpty());
    EXPECT_EQ(sliced(std::nullopt, QStringLiteral("food"), std::nullopt).size(), 2);
    // A date shorter than a month key is compared whole.
    EXPECT_EQ(sliced(QList<QString>{QStringLiteral("2025")}, std::nullopt, std::nullopt), (QStringList{"short"}));
    // Without a filter, every row of the months, in the whole list's order.
    const auto whole = display();
    for (const QList<QString>& months : {QList<QString>{QStringLiteral("2025-03"), QStringLiteral("2025-02")},
                                         QList<QString>{QStringLiteral("2025-02"), QStringLiteral("2025"), QStringLiteral("2025-03")},
                                         QList<QString>{QStringLiteral("2025-02"), QStringLiteral("2025")}}) {
        QStringList expected;
        for (const auto& r : whole)
            if (months.contains(QStringView(r.date()).left(7).toString())) expected << r.id();
        EXPECT_EQ(sliced(months, std::nullopt, std::nullopt), expected) << months.join(u' ').toStdString();
    }
    store->replaceState(document().withExcludedCategories({QStringLiteral("food")}, {}));
    EXPECT_EQ(sliced(std::nullopt, QStringLiteral("food"), std::nullopt, true), QStringList());
    EXPECT_EQ(sliced(std::nullopt, QStringLiteral("food"), std::nullopt, false).size(), 2);
}

// At most their bound of slices and maps are kept, the one used longest ago going first; a change of
// the document's entries lets go of everything taken from them.
TEST(KeptSpending, SlicesAndMapsAreBoundedAndGoWithTheirEntries)
{
    KeptSpending kept;
    const std::optional<AppData> d = document();
    const auto r = rates();
    const SpendingSlice food{std::nullopt, QStringLiteral("food"), std::nullopt, false};
    const QList<pennrook::model::spending::SpendingDisplayEntry> foods = kept.slice(d, r, food);
    ASSERT_EQ(foods.size(), 2);
    for (int i = 0; i < KeptSpending::kMaxSlices - 1; ++i)
        kept.slice(d, r, {QList<QString>{QStringLiteral("2024-%1").arg(i)}, std::nullopt, std::nullopt, false});
    EXPECT_EQ(kept.sliceCount(), KeptSpending::kMaxSlices);
    kept.slice(d, r, food);  // found again: now the one used last
    kept.slice(d, r, {QList<QString>{QStringLiteral("2025-01")}, std::nullopt, std::nullopt, false});
    EXPECT_EQ(kept.sliceCount(), KeptSpending::kMaxSlices);
    EXPECT_TRUE(kept.slice(d, r, food).isSharedWith(foods)) << "the slice used last was kept past the bound";

    for (int i = 1; i <= KeptSpending::kMaxHeatmaps + 1; ++i)
        kept.heatmap(d, r, {SpendingType::expense, QStringLiteral("2025-%1").arg(i, 2, 10, QLatin1Char('0')),
                            QStringLiteral("2025-03-10")});
    EXPECT_EQ(kept.heatmapCount(), KeptSpending::kMaxHeatmaps);
    const auto map = kept.heatmap(d, r, {SpendingType::income, QStringLiteral("2025-03"), QStringLiteral("2025-03-10")});
    EXPECT_EQ(map.activeDays, 1);  // only the counted income of that type

    // A change of the document's entries empties everything built from them.
    AppData changed = *d;
    changed.spendingEntries.append(entry("z", "2025-03-09", "fun", 5));
    kept.follow(*d, changed, {.spendingEntries = true});
    EXPECT_EQ(kept.sliceCount(), 0);
    EXPECT_EQ(kept.heatmapCount(), 0);
    EXPECT_FALSE(kept.keptDisplay(*d, r));
}

// A list made ahead that the next document's replaces is let go of on the workers, as the list
// read last is: its rows are as many as the document's, and the thread installing the next
// document does not wait for them to be freed.
// A commit's list is started once the commit is answered, so that its making takes no processor
// from the commit; an observer who reads it sooner, while the document is installed, starts it
// itself and gets it, and one nobody reads is still made for the page opened later.
TEST_F(KeptSpendingOfTheStore, ACommitsListIsStartedOnceAnsweredOrByAReaderBefore)
{
    AppData d = document();
    d.spendingEntries.removeLast();  // a date a commit refuses
    store->replaceState(d);
    ASSERT_EQ(display().size(), 3);
    const auto addEntry = [&](const char* id) {
        return run(store->commit([id](const AppData& current) -> std::optional<AppData> {
            auto entries = current.spendingEntries;
            entries.append(entry(id, "2025-03-09", "fun", 5));
            return current.withSpendingEntries(entries);
        }));
    };

    Rows seen;
    const auto reading = QObject::connect(store.get(), &AppDataStore::stateChanged, store.get(), [&] { seen = display(); });
    ASSERT_TRUE(addEntry("read-at-once"));
    QObject::disconnect(reading);
    EXPECT_TRUE(ids(seen).contains(QStringLiteral("read-at-once"))) << ids(seen).join(u',').toStdString();
    EXPECT_EQ(seen, pennrook::model::spending::displayEntries(*store->state(), *rates()));

    ASSERT_TRUE(addEntry("unread"));
    // Nobody reads it: it is made on a worker all the same, and the list read later is that one.
    const auto made = [&] {
        const auto basis = kept().basis();
        return basis && basis->madeNow(rates()) && ids(basis->madeNow(rates())->list.rows()).contains(QStringLiteral("unread"));
    };
    QDeadlineTimer deadline(10'000);
    while (!made() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    EXPECT_TRUE(made()) << "the list of a commit nobody read was never made";
    EXPECT_EQ(display(), pennrook::model::spending::displayEntries(*store->state(), *rates()));
}

TEST(KeptSpending, AReplacedListMadeAheadIsLetGoOfOnTheWorkers)
{
    using pennrook::model::spending::MadeSpendingList;
    using pennrook::model::spending::SpendingListAhead;
    QThreadPool workers;
    workers.setMaxThreadCount(1);
    KeptSpending kept;
    const AppData first = document();
    kept.prepare(first, std::nullopt, rates(), workers);
    workers.waitForDone();
    std::weak_ptr<const MadeSpendingList> made;
    if (const auto basis = kept.basis()) made = basis->madeNow(rates());
    ASSERT_FALSE(made.expired());

    // The worker kept busy until told, so that whatever is let go of there waits for it.
    std::promise<void> go;
    workers.start([wait = go.get_future().share()] { wait.wait(); });
    // Made with no basis (as a commit hands it over), so that only the replaced one holds the list.
    AppData second = first;
    second.spendingEntries.append(entry("z", "2025-03-09", "fun", 5));
    const std::optional<AppData> next = second;
    kept.prepare(next, SpendingListAhead::start(second, rates(), workers), rates(), workers);
    EXPECT_FALSE(made.expired()) << "the replaced list was freed by the thread that installed the next";
    QCoreApplication::processEvents();  // handed to the workers at the installing thread's next turn
    EXPECT_FALSE(made.expired()) << "the replaced list was freed by the thread that installed the next";
    go.set_value();
    workers.waitForDone();
    EXPECT_TRUE(made.expired()) << "the replaced list was never let go of";
}

TEST_F(KeptSpendingOfTheStore, ObserversOfAChangeReadTheNewFigures)
{
    store->replaceState(document());
    ASSERT_EQ(slice(QStringList{QStringLiteral("2025-03")}, std::nullopt, SpendingType::expense, true).size(), 1);
    qsizetype seen = -1;
    QObject::connect(store.get(), &AppDataStore::stateChanged, store.get(), [&] {
        seen = slice(QStringList{QStringLiteral("2025-03")}, std::nullopt, SpendingType::expense, true).size();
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

TEST_F(KeptSpendingOfTheStore, SlicesByMonthMatchAFullScan)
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
                        const auto source = counted ? this->counted() : display();
                        EXPECT_EQ(ids(slice(p.months, category, type, counted)),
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
    EXPECT_EQ(slice(QList<QString>{QStringLiteral("2025-03")}, QStringLiteral("food"), std::nullopt, false)
                  .first()
                  .id(),
              QStringLiteral("x0"));
    store->replaceState(busyDocument(4).withExcludedCategories({QStringLiteral("food")}, {}));
    check("after other excluded categories");
}

// The periods a page lists come from the store's months: they are those of a scan of every entry,
// for each kind of period, and follow the entries when they change.
TEST_F(KeptSpendingOfTheStore, PeriodsFromTheMonthsMatchAScanOfEveryEntry)
{
    namespace TP = pennrook::model::transactions;
    EXPECT_TRUE(months().isEmpty());
    const auto check = [&](const char* when) {
        for (const TP::TxPeriodType type : TP::allPeriodTypes())
            EXPECT_EQ(TP::monthPeriodKeys(type, months()),
                      TP::entryPeriodKeys(type, display()))
                << when << ": " << TP::rawValue(type).toStdString();
    };
    store->replaceState(document());  // with a date shorter than a month
    check("first document");
    AppData d = document();
    d.spendingEntries.append(entry("old", "2019-11-30", "food", 5));
    store->replaceState(d);
    check("after an entry in another month");
    EXPECT_TRUE(months().contains(QStringLiteral("2019-11")));
    store->replaceState(busyDocument());
    check("busy document");
}

TEST_F(KeptSpendingOfTheStore, HeatmapsFromTheirMonthsMatchTheWholeList)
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
        for (const auto& e : counted())
            if (e.type == k.type) amounts.append({e.date(), e.amount});
        EXPECT_EQ(kept().heatmap(store->state(), rates(), {k.type, QLatin1String(k.lastMonth), QLatin1String(k.today)}),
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

}  // namespace keptSpendingTest
