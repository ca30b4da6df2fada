/*
 * Lays a loan's rate tiers out as numbered months, splits each instalment into principal and
 * interest, and reads the stored result back as dated rows. The same walk recurs:
 * mortgageTierMonths bounds the tier lengths, dueDay dates each month, and a cursor over the
 * sorted prepayments takes them off the balance as their dates are reached. Planning works out an
 * opening balance and the paid weeks, then hands both to the rebuild, whose paid ids carry the
 * tier numbers the row expansion looks for. Nothing is kept between calls.
 */
#include "model/loans/MortgageScheduleRows.h"

#include "model/calendar/DueDates.h"
#include "platform/SoftAssert.h"

#include <QtCore/QSet>

#include <algorithm>
#include <cmath>

namespace pennrook::model::loans {

namespace {

struct StartMonth {
    qint64 year = 2020;
    qint64 month = 1;
};

// Only the year and month of the start date count. A text that does not parse falls back to the
// current month, so callers that must not guess check parseMortgageDay first.
StartMonth startMonth(const QString& startDate, const calendar::Clock& clock)
{
    const QDate d = parseMortgageDay(startDate).value_or(clock.today());
    return {d.year(), d.month()};
}

QDate dueDay(StartMonth start, qint64 bankDueDay, qint64 month, const calendar::Clock& clock)
{
    // Counted from January of the start year, this may pass 12: a November start and month 3 give
    // 11 - 1 + 3 = 13. daysInMonth takes the month from zero, date from one.
    const qint64 calendarMonth = start.month - 1 + month;
    const qint64 day = std::min(bankDueDay, qint64(calendar::daysInMonth(start.year, calendarMonth - 1)));
    const QDate d = calendar::date(start.year, calendarMonth, day);
    return d.isValid() ? d : clock.today();
}

QString mortgageWeekId(qint64 tier, qint64 month, int week)
{
    return QLatin1Char('p') + QString::number(tier) + QLatin1String("-m") + QString::number(month) +
           QLatin1String("-w") + QString::number(week);
}

// The tail of a week id without its tier: month 13, week 1 gives "-m13-w1". The rebuild finds paid
// weeks by it, so the format has to stay in step with mortgageWeekId.
QString monthKey(qint64 month, int week)
{
    return QStringLiteral("-m%1-w%2").arg(month).arg(week);
}

// Half away from zero, the rounding of the bank's figures.
double roundHalfAway(double v)
{
    return std::round(v);
}

// The length is left out, so a tier split in two with equal terms keeps a lowered instalment
// running across the join.
bool sameTerms(const MortgageSchedulePeriod& a, const MortgageSchedulePeriod& b)
{
    return a.label == b.label && a.rate == b.rate && a.monthlyAmount == b.monthlyAmount && a.type == b.type;
}

}  // namespace

// Entry i belongs to tier i: a tier without months still gets a 0, because callers use the index
// to reach back into the tier list. Tiers of 600, 0, 600 and 12 months give 600, 0, 600.
QList<qint64> mortgageTierMonths(const QList<MortgageSchedulePeriod>& periods)
{
    QList<qint64> out;
    qint64 sum = 0;
    for (const MortgageSchedulePeriod& tier : periods) {
        // Once the bound is reached no later tier holds a month, however many a synced list has.
        if (sum >= maxMortgageMonths) break;
        qint64 months = tier.months < 1 ? 0 : tier.months;
        // Validation refuses stored schedules longer than the bound, so only a document that
        // skipped it (an old cache, a partner's push) gets here; its rows stop at the bound.
        PENNROOK_ASSERT(months <= maxMortgageMonths - sum, months = maxMortgageMonths - sum);
        out.append(months);
        sum += months;
    }
    return out;
}

// Text after the tenth character is ignored, so a day followed by a time is accepted. "2024-02-30"
// is well formed but no calendar day, and gives nothing.
std::optional<QDate> parseMortgageDay(const QString& text)
{
    const QStringView head = QStringView(text).left(10);
    if (head.size() != 10 || head[4] != QLatin1Char('-') || head[7] != QLatin1Char('-')) return std::nullopt;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!head[i].isDigit() || head[i].unicode() > 0x7F) return std::nullopt;
    const QDate d(head.mid(0, 4).toInt(), head.mid(5, 2).toInt(), head.mid(8, 2).toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

// Comparing texts orders the days because they are written year first. Stability matters to the
// rebuild: of two lower-payment prepayments on one day, the later stored one sets the instalment.
void sortMortgagePrepayments(QList<MortgagePrepayment>& prepayments)
{
    std::stable_sort(prepayments.begin(), prepayments.end(),
                     [](const MortgagePrepayment& a, const MortgagePrepayment& b) { return a.date < b.date; });
}

QString mortgageDueDate(const QString& startDate, qint64 bankDueDay, qint64 month, const calendar::Clock& clock)
{
    return calendar::dayKey(dueDay(startMonth(startDate, clock), bankDueDay, month, clock));
}

double mortgageOpeningBalance(const Mortgage& mortgage)
{
    double owed = mortgage.remainingBalance;
    if (mortgage.schedule) {
        // Each paid week took its share of its month's stored principal off the balance, as
        // setRowPaid counts it; a week is counted once, whatever tier its id names.
        const MortgageSchedule& s = *mortgage.schedule;
        QSet<QString> counted;
        for (const QString& id : s.paidIds) {
            const qsizetype m = id.indexOf(QLatin1String("-m"));
            if (m < 0) continue;
            const qsizetype w = id.indexOf(QLatin1String("-w"), m + 2);
            if (w < 0) continue;
            bool monthOk = false;
            bool weekOk = false;
            const qint64 month = QStringView(id).mid(m + 2, w - m - 2).toLongLong(&monthOk);
            const int week = QStringView(id).mid(w + 2).toInt(&weekOk);
            if (!monthOk || !weekOk || month < 1 || month > s.amortization.size() || week < 1 || week > 4) continue;
            // The key starts at the month, so "p0-m5-w2" and "p1-m5-w2" are one week and add their
            // share once.
            const QString key = id.mid(m);
            if (counted.contains(key) || s.amortization[month - 1].isEmpty()) continue;
            counted.insert(key);
            const double principal = s.amortization[month - 1][0];
            // The split must match setMortgageRowPaid, or the opening balance would shift as weeks
            // are ticked: a principal of 10 gives 2, 2, 2 and 4.
            const double quarter = std::floor(principal * 0.25);
            owed += week < 4 ? quarter : principal - 3 * quarter;
        }
    }
    for (const MortgagePrepayment& p : mortgage.prepayments.value_or(QList<MortgagePrepayment>{})) owed += p.principal;
    // The negated test also turns a NaN into 0, which owed < 0 would let through.
    if (!(owed >= 0)) owed = 0;
    if (mortgage.originalLoan > 0 && owed > mortgage.originalLoan) owed = mortgage.originalLoan;
    return owed;
}

// Goes through the months in order, since each month's interest needs the balance left by what
// came before. Paid weeks are written back under the tier that now holds their month: when the
// first tier is cut to 12 months, "p0-m13-w1" becomes "p1-m13-w1". Paid ids past the last month
// are dropped.
MortgageSchedule rebuildMortgageSchedule(const QString& startDate, qint64 bankDueDay, const QList<MortgageSchedulePeriod>& periods,
                         const QList<QString>& paidIds, QList<MortgagePrepayment> prepayments,
                         const std::optional<MortgageSchedule>& current, double openingBalance, const calendar::Clock& clock)
{
    MortgageSchedule out;
    out.startDate = startDate;
    out.bankDueDay = bankDueDay;
    out.periods = periods;

    const StartMonth start = startMonth(startDate, clock);
    QSet<QString> paidKeys;
    for (const QString& id : paidIds) {
        const qsizetype at = id.indexOf(QLatin1String("-m"));
        if (at >= 0) paidKeys.insert(id.mid(at));
    }
    sortMortgagePrepayments(prepayments);
    qsizetype cursor = 0;

    double balance = openingBalance;
    // The instalment a lower-payment prepayment set, for the months after it until the terms change:
    // a flag and a value, not an optional, which GCC's optimiser takes for read uninitialised here.
    bool lowered = false;
    double loweredInstalment = 0;
    qint64 m = 0;
    const QList<qint64> lengths = mortgageTierMonths(periods);
    for (qsizetype i = 0; i < lengths.size(); ++i) {
        const MortgageSchedulePeriod& tier = periods[i];
        // Runs before this month's prepayments are applied, so a revised instalment dated between
        // the old tier's last due day and the new tier's first still holds in the new tier.
        if (i > 0 && !sameTerms(tier, periods[i - 1])) lowered = false;
        const qint64 months = lengths[i];
        for (qint64 n = 0; n < months; ++n) {
            ++m;
            const QDate due = dueDay(start, bankDueDay, m, clock);
            const QString dueText = calendar::dayKey(due);
            // Strictly before: a prepayment dated on the due day leaves this month's figures alone
            // and first lowers the next month's interest.
            while (cursor < prepayments.size() && prepayments[cursor].date < dueText) {
                const MortgagePrepayment& p = prepayments[cursor++];
                balance -= p.principal;
                if (!(balance >= 0)) balance = 0;
                if (p.effect == MortgagePrepaymentEffect::lowerPayment) {
                    // A lower-payment prepayment without a revised amount ends an earlier lowered
                    // instalment, and the tier's own amount is in force again.
                    lowered = p.revisedMonthlyAmount.has_value();
                    loweredInstalment = p.revisedMonthlyAmount.value_or(0);
                }
            }

            bool paid = false;
            for (int w = 1; w <= 4; ++w) {
                const QString key = monthKey(m, w);
                if (paidKeys.contains(key)) {
                    out.paidIds.append(QLatin1Char('p') + QString::number(i) + key);
                    paid = true;
                }
            }

            std::optional<double> storedP;
            std::optional<double> storedI;
            // One paid week pins the whole month to its stored figures. A paid month with no
            // stored entry is computed like an unpaid one.
            if (paid && current && m - 1 < current->amortization.size()) {
                const QList<double>& entry = current->amortization[m - 1];
                if (!entry.isEmpty()) storedP = entry[0];
                if (entry.size() >= 2) storedI = entry[1];
            }
            // At 6 percent on 1000000 the interest is 6 * 1000000 / 100 / 12 = 5000; an instalment
            // of 20000 then repays 15000.
            const double interest = storedI ? *storedI : roundHalfAway(tier.rate * balance / 100 / 12);
            double principal = 0;
            if (storedP) {
                principal = *storedP;
            } else {
                const double instalment = lowered ? loweredInstalment : tier.monthlyAmount;
                principal = roundHalfAway(instalment - interest);
                // The last instalment repays no more than is owed; unpaid months after it start
                // from a balance of 0 and are stored as [0, 0].
                if (principal > balance) principal = balance;
                // An instalment below the interest repays nothing, and the interest it leaves
                // uncovered is not added to the balance.
                if (!(principal >= 0)) principal = 0;
            }
            balance -= principal;
            if (!(balance >= 0)) balance = 0;

            out.amortization.append(QList<double>{principal, interest});
            QList<QString> weekDates;
            for (int w = 0; w < 4; ++w) {
                const QDate d = due.addDays(7 * w);
                weekDates.append(calendar::dayKey(d.isValid() ? d : due));
            }
            out.dates.append(weekDates);
        }
    }
    return out;
}

MortgageSchedule plannedMortgageSchedule(const Mortgage& mortgage, const QString& startDate, qint64 bankDueDay,
                                         const QList<MortgageSchedulePeriod>& periods, const calendar::Clock& clock)
{
    const QList<MortgagePrepayment> prepayments = mortgage.prepayments.value_or(QList<MortgagePrepayment>{});
    const auto rebuilt = [&](const QList<QString>& paidIds, const std::optional<MortgageSchedule>& current, double opening) {
        return rebuildMortgageSchedule(startDate, bankDueDay, periods, paidIds, prepayments, current, opening, clock);
    };
    // Only a first schedule, of a loan still owed with no extra payment to place among the months,
    // reads the balance as today's; a loan that still owes all it was lent has paid no month yet.
    const bool repaidNothing = mortgage.originalLoan > 0 && mortgage.remainingBalance >= mortgage.originalLoan;
    // An existing schedule passes on its paid weeks and stored figures; without one the rebuild
    // starts with no paid month. The start date must parse to go further, since the fallback to
    // the current month cannot tell which months have passed.
    if (mortgage.schedule || !(mortgage.remainingBalance > 0) || repaidNothing || !prepayments.isEmpty() ||
        !parseMortgageDay(startDate))
        return rebuilt(mortgage.schedule ? mortgage.schedule->paidIds : QList<QString>{}, mortgage.schedule,
                       mortgageOpeningBalance(mortgage));

    // The tier of each month due before today.
    const StartMonth start = startMonth(startDate, clock);
    const QDate today = clock.today();
    // Entry k is the tier of month k + 1, as a pointer into periods.
    QList<const MortgageSchedulePeriod*> tiers;
    const QList<qint64> lengths = mortgageTierMonths(periods);
    bool past = true;
    for (qsizetype i = 0; i < lengths.size() && past; ++i)
        for (qint64 n = 0; n < lengths[i] && past; ++n) {
            // Each past month adds one entry, so tiers.size() + 1 is the month being looked at.
            // The first due day not before today ends both loops; a month due today stays unpaid.
            past = dueDay(start, bankDueDay, tiers.size() + 1, clock) < today;
            if (past) tiers.append(&periods[i]);
        }
    if (tiers.isEmpty()) return rebuilt({}, std::nullopt, mortgageOpeningBalance(mortgage));

    // Back from today's balance: each month's interest on the balance before it, its principal the
    // instalment less that interest, rounded as the rebuild rounds them.
    QList<QList<double>> amortization(tiers.size());
    double balance = mortgage.remainingBalance;
    for (qsizetype k = tiers.size() - 1; k >= 0; --k) {
        const double rate = tiers[k]->rate / 100 / 12;
        const double instalment = tiers[k]->monthlyAmount;
        // Solves balance = before * (1 + rate) - instalment for before. At 12 percent, with 900
        // left and an instalment of 110, before is 1010 / 1.01 = 1000, the interest 10 and the
        // principal 100.
        const double before = (balance + instalment) / (1 + rate);
        const double interest = roundHalfAway(tiers[k]->rate * before / 100 / 12);
        double principal = roundHalfAway(instalment - interest);
        if (!(principal >= 0) || !std::isfinite(principal)) principal = 0;
        amortization[k] = {principal, std::isfinite(interest) ? interest : 0};
        // Adds the rounded principal rather than taking before, so the rebuild, subtracting the
        // same figures from the opening balance, comes back to the balance that was entered.
        balance += principal;
    }
    // A loan never owed more than it was: the earliest months repaid less.
    if (mortgage.originalLoan > 0)
        for (qsizetype k = 0; k < amortization.size() && balance > mortgage.originalLoan; ++k) {
            // With an original loan of 1050 and a worked-back balance of 1200, two first months of
            // 100 drop to 0 and 50. Their interest stays as computed.
            const double less = std::min(amortization[k][0], balance - mortgage.originalLoan);
            amortization[k][0] -= less;
            balance -= less;
        }
    MortgageSchedule before;
    before.amortization = amortization;
    QList<QString> paidIds;
    // Tier 0 goes into every id, whatever tier the month is in: the rebuild matches from the month
    // on and writes the right tier.
    for (qsizetype k = 0; k < tiers.size(); ++k) paidIds += mortgageWeekIds(0, k + 1);
    return rebuilt(paidIds, before, balance);
}

QList<MortgageMonthlyRow> mortgageMonthlyRows(const Mortgage& mortgage, const calendar::Clock& clock)
{
    QList<MortgageMonthlyRow> out;
    if (!mortgage.schedule) return out;
    const MortgageSchedule& s = *mortgage.schedule;
    const QSet<QString> paid(s.paidIds.cbegin(), s.paidIds.cend());
    const StartMonth start = startMonth(s.startDate, clock);
    QList<MortgagePrepayment> prepayments = mortgage.prepayments.value_or(QList<MortgagePrepayment>{});
    sortMortgagePrepayments(prepayments);
    qsizetype cursor = 0;

    double balance = mortgageOpeningBalance(mortgage);
    qint64 m = 0;
    const QList<qint64> lengths = mortgageTierMonths(s.periods);
    for (qsizetype i = 0; i < lengths.size(); ++i) {
        const MortgageSchedulePeriod& tier = s.periods[i];
        const qint64 months = lengths[i];
        for (qint64 n = 0; n < months; ++n) {
            double principal = 0;
            double interest = 0;
            if (m < s.amortization.size()) {
                const QList<double>& entry = s.amortization[m];
                if (!entry.isEmpty()) principal = entry[0];
                if (entry.size() >= 2) interest = entry[1];
            }
            ++m;
            const QString due = calendar::dayKey(dueDay(start, s.bankDueDay, m, clock));
            while (cursor < prepayments.size() && prepayments[cursor].date < due) balance -= prepayments[cursor++].principal;
            // Comes after the count and the earlier prepayments, so a month without a row keeps
            // its number and what was prepaid before it still leaves the balance.
            if (principal == 0 && interest == 0) continue;

            // A month is paid when its four weeks are; the ids are made only while they are found.
            bool allPaid = !paid.isEmpty();
            // Unlike in the rebuild, the ids are looked up with their tier, so a paid week stored
            // under another tier number does not count.
            for (int week = 1; week <= 4 && allPaid; ++week) allPaid = paid.contains(mortgageWeekId(i, m, week));
            balance -= principal;
            while (cursor < prepayments.size() && prepayments[cursor].date == due) balance -= prepayments[cursor++].principal;
            // The balance already includes a prepayment made on the due day. Only the reported
            // figure is held at 0; the running one may go below.
            out.append({QLatin1Char('m') + QString::number(m), i, tier.label, m, due, principal, interest,
                        principal + interest, allPaid, std::max(balance, 0.0)});
        }
    }
    return out;
}

QList<QString> mortgageWeekIds(qint64 periodIndex, qint64 month)
{
    return {mortgageWeekId(periodIndex, month, 1), mortgageWeekId(periodIndex, month, 2), mortgageWeekId(periodIndex, month, 3),
            mortgageWeekId(periodIndex, month, 4)};
}

MortgagePaidChange setMortgageRowPaid(bool paid, const MortgageMonthlyRow& row, const QList<QString>& paidIds)
{
    QSet<QString> set(paidIds.cbegin(), paidIds.cend());
    const QList<QString> weeks = mortgageWeekIds(row.periodIndex, row.month);
    // A principal of 10 splits into 2, 2, 2 and 4. Marking a row whose first week is already paid
    // changes the balance by -(2 + 2 + 4) = -8.
    const double quarter = std::floor(row.principal * 0.25);
    MortgagePaidChange out;
    for (int w = 0; w < 4; ++w) {
        const double share = w < 3 ? quarter : row.principal - 3 * quarter;
        if (paid && !set.contains(weeks[w])) {
            set.insert(weeks[w]);
            out.principalChange -= share;
        } else if (!paid && set.remove(weeks[w])) {
            out.principalChange += share;
        }
    }
    out.paidIds = QList<QString>(set.cbegin(), set.cend());
    // A QSet has no fixed order, so sorting gives equal sets equal lists. The order is textual:
    // "p0-m10-w1" precedes "p0-m2-w1".
    std::sort(out.paidIds.begin(), out.paidIds.end());
    return out;
}

qint64 lastPaidMortgageMonth(const MortgageSchedule& schedule)
{
    qint64 last = 0;
    for (const QString& id : schedule.paidIds) {
        const qsizetype m = id.indexOf(QLatin1String("-m"));
        if (m < 0) continue;
        const qsizetype w = id.indexOf(QLatin1String("-w"), m + 2);
        if (w < 0 || w == m + 2) continue;
        QStringView number = QStringView(id).mid(m + 2, w - m - 2);
        if (number.startsWith(QLatin1Char('+'))) number = number.mid(1);
        bool ok = false;
        const qint64 value = number.toLongLong(&ok);
        if (ok) last = std::max(last, value);
    }
    return last;
}

std::optional<QString> lastPaidMortgageMonthDate(const MortgageSchedule& schedule, const calendar::Clock& clock)
{
    const qint64 last = lastPaidMortgageMonth(schedule);
    if (last < 1) return std::nullopt;
    // mortgageDueDate would take an unreadable start as the current month, so such a start gives
    // no date at all.
    if (!parseMortgageDay(schedule.startDate)) return std::nullopt;
    return mortgageDueDate(schedule.startDate, schedule.bankDueDay, last, clock);
}

namespace {

// The tier holding each schedule month from 1 to `last` (index month - 1), as the rebuild lays the
// months out; fewer entries when the tiers end sooner. One pass over the tiers, so a long synced
// list costs its length once rather than once per paid month.
QList<const MortgageSchedulePeriod*> tiersOfMonths(const QList<MortgageSchedulePeriod>& periods, qint64 last)
{
    QList<const MortgageSchedulePeriod*> out;
    // Reserves before looking at the tiers, so the caller has to bound last first.
    out.reserve(last);
    const QList<qint64> lengths = mortgageTierMonths(periods);
    for (qsizetype i = 0; i < lengths.size() && out.size() < last; ++i)
        for (qint64 n = 0; n < lengths[i] && out.size() < last; ++n) out.append(&periods[i]);
    return out;
}

MortgageRateType typeOrGuess(const MortgageSchedulePeriod& p)
{
    if (p.type) return *p.type;
    return p.label.contains(QLatin1String("floating"), Qt::CaseInsensitive) ? MortgageRateType::floating
                                                                            : MortgageRateType::fixed;
}

}  // namespace

// Compares month by month, not tier by tier, so tiers may be split, joined or lengthened. With
// month 6 the last paid, cutting a 12-month first tier to 6 passes, while cutting it to 5 puts
// month 6 under the next tier's terms.
bool paidMortgageMonthsUnchanged(const QList<MortgageSchedulePeriod>& newPeriods, const MortgageSchedule& current)
{
    const qint64 last = lastPaidMortgageMonth(current);
    if (last < 1) return true;
    // A paid month beyond any schedule this app keeps cannot keep its terms.
    if (last > maxMortgageMonths) return false;
    const QList<const MortgageSchedulePeriod*> stored = tiersOfMonths(current.periods, last);
    const QList<const MortgageSchedulePeriod*> proposed = tiersOfMonths(newPeriods, last);
    if (stored.size() < last || proposed.size() < last) return false;
    for (qsizetype k = 0; k < last; ++k) {
        const MortgageSchedulePeriod* was = stored[k];
        const MortgageSchedulePeriod* now = proposed[k];
        if (was->label != now->label || was->rate != now->rate || was->monthlyAmount != now->monthlyAmount) return false;
        // A proposed tier must state its type; only the stored one may be guessed from its label.
        if (!now->type || *now->type != typeOrGuess(*was)) return false;
    }
    return true;
}

// Compares "yyyy-MM" texts, so the day within the month plays no part. Walking back finds the
// latest row not after that month; a day before the first row gets the first row's tier.
std::optional<qint64> mortgageActivePeriodIndex(const QList<MortgageMonthlyRow>& rows, QDate day)
{
    if (rows.isEmpty()) return std::nullopt;
    const QString key = calendar::dayKey(day).left(7);
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        if (key >= QStringView(rows[i].date).left(7)) return rows[i].periodIndex;
    return rows.first().periodIndex;
}


double mortgageNextPaymentAmount(const Mortgage& mortgage, const calendar::Clock& clock)
{
    const bool weekly = mortgage.paymentFrequency == MortgagePaymentFrequency::weekly;
    // A row with only some weeks paid still counts as unpaid, with its whole amount.
    for (const auto& row : mortgageMonthlyRows(mortgage, clock))
        if (!row.paid) return weekly ? row.amount * 0.25 : row.amount;

    // Every row paid (or no schedule): the instalment the bank revised last, if any.
    std::optional<double> revised;
    QString latest;
    for (const MortgagePrepayment& p : mortgage.prepayments.value_or(QList<MortgagePrepayment>{})) {
        if (p.effect != MortgagePrepaymentEffect::lowerPayment || !p.revisedMonthlyAmount) continue;
        if (!revised || p.date > latest) {  // equal dates keep the earlier stored one
            revised = p.revisedMonthlyAmount;
            latest = p.date;
        }
    }
    if (!weekly) {
        if (revised) return *revised;
        return mortgage.remainingBalance > 0 ? mortgage.monthlyInstallment : 0;
    }
    if (!(mortgage.remainingBalance > 0)) return 0;
    // The revised amount is monthly and is quartered; the stored weekly instalment is returned as
    // it is.
    if (revised) return *revised * 0.25;
    return mortgage.weeklyInstallment.value_or(0);
}

}  // namespace pennrook::model::loans
