/*
 * Works out progress figures, period lines and prepayment lines from a mortgage and its schedule
 * rows, changing none of its inputs. Rows are tied to periods by periodIndex, which is the
 * position of the period in schedule.periods; the counts, the filters and the pinned period rest
 * on that match. What selectingMortgagePeriod returns is meant to come back as selectedPeriodIndex
 * of listedPeriodIndex, where no value means following the current month. Percentages shown go
 * through mortgageWholePercent, so they round alike.
 */
#include "model/loans/MortgageDetailFigures.h"

#include "model/loans/LoanTexts.h"

#include "currency/MoneyText.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::loans {

using Row = MortgageMonthlyRow;

qint64 mortgageWholePercent(double fraction)
{
    // Casting NaN or infinity to an integer is undefined in C++, so both become 0 before the cast.
    if (!std::isfinite(fraction)) return 0;
    return qint64(pennrook::currency::roundHalfAwayFromZero(fraction * 100, 0));
}

double mortgageCardProgress(const Mortgage& mortgage)
{
    return mortgage.originalLoan > 0 ? 1 - mortgage.remainingBalance / mortgage.originalLoan : 0;
}

qint64 mortgageCardPercentPaid(const Mortgage& mortgage)
{
    const double p = mortgageCardProgress(mortgage);
    // With 120 remaining of 100 the progress is -0.2 and gives 0; a negative balance gives more
    // than 1 and is capped at 100.
    return p > 0 ? mortgageWholePercent(std::min(p, 1.0)) : 0;
}

double mortgageRepaid(const Mortgage& mortgage) { return std::max(0.0, mortgage.originalLoan - mortgage.remainingBalance); }

double mortgageRepaidProgress(const Mortgage& mortgage)
{
    return mortgage.originalLoan > 0 ? std::min(1.0, mortgageRepaid(mortgage) / mortgage.originalLoan) : 0;
}

std::optional<qint64> listedPeriodIndex(const QList<Row>& rows, std::optional<qint64> selectedPeriodIndex, QDate today)
{
    // A pin is dropped once no row carries its period, for instance after the schedule got
    // shorter.
    if (selectedPeriodIndex &&
        std::any_of(rows.cbegin(), rows.cend(), [&](const Row& r) { return r.periodIndex == *selectedPeriodIndex; }))
        return selectedPeriodIndex;
    return mortgageActivePeriodIndex(rows, today);
}

std::optional<qint64> selectingMortgagePeriod(const QList<Row>& rows, qint64 index, QDate today)
{
    const std::optional<qint64> current = mortgageActivePeriodIndex(rows, today);
    if (current && *current == index) return std::nullopt;
    return index;
}

QList<Row> mortgagePeriodRows(const QList<Row>& rows, std::optional<qint64> periodIndex)
{
    QList<Row> out;
    if (!periodIndex) return out;
    for (const Row& r : rows)
        if (r.periodIndex == *periodIndex) out.append(r);
    return out;
}

std::optional<qsizetype> firstUnpaidMortgageRow(const QList<Row>& rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (!rows[i].paid) return i;
    return std::nullopt;
}

std::optional<Row> nextMortgageRow(const QList<Row>& rows)
{
    for (const Row& r : rows)
        if (!r.paid) return r;
    return std::nullopt;
}

QList<MortgagePeriodLine> mortgagePeriodLines(const MortgageSchedule& schedule, const QList<Row>& rows, const QString& todayKey)
{
    // One pass over the rows for every period's counts.
    QHash<qint64, std::pair<qint64, qint64>> counts;  // period -> (paid, total)
    for (const Row& r : rows) {
        // The hash creates a (0, 0) pair the first time a period is met, so no setup is needed.
        auto& c = counts[r.periodIndex];
        c.first += r.paid;
        ++c.second;
    }
    QList<MortgagePeriodLine> lines;
    // A synced schedule may claim absurd months: the offsets saturate far beyond any real schedule.
    qint64 offset = 0;
    for (qsizetype i = 0; i < schedule.periods.size(); ++i) {
        const MortgageSchedulePeriod& p = schedule.periods[i];
        // A negative month count would move the offset backwards and make later periods overlap
        // earlier ones.
        const qint64 months = std::clamp<qint64>(p.months, 0, maxMortgageMonths);
        MortgagePeriodLine line;
        const bool labelFloating = p.label.contains(QLatin1String("floating"), Qt::CaseInsensitive);
        // An explicit type wins over the label; the wording is searched only when the type is
        // absent.
        const bool floating = p.type ? *p.type == MortgageRateType::floating : labelFloating;
        if (p.type)
            line.typeText = *p.type == MortgageRateType::floating ? MortgagePeriodLine::TypeText::floating : MortgagePeriodLine::TypeText::fixed;
        else if (labelFloating)
            line.typeText = MortgagePeriodLine::TypeText::floating;
        else if (p.label.contains(QLatin1String("fixed"), Qt::CaseInsensitive))
            line.typeText = MortgagePeriodLine::TypeText::fixed;
        else
            line.typeText = MortgagePeriodLine::TypeText::label;
        line.fromKey = scheduleDueDayKey(schedule, offset);
        // Both ends are inclusive: 12 months from offset 0 cover offsets 0 to 11, and the next
        // period starts at 12.
        line.toKey = scheduleDueDayKey(schedule, offset + months - 1);
        // The keys are compared as text, which relies on day keys sorting in date order.
        line.projection = floating && !line.fromKey.isEmpty() && todayKey < line.fromKey;
        // A period without rows reads as (0, 0), hence the guard against dividing by zero below.
        const auto c = counts.value(qint64(i));
        line.paid = c.first;
        line.total = c.second;
        line.percent = c.second > 0 ? mortgageWholePercent(double(c.first) / double(c.second)) : 0;
        lines.append(line);
        offset = std::min<qint64>(offset + months, maxMortgageMonths * 2);
    }
    return lines;
}

QList<MortgagePrepaymentLine> mortgagePrepaymentLines(const Mortgage& mortgage, const calendar::Clock& clock)
{
    QList<MortgagePrepayment> list = mortgage.prepayments.value_or(QList<MortgagePrepayment>{});
    // The stable sort keeps prepayments of the same date in their stored order.
    std::stable_sort(list.begin(), list.end(),
                     [](const MortgagePrepayment& a, const MortgagePrepayment& b) { return a.date > b.date; });
    const std::optional<QString> lock =
        mortgage.schedule ? lastPaidMortgageMonthDate(*mortgage.schedule, clock) : std::nullopt;
    QList<MortgagePrepaymentLine> lines;
    lines.reserve(list.size());
    // A prepayment dated on the lock day itself stays removable; without a schedule or a paid
    // month nothing is locked.
    for (const MortgagePrepayment& p : list) lines.append({p, lock && p.date != *lock && p.date < *lock});
    return lines;
}

}  // namespace pennrook::model::loans
