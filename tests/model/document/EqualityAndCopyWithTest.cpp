/*
 * Checks when two documents count as equal, and that a changed copy leaves its source alone and
 * shares with it what was not changed. Documents come from the fixture or start empty, and are
 * changed through the with... calls or by setting fields on a copy. Equality has to see each of
 * the differences made here, yet may stop early where two lists share storage, which one test
 * makes visible with a NaN. The copy tests compare storage addresses on const documents, because
 * non-const access could detach a list and change the answer.
 */
#include "model/ModelTestSupport.h"

#include <cmath>

namespace equalityAndCopyWithTest {

using namespace pennrook::model;
using modeltest::decodeOrFail;

namespace {

// The edit every transaction sheet makes: one field of one transaction of one card.
AppData withTransactionEdited(const AppData& doc, qsizetype line, qsizetype index, const QString& subcategory)
{
    // This copy shares storage with doc until the non-const index below detaches it. Detaching
    // copies the card records, but their transaction lists stay shared until edit changes one.
    QList<CreditLine> lines = doc.creditLines;
    lines[line].transactions.edit(index, [&](auto& t) { t.subcategory = subcategory; });
    return doc.withCreditLines(std::move(lines));
}

}  // namespace

TEST(DocumentEquality, ChangeTestCases)
{
    const AppData doc = modeltest::fixtureDocument();

    EXPECT_EQ(doc.withBudgets(doc.budgets), doc);
    // Order is part of the value: the same budgets in reverse make another document.
    QList<Budget> reversed(doc.budgets.crbegin(), doc.budgets.crend());
    EXPECT_NE(doc.withBudgets(reversed), doc);

    AppData foreign = doc;
    foreign.baseCurrency = QStringLiteral("USD");
    // withGoals does not carry a foreign base currency over; the result is back to IDR.
    EXPECT_EQ(foreign.withGoals(doc.goals).baseCurrency, QStringLiteral("IDR"));

    // Two empty lists still set the optional, and a present but empty record differs from an
    // absent one. The empty rate map below follows the same rule.
    EXPECT_NE(AppData::empty().withExcludedCategories({}, {}), AppData::empty());
    AppData emptyMap = AppData::empty();
    emptyMap.currencyRates = QMap<QString, double>();
    EXPECT_NE(emptyMap, AppData::empty());

    AppData a = AppData::empty(), b = AppData::empty();
    a.currencyRates = QMap<QString, double>{{QStringLiteral("USD"), 16000.0}, {QStringLiteral("SGD"), 11900.5}};
    // Filled in the opposite order. QMap sorts by key, so both maps hold SGD before USD and
    // compare equal.
    QMap<QString, double> other;
    other.insert(QStringLiteral("SGD"), 11900.5);
    other.insert(QStringLiteral("USD"), 16000.0);
    b.currencyRates = other;
    EXPECT_EQ(a, b);

    EXPECT_NE(withTransactionEdited(doc, 0, 2, QStringLiteral("Card bill")), doc);
    EXPECT_EQ(withTransactionEdited(doc, 0, 0, QStringLiteral("Coffee")), doc);  // same value again

    // Absent versus present-and-empty, and absent versus empty text, are changes.
    QList<Bill> bills = doc.bills;
    bills[1].paidPeriods = QList<QString>();
    EXPECT_NE(doc.withBills(bills), doc);
    QList<SpendingEntry> entries = doc.spendingEntries;
    // Assigning a null QString makes the optional present, holding empty text.
    entries[1].description = QString();
    EXPECT_NE(doc.withSpendingEntries(entries), doc);
    QList<Mortgage> mortgages = doc.mortgages;
    mortgages[0].schedule->paidIds.removeLast();
    EXPECT_NE(doc.withMortgages(mortgages), doc);
}

TEST(DocumentEquality, SharedStorageComparesWithoutLookingAtElements)
{
    AppData doc = modeltest::fixtureDocument();
    QList<CreditLine> lines = doc.creditLines;
    lines[0].transactions.edit(0, [&](auto& t) { t.amount = std::nan(""); });
    doc = doc.withCreditLines(lines);
    // A NaN is never equal to itself, so only the storage check can make these equal.
    const AppData copy = doc;
    EXPECT_EQ(copy, doc);
    // Only the bills are replaced, by the same list; the cards holding the NaN must come along
    // shared for this to be equal.
    EXPECT_EQ(copy.withBills(doc.bills), doc);
    QList<CreditLine> separate = doc.creditLines;
    // Building from iterators copies the elements into new storage, where plain assignment would
    // only share it.
    separate[0].transactions = TransactionList(doc.creditLines[0].transactions.cbegin(),
                                                  doc.creditLines[0].transactions.cend());
    EXPECT_FALSE(doc.withCreditLines(separate) == doc);  // separate storage: the NaN is compared and differs
}

TEST(DocumentCopyWith, EditingOneTransactionCopiesOnlyWhatItTouches)
{
    const AppData doc = modeltest::fixtureDocument();
    const AppData edited = withTransactionEdited(doc, 1, 0, QStringLiteral("Transfer"));
    EXPECT_EQ(edited.bills.constData(), doc.bills.constData());
    EXPECT_EQ(edited.spendingEntries.constData(), doc.spendingEntries.constData());
    // The same address means shared storage. Only card 1 was edited, so cards 0 and 2 must keep
    // theirs.
    EXPECT_EQ(edited.creditLines[0].transactions.storage(), doc.creditLines[0].transactions.storage());
    EXPECT_EQ(edited.creditLines[2].transactions.storage(), doc.creditLines[2].transactions.storage());
    EXPECT_NE(edited.creditLines[1].transactions.storage(), doc.creditLines[1].transactions.storage());
    EXPECT_EQ(edited.creditLines[1].transactions[0].subcategory, QStringLiteral("Transfer"));
    EXPECT_FALSE(doc.creditLines[1].transactions[0].subcategory.has_value());  // the original is untouched
}

TEST(DocumentCopyWith, EveryOperationReplacesOnlyItsField)
{
    const AppData doc = modeltest::fixtureDocument();
    const AppData e = AppData::empty();
    EXPECT_EQ(e.withCreditLines(doc.creditLines).creditLines, doc.creditLines);
    const AppData both = e.withCreditLinesAndGroups(doc.creditLines, doc.sharedLimitGroups);
    EXPECT_EQ(both.sharedLimitGroups, doc.sharedLimitGroups);
    // Clearing what was set has to lead back to the empty document, which also shows that no other
    // field was changed on the way.
    EXPECT_EQ(both.withCreditLines({}).withCreditLinesAndGroups({}, {}), e);
    EXPECT_EQ(e.withBills(doc.bills).bills, doc.bills);
    EXPECT_EQ(e.withMortgages(doc.mortgages).mortgages, doc.mortgages);
    EXPECT_EQ(e.withInstallments(doc.installments).installments, doc.installments);
    EXPECT_EQ(e.withAssets(doc.assets).assets, doc.assets);
    EXPECT_EQ(e.withNetWorthHistory(doc.netWorthHistory).netWorthHistory, doc.netWorthHistory);
    EXPECT_EQ(e.withAssetCategoryHistory(doc.assetCategoryHistory).assetCategoryHistory, doc.assetCategoryHistory);
    EXPECT_EQ(e.withSpendingEntries(doc.spendingEntries).spendingEntries, doc.spendingEntries);
    EXPECT_EQ(e.withCustomCategories(doc.customCategories).customCategories, doc.customCategories);
    EXPECT_EQ(e.withBuiltInCategoryOverrides(doc.builtInCategoryOverrides).builtInCategoryOverrides,
              doc.builtInCategoryOverrides);
    EXPECT_EQ(e.withCustomSubcategories(doc.customSubcategories).customSubcategories, doc.customSubcategories);
    EXPECT_EQ(e.withGoals(doc.goals).goals, doc.goals);
    EXPECT_EQ(e.withRewardRedemptions(doc.rewardRedemptions).rewardRedemptions, doc.rewardRedemptions);
    EXPECT_EQ(e.withBudgets(doc.budgets).withBudgets({}), e);
    const AppData excluded = e.withExcludedCategories({QStringLiteral("a")}, {QStringLiteral("b")});
    EXPECT_EQ(excluded.excludedCategories,
              (ExcludedCategories{{QStringLiteral("a")}, {QStringLiteral("b")}}));
}

}  // namespace equalityAndCopyWithTest
