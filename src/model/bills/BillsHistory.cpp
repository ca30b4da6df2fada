#include "model/bills/BillsHistory.h"

#include "locale/DateNames.h"
#include "locale/FigureTexts.h"
#include "model/bills/BillBrand.h"
#include "model/categories/CategoryStyle.h"

#include <QtCore/QHash>

#include <algorithm>
#include <string_view>
#include <vector>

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

// A day key "yyyy-MM-dd" as the number yyyyMMdd, or -1 for any other text.
int billPeriodNumber(QStringView key)
{
    if (key.size() != 10 || key[4] != u'-' || key[7] != u'-') return -1;
    int n = 0;
    for (const qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        const char16_t c = key[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// The amounts of the bills' payment records, "bill-<bill id>-<period>". The history asks for one
// per paid period on every redraw, so the records are sorted out once per call by bill and by the
// period as a number rather than looked up by their id text; the few whose period is no day key go
// by their id.
class BillPaymentAmounts {
public:
    explicit BillPaymentAmounts(const AppData& data)
    {
        for (qsizetype i = 0; i < data.bills.size(); ++i)
            m_billIndex.insert(QStringView(data.bills[i].id), i);  // a repeated id keeps its last position
        if (m_billIndex.isEmpty()) return;
        m_byBill.resize(data.bills.size());
        // Card charges first, so that a manual entry of the same id, met later, wins.
        for (const CreditLine& line : data.creditLines)
            for (const Transaction& t : line.transactions) note(t.id, t.amount);
        for (const SpendingEntry& e : data.spendingEntries) note(e.id, e.amount);
        for (auto& days : m_byBill)
            std::stable_sort(days.begin(), days.end(), [](const DayAmount& a, const DayAmount& b) { return a.day < b.day; });
    }

    std::optional<double> amount(const Bill& bill, const QString& period) const
    {
        const auto position = m_billIndex.constFind(QStringView(bill.id));
        if (position == m_billIndex.cend()) return std::nullopt;
        const int day = billPeriodNumber(period);
        if (day < 0) {
            const auto odd = m_odd.constFind(QStringLiteral("bill-") + bill.id + QLatin1Char('-') + period);
            return odd != m_odd.cend() ? std::optional(odd.value()) : std::nullopt;
        }
        const std::vector<DayAmount>& days = m_byBill[position.value()];
        // The last of equal days is the one met last.
        const auto after = std::upper_bound(days.begin(), days.end(), day,
                                            [](int d, const DayAmount& x) { return d < x.day; });
        if (after == days.begin() || std::prev(after)->day != day) return std::nullopt;
        return std::prev(after)->amount;
    }

private:
    struct DayAmount {
        int day;
        double amount;
    };

    void note(const QString& id, double amount)
    {
        // "bill-", at least one character of bill id, "-", ten of period.
        const qsizetype n = id.size();
        if (n < 17) return;
        const QChar* c = id.constData();
        if (c[0] != u'b' || c[1] != u'i' || c[2] != u'l' || c[3] != u'l' || c[4] != u'-' || c[n - 11] != u'-') return;
        const auto bill = m_billIndex.constFind(QStringView(id).mid(5, id.size() - 16));
        if (bill == m_billIndex.cend()) return;
        const int day = billPeriodNumber(QStringView(id).right(10));
        if (day < 0)
            m_odd.insert(id, amount);
        else
            m_byBill[bill.value()].push_back({day, amount});
    }

    QHash<QStringView, qsizetype> m_billIndex;  // views of the document's bill ids
    std::vector<std::vector<DayAmount>> m_byBill;
    QHash<QString, double> m_odd;
};

}  // namespace

namespace {

// The records from inputs already looked up: each bill's brand and icon, each loan's rows.
QList<Record> billsRecordsOf(const AppData& data, const QList<const BillBrand*>& brands, const QList<QString>& icons,
                        const QList<QList<MortgageScheduleRows::MonthlyRow>>* mortgageRows,
                        const QList<QList<InstallmentMonthlyRow>>* installmentRows)
{
    QList<Record> records;
    const BillPaymentAmounts recorded(data);
    qsizetype count = 0;
    for (const Bill& bill : data.bills) count += bill.paidPeriods ? bill.paidPeriods->size() : 0;
    records.reserve(count);
    for (qsizetype b = 0; b < data.bills.size(); ++b) {
        const Bill& bill = data.bills[b];
        if (!bill.paidPeriods) continue;
        for (const QString& period : *bill.paidPeriods)
            records.append({bill.category, recorded.amount(bill, period).value_or(bill.amount), period, bill.name,
                            brands[b], icons[b]});
    }
    if (!mortgageRows || !installmentRows) return records;
    for (qsizetype m = 0; m < data.mortgages.size(); ++m)
        for (const auto& row : (*mortgageRows)[m])
            if (row.paid)
                records.append({QStringLiteral("Mortgage"), row.amount, row.date, data.mortgages[m].propertyName,
                                nullptr, kHistoryMortgageIcon});
    for (qsizetype i = 0; i < data.installments.size(); ++i)
        for (const auto& row : (*installmentRows)[i])
            if (row.paid && !row.impliedPaid)
                records.append({QStringLiteral("Installment"), row.amount, row.date, data.installments[i].name,
                                nullptr, kHistoryInstallmentIcon});
    return records;
}

void lookUpBillLooks(const AppData& data, const BillBrandLookup& brands, QList<const BillBrand*>& brandsOut,
                     QList<QString>& iconsOut)
{
    brandsOut.reserve(data.bills.size());
    iconsOut.reserve(data.bills.size());
    QHash<QString, QString> iconOfCategory;  // many bills, few categories
    for (const Bill& bill : data.bills) {
        brandsOut.append(brands.brandOf(bill));
        auto icon = iconOfCategory.constFind(bill.category);
        if (icon == iconOfCategory.cend())
            icon = iconOfCategory.insert(bill.category, categoryIcon(CategoryKind::expense, bill.category));
        iconsOut.append(icon.value());
    }
}

template <class Row>
bool sameLoanRows(const QList<QList<Row>>& a, const QList<QList<Row>>& b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!a[i].isSharedWith(b[i]) && a[i] != b[i]) return false;
    return true;
}

template <class T>
bool sameRecordInput(const QList<T>& a, const QList<T>& b)
{
    return a.isSharedWith(b) || a == b;
}

}  // namespace

QList<Record> paidRecords(const AppData& data, bool includeLoans, const LoanRowSources& rows,
                          const BillBrandLookup& brands)
{
    QList<const BillBrand*> looks;
    QList<QString> icons;
    lookUpBillLooks(data, brands, looks, icons);
    if (!includeLoans) return billsRecordsOf(data, looks, icons, nullptr, nullptr);
    QList<QList<MortgageScheduleRows::MonthlyRow>> mortgageRows;
    for (const Mortgage& m : data.mortgages) mortgageRows.append(rows.mortgageRows(m));
    QList<QList<InstallmentMonthlyRow>> installmentRows;
    for (const Installment& plan : data.installments) installmentRows.append(rows.installmentRows(plan));
    return billsRecordsOf(data, looks, icons, &mortgageRows, &installmentRows);
}

QList<Record> RecordsMemo::records(const AppData& data, bool includeLoans, const LoanRowSources& rows,
                                   const BillBrandLookup& brands)
{
    Inputs now;
    now.bills = data.bills;
    now.creditLines = data.creditLines;
    now.spendingEntries = data.spendingEntries;
    now.mortgages = data.mortgages;
    now.installments = data.installments;
    now.includeLoans = includeLoans;
    lookUpBillLooks(data, brands, now.brands, now.icons);
    if (includeLoans) {
        for (const Mortgage& m : data.mortgages) now.mortgageRows.append(rows.mortgageRows(m));
        for (const Installment& plan : data.installments) now.installmentRows.append(rows.installmentRows(plan));
    }
    // Lists the document did not touch are still shared with the last call's; comparing those costs
    // nothing, and a list that was replaced is compared by value only when it is in fact equal.
    const bool same = m_inputs && m_inputs->includeLoans == includeLoans && m_inputs->brands == now.brands &&
                      m_inputs->icons == now.icons && sameRecordInput(m_inputs->bills, now.bills) &&
                      sameRecordInput(m_inputs->creditLines, now.creditLines) &&
                      sameRecordInput(m_inputs->spendingEntries, now.spendingEntries) &&
                      sameRecordInput(m_inputs->mortgages, now.mortgages) &&
                      sameRecordInput(m_inputs->installments, now.installments) &&
                      sameLoanRows(m_inputs->mortgageRows, now.mortgageRows) &&
                      sameLoanRows(m_inputs->installmentRows, now.installmentRows);
    if (same) return m_records;
    m_records = billsRecordsOf(data, now.brands, now.icons, includeLoans ? &now.mortgageRows : nullptr,
                          includeLoans ? &now.installmentRows : nullptr);
    m_inputs = std::move(now);
    return m_records;
}

namespace {

// Period ids compared as plain text, code unit by code unit (the order of "yyyy-MM-dd" in time),
// inline: the history compares every record with the period on each redraw.
std::u16string_view billsPeriodText(QStringView text) { return {text.utf16(), size_t(text.size())}; }

}  // namespace

QList<QString> historyMonths(const QList<Record>& records, const Clock& clock)
{
    const QString current = dayKey(clock.today()).left(7);
    std::u16string_view earliest = billsPeriodText(current);
    for (const Record& r : records) {
        if (r.periodId.size() < 7) continue;
        const std::u16string_view month = billsPeriodText(r.periodId).substr(0, 7);
        if (month < earliest) earliest = month;
    }
    const QString stop = QString::fromUtf16(earliest.data(), qsizetype(earliest.size()));
    QList<QString> months;
    for (QString key = current; key >= stop && months.size() < kMaxHistoryMonths; key = locale::shiftMonthKey(key, -1))
        months.append(key);
    return months;
}

PeriodSummary summary(const QList<Record>& records, const QString& period, locale::AppLanguage language)
{
    PeriodSummary s;
    QList<QString> categories;  // in the order first met
    QHash<QString, double> byCategory;
    const std::u16string_view wanted = billsPeriodText(period);
    const size_t prefixLength = period.size() == 4 ? 4 : 7;
    std::optional<std::u16string_view> previous;
    for (const Record& r : records) {
        const std::u16string_view id = billsPeriodText(r.periodId);
        if (id.starts_with(wanted)) {
            s.total += r.amount;
            ++s.count;
            auto it = byCategory.find(r.category);
            if (it == byCategory.end()) {
                categories.append(r.category);
                it = byCategory.insert(r.category, 0);
            }
            *it += r.amount;
        }
        const std::u16string_view prefix = id.substr(0, prefixLength);
        if (prefix < wanted && (!previous || prefix > *previous)) previous = prefix;
    }
    for (const QString& key : categories)
        if (!s.top || byCategory.value(key) > s.top->amount) s.top = PeriodSummary::Top{key, byCategory.value(key)};

    if (!previous) return s;
    double previousTotal = 0;
    for (const Record& r : records)
        if (billsPeriodText(r.periodId).starts_with(*previous)) previousTotal += r.amount;
    if (previousTotal == 0) return s;

    QString label = QString::fromUtf16(previous->data(), qsizetype(previous->size()));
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
