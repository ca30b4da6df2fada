// The merged spending list: manual entries and card charges net of reimbursement, newest first.

#include "model/spending/SpendingDisplay.h"

#include "model/document/AppData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace spendingDisplayTest {

using namespace pennrook::model;

// Of the five charges three qualify, and with the manual entry they make four rows. The entry and
// charge "t1" carry the same amount and reimbursement on the same day, so the two ways of treating
// a reimbursement show side by side.
TEST(SpendingDisplay, MergesEntriesAndQualifyingChargesNewestFirst)
{
    AppData d;
    SpendingEntry lunch;
    lunch.id = QStringLiteral("m1");
    lunch.category = QStringLiteral("dining");
    lunch.amount = 100'000;
    lunch.reimbursedAmount = 30'000;
    lunch.date = QStringLiteral("2025-03-02");
    d.spendingEntries = {lunch};

    CreditLine card;
    card.id = QStringLiteral("L");
    card.bankName = QStringLiteral("BCA");
    const auto charge = [](const char* id, const char* date, double amount, std::optional<QString> category) {
        Transaction t;
        t.id = QString::fromUtf8(id);
        t.date = QString::fromUtf8(date);
        t.amount = amount;
        t.category = std::move(category);
        return t;
    };
    Transaction shared = charge("t1", "2025-03-02", 100'000, QStringLiteral("dining"));
    shared.reimbursedAmount = 30'000;
    // 100,000 less 150,000 would be -50,000. The row is expected to stay in the list with an
    // amount of 0.
    Transaction refundedTooMuch = charge("t2", "2025-03-03", 100'000, QStringLiteral("dining"));
    refundedTooMuch.reimbursedAmount = 150'000;
    // The card payment and the negative refund must give no row. Both are dated with "nocat" on
    // the newest day, so if one got through it would show near the top of the list.
    card.transactions = {shared, refundedTooMuch, charge("pay", "2025-03-04", 500'000, QStringLiteral("credit_card_payment")),
                         charge("refund", "2025-03-04", -20'000, QStringLiteral("dining")),
                         charge("nocat", "2025-03-04", 20'000, std::nullopt)};
    d.creditLines = {card};

    const pennrook::currency::FxRates rates;  // main IDR: every factor is 1
    auto rows = spending::displayEntries(d, rates);
    // A charge saved without a category counts, under the uncategorised row.
    ASSERT_EQ(rows.size(), 4);
    // A charge's row id joins "card", the line's id and the transaction's id, so charges with
    // equal ids on two lines still get different row ids.
    EXPECT_EQ(rows[0].id(), QStringLiteral("card-L-nocat"));
    EXPECT_EQ(rows[0].category(), QString());
    EXPECT_DOUBLE_EQ(rows[0].amount, 20'000);
    // The uncategorised row is dropped so that the three rows left are all dining, which the
    // exclusion check at the end relies on. The indexes below count from the shortened list.
    rows.removeFirst();
    EXPECT_EQ(rows[0].id(), QStringLiteral("card-L-t2"));
    EXPECT_DOUBLE_EQ(rows[0].amount, 0);
    EXPECT_EQ(rows[1].id(), QStringLiteral("m1"));  // same day: the manual row first
    EXPECT_DOUBLE_EQ(rows[1].amount, 100'000);    // a manual entry is not netted
    EXPECT_EQ(rows[2].id(), QStringLiteral("card-L-t1"));
    EXPECT_DOUBLE_EQ(rows[2].amount, 70'000);
    // The row's amount is already net, yet the reimbursement can still be read from it: 70,000 +
    // 30,000 gives back the charge.
    EXPECT_EQ(rows[2].reimbursedAmount(), 30'000);
    EXPECT_EQ(rows[2].source().name, QStringLiteral("BCA"));

    // Excluding dining leaves nothing to count. With no exclusions, the row netted to 0 still
    // counts as one of the three.
    ExcludedCategories excluded{{QStringLiteral("dining")}, {}};
    EXPECT_TRUE(spending::countedEntries(rows, excluded).isEmpty());
    EXPECT_EQ(spending::countedEntries(rows, std::nullopt).size(), 3);
}

// The factor turns an amount as recorded into its worth now: 155,000 / 15,500 = 10 USD, times
// 16,000 is 160,000, so the factor is about 1.032. The tests multiply it back by 155,000 to
// compare whole amounts.
TEST(SpendingDisplay, RateFactorShowsTheRecordsWorthAtTodaysRate)
{
    pennrook::currency::FxRates rates;
    // Default rates have IDR as the main currency, so there is nothing to convert.
    EXPECT_DOUBLE_EQ(spending::rateFactor(u"2025-03-01", rates, 155'000), 1);
    rates.main = QStringLiteral("USD");
    rates.today = {{QStringLiteral("USD"), 16'000}};
    rates.todayDate = QStringLiteral("2025-03-10");
    rates.days = {{QStringLiteral("USD"), {{QStringLiteral("2025-03-01"), 15'500}}}};
    // Recorded as 10 USD at 15,500: worth 160,000 today.
    EXPECT_DOUBLE_EQ(spending::rateFactor(u"2025-03-01", rates, 155'000) * 155'000, 160'000);
    // A record that carries its own amount in the main currency.
    EXPECT_DOUBLE_EQ(spending::rateFactor(u"2025-03-01", rates, 155'000, 10) * 155'000, 160'000);
}

// A julianDay of 0 marks a row whose date is not a plain calendar day. Manual entries and charges
// are built by different functions, so each date goes through both and must give the same answer.
TEST(SpendingDisplay, RowsCarryTheirDayOnlyForAPlainCalendarDate)
{
    const pennrook::currency::FxRates dayRates;
    CreditLine card;
    card.id = QStringLiteral("L");
    struct Case {
        const char* date;
        qint64 julianDay;
    };
    // 29 February exists in 2024 but not in 2025. A date with a time after it and one without
    // leading zeros also give 0, even though a person could read a day from them.
    const Case cases[] = {
        {"2025-03-02", QDate(2025, 3, 2).toJulianDay()},
        {"2024-02-29", QDate(2024, 2, 29).toJulianDay()},
        {"2025-02-29", 0},  // no such day
        {"2025-13-01", 0},
        {"2025-03-02T10:00:00Z", 0},  // read from its text by those who need it
        {"2025-3-2", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        SpendingEntry entry;
        entry.id = QStringLiteral("e");
        entry.amount = 1;
        entry.date = QString::fromUtf8(c.date);
        EXPECT_EQ(spending::entryRow(entry, dayRates).julianDay(), c.julianDay);
        Transaction charge;
        charge.id = QStringLiteral("t");
        charge.amount = 1;
        charge.date = QString::fromUtf8(c.date);
        EXPECT_EQ(spending::chargeRow(charge, card, dayRates).julianDay(), c.julianDay);
    }
}

// The rows of some days are the whole list's rows of the type on those days, in its order, and
// those whose date is no plain day; with a bound that is no day, every row of the type.
TEST(SpendingDisplay, TheRowsOfSomeDaysAreTheListsRowsOnThem)
{
    AppData d;
    // An entry without createdAt keeps that field unset, not empty.
    const auto entry = [](const char* id, const char* date, SpendingType type, const char* createdAt = nullptr) {
        SpendingEntry e;
        e.id = QString::fromUtf8(id);
        e.type = type;
        e.category = QStringLiteral("dining");
        e.amount = 1'000;
        e.date = QString::fromUtf8(date);
        if (createdAt) e.createdAt = QString::fromUtf8(createdAt);
        return e;
    };
    // "first" and "last" lie exactly on the bounds used below, and "before" and "after" one day
    // outside them, so both bounds are shown to be inclusive. "odd" and "noDay" have dates that
    // give no day and cannot be placed outside the range, so they are kept.
    d.spendingEntries = {entry("before", "2025-01-31", SpendingType::expense),
                         entry("first", "2025-02-01", SpendingType::expense, "2025-02-01T09:00:00Z"),
                         entry("income", "2025-02-10", SpendingType::income),
                         entry("odd", "2025-2-5", SpendingType::expense),
                         entry("noDay", "2025-02-30", SpendingType::expense),
                         entry("last", "2025-03-31", SpendingType::expense),
                         entry("after", "2025-04-01", SpendingType::expense)};
    CreditLine card;
    card.id = QStringLiteral("L");
    const auto charge = [](const char* id, const char* date, const char* createdAt = nullptr) {
        Transaction t;
        t.id = QString::fromUtf8(id);
        t.date = QString::fromUtf8(date);
        t.amount = 5'000;
        t.category = QStringLiteral("dining");
        if (createdAt) t.createdAt = QString::fromUtf8(createdAt);
        return t;
    };
    // "c-first" shares its day with the entry "first" and is stamped an hour later, so the order
    // within a day is compared too.
    card.transactions = {charge("c-after", "2025-04-02"), charge("c-first", "2025-02-01", "2025-02-01T10:00:00Z"),
                         charge("c-mid", "2025-03-01"), charge("c-before", "2024-12-31")};
    d.creditLines = {card};

    const pennrook::currency::FxRates rates;
    const auto all = spending::displayEntries(d, rates);
    const auto idsOf = [](const QList<spending::SpendingDisplayEntry>& rows) {
        QStringList ids;
        for (const auto& row : rows) ids.append(row.id());
        return ids;
    };
    // Empty ids stand for every row of the type, as for the bound "2025-02", which names a month
    // and no day.
    const struct {
        const char* name;
        spending::DisplayDays days;
        QStringList ids;
    } cases[] = {
        {"expenses of February and March",
         {QStringLiteral("2025-02-01"), QStringLiteral("2025-03-31"), SpendingType::expense},
         {"last", "card-L-c-mid", "card-L-c-first", "first", "odd", "noDay"}},
        {"income", {QStringLiteral("2025-02-01"), QStringLiteral("2025-03-31"), SpendingType::income}, {"income"}},
        {"a bound that is no day", {QStringLiteral("2025-02"), QStringLiteral("2025-03-31"), SpendingType::expense}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = spending::displayEntries(d, rates, c.days);
        // The expected rows are picked from the whole list, which keeps its order. The order in
        // which a case names its ids therefore does not matter.
        QList<spending::SpendingDisplayEntry> expected;
        for (const auto& row : all)
            if (row.type == c.days.type && (c.ids.isEmpty() || c.ids.contains(row.id()))) expected.append(row);
        EXPECT_EQ(rows, expected);
        // An id missing from both lists would go unnoticed in the comparison above, so the ids are
        // also checked against the case itself. Sorting leaves only which ids are there to
        // compare.
        if (!c.ids.isEmpty()) {
            QStringList sorted = idsOf(rows);
            QStringList wanted = c.ids;
            std::sort(sorted.begin(), sorted.end());
            std::sort(wanted.begin(), wanted.end());
            EXPECT_EQ(sorted, wanted);
        }
    }
}

// The figures a row has, as one value, for comparing rows read in different places.
struct RowFigures {
    QString id;
    std::optional<double> adminFee;
    std::optional<double> reimbursedAmount;
    std::optional<qint64> ownerAccountId;
    std::optional<qint64> recordedByAccountId;
    std::optional<double> nativeAmount;
    std::optional<QString> nativeCurrency;
    // Compares the optionals as such, so a figure that is not set differs from one that is 0.
    bool operator==(const RowFigures&) const = default;
};

// The values are matched to the fields of RowFigures by position. The two account ids have the
// same type, so swapping them would still compile; keep this order in step with the struct.
RowFigures figuresOf(const spending::SpendingDisplayEntry& row)
{
    return {row.id(),           row.adminFee(),     row.reimbursedAmount(), row.ownerAccountId(),
            row.recordedByAccountId(), row.nativeAmount(), row.nativeCurrency()};
}

// A document with a row of every kind of figure: an entry typed in another currency with all of
// them, a bare entry, and charges on a dollar card with an owner.
AppData documentWithEveryFigure()
{
    // The dates fall from 3 March to 28 February in the order the records are added, so the rows
    // come out as full, bare, t, u. The tests below rely on those positions.
    AppData d;
    SpendingEntry full;
    full.id = QStringLiteral("full");
    full.category = QStringLiteral("dining");
    full.amount = 150'000;
    full.date = QStringLiteral("2025-03-03");
    full.adminFee = 2'500;
    full.reimbursedAmount = 50'000;
    // The account ids in this document are all different (4, 5, 7 and 8), so a row that read the
    // wrong one would show it.
    full.ownerAccountId = 4;
    full.recordedByAccountId = 5;
    // The row is expected to give this back as "EUR" and 9: the code in capitals and the amount
    // without its sign.
    full.foreignCurrency = QStringLiteral("eur");
    full.foreignAmount = -9;
    SpendingEntry bare;
    bare.id = QStringLiteral("bare");
    bare.category = QStringLiteral("dining");
    bare.amount = 1'000;
    bare.date = QStringLiteral("2025-03-02");
    d.spendingEntries = {full, bare};

    CreditLine card;
    card.id = QStringLiteral("L");
    // Currency and owner are set on the line alone, yet both charges' rows must report them, the
    // code as "USD".
    card.currency = QStringLiteral("usd");
    card.ownerAccountId = 7;
    Transaction dinner;
    dinner.id = QStringLiteral("t");
    dinner.category = QStringLiteral("dining");
    dinner.amount = 160'000;
    // The row's native amount is this 10, not the 160,000 of the base amount.
    dinner.currencyAmount = 10;
    dinner.recordedByAccountId = 8;
    dinner.date = QStringLiteral("2025-03-01");
    // Copied from the dinner, so it keeps the 10 dollars. Only the id, the date and the missing
    // recorder differ.
    Transaction plain = dinner;
    plain.id = QStringLiteral("u");
    plain.recordedByAccountId = std::nullopt;
    plain.date = QStringLiteral("2025-02-28");
    card.transactions = {dinner, plain};
    d.creditLines = {card};
    return d;
}

// A row holds what its figures name: copies read the same in another thread once the document and
// the list are gone.
TEST(SpendingDisplay, RowsKeepTheirFiguresWhenTheDocumentIsGone)
{
    const QList<RowFigures> expected = {
        {"full", 2'500, 50'000, 4, 5, 9, QStringLiteral("EUR")},
        {"bare", {}, {}, {}, {}, {}, {}},
        {"card-L-t", {}, {}, 7, 8, 10, QStringLiteral("USD")},
        {"card-L-u", {}, {}, 7, {}, 10, QStringLiteral("USD")},
    };
    std::optional<QList<spending::SpendingDisplayEntry>> rows;
    {
        // Held in an optional so that the document can be destroyed before a figure is read. A row
        // that only pointed into it would then read freed memory.
        std::optional<AppData> d = documentWithEveryFigure();
        rows = spending::displayEntries(*d, pennrook::currency::FxRates{});
        d.reset();
    }
    ASSERT_EQ(rows->size(), expected.size());
    for (qsizetype i = 0; i < rows->size(); ++i) EXPECT_EQ(figuresOf((*rows)[i]), expected[i]) << i;

    // QList shares its data between copies, so this one keeps the rows alive after the original
    // list is reset.
    const QList<spending::SpendingDisplayEntry> copies = *rows;
    rows.reset();
    QList<RowFigures> read;
    // The thread is joined at once, so the captured references stay valid and "read" is not used
    // by two threads at the same time.
    std::thread([&] {
        for (const auto& row : copies) read.append(figuresOf(row));
    }).join();
    EXPECT_EQ(read, expected);
}

// Setting a figure changes that row alone: the list's other rows and the row's earlier copies keep
// theirs, a card row's owner set to none is none, and a row made empty can be given every figure.
TEST(SpendingDisplay, SettingARowsFigureLeavesItsCopiesAlone)
{
    const QList<spending::SpendingDisplayEntry> rows =
        spending::displayEntries(documentWithEveryFigure(), pennrook::currency::FxRates{});
    ASSERT_EQ(rows.size(), 4);
    // Taken as plain values before a setter runs, to be compared with the list's rows at the end.
    const RowFigures fullBefore = figuresOf(rows[0]);
    const RowFigures cardBefore = figuresOf(rows[2]);

    spending::SpendingDisplayEntry full = rows[0];
    full.setAdminFee(std::nullopt);
    full.setReimbursedAmount(1);
    full.setOwnerAccountId(std::nullopt);
    full.setRecordedByAccountId(2);
    full.setNativeAmount(3);
    full.setNativeCurrency(QStringLiteral("JPY"));
    // Copied halfway through the changes: clearing the currency on "full" afterwards must leave
    // JPY in this copy.
    const spending::SpendingDisplayEntry fullCopy = full;
    full.setNativeCurrency(std::nullopt);
    EXPECT_EQ(figuresOf(fullCopy), (RowFigures{"full", {}, 1, {}, 2, 3, QStringLiteral("JPY")}));
    EXPECT_EQ(figuresOf(full), (RowFigures{"full", {}, 1, {}, 2, 3, {}}));
    EXPECT_FALSE(full == rows[0]);

    // This row's owner comes from its line. Once set to none it must stay none and not fall back
    // to the line's 7, while the currency from the same line is still read.
    spending::SpendingDisplayEntry card = rows[2];
    card.setOwnerAccountId(std::nullopt);
    EXPECT_EQ(card.ownerAccountId(), std::nullopt);
    EXPECT_EQ(card.nativeCurrency(), QStringLiteral("USD"));  // the line's, still
    spending::SpendingDisplayEntry otherOwner = rows[3];
    otherOwner.setOwnerAccountId(9);
    EXPECT_EQ(otherOwner.ownerAccountId(), 9);

    EXPECT_EQ(figuresOf(rows[0]), fullBefore);
    EXPECT_EQ(figuresOf(rows[2]), cardBefore);
    // rows[2] and rows[3] are charges of one line, so changing the owner on copies of both must
    // not reach what they have in common.
    EXPECT_EQ(rows[3].ownerAccountId(), 7);

    // A row made from no record has nothing to take its figures from, so each setter has to make
    // room for its own.
    spending::SpendingDisplayEntry empty;
    empty.setAdminFee(1);
    empty.setReimbursedAmount(2);
    empty.setOwnerAccountId(3);
    empty.setRecordedByAccountId(4);
    empty.setNativeAmount(5);
    empty.setNativeCurrency(QStringLiteral("SGD"));
    EXPECT_EQ(figuresOf(empty), (RowFigures{"", 1, 2, 3, 4, 5, QStringLiteral("SGD")}));
    // A new empty row still has no figures, so the setters above did not write into something that
    // empty rows share.
    EXPECT_EQ(figuresOf(spending::SpendingDisplayEntry()), (RowFigures{}));
}

}  // namespace spendingDisplayTest
