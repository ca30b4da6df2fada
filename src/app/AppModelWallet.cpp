// The wallet's operations: reward totals, limits and balances, money moved between lines, statement
// rows imported. Each fixes its ids, day keys, stamps and rates before it first waits, and hands one
// change to the commit.
#include "app/AppModel.h"
#include "app/NewRecordId.h"

#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "model/importing/CSVMapping.h"
#include "model/rewards/RewardProgrammeChanges.h"
#include "model/wallet/BalanceChanges.h"
#include "model/wallet/TransferChanges.h"
#include "locale/Localize.h"

#include <cmath>

namespace pennrook::app {

using Change = store::AppDataStore::Change;

// Returns a copy of the line. No result means either that no document is loaded or that no line
// has this id, so a caller testing the result covers both cases.
std::optional<model::CreditLine> AppModel::creditLine(const QString& id) const
{
    if (!m_store || !m_store->state()) return std::nullopt;
    for (const model::CreditLine& line : m_store->state()->creditLines)
        if (line.id == id) return line;
    return std::nullopt;
}

// The line looked up here only decides whether to go on. The change carries just its id and works
// on the document the commit passes in, so no stale copy of the line is written back. A NaN or
// infinite total is refused, while a negative one goes through to settingRewardTotal.
QCoro::Task<bool> AppModel::adjustPoints(QString lineId, double total)
{
    if (!m_store) co_return false;
    const auto line = creditLine(lineId);
    if (!line || !line->pointsProgram || !std::isfinite(total)) co_return false;
    // The day is read while the lambda is built, so a change that waits past midnight still counts
    // as of the day it was asked for.
    Change change = [lineId, total, asOf = m_clock.today()](const model::AppData& d) {
        return model::RewardProgrammeChanges::settingRewardTotal(d, lineId, model::RewardSource::points, total, asOf);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::adjustCashback(QString lineId, double total)
{
    if (!m_store) co_return false;
    const auto line = creditLine(lineId);
    // Points and cashback are separate programmes: a line that earns only points is refused here,
    // though adjustPoints would take it.
    if (!line || !line->cashbackProgram || !std::isfinite(total)) co_return false;
    Change change = [lineId, total, asOf = m_clock.today()](const model::AppData& d) {
        return model::RewardProgrammeChanges::settingRewardTotal(d, lineId, model::RewardSource::cashback, total, asOf);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::adjustBalance(QString lineId, double total, double remaining)
{
    if (!m_store || !creditLine(lineId)) co_return false;
    if (!std::isfinite(total) || !std::isfinite(remaining)) co_return false;
    model::Transaction adjustment;
    // The record gets its id, day, stamp and text here but no amount; both figures go to
    // adjustingBalance beside it. Because the id is made outside the lambda, running the change
    // again would reuse it instead of making a second record.
    adjustment.id = newRecordId();
    adjustment.date = model::dayKey(m_clock.today());
    adjustment.createdAt = m_clock.nowStamp();
    adjustment.description = locale::localize(u"cards.balanceAdjustmentDesc");
    Change change = [lineId, total, remaining, adjustment, day = m_clock.today(),
                            rates = currency::FxContext::shared().rates()](const model::AppData& d) {
        return model::BalanceChanges::adjustingBalance(d, lineId, total, remaining, adjustment, day, rates);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::setCardBalance(QString lineId, double balance)
{
    if (!std::isfinite(balance)) co_return false;
    // The rates are copied into the change, so a refresh during the wait cannot alter the
    // conversion.
    Change change = [lineId, balance, rates = currency::FxContext::shared().rates()](const model::AppData& d) {
        return model::BalanceChanges::settingCardBalance(d, lineId, balance, rates);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::transferBetweenCards(QString fromId, QString toId, QDate date, double amount, double fee,
                                                 double received)
{
    if (!m_store || !m_store->state()) co_return false;
    model::TransferChanges::Request request;
    request.fromId = fromId;
    request.toId = toId;
    request.day = model::dayKey(date);
    request.createdAt = m_clock.nowStamp();
    // Each side of the transfer gets its own id, since both are records of their own.
    request.outgoingId = newRecordId();
    request.incomingId = newRecordId();
    request.amount = amount;
    request.fee = fee;
    request.received = received;
    const currency::FxRates rates = currency::FxContext::shared().rates();
    // The request is checked against the document as it is now, and a refusal ends here with
    // nothing handed to the commit. The prepared transfer is later applied with the same copy of
    // the rates, so both steps convert alike.
    const auto prepared =
        model::TransferChanges::prepare(*m_store->state(), request, rates, currency::MoneyDisplay::current());
    if (!prepared) co_return false;
    Change change = [transfer = *prepared, rates](const model::AppData& d) {
        return model::TransferChanges::applying(d, transfer, rates);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::importStatementRows(QList<StatementImportRow> rows, QString lineId)
{
    if (rows.isEmpty()) co_return false;
    // One stamp serves the whole import, while newRecordId is passed as a function so that ids can
    // be made as the rows are turned into transactions.
    const QList<model::Transaction> transactions =
        model::StatementImport::transactions(rows, m_clock.nowStamp(), newRecordId);
    Change change = [lineId, transactions, rates = currency::FxContext::shared().rates()](const model::AppData& d) {
        return model::StatementImport::importing(d, lineId, transactions, rates);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::importCSVEntries(QList<model::SpendingEntry> entries)
{
    // An empty list answers false without a commit, as in importStatementRows.
    if (entries.isEmpty()) co_return false;
    Change change = [entries](const model::AppData& d) { return model::importing::merge(entries, d); };
    co_return co_await applyChange(std::move(change));
}

}  // namespace pennrook::app
