// The document changes that reach the store through the application model: each builds its change
// from the values the screen captured and hands it to the commit (or, in demonstration mode,
// applies it to the document in memory).
#include "app/AppModel.h"

#include "model/transactions/TransactionLinks.h"
#include "model/BillPayments.h"


namespace pennrook::app {

using Change = store::AppDataStore::Change;

QCoro::Task<bool> AppModel::setSharing(model::SharingCategory category, bool enabled)
{
    if (!canEdit() || !m_store) co_return false;
    if (m_isDemo) {
        if (!m_store->state()) co_return false;
        m_store->replaceState(m_store->state()->settingSharing(category, enabled));
        co_return true;
    }
    co_return co_await m_store->setSharing(category, enabled);
}

QCoro::Task<bool> AppModel::setExcludedCategories()
{
    Change change = [](const model::AppData& d) { return d.withExcludedCategories({}, {}); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::countCategoriesAgain(QList<QString> categories, model::SpendingType type)
{
    Change change = [categories, type](const model::AppData& d) {
        model::ExcludedCategories lists = d.excludedCategories.value_or(model::ExcludedCategories{});
        for (const QString& category : categories) lists = lists.settingCounted(type, category, true);
        return d.withExcludedCategories(lists.expense, lists.income);
    };
    co_return co_await applyChange(std::move(change));
}

namespace {

// A copy of `list` without the records whose id is `id`.
template <class T>
QList<T> without(const QList<T>& list, const QString& id)
{
    QList<T> kept;
    kept.reserve(list.size());
    for (const T& item : list)
        if (item.id != id) kept.append(item);
    return kept;
}

}  // namespace

QCoro::Task<bool> AppModel::saveBill(model::Bill bill)
{
    Change change = [bill](const model::AppData& d) {
        QList<model::Bill> bills = d.bills;
        for (auto& b : bills)
            if (b.id == bill.id) {
                b = bill;
                return d.withBills(bills);
            }
        bills.append(bill);
        return d.withBills(bills);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteBill(model::Bill bill)
{
    Change change = [id = bill.id](const model::AppData& d) { return d.withBills(without(d.bills, id)); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteGoal(model::Goal goal)
{
    Change change = [id = goal.id](const model::AppData& d) { return d.withGoals(without(d.goals, id)); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteAsset(model::Asset asset)
{
    Change change = [id = asset.id](const model::AppData& d) {
        return d.withAssets(without(d.assets, id));
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteInstallment(model::Installment installment)
{
    Change change = [id = installment.id](const model::AppData& d) {
        return d.withInstallments(without(d.installments, id));
    };
    co_return co_await applyChange(std::move(change));
}


QCoro::Task<bool> AppModel::deleteMortgage(model::Mortgage mortgage)
{
    // Its payments and prepayments, wherever they were recorded, go with it.
    const QString payments = QStringLiteral("mortgage-") + mortgage.id + u'-';
    const QString prepayments = QStringLiteral("mortgage-prepayment-") + mortgage.id + u'-';
    Change change = [id = mortgage.id, payments, prepayments](const model::AppData& d) {
        auto isPayment = [&](const QString& recordId) {
            return recordId.startsWith(payments) || recordId.startsWith(prepayments);
        };
        QList<model::SpendingEntry> entries;
        for (const auto& e : d.spendingEntries)
            if (!isPayment(e.id)) entries.append(e);
        QList<model::CreditLine> lines = d.creditLines;
        for (auto& line : lines) {
            QList<model::Transaction> kept;
            for (const auto& t : line.transactions)
                if (!isPayment(t.id)) kept.append(t);
            if (kept.size() != line.transactions.size()) line.transactions = kept;
        }
        return d.withMortgages(without(d.mortgages, id)).withSpendingEntries(entries).withCreditLines(lines);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::markItemPaid(QString itemKey)
{
    // Bills are marked here; cards ("card:") wait for their own change of the card pages.
    if (!itemKey.startsWith(QStringLiteral("bill:"))) co_return false;
    Change change = [billId = itemKey.mid(5), clock = m_clock](const model::AppData& d) {
        return model::markBillPaidNow(billId, d, clock);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::recordBillPayment(model::Bill bill, QString period, bool paid)
{
    const QString recordId = model::billPaymentRecordId(bill.id, period);
    Change change = [bill, period, recordId, paid, clock = m_clock](const model::AppData& d) {
        return model::setBillPaid(bill, period, recordId, paid, d, clock);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteCardTransaction(QString transactionId, QString lineId)
{
    Change change = [transactionId, lineId, clock = m_clock](const model::AppData& d) {
        return model::TransactionLinks::deleteCardTransaction(transactionId, lineId, d, clock);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteSpendingEntry(QString entryId)
{
    Change change = [entryId](const model::AppData& d) { return model::TransactionLinks::deleteSpendingEntry(entryId, d); };
    co_return co_await applyChange(std::move(change));
}

}  // namespace pennrook::app
