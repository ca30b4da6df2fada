// A charge saved without a category is spending like any other, counted under the uncategorised row
// on every page, while the money the user moved between their own places (which carries no
// category either) stays out.

#include "model/TestDocuments.h"

#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "locale/Localize.h"
#include "model/assets/AssetTransferLots.h"
#include "model/assets/PlainAssetTransfers.h"
#include "model/budgets/BudgetPeriod.h"
#include "model/bills/BillStatus.h"
#include "model/budgets/Budgets.h"
#include "model/capture/CaptureChanges.h"
#include "model/capture/CapturedTransaction.h"
#include "model/cards/CardHistory.h"
#include "model/categories/CategoryLabels.h"
#include "model/cards/StatementPayments.h"
#include "model/document/CreditLineFigures.h"
#include "model/spending/SpendingDisplay.h"
#include "model/spending/SpendingList.h"
#include "model/statistics/StatsFigures.h"
#include "model/transactions/CardTransactionChanges.h"
#include "model/transactions/TransactionDetail.h"
#include "model/tray/TrayFigures.h"
#include "model/wallet/BalanceChanges.h"
#include "model/wallet/StatementImport.h"
#include "model/wallet/TransferChanges.h"

#include <gtest/gtest.h>

#include <functional>

namespace uncategorisedChargesTest {

using namespace pennrook::model;
using pennrook::currency::FxRates;

namespace {

const QDate kToday(2025, 6, 10);
const QString kDay = QStringLiteral("2025-06-10");
const QString kNow = QStringLiteral("2025-06-10T09:30:00Z");

calendar::Clock clock() { return calendar::Clock::fixed(QDateTime(kToday, QTime(9, 30), QTimeZone::utc()), QTimeZone::utc()); }

CreditLine line(const char* id, CreditLineType type, double limit)
{
    CreditLine l = testdocs::line(QString::fromLatin1(id), type, limit);
    l.dueDay = 25;
    l.bankName = QStringLiteral("BCA");
    return l;
}

// A credit card, a debit card, a cash wallet and a plain holding.
AppData places()
{
    AppData d;
    CreditLine cash = line("cash", CreditLineType::debitCard, 1'000'000);
    cash.cashWallet = true;
    d.creditLines = {line("cc", CreditLineType::creditCard, 50'000'000), line("debit", CreditLineType::debitCard, 20'000'000), cash};
    Asset gold = testdocs::asset(QStringLiteral("gold"), QStringLiteral("gold"), 1'000'000);
    d.assets = {gold};
    return d;
}

const CreditLine& lineOf(const AppData& d, const char* id) { return testdocs::lineOf(d, id); }

// A charge from the card transaction form, on `lineId`, with or without a category.
AppData formCharge(const AppData& d, const char* lineId, double amount, std::optional<QString> category,
                   std::optional<QString> paidBy = std::nullopt, QString description = QStringLiteral("Groceries"))
{
    transactions::CardTransactionDraft draft;
    draft.originalLine = lineOf(d, lineId);
    draft.selectedLine = draft.originalLine;
    draft.amount = amount;
    draft.description = std::move(description);
    draft.date = kDay;
    draft.category = std::move(category);
    draft.fundedByDebitCard = std::move(paidBy);
    const auto save = transactions::prepareCardTransactionSave(draft, clock(), pennrook::locale::AppLanguage::en);
    return transactions::savingCardTransaction(d, save, FxRates{}, clock()).value();
}

// The ids of the document's transactions without a category that make a spending row.
QStringList countedWithoutCategory(const AppData& d)
{
    QSet<QString> uncategorised;
    for (const CreditLine& l : d.creditLines)
        for (const Transaction& t : l.transactions)
            if (!t.category) uncategorised.insert(u"card-" + l.id + u'-' + t.id);
    QStringList out;
    for (const auto& row : spending::displayEntries(d, FxRates{}))
        if (uncategorised.contains(row.id())) out << row.source().lineId + u':' + row.description().value_or(QString());
    out.sort();
    return out;
}

}  // namespace

// Every way the app records a transaction without a category, as it records it: the movements make
// no row, the charges do, whichever path saved them.
TEST(UncategorisedCharges, MovementsStayOutAndChargesCountWhicheverPathSavedThem)
{
    using Step = std::function<AppData(const AppData&)>;
    const Step movements[] = {
        // The debit card's side of a statement payment.
        [](const AppData& d) {
            const auto p = cards::prepareStatementPayment(lineOf(d, "cc"), QStringLiteral("debit"), 400'000, QStringLiteral("pay"),
                                                          QStringLiteral("pay-out"), QStringLiteral("Payment"),
                                                          QStringLiteral("Payment to BCA cc"), clock());
            return cards::payingStatement(d, p, FxRates{}, clock()).value();
        },
        // The debit card's side of a card charge it paid.
        [](const AppData& d) { return formCharge(d, "cc", 300'000, QStringLiteral("food"), QStringLiteral("debit")); },
        // Both legs of a transfer to the cash wallet.
        [](const AppData& d) {
            wallet::TransferRequest r{QStringLiteral("debit"), QStringLiteral("cash"), kDay, QStringLiteral("2025-06-10T10:15:00Z"), QStringLiteral("out"),
                                      QStringLiteral("in"), 250'000, 0, 250'000};
            const auto prepared = wallet::prepareTransfer(d, r, FxRates{}, pennrook::currency::MoneyDisplay{});
            return wallet::applyingTransfer(d, prepared.value(), FxRates{}).value();
        },
        // Money moved into a holding.
        [](const AppData& d) {
            assets::AssetChangeContext c;
            c.now = kNow;
            c.newId = [] { return QStringLiteral("to-gold"); };
            return assets::recordTransfer(std::nullopt, QStringLiteral("debit"), QStringLiteral("gold"), kDay, 150'000, d, c);
        },
        // A balance adjustment that lowers the balance.
        [](const AppData& d) {
            Transaction adjustment;
            adjustment.id = QStringLiteral("adjust");
            adjustment.date = kDay;
            adjustment.createdAt = QStringLiteral("2025-06-10T11:00:00Z");
            adjustment.description = pennrook::locale::localize(u"cards.balanceAdjustmentDesc");
            return wallet::adjustingBalance(d, QStringLiteral("cash"), 1'000'000, 100'000, adjustment, kToday, FxRates{}).value();
        },
    };
    AppData d = places();
    for (const Step& step : movements) d = step(d);
    EXPECT_EQ(countedWithoutCategory(d), QStringList()) << "a movement counted as spending";

    const Step charges[] = {
        // The card form, no category chosen.
        [](const AppData& d) { return formCharge(d, "debit", 500'000, std::nullopt); },
        // A capture that found no category.
        [](const AppData& d) {
            capture::CapturedTransaction c;
            c.id = QStringLiteral("C-1");
            c.amount = 75'000;
            c.lineId = QStringLiteral("cc");
            c.description = QStringLiteral("Warung");
            const auto prepared = capture::prepareCapture(d, c, QStringLiteral("IDR"), 75'000, kNow);
            return capture::savingCapture(d, prepared.value(), FxRates{}).value();
        },
        // A statement imported without categories, beside a refund of the same import.
        [](const AppData& d) {
            const QList<wallet::StatementRow> rows{{kDay, QStringLiteral("Toko"), 60'000, true, std::nullopt, std::nullopt},
                                           {kDay, QStringLiteral("Refund"), 10'000, false, std::nullopt, std::nullopt}};
            const auto ts = wallet::statementTransactions(rows, QStringLiteral("2025-06-10T12:00:00Z"),
                                                          [n = 0]() mutable { return QStringLiteral("import-%1").arg(++n); });
            return wallet::importingStatement(d, QStringLiteral("debit"), ts, FxRates{});
        },
    };
    for (const Step& step : charges) d = step(d);
    EXPECT_EQ(countedWithoutCategory(d),
              (QStringList{QStringLiteral("cc:Warung"), QStringLiteral("debit:Groceries"), QStringLiteral("debit:Toko")}));
}

// The figures of every page over one document with a charge saved without a category: each counts
// it, under the uncategorised row where categories are shown, as the card's own use counts it.
TEST(UncategorisedCharges, EveryPageCountsItAsItsCardDoes)
{
    const AppData before = formCharge(places(), "debit", 200'000, QStringLiteral("food"));
    const AppData d = formCharge(before, "debit", 500'000, std::nullopt);

    const auto used = [](const AppData& doc) {
        return CreditLineFigures::build(doc.creditLines, doc.sharedLimitGroups, doc.installments, kToday, FxRates{})
            .byID.value(QStringLiteral("debit"))
            .debitMonthUsed;
    };
    EXPECT_EQ(used(d) - used(before), 500'000);

    const auto rows = spending::displayEntries(d, FxRates{});
    const auto counted = spending::countedEntries(rows, std::nullopt);
    double listed = 0;
    for (const auto& r : rows) listed += r.amount;
    EXPECT_EQ(listed, 700'000) << "the spending list";

    const auto totals = spending::categoryTotals(counted, SpendingType::expense);
    double byCategory = 0;
    std::optional<double> uncategorised;
    for (const auto& t : totals) {
        byCategory += t.value;
        if (t.category.isEmpty()) uncategorised = t.value;
    }
    EXPECT_EQ(byCategory, 700'000) << "the transactions page's categories";
    EXPECT_EQ(uncategorised, 500'000.0) << "the uncategorised row";

    const auto month = budgets::BudgetPeriod::containing(kToday, budgets::BudgetCycle::monthly);
    EXPECT_EQ(budgets::totalSpent(rows, month, std::nullopt), 700'000) << "the budgets";
    EXPECT_EQ(budgets::spent(rows, QString(), month), 500'000) << "the budget of no category";
    EXPECT_EQ(tray::spentToday(rows, std::nullopt, kToday), 700'000) << "the tray";

    statistics::StatsContext context;
    context.today = kToday;
    const auto period = statistics::StatsPeriod::make(statistics::StatsPeriodKind::month, 0, kToday);
    const auto figures = statistics::StatsFigures::build(period, counted, {}, d.creditLines, context);
    EXPECT_EQ(figures.expense, 700'000) << "the statistics";
}

// The list made from an earlier one counts what a list made afresh counts, when what decides it
// lies on another card: a payment naming a transaction, a transfer's other leg.
TEST(UncategorisedCharges, AListFollowingAChangeAgreesWithOneMadeAfresh)
{
    const AppData start = formCharge(places(), "debit", 500'000, std::nullopt);
    const QString chargeId = lineOf(start, "debit").transactions.front().id;
    const auto ids = [](const QList<spending::SpendingDisplayEntry>& rows) {
        QStringList out;
        for (const auto& r : rows) out << r.id();
        return out;
    };

    using Change = std::function<AppData(const AppData&)>;
    const Change changes[] = {
        // The credit card's payment comes to name the debit card's transaction as the one that paid it.
        [&](const AppData& d) {
            QList<CreditLine> lines = d.creditLines;
            Transaction payment = testdocs::tx(QStringLiteral("pay"), kDay, -500'000, QStringLiteral("credit_card_payment"));
            payment.fundedByDebitLineId = QStringLiteral("debit");
            payment.fundedByDebitTransactionId = chargeId;
            lines[0].transactions = TransactionList({payment});
            return d.withCreditLines(lines);
        },
        // And leaves again.
        [&](const AppData& d) {
            QList<CreditLine> lines = d.creditLines;
            lines[0].transactions = TransactionList();
            return d.withCreditLines(lines);
        },
        // The cash wallet receives its other leg: a transfer after all.
        [&](const AppData& d) {
            QList<CreditLine> lines = d.creditLines;
            const Transaction& charge = lines[1].transactions.front();
            Transaction in = testdocs::tx(QStringLiteral("in"), charge.date, -500'000);
            in.createdAt = charge.createdAt;
            lines[2].transactions = TransactionList({in});
            return d.withCreditLines(lines);
        },
    };
    const QStringList shown{u"card-debit-" + chargeId};
    const QStringList expected[] = {{}, shown, {}};

    spending::SpendingList list = spending::SpendingList::make(start, FxRates{});
    ASSERT_EQ(ids(list.rows()), shown);
    AppData d = start;
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        d = changes[i](d);
        list = list.following(d, FxRates{});
        EXPECT_EQ(ids(list.rows()), ids(spending::SpendingList::make(d, FxRates{}).rows()));
        EXPECT_EQ(ids(list.rows()), expected[i]);
    }
}

// Every place that names a category names the charge without one by the one name, in each
// language, whatever a rename of the empty key says; money moved between the user's own places,
// which has no category either, is not named so.
TEST(UncategorisedCharges, EveryPlaceNamesItOneWay)
{
    using pennrook::locale::AppLanguage;
    AppData d = formCharge(places(), "debit", 200'000, QStringLiteral("food"));
    d = formCharge(d, "debit", 600'000, std::nullopt, std::nullopt, QString());
    d = formCharge(d, "cc", 300'000, QStringLiteral("food"), QStringLiteral("debit"));  // the debit card's side
    QString chargeId;
    QString paidSideId;
    for (const Transaction& t : lineOf(d, "debit").transactions) {
        if (t.category) continue;
        (t.amount == 600'000 ? chargeId : paidSideId) = t.id;
    }
    ASSERT_FALSE(chargeId.isEmpty());
    ASSERT_FALSE(paidSideId.isEmpty());

    categories::CategoryLooks looks;
    looks.renames.expense.insert(QString(), QStringLiteral("Renamed nothing"));
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::id}) {
        SCOPED_TRACE(int(language));
        const QString name = categories::uncategorisedLabel(language);
        EXPECT_EQ(name, language == AppLanguage::en ? QStringLiteral("Uncategorized") : QStringLiteral("Tanpa Kategori"));

        const std::pair<const char*, QString> labels[] = {
            {"expense label", categories::categoryLabel(categories::CategoryKind::expense, QString(), language, looks)},
            {"income label", categories::categoryLabel(categories::CategoryKind::income, QString(), language, looks)},
            {"transactions list", transactions::categoryStyle(SpendingType::expense, QString(), language, looks).label},
            {"card history", cards::historyCategoryLabel(QString(), language, looks)},
            {"bills", bills::billsCategoryLabel(QString(), language, looks)},
        };
        for (const auto& [place, label] : labels) EXPECT_EQ(label, name) << place;

        const auto detail = transactions::transactionDetailFigures(
            d, transactions::TransactionTarget::card(QStringLiteral("debit"), chargeId), FxRates{}, language, looks);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->title, name) << "the detail sheet's title";
        EXPECT_EQ(detail->categoryLabel, name) << "the detail sheet's category";
        EXPECT_TRUE(detail->style.label.isEmpty()) << detail->style.label.toStdString();
        transactions::TransactionDetailRowContext rowContext;
        rowContext.language = language;
        const auto rows = transactions::transactionDetailRows(*detail, rowContext);
        const auto category = std::find_if(rows.cbegin(), rows.cend(),
                                           [](const auto& r) { return r.kind == transactions::TransactionDetailRow::Kind::category; });
        ASSERT_NE(category, rows.cend());
        EXPECT_EQ(category->value, name);

        const auto moved = transactions::transactionDetailFigures(
            d, transactions::TransactionTarget::card(QStringLiteral("debit"), paidSideId), FxRates{}, language, looks);
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->categoryLabel, std::nullopt) << "a movement named as a charge";

        statistics::StatsContext context;
        context.today = kToday;
        context.language = language;
        context.renames = looks.renames;
        const auto period = statistics::StatsPeriod::make(statistics::StatsPeriodKind::month, 0, kToday);
        const auto counted = spending::countedEntries(spending::displayEntries(d, FxRates{}), std::nullopt);
        const auto figures = statistics::StatsFigures::build(period, counted, {}, d.creditLines, context);
        const auto row = std::find_if(figures.frequentCategories.cbegin(), figures.frequentCategories.cend(),
                                      [](const auto& r) { return r.categoryKey.isEmpty(); });
        ASSERT_NE(row, figures.frequentCategories.cend());
        EXPECT_EQ(row->label, name) << "the statistics' categories";
        ASSERT_FALSE(figures.insights.isEmpty());
        EXPECT_TRUE(figures.insights.front().text.contains(name)) << figures.insights.front().text.toStdString();
    }
}

}  // namespace uncategorisedChargesTest
