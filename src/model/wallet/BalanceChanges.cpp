#include "model/wallet/BalanceChanges.h"

#include "currency/CardCurrency.h"
#include "model/document/AppData.h"
#include "model/document/CreditLineFigures.h"
#include "model/document/CreditLineOperations.h"

namespace pennrook::model::wallet {

namespace {

const CreditLine* findLine(const AppData& data, const QString& lineId)
{
    for (const CreditLine& l : data.creditLines)
        if (l.id == lineId) return &l;
    return nullptr;
}

}  // namespace

double limitInUse(const CreditLine& line, const AppData& data, QDate referenceDay, const pennrook::currency::FxRates& rates)
{
    if (line.type == CreditLineType::debitCard) return 0;
    // The figures of the line's group only: the same rules as the wallet's, at the cost of the
    // group's transactions rather than the whole document's.
    QList<CreditLine> members;
    for (const CreditLine* m : groupMembers(line, data.creditLines)) members.append(*m);
    const CreditLineFigures figures = CreditLineFigures::build(members, data.sharedLimitGroups, data.installments,
                                                               referenceDay, rates);
    return figures.byID.value(line.id).blocked;
}

std::optional<AppData> adjustingBalance(const AppData& data, const QString& lineId, double total, double remaining,
                                        const Transaction& adjustment, QDate referenceDay,
                                        const pennrook::currency::FxRates& rates)
{
    const CreditLine* line = findLine(data, lineId);
    if (!line) return std::nullopt;
    const double amount = total - remaining - limitInUse(*line, data, referenceDay, rates);
    const std::optional<QString> group = line->sharedLimitGroupId;

    QList<CreditLine> lines = data.creditLines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (data.creditLines[i].id != lineId) continue;
        CreditLine updated = data.creditLines[i];
        if (!group) {
            updated.totalLimit = total;
            updated.currencyLimit =
                pennrook::currency::CardCurrency{updated.currency}.currencyLimitFor(total, updated.currencyLimit, rates);
        }
        if (amount != 0) {
            Transaction t = adjustment;
            t.amount = amount;
            updated = addingTransaction(updated, t, rates);
        }
        lines[i] = std::move(updated);
    }
    if (!group) return data.withCreditLines(std::move(lines));
    QList<SharedLimitGroup> groups = data.sharedLimitGroups;
    for (SharedLimitGroup& g : groups)
        if (g.id == *group) g.totalLimit = total;
    return data.withCreditLinesAndGroups(std::move(lines), std::move(groups));
}

AppData settingCardBalance(const AppData& data, const QString& lineId, double balance, const pennrook::currency::FxRates& rates)
{
    if (!findLine(data, lineId)) return data;
    QList<CreditLine> lines = data.creditLines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const CreditLine& line = data.creditLines[i];
        if (line.id != lineId) continue;
        const double limit = balance + totalAtCurrentRate(line, rates);
        lines[i].totalLimit = limit;
        lines[i].currencyLimit = pennrook::currency::CardCurrency{line.currency}.currencyLimitFor(limit, line.currencyLimit, rates);
    }
    return data.withCreditLines(std::move(lines));
}

}  // namespace pennrook::model::wallet
