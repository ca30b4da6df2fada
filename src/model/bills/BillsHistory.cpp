#include "model/bills/BillsHistory.h"

#include "locale/DateNames.h"
#include "locale/FigureTexts.h"
#include "model/bills/BillBrand.h"
#include "model/categories/CategoryStyle.h"

#include <QtCore/QHash>

namespace pennrook::model {

BillBrandLookup BillBrandLookup::standard() { return {&BillBrand::forName, &BillBrand::isMatchingOff}; }

const BillBrand* BillBrandLookup::brandOf(const Bill& bill) const
{
    if (isMatchingOff && isMatchingOff(bill.id)) return nullptr;
    return forName ? forName(bill.name) : nullptr;
}

namespace BillsModel {

namespace {

const QString kHistoryMortgageIcon = QStringLiteral("house.fill");
const QString kHistoryInstallmentIcon = QStringLiteral("clock.arrow.circlepath");

// The amounts of the bills' payment records by record id. A record that appears twice counts with
// its first amount (manual entries before card charges).
QHash<QString, double> billPaymentAmounts(const AppData& data)
{
    const QLatin1StringView prefix("bill-");
    QHash<QString, double> amounts;
    for (const SpendingEntry& e : data.spendingEntries)
        if (e.id.startsWith(prefix)) amounts.insert(e.id, e.amount);
    for (const CreditLine& line : data.creditLines)
        for (const Transaction& t : line.transactions)
            if (t.id.startsWith(prefix) && !amounts.contains(t.id)) amounts.insert(t.id, t.amount);
    return amounts;
}

}  // namespace

QList<Record> paidRecords(const AppData& data, bool includeLoans, const LoanRowSources& rows,
                          const BillBrandLookup& brands)
{
    QList<Record> records;
    const QHash<QString, double> recorded = billPaymentAmounts(data);
    QString recordId;
    for (const Bill& bill : data.bills) {
        if (!bill.paidPeriods || bill.paidPeriods->isEmpty()) continue;
        const BillBrand* brand = brands.brandOf(bill);
        const QString icon = categoryIcon(CategoryKind::expense, bill.category);
        // "bill-<id>-" once per bill; each period only appends its day key.
        recordId = QStringLiteral("bill-") + bill.id + QLatin1Char('-');
        const qsizetype stem = recordId.size();
        for (const QString& period : *bill.paidPeriods) {
            recordId.truncate(stem);
            recordId.append(period);
            const auto stored = recorded.constFind(recordId);
            const double amount = stored != recorded.cend() ? stored.value() : bill.amount;
            records.append({bill.category, amount, period, bill.name, brand, icon});
        }
    }
    if (!includeLoans) return records;
    for (const Mortgage& m : data.mortgages)
        for (const auto& row : rows.mortgageRows(m))
            if (row.paid)
                records.append({QStringLiteral("Mortgage"), row.amount, row.date, m.propertyName, nullptr,
                                kHistoryMortgageIcon});
    for (const Installment& plan : data.installments)
        for (const auto& row : rows.installmentRows(plan))
            if (row.paid && !row.impliedPaid)
                records.append({QStringLiteral("Installment"), row.amount, row.date, plan.name, nullptr,
                                kHistoryInstallmentIcon});
    return records;
}

QList<QString> historyMonths(const QList<Record>& records, const Clock& clock)
{
    const QString current = dayKey(clock.today()).left(7);
    QString earliest = current;
    for (const Record& r : records) {
        if (r.periodId.size() < 7) continue;
        const QStringView month = QStringView(r.periodId).left(7);
        if (month < QStringView(earliest)) earliest = month.toString();
    }
    QList<QString> months;
    for (QString key = current; key >= earliest && months.size() < kMaxHistoryMonths;
         key = locale::shiftMonthKey(key, -1))
        months.append(key);
    return months;
}

PeriodSummary summary(const QList<Record>& records, const QString& period, locale::AppLanguage language)
{
    PeriodSummary s;
    QList<QString> categories;  // in the order first met
    QHash<QString, double> byCategory;
    const qsizetype prefixLength = period.size() == 4 ? 4 : 7;
    std::optional<QStringView> previous;
    for (const Record& r : records) {
        if (r.periodId.startsWith(period)) {
            s.total += r.amount;
            ++s.count;
            auto it = byCategory.find(r.category);
            if (it == byCategory.end()) {
                categories.append(r.category);
                it = byCategory.insert(r.category, 0);
            }
            *it += r.amount;
        }
        const QStringView prefix = QStringView(r.periodId).left(prefixLength);
        if (prefix < QStringView(period) && (!previous || prefix > *previous)) previous = prefix;
    }
    for (const QString& key : categories)
        if (!s.top || byCategory.value(key) > s.top->amount) s.top = PeriodSummary::Top{key, byCategory.value(key)};

    if (!previous) return s;
    double previousTotal = 0;
    for (const Record& r : records)
        if (QStringView(r.periodId).startsWith(*previous)) previousTotal += r.amount;
    if (previousTotal == 0) return s;

    QString label = previous->toString();
    if (prefixLength == 7) {
        const QString digits = label.right(2);
        if (digits.size() == 2 && digits[0].isDigit() && digits[1].isDigit())
            label = locale::shortMonthSymbol(digits.toInt(), language);
    }
    s.change = PeriodSummary::Change{(s.total - previousTotal) / std::abs(previousTotal) * 100.0, label};
    return s;
}

}  // namespace BillsModel

}  // namespace pennrook::model
