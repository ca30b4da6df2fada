#include "model/loans/InstallmentSchedule.h"

#include "model/cards/DueDates.h"
#include "model/StateValidation.h"
#include "model/loans/LoanPaymentRecords.h"
#include "model/transactions/TransactionLinks.h"

#include <QtCore/QSet>

#include <cmath>

namespace pennrook::model::InstallmentSchedule {

namespace {

QDate orToday(QDate d, const Clock& clock)
{
    return d.isValid() ? d : clock.today();
}

// Day `dueDay` of month `month` (lenient) of `year`, capped at the month's length; a day below 1 is
// taken as it is (day 0 is the last day of the month before).
QDate paymentDate(qint64 year, qint64 month, qint64 dueDay)
{
    return DueDates::date(year, month, std::min(dueDay, qint64(DueDates::daysInMonth(year, month - 1))));
}

QString weekId(QDate monthPaymentDate, int week)
{
    return QStringLiteral("%1-%2-w%3")
        .arg(monthPaymentDate.year())
        .arg(monthPaymentDate.month(), 2, 10, QLatin1Char('0'))
        .arg(week);
}

}  // namespace

std::optional<QDate> firstPaymentDate(const QString& text, qint64 dueDay)
{
    QString used;
    if (text.size() == 7 && StateValidation::isValidDayKey(QString(text + QStringLiteral("-01"))))
        used = text;
    else if (StateValidation::isValidDayKey(text))
        used = text.left(7);
    else
        return std::nullopt;
    const QList<QString> parts = used.split(u'-');
    if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty()) return std::nullopt;
    bool yearOk = false, monthOk = false;
    const qint64 year = parts[0].toLongLong(&yearOk);
    const qint64 month = parts[1].toLongLong(&monthOk);
    if (!yearOk || !monthOk) return std::nullopt;
    const QDate d = paymentDate(year, month, dueDay);
    if (!d.isValid()) return std::nullopt;
    return d;
}

QDate upcomingDueDate(qint64 dueDay, QDate reference)
{
    const QDate candidate = paymentDate(reference.year(), reference.month(), dueDay);
    if (candidate.isValid() && candidate < reference) return paymentDate(reference.year(), reference.month() + 1, dueDay);
    return candidate;
}

QList<InstallmentScheduleRow> weeklyRows(const Installment& installment, const Clock& clock)
{
    QList<InstallmentScheduleRow> rows;
    const double monthly = installment.monthlyInstallment;
    const double total = installment.totalAmount;
    const double remaining = installment.remainingBalance;
    if (!std::isfinite(monthly) || !(monthly > 0) || !std::isfinite(total) || !std::isfinite(remaining)) return rows;
    const double base = std::max(total, remaining);
    const double rawMonths = std::ceil(base / monthly);
    const qint64 months = rawMonths < 0 ? 0 : qint64(std::min(rawMonths, double(kMaxMonths)));
    if (months < 1) return rows;

    const QList<QString> listed = installment.schedulePaidIds.value_or(QList<QString>{});
    std::optional<QDate> start;
    if (installment.firstPaymentMonth) start = firstPaymentDate(*installment.firstPaymentMonth, installment.dueDay);
    if (!start && !listed.isEmpty()) {
        const QString smallest = *std::min_element(listed.cbegin(), listed.cend());
        start = firstPaymentDate(smallest.left(7), installment.dueDay);
    }
    const bool startKnown = start.has_value();
    const QDate startDate = startKnown ? *start : orToday(upcomingDueDate(installment.dueDay, clock.today()), clock);

    qint64 impliedCount = 0;
    if (startKnown) {
        const double implied = std::floor((total - remaining) / monthly);
        impliedCount = implied <= 0 ? 0 : qint64(std::min(implied, double(months)));
    }
    const QSet<QString> listedSet(listed.cbegin(), listed.cend());

    rows.reserve(months * 4);
    for (qint64 k = 0; k < months; ++k) {
        const double rest = base - monthly * double(k);
        const double m = rest < 0 ? 0 : std::min(rest, monthly);
        const double w = std::floor(m * 0.25);
        const double fourth = (m - 4 * w) + w;
        const QDate monthDate = orToday(paymentDate(startDate.year(), startDate.month() + k, installment.dueDay), clock);
        const bool implied = remaining <= 0 || k < impliedCount;
        for (int n = 1; n <= 4; ++n) {
            const QDate weekDate = monthDate.addDays(7 * (n - 1));
            InstallmentScheduleRow r;
            r.id = weekId(monthDate, n);
            r.month = k + 1;
            r.week = n;
            r.date = dayKey(weekDate.isValid() ? weekDate : monthDate);
            r.amount = n < 4 ? w : fourth;
            const bool isListed = listedSet.contains(r.id);
            r.paid = isListed || implied;
            r.impliedPaid = implied && !isListed;
            rows.append(std::move(r));
        }
    }
    return rows;
}

QList<InstallmentMonthlyRow> monthlyRows(const Installment& installment, const Clock& clock)
{
    const QList<InstallmentScheduleRow> weeks = weeklyRows(installment, clock);
    QList<InstallmentMonthlyRow> months;
    months.reserve(weeks.size() / 4);
    // The weekly rows come month by month, weeks in order.
    for (const InstallmentScheduleRow& w : weeks) {
        if (months.isEmpty() || months.last().month != w.month) {
            InstallmentMonthlyRow m;
            m.id = QLatin1Char('m') + QString::number(w.month);
            m.month = w.month;
            m.date = w.date;
            m.paid = true;
            months.append(std::move(m));
        }
        InstallmentMonthlyRow& m = months.last();
        m.amount += w.amount;
        m.paid = m.paid && w.paid;
        m.weekRowIds.append(w.id);
        m.impliedPaid = m.impliedPaid || w.impliedPaid;
    }
    for (InstallmentMonthlyRow& m : months) m.impliedPaid = m.paid && m.impliedPaid;
    return months;
}

QString paymentKey(const QString& installmentId, const QString& monthRowId)
{
    return QStringLiteral("installment-") + installmentId + u'-' + monthRowId;
}

std::optional<AppData> setRowsPaid(const InstallmentMonthlyRow& shown, const QString& installmentId, const AppData& data,
                    const QString& createdAt, const currency::FxRates& rates, const Clock& clock)
{
    const auto plan = std::find_if(data.installments.cbegin(), data.installments.cend(),
                                   [&](const Installment& i) { return i.id == installmentId; });
    if (plan == data.installments.cend()) return std::nullopt;
    const QList<InstallmentMonthlyRow> months = monthlyRows(*plan, clock);
    const auto current = std::find_if(months.cbegin(), months.cend(), [&](const auto& m) { return m.id == shown.id; });
    if (current == months.cend()) return std::nullopt;
    if (current->paid != shown.paid || current->impliedPaid) return std::nullopt;
    const bool tick = !shown.paid;

    const QString key = paymentKey(installmentId, current->id);
    const QMap<QString, QList<QString>> noted = plan->schedulePaymentWeeks.value_or(QMap<QString, QList<QString>>{});
    const std::optional<QList<QString>> stored = noted.contains(key) ? std::optional(noted.value(key)) : std::nullopt;
    QList<InstallmentScheduleRow> targets;
    for (const InstallmentScheduleRow& w : weeklyRows(*plan, clock)) {
        if (!current->weekRowIds.contains(w.id) || w.month != current->month) continue;
        const bool target = tick ? !w.paid : (w.paid && !w.impliedPaid && (!stored || stored->contains(w.id)));
        if (target) targets.append(w);
    }
    double amount = 0;
    QList<QString> targetIds;
    for (const InstallmentScheduleRow& w : targets) {
        amount += w.amount;
        targetIds.append(w.id);
    }
    if (!(amount > 0)) return std::nullopt;

    Installment updated = *plan;
    QMap<QString, QList<QString>> weeks = noted;
    // Each paid week once: a synced list may repeat an id, and a repeat would outlive its untick.
    QList<QString> paid;
    QSet<QString> seen;
    const auto keep = [&](const QString& id) {
        if (!seen.contains(id)) {
            seen.insert(id);
            paid.append(id);
        }
    };
    for (const QString& id : plan->schedulePaidIds.value_or(QList<QString>{}))
        if (tick || !targetIds.contains(id)) keep(id);
    if (tick) {
        weeks.insert(key, targetIds);
        for (const QString& id : targetIds) keep(id);
    } else {
        weeks.remove(key);
    }
    updated.schedulePaymentWeeks = weeks;
    updated.schedulePaidIds = paid;
    double balance = tick ? plan->remainingBalance - amount : plan->remainingBalance + amount;
    if (!(balance >= 0)) balance = 0;
    if (balance > plan->totalAmount) balance = plan->totalAmount;
    updated.remainingBalance = balance;
    const double perMonth = std::max(plan->monthlyInstallment, 1.0);
    updated.remainingMonths = qint64(std::min(std::ceil(balance / perMonth), double(kMaxMonths)));

    QList<Installment> installments = data.installments;
    for (Installment& i : installments)
        if (i.id == installmentId) i = updated;
    AppData out = data.withInstallments(std::move(installments));

    if (!tick) {
        // The records go with their links (a payback received for them, a funding mirror).
        while (true) {
            const auto entry = std::find_if(out.spendingEntries.cbegin(), out.spendingEntries.cend(),
                                            [&](const SpendingEntry& e) { return e.id == key; });
            if (entry == out.spendingEntries.cend()) break;
            out = TransactionLinks::deleteSpendingEntry(key, out);
        }
        for (bool found = true; found;) {
            found = false;
            for (const CreditLine& line : out.creditLines) {
                if (std::none_of(line.transactions.cbegin(), line.transactions.cend(),
                                 [&](const Transaction& t) { return t.id == key; }))
                    continue;
                out = TransactionLinks::deleteCardTransaction(key, line.id, out, clock);
                found = true;
                break;
            }
        }
        return out;
    }
    const LoanPaymentRecords::Record record{key, current->date, createdAt, plan->name, amount, kPaymentCategory};
    return LoanPaymentRecords::writing(out, plan->paymentCreditLineId, record, rates);
}

bool isPaymentRecordId(QStringView recordId, const QString& installmentId)
{
    static const QString start = QStringLiteral("installment-");
    // Cheap refusals first: this runs over every record of the document.
    if (recordId.isEmpty() || recordId.front() != u'i' || !recordId.startsWith(start)) return false;
    const QStringView rest = recordId.mid(start.size());
    if (!rest.startsWith(installmentId) || !rest.mid(installmentId.size()).startsWith(u"-m")) return false;
    const QStringView number = rest.mid(installmentId.size() + 2);
    if (number.isEmpty()) return false;
    return std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<AppData> removingPlan(const AppData& data, const QString& installmentId)
{
    const auto belongs = [&](const auto& record) { return isPaymentRecordId(record.id, installmentId); };
    const auto samePlan = [&](const Installment& i) { return i.id == installmentId; };
    AppData out = data;
    bool changed = false;
    if (std::any_of(data.installments.cbegin(), data.installments.cend(), samePlan)) {
        QList<Installment> plans = data.installments;
        plans.removeIf(samePlan);
        out = out.withInstallments(std::move(plans));
        changed = true;
    }
    if (std::any_of(data.spendingEntries.cbegin(), data.spendingEntries.cend(), belongs)) {
        QList<SpendingEntry> entries = data.spendingEntries;
        entries.removeIf(belongs);
        out = out.withSpendingEntries(std::move(entries));
        changed = true;
    }
    // Only the lines that hold a record are copied; the others keep sharing their transactions.
    std::optional<QList<CreditLine>> lines;
    for (qsizetype i = 0; i < data.creditLines.size(); ++i) {
        const QList<Transaction>& txs = data.creditLines[i].transactions;
        if (std::none_of(txs.cbegin(), txs.cend(), belongs)) continue;
        if (!lines) lines = data.creditLines;
        (*lines)[i].transactions.removeIf(belongs);
    }
    if (lines) {
        out = out.withCreditLines(std::move(*lines));
        changed = true;
    }
    if (!changed) return std::nullopt;
    return out;
}

}  // namespace pennrook::model::InstallmentSchedule
