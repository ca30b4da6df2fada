/*
 * Checks functions that take a CreditLine and return a label, a changed copy, a date or a yes/no
 * answer. Tests mostly begin with line() and tx(), change the copy they hold and compare the
 * result with literal values. Two of the functions work as a pair: statementCutoff gives an
 * optional year-month-day text, and isUnbilled compares a charge's day with such a text. The
 * current day is passed in as an argument, so the cut-off results do not depend on when the tests
 * run.
 */
#include "model/document/CreditLineOperations.h"
#include "model/categories/CategoryLabels.h"
#include "model/TestDocuments.h"
#include "locale/LanguageStore.h"

#include <gtest/gtest.h>

namespace creditLineOperationsTest {

using namespace pennrook::model;

namespace {

Transaction tx(const char* id, const char* date, double amount, std::optional<QString> category = std::nullopt)
{
    return testdocs::tx(QLatin1String(id), QLatin1String(date), amount, std::move(category));
}

// Bank and product names are fixed here because NamesAndLabels builds its expected display name
// from them.
CreditLine line(CreditLineType type = CreditLineType::creditCard)
{
    CreditLine l = testdocs::line(QStringLiteral("L"), type);
    l.bankName = QStringLiteral("BCA");
    l.productName = QStringLiteral("Everyday");
    return l;
}

}  // namespace

TEST(CreditLineOperations, NamesAndLabels)
{
    CreditLine l = line();
    EXPECT_EQ(displayName(l), "BCA Everyday");
    // With one part empty the joining space must go too: the result is "BCA", not "BCA ".
    l.productName.clear();
    EXPECT_EQ(displayName(l), "BCA");
    l.bankName.clear();
    EXPECT_EQ(displayName(l), "");

    CreditLine wallet = line(CreditLineType::debitCard);
    EXPECT_EQ(categories::typeLabel(wallet, pennrook::locale::AppLanguage::en), "Debit Card");
    wallet.cashWallet = true;
    EXPECT_TRUE(isCashWallet(wallet));
    // The flag alone does not make a wallet. The same flag that counts on a debit card is ignored
    // on a credit card.
    CreditLine flaggedCredit = line();
    flaggedCredit.cashWallet = true;
    EXPECT_FALSE(isCashWallet(flaggedCredit));
    EXPECT_EQ(categories::typeLabel(line(CreditLineType::kta), pennrook::locale::AppLanguage::id), "Pinjaman Pribadi");
}

TEST(CreditLineOperations, PaidPeriods)
{
    const QString key = QStringLiteral("2025-03-15");
    CreditLine l = settingPeriodPaid(line(), true, key);
    // Marking the same period twice must leave one key in the list, so a repeated tap changes
    // nothing.
    l = settingPeriodPaid(l, true, key);
    EXPECT_EQ(l.paidPeriods, std::optional(QList<QString>{key}));
    // The duplicate is put in by hand, since marking would not add it. Unmarking has to remove
    // both copies, and it leaves an empty list rather than an absent one.
    l.paidPeriods->append(key);
    EXPECT_EQ(settingPeriodPaid(l, false, key).paidPeriods, std::optional(QList<QString>{}));
    EXPECT_EQ(settingPeriodPaid(line(), false, key).paidPeriods, std::optional(QList<QString>{}));
}

TEST(CreditLineOperations, RenamingACategory)
{
    CreditLine l = line();
    l.pointsProgram = PointsProgram{};
    // Renaming a to b turns a, b, c into b, b, c, and the repeat is then dropped to give b, c. The
    // cashback list a, a shrinks to a single b in the same way.
    l.pointsProgram->doubleCategories = QList<QString>{"a", "b", "c"};
    l.cashbackProgram = CashbackProgram{};
    l.cashbackProgram->categories = QList<QString>{"a", "a"};
    Transaction keepSub = tx("1", "2025-01-01", 5, QStringLiteral("a"));
    keepSub.subcategory = QStringLiteral("s");
    l.transactions = {keepSub, tx("2", "2025-01-01", 5, QStringLiteral("z")), tx("3", "2025-01-01", 5)};
    const CreditLine r = renamingCategory(l, QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_EQ(r.pointsProgram->doubleCategories, std::optional(QList<QString>{"b", "c"}));
    EXPECT_EQ(r.cashbackProgram->categories, std::optional(QList<QString>{"b"}));
    EXPECT_EQ(r.transactions[0].category, std::optional<QString>("b"));
    EXPECT_EQ(r.transactions[0].subcategory, std::optional<QString>("s"));
    EXPECT_EQ(r.transactions[1].category, std::optional<QString>("z"));
    EXPECT_EQ(r.transactions[2].category, std::nullopt);
    // Renaming must not create a reward programme on a card that has none.
    EXPECT_FALSE(renamingCategory(line(), "a", "b").pointsProgram.has_value());

    // The renamed transactions share their new text: changing one later, by assignment or through a
    // reference to its text, leaves the others and the renamed card as they are.
    l.transactions.append(tx("4", "2025-01-02", 7, QStringLiteral("a")));
    // The list now holds the categories a, z, none, a, so positions 0 and 3 are renamed while 1
    // and 2 must still be the same records as in the original card.
    const CreditLine renamed = renamingCategory(l, QStringLiteral("a"), QStringLiteral("b"));
    // Only the renamed transactions are copied; the others stay the card's own records.
    for (qsizetype i = 0; i < l.transactions.size(); ++i)
        EXPECT_EQ(renamed.transactions.sameRecord(i, l.transactions, i), i == 1 || i == 2) << i;
    CreditLine assigned = renamed;
    assigned.transactions.edit(0, [](Transaction& t) { t.category = QStringLiteral("q"); });
    CreditLine throughReference = renamed;
    // This writes into the existing text instead of replacing the optional, so it would show up in
    // the other copies if they shared the text without detaching first.
    throughReference.transactions.edit(3, [](Transaction& t) { *t.category = QStringLiteral("q"); });
    EXPECT_EQ(assigned.transactions[0].category, std::optional<QString>("q"));
    EXPECT_EQ(assigned.transactions[3].category, std::optional<QString>("b"));
    EXPECT_EQ(throughReference.transactions[0].category, std::optional<QString>("b"));
    EXPECT_EQ(throughReference.transactions[3].category, std::optional<QString>("q"));
    EXPECT_EQ(renamed.transactions[0].category, std::optional<QString>("b"));
    EXPECT_EQ(renamed.transactions[3].category, std::optional<QString>("b"));
    EXPECT_EQ(l.transactions[3].category, std::optional<QString>("a"));
}

TEST(CreditLineOperations, StatementCutoff)
{
    // An empty field means the card does not set it. An empty expected cutoff means no cut-off
    // exists.
    struct Case {
        std::optional<bool> onStatement;
        std::optional<qint64> statementDay;
        std::optional<qint64> afterDays;
        QDate today;
        std::optional<QString> cutoff;
    };
    // With no settings the cut-off is three days before today: 16 March gives 13 March. Zero or
    // negative days give none. By statement day, the latest closing day not after today counts, so
    // day 20 on 16 March goes back to 20 February. Days outside the month are clamped: 31 becomes
    // 30 in April and 28 in February, and 0 becomes 1. The last row shows the days rule winning
    // when billing on statement is false, even with a statement day set.
    const Case cases[] = {
        {{}, {}, {}, QDate(2025, 3, 16), QStringLiteral("2025-03-13")},
        {{}, {}, 1, QDate(2025, 3, 1), QStringLiteral("2025-02-28")},
        {{}, {}, 0, QDate(2025, 3, 16), std::nullopt},
        {{}, {}, -2, QDate(2025, 3, 16), std::nullopt},
        {true, {}, {}, QDate(2025, 3, 16), QStringLiteral("2025-03-13")},  // no statement day: days rule
        {true, 20, {}, QDate(2025, 3, 16), QStringLiteral("2025-02-20")},
        {true, 20, {}, QDate(2025, 3, 20), QStringLiteral("2025-03-20")},  // closing day itself
        {true, 31, {}, QDate(2025, 4, 30), QStringLiteral("2025-04-30")},
        {true, 31, {}, QDate(2025, 3, 16), QStringLiteral("2025-02-28")},
        {true, 0, {}, QDate(2025, 3, 16), QStringLiteral("2025-03-01")},
        {false, 20, 2, QDate(2025, 3, 16), QStringLiteral("2025-03-14")},
    };
    for (const Case& c : cases) {
        CreditLine l = line();
        l.billedOnStatement = c.onStatement;
        l.statementDay = c.statementDay;
        l.billedAfterDays = c.afterDays;
        EXPECT_EQ(statementCutoff(l, c.today), c.cutoff) << c.today.toString().toStdString();
    }
    // The last argument is a month offset. The day is clamped in the target month, so 31 lands on
    // 28 February, and an offset of -1 from January crosses into the previous year.
    EXPECT_EQ(statementDateInMonth(31, QDate(2025, 1, 10), 1), QDate(2025, 2, 28));
    EXPECT_EQ(statementDateInMonth(5, QDate(2025, 1, 10), -1), QDate(2024, 12, 5));
}

TEST(CreditLineOperations, Unbilled)
{
    const CreditLine card = line();
    const std::optional<QString> cutoff = QStringLiteral("2025-03-13");
    // The comparison is strict: a charge made on the cut-off day itself already counts as billed.
    EXPECT_FALSE(isUnbilled(tx("a", "2025-03-13", 10), card, cutoff));
    EXPECT_TRUE(isUnbilled(tx("a", "2025-03-14", 10), card, cutoff));
    EXPECT_TRUE(isUnbilled(tx("a", "2025-03-14T09:00:00Z", 10), card, cutoff));
    EXPECT_FALSE(isUnbilled(tx("a", "2025-03-14", 10), card, std::nullopt));
    EXPECT_FALSE(isUnbilled(tx("a", "2025-03-14", -10), card, cutoff));
    EXPECT_FALSE(isUnbilled(tx("a", "2025-03-12", 10), card, cutoff));
    EXPECT_FALSE(isUnbilled(tx("a", "2025-03-14", 10, QStringLiteral("installment_payment")), card, cutoff));
    // Only that very category is left out: not another of its length, nor another case, nor a longer one.
    for (const char* category : {"installment_paymenu", "Installment_payment", "installment_payments", "installment", ""})
        EXPECT_TRUE(isUnbilled(tx("a", "2025-03-14", 10, QString::fromLatin1(category)), card, cutoff)) << category;
    EXPECT_FALSE(isUnbilled(tx("a", "2025-03-14", 10), line(CreditLineType::debitCard), cutoff));
    // An explicit billed flag beats the date in both directions: true hides a charge dated after
    // the cut-off, and false keeps one from 2024 unbilled.
    Transaction billed = tx("a", "2025-03-14", 10);
    billed.billed = true;
    EXPECT_FALSE(isUnbilled(billed, card, cutoff));
    billed.billed = false;
    billed.date = QStringLiteral("2024-01-01");
    EXPECT_TRUE(isUnbilled(billed, card, cutoff));
}

// A charge is unbilled when its day (the first ten characters of its date) comes after the cut-off
// in the order of texts, whatever the date holds: shorter, longer, or characters past ASCII,
// including ones written as two code units.
TEST(CreditLineOperations, UnbilledFollowsTheOrderOfTextsForAnyDate)
{
    const CreditLine card = line();
    const QString cutoff = QStringLiteral("2025-03-13");
    // Cut to ten code units, "2025-03-130" equals the cut-off and is not unbilled, while
    // "2025-03-2" sorts after it and is. In the emoji samples the tenth unit is the first half of
    // a surrogate pair, so the cut falls inside a character.
    const QString dates[] = {
        QString(), QStringLiteral("2"), QStringLiteral("2025-03-1"), QStringLiteral("2025-03-13"),
        QStringLiteral("2025-03-130"), QStringLiteral("2025-03-13T23:59:59Z"), QStringLiteral("2025-03-2"),
        QStringLiteral("2025-03-12T23:59:59Z"), QStringLiteral("2025-10-01"), QStringLiteral("2026"),
        QStringLiteral("1999-12-31"), QStringLiteral("2025-03-1\u00e9"), QStringLiteral("2025-03-1\U0001F600"),
        QStringLiteral("\uFF12\uFF10\uFF12\uFF15"), QStringLiteral("2025-03-13\u200b"), QStringLiteral("2025-03-0\U0001F600"),
    };
    for (const QString& date : dates) {
        SCOPED_TRACE(date.toStdString());
        // The date is assigned afterwards because tx() reads its argument as Latin-1, which cannot
        // carry these characters.
        Transaction t = tx("a", "", 10);
        t.date = date;
        // The expected value comes from plain QStringView comparison, which orders by code unit,
        // so a faster comparison inside isUnbilled must agree with it on every sample.
        EXPECT_EQ(isUnbilled(t, card, cutoff), QStringView(cutoff) < QStringView(date).left(10));
    }
}

}  // namespace creditLineOperationsTest
