// Paying card statements, reminders' "mark paid", counting categories again, and the deletions of
// records with what hangs on them.
#include "app/AppModel.h"

#include "model/bills/BillPayments.h"
#include "model/goals/GoalChanges.h"
#include "model/document/RecordDeletions.h"
#include "model/loans/InstallmentRemoval.h"
#include "model/rewards/RewardRedemptions.h"
#include "model/cards/StatementPayments.h"
#include "model/loans/MortgageRemoval.h"
#include "model/document/TransactionLinks.h"
#include "platform/UserDefaults.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include "currency/FxContext.h"

#include <QtCore/QUuid>

namespace pennrook::app {

using Change = store::AppDataStore::Change;

// The statement key is worked out from the line as the caller saw it, so the change marks that
// statement even if the document has moved on by the time it runs.
QCoro::Task<bool> AppModel::setStatementPaid(model::CreditLine line, bool paid)
{
    // One frozen clock serves both the key and the change, so the two cannot fall on different
    // sides of a day boundary.
    const model::Clock clock = frozenClock();
    const QString key = model::statementKey(line, clock);
    // Captures copies only, because the change runs later, inside applyChange, against the
    // document it is given there.
    Change change = [id = line.id, group = line.sharedLimitGroupId, paid, key, clock](const model::AppData& d) {
        return model::settingStatementPaid(d, id, group, paid, key, clock);
    };
    co_return co_await applyChange(std::move(change));
}

// Everything that could vary between the press and the commit (time, language, rates, record ids)
// is fixed first; the change then depends only on the document.
QCoro::Task<bool> AppModel::payCardBill(model::CreditLine card, std::optional<QString> payingLineId, double amount)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative amounts;
    // amount <= 0 would let NaN through.
    if (!(amount > 0)) co_return false;
    const model::Clock clock = frozenClock();
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    // The ids are made outside the change, so running it again would give the same two records
    // rather than new ones.
    const QString outgoingId = model::RewardRedemptions::newRecordId();
    const QString paymentId = model::RewardRedemptions::newRecordId();
    const QString cardName = card.bankName + u' ' + card.productName;
    const model::StatementPayment payment = model::prepareStatementPayment(
        card, payingLineId, amount, paymentId, outgoingId, locale::localize(u"cards.fullPaymentDescription", {}, language),
        locale::localize(u"cards.paymentToDescription", {{u"name", cardName}}, language), clock);
    const auto rates = currency::FxContext::shared().snapshot();
    Change change = [payment, rates, clock](const model::AppData& d) {
        return model::payingStatement(d, payment, *rates, clock);
    };
    const bool paidOff = co_await applyChange(std::move(change));
    // The paying source is remembered per card, and only after the payment was applied, so a
    // refused payment leaves the earlier choice. No paying line is stored as "other".
    if (paidOff)
        platform::UserDefaults::standard().setString(payEarlySourceKey(card.id),
                                                     payingLineId.value_or(QStringLiteral("other")));
    co_return paidOff;
}

// Routes by the prefix of the key; a key with neither prefix changes nothing and returns false.
QCoro::Task<bool> AppModel::markItemPaid(QString itemKey)
{
    const model::Clock clock = frozenClock();
    if (itemKey.startsWith(QStringLiteral("bill:"))) {
        const auto rates = currency::FxContext::shared().snapshot();
        // Both prefixes are five characters long, so mid(5) leaves the bare id: "bill:42" gives
        // "42". A new prefix of another length needs its own offset.
        Change change = [billId = itemKey.mid(5), rates, clock](const model::AppData& d) {
            return model::markBillPaidNow(billId, d, *rates, clock);
        };
        co_return co_await applyChange(std::move(change));
    }
    if (itemKey.startsWith(QStringLiteral("card:"))) {
        // The line as the reminder found it names the group whose statements are marked.
        model::CreditLine found;
        // The id is set before the search, so a line not found in the store still reaches the
        // change with its id, the other fields at their defaults.
        found.id = itemKey.mid(5);
        if (m_store && m_store->state())
            for (const model::CreditLine& l : m_store->state()->creditLines)
                if (l.id == found.id) {
                    // Copied, not referenced: the store's list may be replaced before the change
                    // runs.
                    found = l;
                    break;
                }
        Change change = [lineId = found.id, found, clock](const model::AppData& d) {
            return model::markCardPaidNow(d, lineId, found, clock);
        };
        co_return co_await applyChange(std::move(change));
    }
    co_return false;
}

// Goes through applyDeletion, which also receives the id of the deleted record; the bill, goal and
// loan deletions below use plain applyChange.
QCoro::Task<bool> AppModel::deleteCardTransaction(QString transactionId, QString lineId)
{
    const model::Clock clock = frozenClock();
    Change change = [transactionId, lineId, clock](const model::AppData& d) {
        return model::TransactionLinks::deleteCardTransaction(transactionId, lineId, d, clock);
    };
    co_return co_await applyDeletion(std::move(change), transactionId);
}

QCoro::Task<bool> AppModel::deleteSpendingEntry(QString entryId)
{
    Change change = [entryId](const model::AppData& d) { return model::deletingSpendingEntry(d, entryId); };
    co_return co_await applyDeletion(std::move(change), entryId);
}

// Sends a displayed row to the matching deletion: card rows are identified by transactionId and
// lineId, manual entries by id alone. The presence check below covers manual entries only.
QCoro::Task<bool> AppModel::deleteDisplayedEntry(model::TransactionTarget target)
{
    if (target.kind == model::TransactionTarget::Kind::card)
        co_return co_await deleteCardTransaction(target.transactionId, target.lineId);
    // A manual entry that is no longer listed (deleted on another device and pulled) is not there
    // to delete.
    if (!m_store || !m_store->state()) co_return false;
    // A reference into the store's state, fit for use only up to the next co_await, after which
    // that state may have been replaced.
    const QList<model::SpendingEntry>& entries = m_store->state()->spendingEntries;
    if (std::none_of(entries.cbegin(), entries.cend(), [&](const model::SpendingEntry& e) { return e.id == target.id; }))
        co_return false;
    co_return co_await deleteSpendingEntry(target.id);
}

// Only the id is captured, so the bill is removed in its current form even if the caller's copy is
// out of date.
QCoro::Task<bool> AppModel::deleteBill(model::Bill bill)
{
    Change change = [id = bill.id](const model::AppData& d) { return model::deletingBill(d, id); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteAsset(model::Asset asset)
{
    Change change = [id = asset.id](const model::AppData& d) { return model::deletingAsset(d, id); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteGoal(model::Goal goal)
{
    Change change = [id = goal.id](const model::AppData& d) { return model::deletingGoal(d, id); };
    co_return co_await applyChange(std::move(change));
}

namespace {

// Gives the 36-character hyphenated form in capitals. Keep the case: ids are compared as strings,
// and QString comparison is case-sensitive.
QString newGoalRecordId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

}  // namespace

// Here the whole goal is captured, so the caller's values are what gets written, in contrast to
// the deletions, which carry only an id.
QCoro::Task<bool> AppModel::saveGoal(model::Goal goal)
{
    Change change = [goal](const model::AppData& d) { return model::upsertingGoal(d, goal); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::recordGoalMoney(model::GoalMoney money)
{
    // The goal is read as the commit finds it; the moment is the press of Save.
    const QDateTime now = m_clock.now();
    // Stamp and day come from the same reading of the clock. With two readings, a press just
    // before midnight could get a stamp on one day and a day key on the next.
    const model::GoalMoment moment{model::isoStamp(now), model::dayKey(now, m_clock), m_clock.timeZone()};
    Change change = [money, moment](const model::AppData& d) {
        // The generator itself is passed, not a finished id, so the change can make ids when it
        // runs.
        return model::recordingGoalMoney(d, money, moment, newGoalRecordId);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteGoalEntry(QString goalId, QString entryId)
{
    Change change = [goalId, entryId](const model::AppData& d) { return model::removingGoalEntry(d, goalId, entryId); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteInstallment(model::Installment installment)
{
    Change change = [id = installment.id](const model::AppData& d) { return model::deletingInstallment(d, id); };
    co_return co_await applyChange(std::move(change));
}

// The prepayment ids are collected from the caller's copy of the mortgage; an absent list counts
// as empty and the mortgage is still removed.
QCoro::Task<bool> AppModel::deleteMortgage(model::Mortgage mortgage)
{
    // Its payments and prepayments go with it, wherever they were recorded.
    QList<QString> prepaymentIds;
    for (const model::MortgagePrepayment& p : mortgage.prepayments.value_or(QList<model::MortgagePrepayment>{}))
        prepaymentIds.append(p.id);
    Change change = [id = mortgage.id, prepaymentIds](const model::AppData& d) {
        return model::removingMortgage(d, id, prepaymentIds);
    };
    co_return co_await applyChange(std::move(change));
}

// Each pass works on the result of the one before, so for categories A and B the second call
// starts from lists where A already counts. Absent lists start as empty ones, and both lists are
// written back together.
QCoro::Task<bool> AppModel::countCategoriesAgain(QList<QString> categories, model::SpendingType type)
{
    Change change = [categories, type](const model::AppData& d) {
        model::ExcludedCategories lists = d.excludedCategories.value_or(model::ExcludedCategories{});
        for (const QString& category : categories) lists = lists.settingCounted(type, category, true);
        return d.withExcludedCategories(lists.expense, lists.income);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::resetExcludedCategories()
{
    // Editing rights are tested here because the path outside demo mode calls the store directly
    // instead of going through applyChange.
    if (!canEdit() || !m_store) co_return false;
    if (m_isDemo) {
        // Demo data takes the ordinary change path, with both lists emptied.
        Change change = [](const model::AppData& d) { return d.withExcludedCategories({}, {}); };
        co_return co_await applyChange(std::move(change));
    }
    QPointer<store::AppDataStore> store(m_store.get());
    co_return co_await store->setExcludedCategories();
}

}  // namespace pennrook::app
