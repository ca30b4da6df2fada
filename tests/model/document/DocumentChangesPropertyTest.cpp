// Random sequences of the document changes behind the app model's operations: whatever the order,
// the document stays valid, no two records share an id, and every link between records points at a
// record that exists.
#include "model/bills/BillPayments.h"
#include "model/document/RecordDeletions.h"
#include "model/document/StateValidation.h"
#include "model/TestDocuments.h"
#include "model/budgets/BudgetChanges.h"
#include "model/cards/StatementPayments.h"
#include "model/loans/MortgageRemoval.h"
#include "model/spending/SpendingEntryChanges.h"
#include "model/transactions/CardTransactionChanges.h"
#include "model/document/TransactionLinks.h"
#include "model/assets/AssetChanges.h"
#include "model/assets/PriceUpdates.h"
#include "model/capture/CaptureChanges.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/loans/MortgageChanges.h"
#include "model/rewards/RewardProgrammeChanges.h"
#include "model/wallet/BalanceChanges.h"
#include "model/wallet/StatementImport.h"
#include "model/wallet/TransferChanges.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <random>

namespace documentChangesPropertyTest {

using namespace pennrook::model;
using namespace testdocs;

namespace {

// The USD rates are needed because lines C and E are in USD, so changes that touch them can
// require a conversion.
const pennrook::currency::FxRates fx = rates({{"USD", 16'000}}, {{"USD", {{"2025-01-01", 15'500}}}}, "2025-03-10");

// Source of every random choice in a run. The same seed replays the same run with the same build,
// but adding, removing or reordering a draw changes everything after it. Some calls draw several
// values within one argument list, where C++ leaves the order open, so another compiler may
// produce a different sequence for the same seed.
class Generator {
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    // Gives 0 to n - 1. For n of zero or less it returns 0 without drawing, because the
    // distribution needs a valid range.
    int below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    // chance(30) is true for the draws 0 to 29 out of 0 to 99.
    bool chance(int percent) { return below(100) < percent; }
    // The list must not be empty, since below(0) is 0 and would index past the end; callers test
    // for that first. The result refers into the list, so a value picked from a temporary list has
    // to be copied within the same expression.
    template <class T>
    const T& pick(const QList<T>& list) { return list[below(int(list.size()))]; }
    // Multiples of 1,000 from 1,000 to 2,000,000, so it is never zero. Steps that want a zero
    // amount choose it themselves.
    double amount() { return double(1 + below(2'000)) * 1'000; }
    // Covers 1 January to 11 March 2025, since the largest offset is 69 days.
    QString day() { return calendar::dayKey(QDate(2025, 1, 1).addDays(below(70))); }
    // Nine o'clock UTC on one of 1 to 28 March 2025. Each step draws its own clock, so time may
    // run backwards between steps, and a drawn day can lie after the clock's today.
    calendar::Clock clock() { return calendar::Clock::fixed(QDateTime(QDate(2025, 3, 1 + below(28)), QTime(9, 0), QTimeZone::utc()), QTimeZone::utc()); }

private:
    std::mt19937 m_random;
};

// The order of the lines matters. Positions 0 to 2 are where the steps look for cards, and
// position 3 must be D, because the mortgage payments and the lot's mirror are added there by
// index.
AppData startingDocument()
{
    AppData d;
    CreditLine a = line("A"), b = line("B"), c = line("C");
    // The due days include 31, which shorter months do not have.
    a.dueDay = 15;
    b.dueDay = 5;
    c.dueDay = 31;
    // A and B share one limit group, so marking a statement paid can be tried on a grouped card as
    // well as on a lone one.
    a.sharedLimitGroupId = b.sharedLimitGroupId = QStringLiteral("G");
    a.cashbackProgram = CashbackProgram{};
    a.cashbackProgram->enabled = true;
    a.cashbackProgram->adjustment = 500'000;
    c.currency = QStringLiteral("USD");
    CreditLine d1 = line("D", CreditLineType::debitCard), e = line("E", CreditLineType::debitCard);
    e.currency = QStringLiteral("USD");
    d1.dueDay = e.dueDay = 1;
    d.creditLines = {a, b, c, d1, e};
    for (const char* id : {"rent", "phone"}) {
        Bill bill;
        bill.id = QLatin1String(id);
        bill.name = bill.id;
        bill.category = QStringLiteral("utilities");
        bill.amount = 250'000;
        bill.dueDay = 20;
        // The phone bill names an account that does not exist, so paying it exercises the
        // missing-line path, while rent is paid from D.
        bill.paymentCreditLineId = QLatin1String(id) == QLatin1String("rent") ? QStringLiteral("D") : QStringLiteral("gone");
        d.bills.append(bill);
    }
    Mortgage home;
    home.id = QStringLiteral("home");
    home.propertyName = QStringLiteral("Home");
    home.bankName = QStringLiteral("Bank");
    home.tenorMonths = 120;
    home.dueDay = 5;
    Mortgage homeB = home;
    homeB.id = QStringLiteral("home-b");
    d.mortgages = {home, homeB};
    // One mortgage id is the beginning of the other, so "mortgage-home-" also starts
    // "mortgage-home-b-m1". Code that finds a mortgage's payments by that prefix alone would take
    // the other loan's payment too.
    d.creditLines[3].transactions = {tx("mortgage-home-m1", "2025-01-05", 3'000'000, QStringLiteral("mortgage_payment")),
                                     tx("mortgage-home-b-m1", "2025-01-05", 2'000'000, QStringLiteral("mortgage_payment"))};
    for (Mortgage& m : d.mortgages) {
        m.originalLoan = 120'000'000;
        m.remainingBalance = 100'000'000;
        // As with the bills, one mortgage pays from a real line and the other from a missing one.
        m.paymentCreditLineId = m.id == QStringLiteral("home") ? QStringLiteral("D") : QStringLiteral("gone");
    }
    d.creditLines[0].pointsProgram = PointsProgram{};
    d.creditLines[0].pointsProgram->enabled = true;
    d.creditLines[0].pointsProgram->pointsPerAmount = 1'000;
    d.creditLines[0].milesPrograms = QList<CardMilesProgram>{{QStringLiteral("mp"), QStringLiteral("krisflyer"), 10}};
    Installment phone = installment(QStringLiteral("phone"), 6'000'000, QStringLiteral("D"));
    phone.name = QStringLiteral("Phone");
    // The figures agree with each other: 12,000,000 at 1,000,000 a month is twelve payments.
    phone.totalAmount = 12'000'000;
    phone.monthlyInstallment = 1'000'000;
    phone.dueDay = 10;
    phone.firstPaymentMonth = QStringLiteral("2025-01");
    d.installments = {phone};
    // A holding bought from the debit card: its lot and the card's mirror point at each other.
    Asset fund = asset(QStringLiteral("fund"), QStringLiteral("funds"), 1'000'000);
    AssetLot lot;
    lot.id = QStringLiteral("lot1");
    lot.date = QStringLiteral("2025-01-02");
    // Ten units at 100,000 make 1,000,000, the amount of the mirror below and the value the fund
    // was created with.
    lot.units = 10;
    lot.price = 100'000;
    lot.fromLineId = QStringLiteral("D");
    lot.fromTransactionId = QStringLiteral("lot1-mirror");
    fund.lots = QList<AssetLot>{lot};
    d.assets = {fund};
    Transaction mirror = tx("lot1-mirror", "2025-01-02", 1'000'000);
    mirror.assetId = fund.id;
    mirror.assetLotId = lot.id;
    // D is both the line that holds the mirror and the lot's fromLineId. If they differed, the
    // check of the starting document would already fail.
    d.creditLines[3].transactions.append(mirror);
    return d;
}

// Asset valuation's side of lots, as it registers it at start-up: a lot follows its card mirror.
// Registered for the test's length only.
struct LotSide {
    // The hooks are set through static functions, so they are shared by the whole process.
    // Clearing them in the destructor keeps them from reaching other tests, and it also runs when
    // an ASSERT leaves the test early.
    LotSide();
    ~LotSide() { TransactionLinks::setAssetSide({}); }
};

LotSide::LotSide()
{
    // Neither lambda captures anything, so they stay usable after this constructor returns.
    TransactionLinks::AssetSide side;
    // Drops the lots that were bought by the deleted transaction. A lot without a source id never
    // compares equal to a real id, so lots entered by hand stay.
    side.undo = [](const Transaction& deleted, const AppData& data, const QString&) {
        QList<Asset> assets = data.assets;
        for (Asset& a : assets)
            if (a.lots) a.lots->removeIf([&](const AssetLot& l) { return l.fromTransactionId == deleted.id; });
        return data.withAssets(assets);
    };
    // Runs the other way from undo: when a whole line goes, its lots are kept and only lose their
    // source.
    side.detachLine = [](const QString& lineId, const AppData& data) {
        QList<Asset> assets = data.assets;
        for (Asset& a : assets)
            if (a.lots)
                for (AssetLot& l : *a.lots)
                    if (l.fromLineId == lineId) {
                        // Both ids are cleared together. A lot that still named the deleted line
                        // would be reported by brokenRule as a broken lot source.
                        l.fromLineId.reset();
                        l.fromTransactionId.reset();
                    }
        return data.withAssets(assets);
    };
    TransactionLinks::setAssetSide(side);
}

// The extra "gone" matches no line, so a random pick regularly asks for a missing account: one
// time in six while there are five lines. It also means the list is never empty.
QList<QString> lineIds(const AppData& d)
{
    QList<QString> ids;
    for (const CreditLine& l : d.creditLines) ids << l.id;
    return ids << QStringLiteral("gone");
}

// Holds copies, so a picked transaction stays valid whatever happens to the document it came from.
struct Found {
    QString lineId;
    Transaction transaction;
};
// An empty filter keeps everything. The order is by line, then by position within the line.
QList<Found> transactions(const AppData& d, const std::function<bool(const Transaction&)>& keep = {})
{
    QList<Found> all;
    for (const CreditLine& l : d.creditLines)
        for (const Transaction& t : l.transactions)
            if (!keep || keep(t)) all.append({l.id, t});
    return all;
}

// The pointer leads into the given document and lasts only as long as its list of lines is alive
// and unchanged. It is null for an unknown id.
const CreditLine* lineNamed(const AppData& d, const QString& id)
{
    for (const CreditLine& l : d.creditLines)
        if (l.id == id) return &l;
    return nullptr;
}

// The transaction must be on the named line, not merely somewhere in the document, so moving a
// record without updating the link counts as broken.
bool holds(const AppData& d, const std::optional<QString>& lineId, const std::optional<QString>& transactionId)
{
    if (!lineId || !transactionId) return true;  // no link
    const CreditLine* l = lineNamed(d, *lineId);
    return l && std::any_of(l->transactions.cbegin(), l->transactions.cend(),
                            [&](const Transaction& t) { return t.id == *transactionId; });
}

// The first broken rule, or nothing.
std::optional<std::string> brokenRule(const AppData& d)
{
    if (auto valid = StateValidation::validate(d); !valid) return "invalid: " + valid.error().message().toStdString();
    // Ids are gathered across all lines, which makes a repeat on two different cards an error too.
    // The set is used again below for the charges that redemptions paid.
    QSet<QString> seen;
    for (const Found& f : transactions(d)) {
        if (seen.contains(f.transaction.id)) return "repeated transaction " + f.transaction.id.toStdString();
        seen.insert(f.transaction.id);
    }
    QSet<QString> entries;
    for (const SpendingEntry& e : d.spendingEntries) {
        if (entries.contains(e.id)) return "repeated entry " + e.id.toStdString();
        entries.insert(e.id);
        if (!holds(d, e.depositCreditLineId, e.depositTransactionId)) return "deposit of " + e.id.toStdString();
        if (!holds(d, e.reimbursedToLineId, e.reimbursedTransactionId)) return "payback of " + e.id.toStdString();
    }
    // This needs a second pass over the transactions, as a mirror may sit on a line visited later
    // than the charge that names it.
    for (const Found& f : transactions(d)) {
        const Transaction& t = f.transaction;
        if (!holds(d, t.fundedByDebitLineId, t.fundedByDebitTransactionId)) return "mirror of " + t.id.toStdString();
        if (!holds(d, t.reimbursedToLineId, t.reimbursedTransactionId)) return "payback of " + t.id.toStdString();
    }
    for (const Asset& a : d.assets)
        for (const AssetLot& l : a.lots.value_or(QList<AssetLot>{}))
            if (!holds(d, l.fromLineId, l.fromTransactionId)) return "lot source of " + l.id.toStdString();
    QSet<QString> redemptions;
    for (const RewardRedemption& r : d.rewardRedemptions) {
        if (redemptions.contains(r.id)) return "repeated redemption " + r.id.toStdString();
        redemptions.insert(r.id);
    }
    for (const RewardRedemption& r : d.rewardRedemptions) {
        // Only redemptions that paid for a charge have a settlement to follow, so the other kinds
        // are skipped.
        if (r.kind != RewardRedemptionKind::payment) continue;
        if (!holds(d, r.lineId, r.settlementTransactionId)) return "settlement of " + r.id.toStdString();
        // The redemption gives the paid charge's id without saying which line has it, hence the
        // lookup among all transaction ids.
        if (r.transactionId && !seen.contains(*r.transactionId)) return "paid charge of " + r.id.toStdString();
    }
    return std::nullopt;
}

transactions::CardTransactionDraft chargeDraft(Generator& g, const AppData& d)
{
    transactions::CardTransactionDraft draft;
    // Indexing the first three lines requires that at least three exist. The steps that call
    // deleteLine hold to this: a transfer deletes only when there are more than three, and the
    // card step needs four and adds one back. After deletions these positions may hold a debit
    // card.
    const CreditLine& card = d.creditLines[g.below(3)];
    draft.originalLine = draft.selectedLine = card;
    draft.amount = g.amount();
    draft.description = QStringLiteral("Dinner");
    draft.date = g.day();
    draft.category = QStringLiteral("foods_dining");
    // The funding line is any id at all, so it may be missing, a credit card or the charged card
    // itself.
    if (g.chance(50)) draft.fundedByDebitCard = g.pick(lineIds(d));
    if (g.chance(20)) draft.adminFee = 2'500;
    if (g.chance(40)) {
        // Half the amount keeps the reimbursed share below the charge. It is then sent to a line,
        // to cash or left pending.
        draft.reimbursedAmount = draft.amount / 2;
        const int kind = g.below(3);
        draft.destination = kind == 0   ? transactions::ReimbursementDestination::line(g.pick(lineIds(d)))
                            : kind == 1 ? transactions::ReimbursementDestination::cash()
                                        : transactions::ReimbursementDestination::pending();
    }
    if (g.chance(20)) {
        draft.rewardSource = RewardSource::cashback;
        // A fixed 20,000 can exceed the charge, whose amount starts at 1,000, so oversized rewards
        // are tried as well.
        draft.rewardAmount = 20'000;
    }
    if (g.chance(10)) draft.kind = transactions::CardTransactionKind::payment;
    return draft;
}

// The wallet, reward, loan, capture, card and asset changes.
AppData moneyStep(Generator& g, const AppData& d)
{
    const calendar::Clock clock = g.clock();
    const QString someLine = g.pick(lineIds(d));
    const loans::MortgageContext loans{clock.nowStamp(), fx, clock};
    const QString mortgage = g.chance(50) ? QStringLiteral("home") : QStringLiteral("home-b");
    switch (g.below(10)) {
    case 0:
        // Half of these steps set a total, a quarter redeem miles and a quarter remove a
        // redemption, if there is one.
        if (g.chance(50))
            return rewards::settingRewardTotal(d, someLine, g.chance(50) ? RewardSource::points : RewardSource::cashback,
                                                              g.amount() / 1000, clock.today());
        if (g.chance(50))
            return rewards::redeemMiles(d, someLine, RewardSource::points, QStringLiteral("krisflyer"), g.day(),
                                                  g.amount() / 1000, {rewards::newRedemptionId(), clock.nowStamp()}, clock);
        return d.rewardRedemptions.isEmpty() ? d : rewards::removingRedemption(g.pick(d.rewardRedemptions), d);
    case 1: {
        Transaction adjustment;
        adjustment.id = rewards::newRedemptionId();
        adjustment.date = g.day();
        adjustment.description = QStringLiteral("Balance adjustment");
        if (g.chance(50)) return wallet::adjustingBalance(d, someLine, g.amount() * 10, g.amount(), adjustment, clock.today(), fx).value_or(d);
        return wallet::settingCardBalance(d, someLine, g.amount(), fx);
    }
    case 2: {  // money moved between lines, perhaps one that was deleted meanwhile
        // The two lines are drawn separately, so they can be the same line or one that does not
        // exist; preparing may then give nothing and the step ends.
        wallet::TransferRequest r{someLine, g.pick(lineIds(d)), g.day(), clock.nowStamp(),
                                   rewards::newRedemptionId(), rewards::newRedemptionId(),
                                   g.amount(), g.chance(30) ? 2'500.0 : 0.0, g.amount()};
        const auto prepared = wallet::prepareTransfer(d, r, fx, {});
        if (!prepared) return d;
        AppData at = d;
        // The target is deleted between preparing and applying, as when a page holds an old plan.
        // If applying then refuses, the document after the deletion is returned, not the one from
        // before it.
        if (g.chance(20) && at.creditLines.size() > 3) at = TransactionLinks::deleteLine(prepared->toId, at);
        return wallet::applyingTransfer(at, *prepared, fx).value_or(at);
    }
    case 3: {
        QList<wallet::StatementRow> rows;
        // Counting down to and including 0 gives one to five rows. Some have a zero amount, and
        // the descriptions carry spaces at both ends.
        for (int i = g.below(5); i >= 0; --i)
            rows.append({g.day(), QStringLiteral(" Row "), g.chance(10) ? 0 : g.amount(), g.chance(80),
                         QStringLiteral("groceries"), g.chance(30) ? std::optional(12.5) : std::nullopt});
        // The id maker is passed as a function so that each transaction can get a fresh id. One
        // shared id would break the uniqueness rule.
        return wallet::importingStatement(d, someLine, wallet::statementTransactions(rows, clock.nowStamp(), [] {
                                              return rewards::newRedemptionId();
                                          }), fx);
    }
    case 4: {  // a mortgage month, its schedule, a prepayment
        switch (g.below(4)) {
        case 0:
            return loans::togglingMortgageMonthPaid(d, mortgage, QStringLiteral("m%1").arg(1 + g.below(6)), g.chance(50), loans).value_or(d);
        case 1: {
            const QList<MortgageSchedulePeriod> periods{{QStringLiteral("Fixed"), 6 + g.below(6), 5, 11'000'000, MortgageRateType::fixed}};
            return loans::savingMortgageSchedule(d, mortgage, QStringLiteral("2025-01-05"), 5, periods, loans).value_or(d);
        }
        case 2: {
            MortgagePrepayment p;
            // Most prepayments get a fresh id, but three in ten use "P". That gives the delete
            // branch below something to find, and it also tries adding the same id twice.
            p.id = g.chance(70) ? rewards::newRedemptionId() : QStringLiteral("P");
            p.date = g.day();
            p.principal = g.amount();
            p.otherFees = 10'000;
            return loans::addingMortgagePrepayment(d, mortgage, p, loans).value_or(d);
        }
        default:
            return loans::deletingMortgagePrepayment(d, mortgage, QStringLiteral("P"), loans).value_or(d);
        }
    }
    case 5: {  // an installment month ticked as a (perhaps stale) page shows it
        if (d.installments.isEmpty()) return d;
        const auto months = loans::installmentMonthlyRows(d.installments.first(), clock);
        if (months.isEmpty()) return d;
        loans::InstallmentMonthlyRow row = g.pick(months);
        // Flipping the flag makes the row disagree with the document, as on a page that was not
        // refreshed.
        if (g.chance(20)) row.paid = !row.paid;
        return loans::setInstallmentRowsPaid(row, QStringLiteral("phone"), d, clock.nowStamp(), fx, clock).value_or(d);
    }
    case 6: {  // a capture saved, perhaps for the second time
        capture::CapturedTransaction c;
        // Only six ids are possible, C0 to C5, so the same capture comes back often, possibly with
        // another kind, amount or line. Saving it again must not leave two records with one id.
        c.id = QStringLiteral("C%1").arg(g.below(6));
        c.kind = g.chance(50) ? SpendingType::income : SpendingType::expense;
        c.amount = g.amount();
        c.date = g.day();
        c.lineId = someLine;
        c.category = QStringLiteral("groceries");
        const auto prepared = capture::prepareCapture(d, c, QStringLiteral("IDR"), *c.amount, clock.nowStamp());
        return prepared ? capture::savingCapture(d, *prepared, fx).value_or(d) : d;
    }
    case 7: {  // a card deleted, and another one added
        // Seven in ten of these steps do nothing, so lines are replaced slowly enough for links to
        // build up on them.
        if (g.chance(70) || d.creditLines.size() < 4) return d;
        AppData out = TransactionLinks::deleteLine(g.pick(d.creditLines).id, d);
        // The new card goes at the end, keeping the number of lines unchanged while the later ones
        // move up a position.
        QList<CreditLine> lines = out.creditLines;
        CreditLine added = line(rewards::newRedemptionId(), g.chance(50) ? CreditLineType::debitCard : CreditLineType::creditCard);
        added.dueDay = 10;
        lines.append(added);
        return out.withCreditLines(lines);
    }
    case 8: {  // a lot deleted with its mirror, or prices applied
        if (g.chance(50)) {
            // The callback removes the lot and stamps the asset. It reads out.lots without a
            // check, so it must be given an asset that has lots.
            const auto without = [](const AssetLot& lot, const Asset& a, const QString& stamp) {
                Asset out = a;
                out.lots->removeIf([&](const AssetLot& l) { return l.id == lot.id; });
                out.updatedAt = stamp;
                return out;
            };
            // The ids are fixed, so after the first deletion later draws ask for a lot that is
            // already gone.
            return assets::deletingLot(d, QStringLiteral("fund"), QStringLiteral("lot1"), clock.nowStamp(), without);
        }
        assets::Valuation v;
        v.value = g.amount();
        v.currency = QStringLiteral("IDR");
        QMap<QString, assets::Valuation> byId{{QStringLiteral("fund"), v}};
        return assets::applyValuations(d, byId, clock.nowStamp());
    }
    default: {
        // If the line does not exist, a blank card carrying only the id is passed on, which tests
        // a save for a card that has been deleted.
        CreditLine card;
        card.id = someLine;
        for (const CreditLine& l : d.creditLines)
            if (l.id == someLine) card = l;
        return rewards::settingMilesPrograms(d, card, {{}, std::nullopt}, {{}, g.chance(50) ? std::optional(2.0) : std::nullopt})
            .value_or(d);
    }
    }
}

AppData step(Generator& g, const AppData& d)
{
    const calendar::Clock clock = g.clock();
    const auto isCharge = [](const Transaction& t) { return t.category == QStringLiteral("foods_dining"); };
    // Of 22 equally likely values, 0 to 11 are handled here and the other ten go to moneyStep. As
    // that has ten branches, each of them is as likely as a single case here. Deleting a
    // transaction takes two values and is twice as common. Keep the bounds in step with the cases
    // when adding one.
    switch (g.below(22)) {
    case 0: {  // a new charge or payment
        const auto save = transactions::prepareCardTransactionSave(chargeDraft(g, d), clock, {});
        return transactions::savingCardTransaction(d, save, fx, clock).value_or(d);
    }
    case 1: {  // an edit, perhaps to another card or funding line
        const QList<Found> charges = transactions(d, isCharge);
        if (charges.isEmpty()) return d;
        const Found f = g.pick(charges);
        transactions::CardTransactionDraft draft = chargeDraft(g, d);
        draft.existing = f.transaction;
        // The pointer can be dereferenced without a test because the charge was found in this same
        // document, so its line is there.
        draft.originalLine = *lineNamed(d, f.lineId);
        // Usually the charge stays on its card. Otherwise the card drawn by chargeDraft remains
        // selected, and the edit may move the charge there.
        if (g.chance(70)) draft.selectedLine = draft.originalLine;
        return transactions::savingCardTransaction(d, transactions::prepareCardTransactionSave(draft, clock, {}), fx, clock).value_or(d);
    }
    case 2: {  // a manual entry, new or edited, perhaps turned into a card charge
        spending::SpendingEntryDraft draft;
        draft.type = g.chance(50) ? SpendingType::income : SpendingType::expense;
        draft.category = QStringLiteral("groceries");
        draft.amount = g.amount();
        draft.date = g.day();
        if (g.chance(50)) draft.depositCardId = g.pick(lineIds(d));
        if (g.chance(30)) draft.expenseCardId = g.pick(lineIds(d));
        if (g.chance(30)) {
            draft.typedCurrency = QStringLiteral("USD");
            draft.typedAmount = 10;
        }
        // An edit draws every field anew, so an entry can lose its deposit, change type or become
        // a card charge, and its old linked records have to follow.
        if (!d.spendingEntries.isEmpty() && g.chance(50)) draft.existing = g.pick(d.spendingEntries);
        const auto save = spending::prepareSpendingEntrySave(draft, fx, QStringLiteral("IDR"), clock, {});
        return spending::applyingSpendingSave(d, save, fx).value_or(d);
    }
    case 3: {  // a bill's current period, as a page (perhaps a stale one) shows it
        // Once both bills are deleted, one is taken from a new starting document, like a page
        // still showing a deleted bill. It must be copied: the list handed to pick is a temporary
        // that ends with this statement.
        const Bill bill = g.pick(d.bills.isEmpty() ? startingDocument().bills : d.bills);
        const QString period = bills::currentBillPeriod(bill, clock);
        // The record id is built from the bill and its period, so paying the same period again
        // asks for the same id, and a second copy would be caught as a repeated transaction.
        return bills::setBillPaid(bill, period, bills::billPaymentRecordId(bill.id, period), g.chance(60), d, clock.nowStamp(), fx, clock);
    }
    case 4: {  // a statement paid early
        const CreditLine& card = d.creditLines[g.below(3)];
        // Three in ten payments name no source account; the others may name a missing one.
        const std::optional<QString> from = g.chance(70) ? std::optional(g.pick(lineIds(d))) : std::nullopt;
        const auto payment = cards::prepareStatementPayment(card, from, g.amount(), rewards::newRedemptionId(),
                                                     rewards::newRedemptionId(), {}, {}, clock);
        return cards::payingStatement(d, payment, fx, clock).value_or(d);
    }
    case 5: {
        const CreditLine& card = g.pick(d.creditLines);
        return cards::settingStatementPaid(d, card.id, card.sharedLimitGroupId, g.chance(50), statementKey(card, clock), clock);
    }
    case 6: {  // where a reimbursed share came back
        const QList<Found> charges = transactions(d, isCharge);
        if (charges.isEmpty()) return d;
        const Found f = g.pick(charges);
        const auto to = g.chance(60) ? transactions::ReimbursementDestination::line(g.pick(lineIds(d))) : transactions::ReimbursementDestination::cash();
        // Only the credit lines are passed in and replaced, so this step cannot alter spending
        // entries or assets.
        return d.withCreditLines(transactions::recordReimbursement(
            to, f.transaction.id, f.lineId, g.day(), d.creditLines, {rewards::newRedemptionId(), clock.nowStamp(), {}}, fx));
    }
    case 7:
    case 8: {  // any transaction deleted, mirrors, paybacks and deposits included
        // The pick is not limited to charges, so a deletion may start from either end of a link:
        // the charge, its mirror, a payback or a deposit.
        const QList<Found> all = transactions(d);
        if (all.isEmpty()) return d;
        const Found f = g.pick(all);
        return TransactionLinks::deleteCardTransaction(f.transaction.id, f.lineId, d, clock);
    }
    case 9:
        if (d.spendingEntries.isEmpty()) return d;
        return deletingSpendingEntry(d, g.pick(d.spendingEntries).id);
    case 10: {
        budgets::BudgetPeriodSave save;
        save.periodKey = budgets::budgetPeriodKey(budgets::BudgetCycle::monthly, g.day());
        save.overallKey = budgets::overallBudgetKey(save.periodKey);
        // Zero amounts are mixed in for the overall budget and for food, while fun is listed with
        // no amount at all.
        save.overallAmount = g.chance(70) ? g.amount() : 0;
        save.categories = {QStringLiteral("food"), QStringLiteral("fun")};
        save.amounts = {{QStringLiteral("food"), g.chance(50) ? g.amount() : 0}};
        save.newIds = {rewards::newRedemptionId(), rewards::newRedemptionId(), rewards::newRedemptionId()};
        return budgets::settingBudgets(d, save);
    }
    case 11:
        // Nothing adds a mortgage back in these steps, so later draws often name one that has been
        // removed already.
        if (g.chance(50)) return loans::removingMortgage(d, g.chance(50) ? QStringLiteral("home") : QStringLiteral("home-b")).value_or(d);
        return d.bills.isEmpty() ? d : deletingBill(d, g.pick(d.bills).id);
    default:
        return moneyStep(g, d);
    }
}

}  // namespace

TEST(DocumentChangesProperty, AnySequenceOfChangesKeepsTheDocumentWhole)
{
    // Must exist before the first step. Without it, deleting the lot's mirror or its line would
    // leave the lot pointing at nothing.
    const LotSide lots;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        // Each seed gets its own generator and document, so a failing seed can be replayed alone.
        Generator g(seed);
        AppData d = startingDocument();
        // Checking the start first means that a later failure is due to a step. The streamed text
        // is evaluated only when the assertion fails, so the empty optional is not dereferenced.
        ASSERT_FALSE(brokenRule(d)) << *brokenRule(d);
        for (int i = 0; i < 200; ++i) {
            d = step(g, d);
            const auto broken = brokenRule(d);
            // The rules are checked after each of the 200 steps rather than once at the end, so
            // the message names the very step that broke one.
            ASSERT_FALSE(broken) << "seed " << seed << ", step " << i << ": " << *broken;
        }
    }
}

}  // namespace documentChangesPropertyTest
