// The document changes of the wallet, reward, asset, loan, capture, card and category operations,
// each applied once to the generated heavy household document (20 cards, 40,000 transactions). A
// change runs inside the store's commit lock on the GUI thread, so each should take well under 2 ms,
// and it must copy only what it changes: the counter "untouchedShared" is 1 when every line the
// change did not touch still shares its transaction list with the document it came from.

#include "support/DocumentGenerator.h"

#include "model/rewards/RewardRedemptions.h"
#include "model/assets/AssetChanges.h"
#include "model/assets/PriceUpdates.h"
#include "model/capture/CaptureChanges.h"
#include "model/categories/CategoryChanges.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/loans/MortgageChanges.h"
#include "model/loans/MortgageRemoval.h"
#include "model/loans/MortgageScheduleRows.h"
#include "model/rewards/RewardProgrammeChanges.h"
#include "model/document/TransactionLinks.h"
#include "model/document/AppData.h"
#include "model/wallet/BalanceChanges.h"
#include "model/wallet/StatementImport.h"
#include "model/wallet/TransferChanges.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

using namespace pennrook;
using namespace pennrook::model;

namespace {

// The day is fixed rather than read from the system clock, so paid and unpaid rows come out the
// same on every run. The stamp and the rates below carry the same date and should move with it.
const QDate kMoreMutationsToday(2025, 3, 31);
// Built from the constant above, which has to stay defined first: constants in one source file are
// initialised in the order they are written.
const calendar::Clock kClock = calendar::Clock::atDay(kMoreMutationsToday);
const QString kStamp = QStringLiteral("2025-03-31T08:00:00Z");

pennrook::currency::FxRates moreMutationsRates()
{
    pennrook::currency::FxRates r;
    r.todayDate = QStringLiteral("2025-03-31");
    // Rates are rupiah for one unit of the foreign currency. The transfer benchmark relies on the
    // USD figure, so a new rate here needs a new received amount there.
    r.today = {{QStringLiteral("USD"), 16'250}, {QStringLiteral("SGD"), 12'100}};
    return r;
}

// The rates are built on the first call and handed out by reference afterwards, so a measured
// change that asks for them does not pay for building the table.
const pennrook::currency::FxRates& moreMutationsFxRates()
{
    static const pennrook::currency::FxRates r = moreMutationsRates();
    return r;
}

const AppData& moreMutationsDocument()
{
    // One document serves nearly every benchmark here. It is const and each change returns a new
    // document, so what one benchmark does cannot reach the next, and generating it is paid for
    // once.
    static const AppData doc = [] {
        AppData d = bench::generateDocument();
        // A few reward and mortgage records for the changes that look for them.
        d.creditLines[0].milesPrograms = QList<CardMilesProgram>{{QStringLiteral("mp"), QStringLiteral("krisflyer"), 2.5}};
        // Editing through this reference works because d is still a local copy. The generated
        // document must hold at least one mortgage and one credit line.
        Mortgage& m = d.mortgages[0];
        MortgagePrepayment p;
        // The benchmark that deletes a prepayment looks for exactly this id, so the two must stay
        // the same.
        p.id = QStringLiteral("PRE");
        p.date = QStringLiteral("2025-06-01");
        p.principal = 1e6;
        m.prepayments = QList<MortgagePrepayment>{p};
        return d;
    }();
    return doc;
}

// Gives the index of the first line of the type that has neither a shared limit group nor a
// currency of its own, which keeps group limits and conversion out of the measured change. With no
// match it gives 0, whatever type that line has, so the list must not be empty.
int firstOfType(const AppData& d, CreditLineType type)
{
    for (int i = 0; i < d.creditLines.size(); ++i)
        if (d.creditLines[i].type == type && !d.creditLines[i].sharedLimitGroupId && !d.creditLines[i].currency) return i;
    return 0;
}

// 1 when every line whose id is not in `touched` kept its transaction list's storage.
double untouchedShared(const AppData& before, const AppData& after, const QList<QString>& touched)
{
    // Walking the new document means a deleted line is simply not compared, and an added line
    // finds no partner and passes. The test is whether both lists use the same storage, not
    // whether they are equal: an identical copy still gives 0.
    for (const CreditLine& a : after.creditLines) {
        if (touched.contains(a.id)) continue;
        for (const CreditLine& b : before.creditLines)
            if (b.id == a.id && b.transactions.storage() != a.transactions.storage()) return 0;
    }
    return 1;
}

// Applies the change once untimed to fill the counters, then repeats it on the same d in the timed
// loop. Each round starts from the unchanged document, so a deletion always finds its record and
// an addition does not pile up. The ids in touched are the lines the change is allowed to rewrite.
void measure(benchmark::State& state, const AppData& d, const std::function<AppData(const AppData&)>& change,
             const QList<QString>& touched)
{
    const AppData once = change(d);
    state.counters["untouchedShared"] = untouchedShared(d, once, touched);
    // Compares contents, so 0 exposes a change that handed its input back, whose timing would say
    // nothing about the real work.
    state.counters["changed"] = once == d ? 0 : 1;
    // The 2 ms budget in microseconds, shown beside the timings for comparison; nothing here fails
    // when it is exceeded.
    state.counters["goal_us"] = 2000;
    // The time shown lets go of each result as well. In the app the document that gives way is let
    // go of on the cache writer, so the GUI thread's share is the change alone: "change_only_us".
    std::chrono::nanoseconds changing{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The second clock reading comes while this result is still alive. It is destroyed at the
        // end of the loop body, so its release counts in the benchmark's own time but not in the
        // sum kept here.
        AppData changed = change(d);
        changing += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(changed);
    }
    // Guards the division when no round ran. Nanoseconds become microseconds per round: 3,000,000
    // ns over 2,000 rounds is 3,000 µs / 2,000 = 1.5 µs.
    if (state.iterations() > 0)
        state.counters["change_only_us"] = double(changing.count()) / 1e3 / double(state.iterations());
}

// Reports in microseconds so the times read directly against goal_us.
#define CHANGE_BENCHMARK(name) BENCHMARK(name)->Unit(benchmark::kMicrosecond)

void BM_RewardTotal(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    const QString id = d.creditLines[firstOfType(d, CreditLineType::creditCard)].id;
    measure(state, d, [&](const AppData& doc) {
        return rewards::settingRewardTotal(doc, id, RewardSource::points, 5000, kMoreMutationsToday);
    }, {id});
}
CHANGE_BENCHMARK(BM_RewardTotal);

void BM_AdjustBalance(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    const QString id = d.creditLines[firstOfType(d, CreditLineType::creditCard)].id;
    // Supplies the id, date and text for the adjustment, so no fresh id or time has to be made
    // inside the timed change.
    Transaction stamp;
    stamp.id = QStringLiteral("ADJ");
    stamp.date = QStringLiteral("2025-03-31");
    stamp.description = QStringLiteral("Balance adjustment");
    measure(state, d, [&](const AppData& doc) {
        // The result is unwrapped directly, here and in the other changes written with a star, so
        // the arguments must be ones the change accepts.
        return *wallet::adjustingBalance(doc, id, 1e8, 5e7, stamp, kMoreMutationsToday, moreMutationsFxRates());
    }, {id});
}
CHANGE_BENCHMARK(BM_AdjustBalance);

void BM_SetCardBalance(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    const QString id = d.creditLines[firstOfType(d, CreditLineType::debitCard)].id;
    measure(state, d, [&](const AppData& doc) { return wallet::settingCardBalance(doc, id, 1e6, moreMutationsFxRates()); }, {id});
}
CHANGE_BENCHMARK(BM_SetCardBalance);

void BM_Transfer(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    wallet::TransferRequest r;
    r.fromId = d.creditLines[firstOfType(d, CreditLineType::debitCard)].id;
    r.toId = d.creditLines.last().id;  // the USD cash wallet
    r.day = QStringLiteral("2025-03-31");
    r.createdAt = kStamp;
    r.outgoingId = QStringLiteral("OUT");
    r.incomingId = QStringLiteral("IN");
    // Matches the USD rate above: 1,625,000 / 16,250 = 100, the amount received in the USD wallet.
    r.amount = 1'625'000;
    r.received = 100;
    pennrook::currency::MoneyDisplay display;
    // A transfer may rewrite the lists at both ends, so their lengths are reported to put the time
    // in proportion.
    for (const CreditLine& l : d.creditLines) {
        if (l.id == r.fromId) state.counters["fromTransactions"] = double(l.transactions.size());
        if (l.id == r.toId) state.counters["toTransactions"] = double(l.transactions.size());
    }
    // Preparing happens inside the lambda, so the time covers both working out the transfer and
    // applying it. Both ends count as touched.
    measure(state, d, [&](const AppData& doc) {
        return *wallet::applyingTransfer(doc, *wallet::prepareTransfer(doc, r, moreMutationsFxRates(), display), moreMutationsFxRates());
    }, {r.fromId, r.toId});
}
CHANGE_BENCHMARK(BM_Transfer);

// 500 statement rows onto a card that already holds 20,000 transactions.
void BM_StatementImport500Onto20k(benchmark::State& state)
{
    // Four cards of 20,000 transactions each (the generator needs at least four cards).
    bench::DocumentShape shape;
    // 80,000 transactions over 4 cards gives the 20,000 per card that the benchmark's name
    // promises.
    shape.cards = 4;
    shape.transactions = 80000;
    // The library may call this function several times while it settles on a number of rounds; the
    // static keeps the large document from being generated again each time.
    static const AppData d = bench::generateDocument(shape);
    const QString id = d.creditLines[0].id;
    QList<wallet::StatementRow> rows;
    // The day runs from 01 to 28 and wraps, so i = 27 gives 28 and i = 28 gives 01 again, and each
    // date is valid. Amounts rise by one per row, so no two rows are equal, and every ninth row,
    // starting with the first, gets false in the fourth field.
    for (int i = 0; i < 500; ++i)
        rows.append({QStringLiteral("2025-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), QStringLiteral("  Row %1 ").arg(i),
                     10'000.0 + i, i % 9 != 0, QStringLiteral("dining"), std::nullopt});
    int n = 0;
    // The rows become transactions with the ids ROW-1 to ROW-500 before timing starts, so the
    // measured part is the import onto the card alone.
    const QList<Transaction> txs = wallet::statementTransactions(rows, kStamp, [&] { return QStringLiteral("ROW-%1").arg(++n); });
    state.counters["cardTransactions"] = double(d.creditLines[0].transactions.size());
    measure(state, d, [&](const AppData& doc) { return wallet::importingStatement(doc, id, txs, moreMutationsFxRates()); }, {id});
}
CHANGE_BENCHMARK(BM_StatementImport500Onto20k);

void BM_AssetPriceUpdatesAll(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    QList<assets::PendingUpdate> updates;
    for (const Asset& a : d.assets) {
        assets::Valuation v;
        // One per cent more than the stored value, so 1,000,000 becomes 1,010,000 and an asset
        // with a value other than zero really changes. The old value travels along as the last
        // field of the update.
        v.value = a.value * 1.01;
        v.currency = QStringLiteral("IDR");
        updates.append({a, v, a.value});
    }
    const auto byId = assets::valuationsById(updates);
    // The touched list is empty because a change of assets has no reason to copy any line's
    // transactions; a single copied list turns the counter to 0.
    measure(state, d, [&](const AppData& doc) { return assets::applyValuations(doc, byId, kStamp); }, {});
}
CHANGE_BENCHMARK(BM_AssetPriceUpdatesAll);

void BM_FundPrice(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    const QString id = d.assets[0].id;
    measure(state, d, [&](const AppData& doc) {
        return *assets::settingFundPrice(doc, id, 1500, QStringLiteral("2025-03-31"), kStamp, {});
    }, {});
}
CHANGE_BENCHMARK(BM_FundPrice);

void BM_DeleteLot(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    // The loop does not stop at a match, so this ends on the last asset that has lots. The
    // document must hold at least one such asset, since the pointer is used right after. It stays
    // valid because the document is static.
    const Asset* withLots = nullptr;
    for (const Asset& a : d.assets)
        if (a.lots && !a.lots->isEmpty()) withLots = &a;
    const QString assetId = withLots->id;
    const QString lotId = withLots->lots->first().id;
    // Handed to the deletion as the way to build the asset without the lot. It edits a copy, so
    // the asset in the source document keeps its lots for the next round.
    const auto without = [](const AssetLot& l, const Asset& a, const QString& stamp) {
        Asset out = a;
        out.lots->removeIf([&](const AssetLot& x) { return x.id == l.id; });
        out.updatedAt = stamp;
        return out;
    };
    measure(state, d, [&](const AppData& doc) { return assets::deletingLot(doc, assetId, lotId, kStamp, without); }, {});
}
CHANGE_BENCHMARK(BM_DeleteLot);

void BM_RedeemMiles(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    // Has to be the first line: the shared document gives that card the krisflyer programme this
    // redemption names.
    const QString id = d.creditLines[0].id;
    const rewards::NewRedemptionRecord record{QStringLiteral("R"), kStamp};
    measure(state, d, [&](const AppData& doc) {
        return rewards::redeemMiles(doc, id, RewardSource::points, QStringLiteral("krisflyer"),
                                              QStringLiteral("2025-03-31"), 1000, record, kClock);
    }, {id});
}
CHANGE_BENCHMARK(BM_RedeemMiles);

void BM_LoyaltyBalance(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    const rewards::NewRedemptionRecord record{QStringLiteral("R"), kStamp};
    measure(state, d, [&](const AppData& doc) {
        return rewards::setLoyaltyBalance(doc, QStringLiteral("hilton"), QStringLiteral("2025-03-31"), 10, record);
    }, {});
}
CHANGE_BENCHMARK(BM_LoyaltyBalance);

void BM_MilesPrograms(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    const CreditLine& card = d.creditLines[0];
    // When the change returns nothing, the input stands in for the result, and the "changed"
    // counter then reads 0.
    measure(state, d, [&](const AppData& doc) { return rewards::settingMilesPrograms(doc, card, {{}, std::nullopt}, {{}, 2.0}).value_or(doc); }, {card.id});
}
CHANGE_BENCHMARK(BM_MilesPrograms);

// Called inside the measured lambdas, so putting the context together is part of each timed loan
// change.
loans::MortgageContext loanContext()
{
    return {kStamp, moreMutationsFxRates(), kClock};
}

void BM_MortgageMonthPaid(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    const QString id = d.mortgages[0].id;
    // The toggle is told which state the user saw, so that state is read from the same monthly
    // rows and clock first. It stays false if there is no row m48.
    bool shownPaid = false;
    for (const auto& row : loans::mortgageMonthlyRows(d.mortgages[0], kClock))
        if (row.id == QStringLiteral("m48")) shownPaid = row.paid;
    measure(state, d, [&](const AppData& doc) {
        return *loans::togglingMortgageMonthPaid(doc, id, QStringLiteral("m48"), shownPaid, loanContext());
    }, {});
}
CHANGE_BENCHMARK(BM_MortgageMonthPaid);

void BM_MortgageSchedule(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    const Mortgage& m = d.mortgages[0];
    QList<MortgageSchedulePeriod> periods = m.schedule->periods;
    // Lengthens the last period by a year in a copy of the list, so the saved schedule differs
    // from the stored one. The mortgage needs a schedule with at least one period.
    periods.last().months += 12;
    measure(state, d, [&](const AppData& doc) {
        return *loans::savingMortgageSchedule(doc, m.id, m.schedule->startDate, m.schedule->bankDueDay, periods, loanContext());
    }, {});
}
CHANGE_BENCHMARK(BM_MortgageSchedule);

void BM_MortgagePrepaymentAdded(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    MortgagePrepayment p;
    // Differs from the id of the prepayment the shared document already holds, so this is a true
    // addition.
    p.id = QStringLiteral("NEW");
    p.date = QStringLiteral("2025-06-15");
    p.principal = 1e6;
    measure(state, d, [&](const AppData& doc) { return *loans::addingMortgagePrepayment(doc, d.mortgages[0].id, p, loanContext()); }, {});
}
CHANGE_BENCHMARK(BM_MortgagePrepaymentAdded);

void BM_MortgagePrepaymentDeleted(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    measure(state, d, [&](const AppData& doc) {
        return *loans::deletingMortgagePrepayment(doc, d.mortgages[0].id, QStringLiteral("PRE"), loanContext());
    }, {});
}
CHANGE_BENCHMARK(BM_MortgagePrepaymentDeleted);

void BM_MortgageRemoval(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    measure(state, d, [&](const AppData& doc) { return *loans::removingMortgage(doc, d.mortgages[0].id); }, {});
}
CHANGE_BENCHMARK(BM_MortgageRemoval);

void BM_InstallmentMonthPaid(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    const Installment& plan = d.installments[0];
    const auto rows = loans::installmentMonthlyRows(plan, kClock);
    // Takes a copy of the first unpaid row. The plan must still have one at the fixed date,
    // because the search result is used without a check for the end.
    const auto row = *std::find_if(rows.cbegin(), rows.cend(), [](const auto& r) { return !r.paid; });
    // The line that pays the plan is the one allowed to change, so the plan must name a payment
    // line.
    measure(state, d, [&](const AppData& doc) {
        return *loans::setInstallmentRowsPaid(row, plan.id, doc, kStamp, moreMutationsFxRates(), kClock);
    }, {*plan.paymentCreditLineId});
}
CHANGE_BENCHMARK(BM_InstallmentMonthPaid);

void BM_CaptureSaved(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    const QString lineId = d.creditLines[firstOfType(d, CreditLineType::debitCard)].id;
    capture::CapturedTransaction c;
    c.id = QStringLiteral("CAP");
    c.kind = SpendingType::income;
    c.amount = 250'000;
    c.description = QStringLiteral("Salary");
    c.date = QStringLiteral("2025-03-31");
    c.lineId = lineId;
    c.category = QStringLiteral("salary");
    // Prepared once outside the timing, unlike the transfer, so the figure covers saving alone.
    const auto prepared = *capture::prepareCapture(d, c, QStringLiteral("IDR"), 250'000, kStamp);
    measure(state, d, [&](const AppData& doc) { return *capture::savingCapture(doc, prepared, moreMutationsFxRates()); }, {lineId});
}
CHANGE_BENCHMARK(BM_CaptureSaved);

void BM_CardDeleted(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    const QString id = d.creditLines[5].id;
    // The deleted line is missing from the result and so is not compared; the counter shows
    // whether the deletion copied the list of any remaining line.
    measure(state, d, [&](const AppData& doc) { return TransactionLinks::deleteLine(id, doc); }, {id});
}
CHANGE_BENCHMARK(BM_CardDeleted);

void BM_CategoryAdded(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    measure(state, d, [&](const AppData& doc) { return categories::addingCategory(doc, QStringLiteral("Pets"), categories::CategoryKind::expense); }, {});
}
CHANGE_BENCHMARK(BM_CategoryAdded);

// The worst category change: renaming a category that thousands of transactions carry.
void BM_CategoryRenamedEverywhere(benchmark::State& state)
{
    // A copy of its own, because the category list is altered before measuring and the shared
    // document must stay as it is for the other benchmarks.
    AppData d = moreMutationsDocument();
    CustomCategories c = d.customCategories;
    // The generated transactions may already carry this name; listing it as a custom category
    // makes the rename one of a category the user owns.
    c.expense.append(QStringLiteral("dining"));
    d = d.withCustomCategories(c);
    int carrying = 0;
    for (const CreditLine& l : d.creditLines)
        for (const Transaction& t : l.transactions) carrying += t.category == QStringLiteral("dining");
    state.counters["transactionsRenamed"] = carrying;
    // Every line is listed as touched, so "untouchedShared" is 1 here by definition. The number to
    // read beside the time is "transactionsRenamed".
    QList<QString> all;
    for (const CreditLine& l : d.creditLines) all.append(l.id);
    measure(state, d, [&](const AppData& doc) {
        return categories::renamingCategory(doc, categories::CategoryKind::expense, QStringLiteral("dining"), QStringLiteral("Eating out"));
    }, all);
}
CHANGE_BENCHMARK(BM_CategoryRenamedEverywhere);

// A custom category that one card's recent purchases carry: the usual rename.
void BM_CategoryRenamedOnOneCard(benchmark::State& state)
{
    AppData d = moreMutationsDocument();
    CustomCategories c = d.customCategories;
    c.expense.append(QStringLiteral("Pets"));
    d = d.withCustomCategories(c);
    QList<CreditLine> lines = d.creditLines;
    // Puts the category on the first 50 transactions of the first card, which must have that many.
    // The edits go to a copied list of lines, which only becomes part of d in the next step.
    for (int i = 0; i < 50; ++i) lines[0].transactions.edit(i, [&](auto& t) { t.category = QStringLiteral("Pets"); });
    d = d.withCreditLines(lines);
    // Just the first card is listed, so the counter drops to 0 if the rename copies the list of a
    // card that does not carry the category.
    measure(state, d, [&](const AppData& doc) {
        return categories::renamingCategory(doc, categories::CategoryKind::expense, QStringLiteral("Pets"), QStringLiteral("Animals"));
    }, {d.creditLines[0].id});
}
CHANGE_BENCHMARK(BM_CategoryRenamedOnOneCard);

void BM_CategoryCounted(benchmark::State& state)
{
    const AppData& d = moreMutationsDocument();
    // Whether a category counts is a setting beside the transactions, so no line is listed as
    // touched and every list should stay shared.
    measure(state, d, [&](const AppData& doc) {
        return categories::settingCategoryCounted(doc, QStringLiteral("dining"), SpendingType::expense, false);
    }, {});
}
CHANGE_BENCHMARK(BM_CategoryCounted);

}  // namespace
