// The changes behind the app model's operations on a heavy document (40,000 transactions over 20
// lines, 5,000 manual entries): what each costs on the GUI thread inside the commit, and whether
// the lists it does not touch keep their storage (an edit must copy only what it changes, so that
// the document comparison and the next edit stay cheap).

#include "support/DocumentGenerator.h"

#include "model/bills/BillPayments.h"
#include "model/document/RecordDeletions.h"
#include "model/budgets/BudgetChanges.h"
#include "model/cards/StatementPayments.h"
#include "model/loans/MortgageRemoval.h"
#include "model/spending/SpendingEntryChanges.h"
#include "model/transactions/CardTransactionChanges.h"
#include "model/document/TransactionLinks.h"
#include "model/document/AppData.h"

#include "currency/FxRates.h"

#include <QtCore/QSet>

#include <benchmark/benchmark.h>

#include <functional>

using namespace pennrook;
using model::AppData;

namespace {

const AppData& mutationsDocument()
{
    // Built once, on first use, and shared by the benchmarks here. They reach it before their
    // timed loops, so generating it is not measured. It must stay const: the changes return new
    // documents, and the sharing check compares those with the lists held here.
    static const AppData built = [] {
        bench::DocumentShape shape;
        shape.transactions = 40'000;
        return bench::generateDocument(shape);
    }();
    return built;
}

const pennrook::currency::FxRates& mutationsFxRates()
{
    static const pennrook::currency::FxRates r = [] {
        pennrook::currency::FxRates x;
        // The same day as the fixed clock below. Only today's rates are filled in, with no history
        // of earlier days.
        x.todayDate = QStringLiteral("2025-03-31");
        x.today.insert(QStringLiteral("USD"), 16'000);
        x.today.insert(QStringLiteral("SGD"), 12'000);
        return x;
    }();
    return r;
}

const model::calendar::Clock& clock()
{
    // A fixed instant keeps the period and statement keys derived from it equal between runs,
    // whatever day the benchmark is started.
    static const model::calendar::Clock c =
        model::calendar::Clock::fixed(QDateTime(QDate(2025, 3, 31), QTime(9, 0), QTimeZone::utc()), QTimeZone::utc());
    return c;
}

// Lines by their place in the generated document: 0 and 1 share a limit, 3 is a debit line.
const model::CreditLine& lineAt(int i) { return mutationsDocument().creditLines[i]; }
// Several benchmarks also use the line after this one, either as the target of a move or as the
// line that must stay shared, so the document needs at least six lines.
constexpr int kCard = 4;
constexpr int kDebit = 3;

// What a change is allowed to copy: the lines it writes to, and which other lists.
struct Touches {
    // Ids of the lines whose transactions may be copied. The flags below start out false, so a
    // change has to declare each further list it writes to, and a forgotten one stops the
    // benchmark with an error.
    QSet<QString> lines;
    bool entries = false;
    bool bills = false;
    bool budgets = false;
    bool mortgages = false;
    bool redemptions = false;
};

// The first list that was copied although the change does not touch it.
std::optional<std::string> copiedNeedlessly(const AppData& in, const AppData& out, const Touches& touches)
{
    // Lines are paired by position below, so a differing count has to end the comparison before an
    // index can run past the shorter list.
    if (out.creditLines.size() != in.creditLines.size()) return "line count";
    for (qsizetype i = 0; i < in.creditLines.size(); ++i) {
        if (touches.lines.contains(in.creditLines[i].id)) continue;
        // Equal storage means the list is still shared; a copy with equal contents counts as
        // copied. Only the transactions are compared, because writing to one line already needs a
        // new outer list of lines.
        if (out.creditLines[i].transactions.storage() != in.creditLines[i].transactions.storage())
            return "transactions of line " + std::to_string(i);
    }
    // Both documents are const and constData never detaches, so the comparison itself cannot cause
    // the copy it looks for.
    if (!touches.entries && out.spendingEntries.constData() != in.spendingEntries.constData()) return "entries";
    if (!touches.bills && out.bills.constData() != in.bills.constData()) return "bills";
    if (!touches.budgets && out.budgets.constData() != in.budgets.constData()) return "budgets";
    if (!touches.mortgages && out.mortgages.constData() != in.mortgages.constData()) return "mortgages";
    if (!touches.redemptions && out.rewardRedemptions.constData() != in.rewardRedemptions.constData())
        return "redemptions";
    // History and assets have no flag in Touches: none of the changes measured here may copy them.
    if (out.netWorthHistory.constData() != in.netWorthHistory.constData()) return "history";
    if (out.assets.constData() != in.assets.constData()) return "assets";
    return std::nullopt;
}

// A form's save as a change: nothing when it refused the document.
std::optional<AppData> orNothing(model::SaveOverRecord saved)
{
    if (!saved) return std::nullopt;
    // The result was taken by value, so the document can be moved out of it without another copy.
    return std::move(*saved);
}

// Tries the change once outside the timing and measures it only if it was accepted, altered the
// document and copied nothing undeclared. Pass the document the change is meant for as the last
// argument when it is not the shared one, since the comparison is made against it.
void runChange(benchmark::State& state, const std::function<std::optional<AppData>(const AppData&)>& change,
               const Touches& touches, const AppData& in = mutationsDocument())
{
    const std::optional<AppData> once = change(in);
    if (!once) {
        state.SkipWithError("the change refused the document");
        return;
    }
    // A change without effect would pass the sharing check and report a flattering time, so it is
    // turned away here.
    if (*once == in) {
        state.SkipWithError("the change changed nothing");
        return;
    }
    if (const auto copied = copiedNeedlessly(in, *once, touches)) {
        state.SkipWithError(("copied an untouched list: " + *copied).c_str());
        return;
    }
    // Each round starts from the same input, so the document does not grow with the number of
    // iterations. The result dies at the end of the round, which puts its release inside the
    // measured time.
    for (auto _ : state) {
        std::optional<AppData> out = change(in);
        benchmark::DoNotOptimize(out);
    }
    // Reached only after the sharing check has passed, so the counter is missing from a benchmark
    // that was stopped early.
    state.counters["untouchedShared"] = 1;
}

model::transactions::CardTransactionDraft newCharge()
{
    model::transactions::CardTransactionDraft draft;
    // Original and selected line are the same, which describes a charge that stays on its card.
    // The move benchmark replaces the selected line only.
    draft.originalLine = draft.selectedLine = lineAt(kCard);
    draft.amount = 250'000;
    draft.description = QStringLiteral("Dinner");
    draft.date = QStringLiteral("2025-03-30");
    draft.category = QStringLiteral("dining");
    // Funding from the debit line is why a new charge declares two lines as touched. The edits
    // below clear it.
    draft.fundedByDebitCard = lineAt(kDebit).id;
    return draft;
}

void BM_SaveCardTransaction_New(benchmark::State& state)
{
    // Preparing the save happens once, out here; the loop measures only applying it to the
    // document.
    const auto save = model::transactions::prepareCardTransactionSave(newCharge(), clock(), {});
    runChange(state, [&](const AppData& d) { return orNothing(model::transactions::savingCardTransaction(d, save, mutationsFxRates(), clock())); },
              {{lineAt(kCard).id, lineAt(kDebit).id}});
}

void BM_SaveCardTransaction_EditMoveToAnotherCard(benchmark::State& state)
{
    model::transactions::CardTransactionDraft draft = newCharge();
    draft.existing = lineAt(kCard).transactions[500];
    // The selected line now differs from the original one, so the charge has to leave one card and
    // join the other. Both lists are declared as touched.
    draft.selectedLine = lineAt(kCard + 1);
    // Without this the draft would still name the debit line, which is not among the lines this
    // change may copy.
    draft.fundedByDebitCard.reset();
    const auto save = model::transactions::prepareCardTransactionSave(draft, clock(), {});
    runChange(state, [&](const AppData& d) { return orNothing(model::transactions::savingCardTransaction(d, save, mutationsFxRates(), clock())); },
              {{lineAt(kCard).id, lineAt(kCard + 1).id}});
}

void BM_SaveCardTransaction_ReimbursedEdit(benchmark::State& state)
{
    model::transactions::CardTransactionDraft draft = newCharge();
    draft.existing = lineAt(kCard).transactions[500];
    draft.fundedByDebitCard.reset();
    // Taken from the stored amount plus 1,000, so the edit differs from the record whatever amount
    // was generated.
    draft.amount = draft.existing->amount + 1'000;
    draft.reimbursedAmount = 50'000;
    // The 50,000 to be paid back goes to the debit line, which therefore joins the card among the
    // touched lines.
    draft.destination = model::transactions::ReimbursementDestination::line(lineAt(kDebit).id);
    const auto save = model::transactions::prepareCardTransactionSave(draft, clock(), {});
    runChange(state, [&](const AppData& d) { return orNothing(model::transactions::savingCardTransaction(d, save, mutationsFxRates(), clock())); },
              {{lineAt(kCard).id, lineAt(kDebit).id}});
}

model::spending::SpendingEntrySave entrySave(model::spending::SpendingEntryDraft draft)
{
    // Shared by both entry benchmarks and called before their loops, so preparation stays out of
    // the measured time.
    return model::spending::prepareSpendingEntrySave(std::move(draft), mutationsFxRates(), QStringLiteral("IDR"), clock(), {});
}

void BM_SaveSpendingEntry_IncomeWithDeposit(benchmark::State& state)
{
    model::spending::SpendingEntryDraft draft;
    draft.type = model::SpendingType::income;
    draft.category = QStringLiteral("salary");
    draft.amount = 5'000'000;
    draft.date = QStringLiteral("2025-03-25");
    draft.depositCardId = lineAt(kDebit).id;
    const auto save = entrySave(draft);
    // The braces fill only the set of lines; the flags keep their false defaults until set one by
    // one.
    Touches touches{{lineAt(kDebit).id}};
    touches.entries = true;
    runChange(state, [&](const AppData& d) { return orNothing(model::spending::applyingSpendingSave(d, save, mutationsFxRates())); }, touches);
}

void BM_SaveSpendingEntry_EditedIntoACardCharge(benchmark::State& state)
{
    model::spending::SpendingEntryDraft draft;
    draft.existing = mutationsDocument().spendingEntries[2'500];
    draft.category = QStringLiteral("dining");
    draft.amount = 75'000;
    draft.date = QStringLiteral("2025-03-25");
    draft.expenseCardId = lineAt(kCard).id;
    const auto save = entrySave(draft);
    Touches touches{{lineAt(kCard).id}};
    touches.entries = true;
    for (const auto& l : mutationsDocument().creditLines) touches.lines.insert(l.id);  // the entry's deposit may be anywhere
    // One line is taken out again so that the check still covers a line. The benchmark stops with
    // an error if the change copies that line's transactions.
    touches.lines.remove(lineAt(kCard + 1).id);
    runChange(state, [&](const AppData& d) { return orNothing(model::spending::applyingSpendingSave(d, save, mutationsFxRates())); }, touches);
}

void BM_RecordBillPayment(benchmark::State& state)
{
    model::Bill bill = mutationsDocument().bills[0];
    // Only this copy of the bill names the debit line as its payment source; the bill inside the
    // document keeps its own setting.
    bill.paymentCreditLineId = lineAt(kDebit).id;
    const QString period = model::bills::currentBillPeriod(bill, clock());
    const QString record = model::bills::billPaymentRecordId(bill.id, period);
    // The opposite of the stored state, so the change is never a repeat: a period already marked
    // paid is unmarked, and an unmarked or missing one is marked.
    const bool paid = !(mutationsDocument().bills[0].paidPeriods && mutationsDocument().bills[0].paidPeriods->contains(period));
    Touches touches{{lineAt(kDebit).id}};
    touches.bills = true;
    touches.entries = true;
    runChange(state,
              [&](const AppData& d) {
                  return model::bills::setBillPaid(bill, period, record, paid, d, clock().nowStamp(), mutationsFxRates(), clock());
              },
              touches);
}

void BM_SetBudget(benchmark::State& state)
{
    model::budgets::BudgetPeriodSave save;
    // The key is built from 1 April, the day after the fixed clock's date. The overall key below
    // derives from it, so this has to be set first.
    save.periodKey = model::budgets::budgetPeriodKey(model::budgets::BudgetCycle::monthly, QStringLiteral("2025-04-01"));
    save.overallKey = model::budgets::overallBudgetKey(save.periodKey);
    save.overallAmount = 20'000'000;
    save.categories = {QStringLiteral("dining"), QStringLiteral("transport"), QStringLiteral("shopping")};
    // Shopping is listed as a category above but gets no amount here, so the save covers a
    // category without one as well.
    save.amounts = {{QStringLiteral("dining"), 3'000'000}, {QStringLiteral("transport"), 1'000'000}};
    save.newIds = {QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3"), QStringLiteral("N4")};
    Touches touches;
    touches.budgets = true;
    runChange(state, [&](const AppData& d) { return model::budgets::settingBudgets(d, save); }, touches);
}

void BM_SetStatementPaid_SharedLimit(benchmark::State& state)
{
    const QString key = model::statementKey(lineAt(0), clock());
    // Flipped from what the document holds, as for the bill, so that the result differs from the
    // input.
    const bool paid = !(lineAt(0).paidPeriods && lineAt(0).paidPeriods->contains(key));
    runChange(state,
              [&](const AppData& d) {
                  // The group id is passed along with the line, and both lines that share the
                  // limit are declared as touched.
                  return model::cards::settingStatementPaid(d, lineAt(0).id, lineAt(0).sharedLimitGroupId, paid, key, clock());
              },
              {{lineAt(0).id, lineAt(1).id}});
}

void BM_PayCardBill(benchmark::State& state)
{
    const auto payment = model::cards::prepareStatementPayment(lineAt(0), lineAt(kDebit).id, 1'500'000, QStringLiteral("P"),
                                                        QStringLiteral("O"), QStringLiteral("Full Payment"),
                                                        QStringLiteral("Payment to BCA Card 1"), clock());
    runChange(state, [&](const AppData& d) { return model::cards::payingStatement(d, payment, mutationsFxRates(), clock()); },
              {{lineAt(0).id, lineAt(1).id, lineAt(kDebit).id}});
}

void BM_SetReimbursementDestination(benchmark::State& state)
{
    // A charge with a share to be paid back, paid back into a debit line.
    AppData reimbursable = mutationsDocument();
    // Works on a copy, so the shared document keeps its original charge. The edit gives a charge
    // of 300,000 with 100,000 to be paid back, whatever was generated at that place.
    reimbursable.creditLines[kCard].transactions.edit(500, [](model::Transaction& charge) {
        charge.amount = 300'000;
        charge.reimbursedAmount = 100'000;
    });
    const QString id = reimbursable.creditLines[kCard].transactions[500].id;
    runChange(state,
              [&](const AppData& d) {
                  // The call returns only the list of lines, which is put back into the document.
                  // This change therefore never refuses; only the checks for no effect and for
                  // needless copies can stop it.
                  return d.withCreditLines(model::transactions::recordReimbursement(
                      model::transactions::ReimbursementDestination::line(lineAt(kDebit).id), id, lineAt(kCard).id,
                      QStringLiteral("2025-03-31"), d.creditLines, {QStringLiteral("IN"), clock().nowStamp(), {}},
                      mutationsFxRates()));
              },
              {{lineAt(kCard).id, lineAt(kDebit).id}}, reimbursable);
}

void BM_DeleteCardTransaction(benchmark::State& state)
{
    const QString id = lineAt(kCard).transactions[500].id;
    Touches touches{{lineAt(kCard).id}};
    for (const auto& l : mutationsDocument().creditLines) touches.lines.insert(l.id);  // mirrors and paybacks
    // Any other line may hold a record tied to the charge, so those may be copied; this one stays
    // under the check.
    touches.lines.remove(lineAt(kCard + 1).id);
    touches.entries = true;  // entries paid back through it go pending
    touches.redemptions = true;
    runChange(state,
              [&](const AppData& d) {
                  return model::TransactionLinks::deleteCardTransaction(id, lineAt(kCard).id, d, clock());
              },
              touches);
}

void BM_DeleteSpendingEntry(benchmark::State& state)
{
    // Taken from the middle of the 5,000 entries, the same one that the edit into a card charge
    // uses.
    const QString id = mutationsDocument().spendingEntries[2'500].id;
    Touches touches;
    touches.entries = true;
    for (const auto& l : mutationsDocument().creditLines) touches.lines.insert(l.id);  // its deposit, wherever it is
    touches.lines.remove(lineAt(kCard + 1).id);
    runChange(state, [&](const AppData& d) { return model::deletingSpendingEntry(d, id); }, touches);
}

void BM_DeleteBill(benchmark::State& state)
{
    const QString id = mutationsDocument().bills[3].id;
    Touches touches;
    // Only the bills are declared, so the benchmark stops if deleting a bill copies the entries or
    // the transactions of any line.
    touches.bills = true;
    runChange(state, [&](const AppData& d) { return model::deletingBill(d, id); }, touches);
}

void BM_DeleteMortgage(benchmark::State& state)
{
    const model::Mortgage& mortgage = mutationsDocument().mortgages[0];
    Touches touches;
    touches.mortgages = true;
    // Removing the mortgage may also write to entries and to lines other than the one taken out
    // below.
    touches.entries = true;
    for (const auto& l : mutationsDocument().creditLines) touches.lines.insert(l.id);
    touches.lines.remove(lineAt(kCard + 1).id);
    runChange(state, [&](const AppData& d) { return model::loans::removingMortgage(d, mortgage.id); }, touches);
}

void BM_CountCategoriesAgain(benchmark::State& state)
{
    runChange(state,
              [](const AppData& d) {
                  // A document without exclusion lists starts from empty ones. If dining were
                  // already excluded, the result would equal the input and the run would stop
                  // before timing.
                  model::ExcludedCategories lists = d.excludedCategories.value_or(model::ExcludedCategories{});
                  lists = lists.settingCounted(model::SpendingType::expense, QStringLiteral("dining"), false);
                  // The income list passes through as it was. No list is declared as touched, so
                  // the ones compared must all keep their storage.
                  return d.withExcludedCategories(lists.expense, lists.income);
              },
              {});
}

}  // namespace

BENCHMARK(BM_SaveCardTransaction_New)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveCardTransaction_EditMoveToAnotherCard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveCardTransaction_ReimbursedEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveSpendingEntry_IncomeWithDeposit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveSpendingEntry_EditedIntoACardCharge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordBillPayment)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetBudget)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetStatementPaid_SharedLimit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PayCardBill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetReimbursementDestination)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteCardTransaction)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteSpendingEntry)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteBill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteMortgage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountCategoriesAgain)->Unit(benchmark::kMicrosecond);
