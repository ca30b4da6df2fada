// The spending entry form (a new expense, a charge paid in yen on a dollar card, an income into a
// debit card), the detail sheet of a reimbursed charge, the heat map and the comparison sheet,
// drawn from a generated household's month of spending.

#include "gallery/Gallery.h"

#include "currency/FxContext.h"
#include "features/spending/SpendingComparisonSheet.h"
#include "features/spending/SpendingEntryFormSheet.h"
#include "features/transactions/SpendingHeatmapView.h"
#include "features/transactions/TransactionDetailSheet.h"
#include "model/spending/SpendingDisplay.h"
#include "gallery/pages/OfflineStore.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"
#include "locale/AmountDisplayStore.h"
#include "locale/FigureTexts.h"
#include "locale/Localize.h"

#include <QtCore/QDate>
#include <QtCore/QRandomGenerator>
#include <QtWidgets/QLineEdit>

namespace pennrook::gallery::spendingShots {

namespace {

using model::AppData;
using model::CreditLine;
using model::CreditLineType;
using model::SpendingEntry;
using model::SpendingType;
using model::Transaction;

// A fixed day, so the pictures come out the same whenever they are drawn.
const QDate kToday(2025, 3, 20);

// Counts backwards from the picture's day: day(0) is 20 March 2025 and day(20) is 28 February.
QString day(int daysBack) { return model::calendar::dayKey(kToday.addDays(-daysBack)); }

CreditLine line(const char* id, CreditLineType type, const char* bank, const char* product, double limit,
                std::optional<QString> currency = std::nullopt, model::CardTheme theme = model::CardTheme::graphite)
{
    CreditLine l;
    l.id = QString::fromUtf8(id);
    l.type = type;
    l.bankName = QString::fromUtf8(bank);
    l.productName = QString::fromUtf8(product);
    // Given in rupiah even for a line with a currency of its own; household() sets the dollar
    // card's own figure separately in currencyLimit.
    l.totalLimit = limit;
    l.dueDay = 5;
    l.statementDay = 20;
    l.theme = theme;
    l.currency = std::move(currency);
    // Well before the 365 days of history that household() fills, so no charge is older than its
    // card.
    l.createdAt = day(700);
    return l;
}

Transaction charge(const QString& id, int daysBack, const QString& description, double amount, const QString& category,
                   std::optional<QString> subcategory = std::nullopt)
{
    Transaction t;
    t.id = id;
    t.date = day(daysBack);
    // The minutes run from 10 to 49 for any day count from zero up, so they always have two
    // digits: 47 days back gives 05:17.
    t.createdAt = day(daysBack) + QStringLiteral("T05:%1:00Z").arg(10 + daysBack % 40);
    t.description = description;
    t.amount = amount;
    t.category = category;
    t.subcategory = std::move(subcategory);
    return t;
}

SpendingEntry entry(const QString& id, int daysBack, const QString& description, double amount, const QString& category,
                    SpendingType type = SpendingType::expense, std::optional<QString> subcategory = std::nullopt)
{
    SpendingEntry e;
    e.id = id;
    e.type = type;
    e.date = day(daysBack);
    // Hour 11, against 05 in charge(), places an entry after a charge of the same day when the two
    // are ordered by creation time.
    e.createdAt = day(daysBack) + QStringLiteral("T11:%1:00Z").arg(10 + daysBack % 40);
    e.description = description;
    e.amount = amount;
    e.category = category;
    e.subcategory = std::move(subcategory);
    return e;
}

// A household's year: groceries, transport, eating out, bills and a salary each month, on a credit
// card, a debit card, a dollar debit card and cash, with a dinner a friend still owes a share of.
AppData household()
{
    CreditLine bca = line("bca-cc", CreditLineType::creditCard, "BCA", "Everyday Card", 25'000'000, std::nullopt,
                          model::CardTheme::slate);
    model::PointsProgram points;
    points.enabled = true;
    points.pointsPerAmount = 2'500;
    bca.pointsProgram = points;
    CreditLine mandiri = line("mandiri", CreditLineType::debitCard, "Mandiri", "Tabungan", 18'500'000, std::nullopt,
                              model::CardTheme::olive);
    CreditLine jenius = line("jenius-usd", CreditLineType::debitCard, "Jenius", "USD", 32'500'000, QStringLiteral("USD"),
                             model::CardTheme::clay);
    // 2'000 dollars at the 16'250 set in fixture() is the 32'500'000 passed above, so the two
    // limits and the rate have to change together.
    jenius.currencyLimit = 2'000;
    CreditLine cash = line("cash", CreditLineType::debitCard, "Cash", "Wallet", 1'500'000, std::nullopt, model::CardTheme::ink);
    cash.cashWallet = true;

    // The fixed seed repeats the same sequence on each run. Every draw counts: adding, removing or
    // reordering a call to bounded() alters the values drawn after it, and the pictures with them.
    QRandomGenerator random(20250320);
    const QStringList food = {QStringLiteral("Coffee"), QStringLiteral("Groceries"), QStringLiteral("Eating out")};
    QList<SpendingEntry> entries;
    // Runs from the picture's day into the past, so the loop fills the lists newest first.
    for (int back = 0; back < 365; ++back) {
        // About six days in ten get a grocery charge, from 25'000 to 220'000 in steps of 5'000,
        // since bounded(40) ends at 39.
        if (random.bounded(10) < 6) {
            // Drawn in a statement of its own because C++ does not fix the order in which function
            // arguments are evaluated; two draws inside one call could come out differently
            // between compilers.
            const QString sub = food.at(random.bounded(food.size()));
            bca.transactions.append(charge(QStringLiteral("g%1").arg(back), back, QStringLiteral("Superindo"),
                                           25'000 + random.bounded(40) * 5'000, QStringLiteral("foods_groceries"), sub));
        }
        if (random.bounded(10) < 3)
            entries.append(entry(QStringLiteral("t%1").arg(back), back, QStringLiteral("Gojek"),
                                 18'000 + random.bounded(20) * 1'000, QStringLiteral("transportation")));
        // Falls on days 3, 33 and so on up to 363, which makes 13 bills. The amount is drawn on
        // those days only, so changing this condition also shifts the random sequence.
        if (back % 30 == 3)
            mandiri.transactions.append(charge(QStringLiteral("pln%1").arg(back), back, QStringLiteral("PLN electricity"),
                                               650'000 + random.bounded(10) * 10'000, QStringLiteral("housing_utilities")));
        // The first salary lands on 19 March. Incomes share this list with the transport expenses,
        // so code that wants an expense has to check the type.
        if (back % 30 == 1)
            entries.append(entry(QStringLiteral("s%1").arg(back), back, QStringLiteral("March salary"), 18'500'000,
                                 QStringLiteral("salary"), SpendingType::income));
        if (back % 45 == 7)
            bca.transactions.append(charge(QStringLiteral("f%1").arg(back), back, QStringLiteral("Uniqlo"),
                                           349'000 + random.bounded(5) * 50'000, QStringLiteral("fashion_clothes")));
    }
    Transaction dinner = charge(QStringLiteral("dinner"), 2, QStringLiteral("Dinner at Plataran"), 1'450'000,
                                QStringLiteral("foods_groceries"), QStringLiteral("Eating out"));
    // Half of the 1'450'000 is still owed: the pending flag is set and no receiving line or date
    // is given, unlike the hotel charge below.
    dinner.reimbursedAmount = 725'000;
    dinner.reimbursedPending = true;
    // Replaces the time set by charge(), so the dinner is dated 18 March but recorded on the 19th.
    dinner.createdAt = day(1) + QStringLiteral("T02:15:00Z");
    bca.transactions.prepend(dinner);
    Transaction hotel = charge(QStringLiteral("hotel"), 9, QStringLiteral("Airbnb Kyoto"), 4'875'000,
                               QStringLiteral("travel_entertainment"));
    // Matches the rupiah amount at the fixture's rate: 300 x 16'250 = 4'875'000. The card is
    // itself in dollars, so its own amount and the foreign amount are the same.
    hotel.currencyAmount = 300;
    hotel.foreignCurrency = QStringLiteral("USD");
    hotel.foreignAmount = 300;
    // A third of the charge, or 100 dollars at the same rate, received on the rupiah debit card
    // three days after the stay was charged.
    hotel.reimbursedAmount = 1'625'000;
    hotel.reimbursedToLineId = QStringLiteral("mandiri");
    hotel.reimbursedDate = day(6);
    hotel.reimbursedTransactionId = QStringLiteral("payback-hotel");
    jenius.transactions.prepend(hotel);

    // The lines are copied into the document here, so every transaction has to be in its list
    // before this statement.
    AppData d = AppData::empty().withCreditLines({bca, mandiri, jenius, cash}).withSpendingEntries(entries);
    model::CustomCategories categories = d.customCategories;
    categories.expense = {QStringLiteral("foods_groceries"), QStringLiteral("transportation"),
                          QStringLiteral("housing_utilities"), QStringLiteral("fashion_clothes"),
                          QStringLiteral("travel_entertainment"), QStringLiteral("healthcare_insurance"),
                          QStringLiteral("subscriptions")};
    categories.income = {QStringLiteral("salary"), QStringLiteral("business_profit"), QStringLiteral("gift")};
    d = d.withCustomCategories(categories);
    // The same list the loop draws from, so the subcategories on the charges are ones the document
    // knows. The comparison pictures select by these names as well.
    d = d.withCustomSubcategories({{QStringLiteral("foods_groceries"), food}});
    return d;
}

// The store holding the household, offline, and a model to hand to the sheets. Made once.
struct Fixture : OfflineModel {
    Fixture() : OfflineModel(QStringLiteral("gallery.spending.session"))
    {
        // The day the household is drawn on, for what depends on today (unbilled charges).
        store.setDayClockForTesting(model::calendar::Clock::atDay(kToday));
        store.replaceState(household());
    }
};

// Makes the store on first use but sets the rates on every call, so a caller gets them even if
// they were changed since the last picture. It is never deleted, which keeps its destructor out of
// program exit.
Fixture& fixture()
{
    static Fixture* const f = new Fixture;  // lives as long as the program
    // Today's dollar and yen for every picture.
    useRupiahRates(kToday, {{QStringLiteral("USD"), 16'250}, {QStringLiteral("JPY"), 107}, {QStringLiteral("SGD"), 12'080}});
    return *f;
}

features::spending::SpendingEntryFormSheet* form(features::spending::EntryFormSeed seed)
{
    // Fetched before the sheet is built, as this call also puts the rates in place.
    Fixture& f = fixture();
    // Offered as from the new-transaction sheet, so the hand-over to the card form shows.
    if (!seed.entry) seed.onMoreCardOptions = [](const QString&, const model::spending::CardFormSeed&) {};
    return new features::spending::SpendingEntryFormSheet(&f.context, &f.store, std::move(seed));
}

// Typing into a shown sheet animates its save button; a picture shows where it comes to rest.
struct NoMotion {
    // Changes a setting shared by the whole program, so the guard has to be a named local that
    // lives to the end of the typing; an unnamed temporary would restore motion at once. The
    // destructor sets the value to false rather than to what it was before, so guards should not
    // be nested.
    NoMotion() { locale::AmountDisplayStore::shared().setReduceMotion(true); }
    ~NoMotion() { locale::AmountDisplayStore::shared().setReduceMotion(false); }
};

void type(QLineEdit* field, const QString& text)
{
    field->setText(text);
    // QLineEdit emits textEdited for a user's typing but not for setText, so it is sent by hand;
    // otherwise whatever listens for edits would not hear of the new text.
    Q_EMIT field->textEdited(text);
}

model::spending::SpendingHeatmap heatmap()
{
    QList<std::pair<QString, double>> amounts;
    // Incomes are left out. Several rows may share a date and are passed on without being summed.
    for (const auto& row : model::spending::displayEntries(*fixture().store.state(), *currency::FxContext::shared().snapshot()))
        if (row.type == SpendingType::expense) amounts.append({row.date(), row.amount});
    return model::spending::SpendingHeatmap::build(amounts, kToday.toString(QStringLiteral("yyyy-MM")), model::calendar::dayKey(kToday));
}

// The entries of a month and of the month before.
std::pair<QList<model::spending::SpendingDisplayEntry>, QList<model::spending::SpendingDisplayEntry>> months()
{
    QList<model::spending::SpendingDisplayEntry> now;
    QList<model::spending::SpendingDisplayEntry> before;
    const QString thisMonth = kToday.toString(QStringLiteral("yyyy-MM"));
    // addMonths clips to the last day of a shorter month, so the result stays in the month before:
    // 31 March would give 28 February 2025.
    const QString lastMonth = kToday.addMonths(-1).toString(QStringLiteral("yyyy-MM"));
    for (const auto& row : model::spending::displayEntries(*fixture().store.state(), *currency::FxContext::shared().snapshot())) {
        if (row.type != SpendingType::expense) continue;
        // Compares the leading year and month of the date key, here 2025-03 and 2025-02; older
        // rows are dropped. The household ends on 20 March, so a part of this month stands against
        // the whole of the last.
        if (row.date().startsWith(thisMonth)) now.append(row);
        else if (row.date().startsWith(lastMonth)) before.append(row);
    }
    return {now, before};
}

features::spending::ComparisonLabels comparisonLabels()
{
    // Uses the same month arithmetic as months(), so the headings name the months whose rows are
    // compared.
    return {locale::monthYearLabel(kToday.toString(QStringLiteral("yyyy-MM"))), locale::localize(u"spending.vsLastMonth"),
            locale::monthYearLabel(kToday.addMonths(-1).toString(QStringLiteral("yyyy-MM")))};
}

void addSpendingShots(Registry& registry)
{
    using features::spending::EntryFormSeed;
    using features::spending::SpendingEntryFormSheet;

    registry
        .addScreen(QStringLiteral("spending"), QStringLiteral("entry"), QStringLiteral("new-expense"), QSize(),
                   [] { return form({}); })
        .prepare = [](QWidget* w) {
        const NoMotion still;
        auto* sheet = static_cast<SpendingEntryFormSheet*>(w);
        type(sheet->amountField()->field(), QStringLiteral("125,000"));
        type(sheet->descriptionField()->field(), QStringLiteral("Superindo"));
    };
    registry
        .addScreen(QStringLiteral("spending"), QStringLiteral("entry"), QStringLiteral("foreign-card-charge"), QSize(),
                   [] { return form({}); })
        .prepare = [](QWidget* w) {
        const NoMotion still;
        auto* sheet = static_cast<SpendingEntryFormSheet*>(w);
        // Card first, then currency, then amount, so the figure is typed with both already chosen.
        // At the fixture's rates 4'800 yen is 513'600 rupiah, or about 31.61 dollars on this card.
        sheet->chooseExpenseCard(QStringLiteral("jenius-usd"));
        sheet->pickCurrency(QStringLiteral("JPY"));
        type(sheet->amountField()->field(), QStringLiteral("4,800"));
        type(sheet->descriptionField()->field(), QStringLiteral("Ichiran Ramen"));
        sheet->setAdminFeeShown(true);
    };
    registry
        .addScreen(QStringLiteral("spending"), QStringLiteral("entry"), QStringLiteral("income-deposit"), QSize(), [] {
            // Carries a type and a receiving line but no entry, so form() treats it as a new one.
            EntryFormSeed seed;
            seed.type = SpendingType::income;
            seed.lineID = QStringLiteral("mandiri");
            return form(seed);
        })
        .prepare = [](QWidget* w) {
        const NoMotion still;
        auto* sheet = static_cast<SpendingEntryFormSheet*>(w);
        type(sheet->amountField()->field(), QStringLiteral("18,500,000"));
        type(sheet->descriptionField()->field(), QStringLiteral("March salary"));
    };
    registry.addScreen(QStringLiteral("spending"), QStringLiteral("entry"), QStringLiteral("edit"), QSize(), [] {
        EntryFormSeed seed;
        // Takes the first expense in the list. The type check matters because a salary may come
        // first when the newest days have no transport entry. With no expense at all the seed
        // would stay empty and the sheet would open as a new entry.
        for (const SpendingEntry& e : fixture().store.state()->spendingEntries)
            if (e.type == SpendingType::expense) {
                seed.entry = e;
                break;
            }
        return form(seed);
    });

    registry.addScreen(QStringLiteral("transactions"), QStringLiteral("detail"), QStringLiteral("reimbursed-charge"),
                       QSize(), [] {
                           // The sheet finds its charge by the line and transaction ids given in
                           // household(), so renaming either there has to be repeated here.
                           Fixture& f = fixture();
                           return new features::transactions::TransactionDetailSheet(
                               &f.context, &f.store,
                               model::transactions::TransactionTarget::card(QStringLiteral("bca-cc"), QStringLiteral("dinner")));
                       });
    registry
        .addScreen(QStringLiteral("transactions"), QStringLiteral("detail"), QStringLiteral("choosing-payback"), QSize(),
                   [] {
                       Fixture& f = fixture();
                       return new features::transactions::TransactionDetailSheet(
                           &f.context, &f.store,
                           model::transactions::TransactionTarget::card(QStringLiteral("bca-cc"), QStringLiteral("dinner")));
                   })
        .prepare = [](QWidget* w) { static_cast<features::transactions::TransactionDetailSheet*>(w)->startChoosingPayback(); };
    registry.addScreen(QStringLiteral("transactions"), QStringLiteral("detail"), QStringLiteral("foreign-received"),
                       QSize(), [] {
                           // The hotel charge carries a receiving line and date, so this shows a
                           // reimbursement that has arrived, on a card held in dollars.
                           Fixture& f = fixture();
                           return new features::transactions::TransactionDetailSheet(
                               &f.context, &f.store,
                               model::transactions::TransactionTarget::card(QStringLiteral("jenius-usd"), QStringLiteral("hotel")));
                       });

    registry.addScreen(QStringLiteral("spending"), QStringLiteral("heatmap"), QStringLiteral("expenses"), QSize(760, 560), [] {
        auto* view = new features::spending::SpendingHeatmapView;
        view->setHeatmap(heatmap(), SpendingType::expense);
        view->setColumns(4);
        view->setHighlighted({kToday.toString(QStringLiteral("yyyy-MM"))});
        // 16 March, inside the highlighted month.
        view->setSelectedDay(day(4));
        return view;
    });
    registry.addScreen(QStringLiteral("spending"), QStringLiteral("comparison"), QStringLiteral("categories"), QSize(), [] {
        auto [now, before] = months();
        return new features::spending::SpendingComparisonSheet(&fixture().context, now, before, SpendingType::expense,
                                                               comparisonLabels());
    });
    registry
        .addScreen(QStringLiteral("spending"), QStringLiteral("comparison"), QStringLiteral("subcategories"), QSize(), [] {
            auto [now, before] = months();
            return new features::spending::SpendingComparisonSheet(&fixture().context, now, before, SpendingType::expense,
                                                                   comparisonLabels());
        })
        .prepare = [](QWidget* w) {
        static_cast<features::spending::SpendingComparisonSheet*>(w)->select(QStringLiteral("foods_groceries"));
    };
    registry
        .addScreen(QStringLiteral("spending"), QStringLiteral("comparison"), QStringLiteral("entries"), QSize(), [] {
            auto [now, before] = months();
            return new features::spending::SpendingComparisonSheet(&fixture().context, now, before, SpendingType::expense,
                                                                   comparisonLabels());
        })
        .prepare = [](QWidget* w) {
        auto* sheet = static_cast<features::spending::SpendingComparisonSheet*>(w);
        // The order matters: the first call picks the category, and the second picks a subcategory
        // within it. Both strings have to match the keys and names used in household().
        sheet->select(QStringLiteral("foods_groceries"));
        sheet->select(QStringLiteral("Coffee"));
    };
}

// Constructed during static initialisation, so nothing else has to name addSpendingShots. Being
// last, it comes after kToday, which the factories rely on through day() and fixture().
const Registration registration(addSpendingShots);

}  // namespace

}  // namespace pennrook::gallery::spendingShots
