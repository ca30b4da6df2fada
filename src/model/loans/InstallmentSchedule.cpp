#include "model/loans/InstallmentSchedule.h"

#include "model/calendar/DueDates.h"
#include "model/document/StateValidation.h"
#include "model/loans/LoanPaymentRecords.h"
#include "model/document/TransactionLinks.h"
#include "model/document/AppData.h"

#include <QtCore/QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace pennrook::model::loans {

namespace {

QDate orToday(QDate d, const calendar::Clock& clock)
{
    return d.isValid() ? d : clock.today();
}

// Day `dueDay` of month `month` (lenient) of `year`, capped at the month's length; a day below 1 is
// taken as it is (day 0 is the last day of the month before).
QDate paymentDate(qint64 year, qint64 month, qint64 dueDay)
{
    // The usual case without the lenient arithmetic: a real month of a four-digit year and a day
    // of the month. A schedule forms 1,200 of these per call.
    if (year >= 1000 && year <= 9999 && month >= 1 && month <= 12 && dueDay >= 1) {
        static constexpr int kInstallmentMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const int days = month == 2 && QDate::isLeapYear(int(year)) ? 29 : kInstallmentMonthDays[month - 1];
        return QDate(int(year), int(month), int(std::min<qint64>(dueDay, days)));
    }
    return calendar::date(year, month, std::min(dueDay, qint64(calendar::daysInMonth(year, month - 1))));
}

// The id of week `week` of the month whose payment date lies in `month` of `year`: "2025-03-w2".
// Written directly (a schedule forms 4,800 of them per call), the same text as the general form.
QString weekId(int year, int month, int week)
{
    if (year < 1000 || year > 9999)
        return QStringLiteral("%1-%2-w%3").arg(year).arg(month, 2, 10, QLatin1Char('0')).arg(week);
    QString id(10, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(id.data());
    for (int i = 3, y = year; i >= 0; --i, y /= 10) out[i] = char16_t(u'0' + y % 10);
    out[4] = u'-';
    out[5] = char16_t(u'0' + month / 10);
    out[6] = char16_t(u'0' + month % 10);
    out[7] = u'-';
    out[8] = u'w';
    out[9] = char16_t(u'0' + week);
    return id;
}

// "m" and the month's position: "m12".
QString monthRowId(qint64 month)
{
    char16_t text[24];
    int at = 24;
    for (qint64 rest = month; rest > 0 || at == 24; rest /= 10) text[--at] = char16_t(u'0' + rest % 10);
    text[--at] = u'm';
    return QString(reinterpret_cast<const QChar*>(text + at), 24 - at);
}

// What every month of a plan's schedule is derived from, worked out once per call.
struct ScheduleFrame {
    qint64 months = 0;
    double base = 0;
    double monthly = 0;
    double total = 0;
    double remaining = 0;
    // The months before this one that no tick paid were paid before tracking began.
    qint64 impliedUntil = 0;
    int startYear = 0;
    int startMonth = 1;
    qint64 dueDay = 0;
    // The start is the plan's first payment month. Otherwise the schedule is anchored where the
    // plan's next due falls (its earliest ticked month, else the upcoming due day) and the months
    // paid before tracking began are laid before that anchor.
    bool pinned = false;
    QSet<QString> listed;
};

// The amount of month k (from 0) and of its four weeks, the fourth carrying every fraction.
struct MonthAmounts {
    double amount = 0;
    std::array<double, 4> weeks{};
};

MonthAmounts monthAmounts(const ScheduleFrame& f, qint64 k)
{
    MonthAmounts out;
    const double rest = f.base - f.monthly * double(k);
    out.amount = rest < 0 ? 0 : std::min(rest, f.monthly);
    const double w = std::floor(out.amount * 0.25);
    out.weeks = {w, w, w, (out.amount - 4 * w) + w};
    return out;
}

// Month k (from 0) of a schedule: its payment date and its amounts.
struct ScheduleMonth {
    QDate date;
    int year = 0;   // of the payment date, which names the weeks
    int month = 0;
    std::array<double, 4> weeks{};
    double amount = 0;
    bool implied = false;
};

ScheduleMonth scheduleMonth(const ScheduleFrame& f, qint64 k, const calendar::Clock& clock)
{
    ScheduleMonth out;
    const MonthAmounts amounts = monthAmounts(f, k);
    out.amount = amounts.amount;
    out.weeks = amounts.weeks;
    // Months past December continue into the following years.
    const qint64 monthsFromJanuary = qint64(f.startMonth - 1) + k;
    out.date = orToday(paymentDate(f.startYear + monthsFromJanuary / 12, monthsFromJanuary % 12 + 1, f.dueDay), clock);
    out.implied = f.remaining <= 0 || k < f.impliedUntil;
    out.date.getDate(&out.year, &out.month, nullptr);
    return out;
}

// The week a "2025-03-w2" id names, when it is written as the schedule writes a four-digit year.
std::optional<std::array<int, 3>> readWeekId(const QString& id)
{
    if (id.size() != 10 || id[4] != u'-' || id[7] != u'-' || id[8] != u'w') return std::nullopt;
    const auto digit = [&](int i) { return id[i] >= u'0' && id[i] <= u'9' ? id[i].unicode() - u'0' : -1; };
    for (const int i : {0, 1, 2, 3, 5, 6, 9})
        if (digit(i) < 0) return std::nullopt;
    return std::array<int, 3>{digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3), digit(5) * 10 + digit(6), digit(9)};
}

// The ticked weeks of the schedule (listed in `schedulePaidIds`) as month (from 0) and week (1 to
// 4), in schedule order. Listed ids of weeks outside the schedule are not among them.
std::vector<std::pair<qint64, int>> tickedWeeks(const ScheduleFrame& f, const calendar::Clock& clock)
{
    std::vector<std::pair<qint64, int>> out;
    if (f.listed.isEmpty()) return out;
    const qint64 first = qint64(f.startYear) * 12 + f.startMonth - 1;
    if (f.dueDay >= 1 && f.startYear >= 1000 && (first + f.months - 1) / 12 <= 9999) {
        // Every month's payment date lies in the month itself, so an id names its month directly;
        // a schedule of 1,200 months is not walked for a few dozen ticks.
        for (const QString& id : f.listed) {
            const auto week = readWeekId(id);
            if (!week || (*week)[0] < 1000 || (*week)[2] < 1 || (*week)[2] > 4) continue;
            const qint64 k = qint64((*week)[0]) * 12 + (*week)[1] - 1 - first;
            if ((*week)[1] >= 1 && (*week)[1] <= 12 && k >= 0 && k < f.months) out.emplace_back(k, (*week)[2]);
        }
    } else {
        for (qint64 k = 0; k < f.months; ++k) {
            const ScheduleMonth month = scheduleMonth(f, k, clock);
            for (int n = 1; n <= 4; ++n)
                if (f.listed.contains(weekId(month.year, month.month, n))) out.emplace_back(k, n);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// What the ticked weeks add up to, added in schedule order so every caller gets the same sum.
double tickedAmount(const ScheduleFrame& f, const std::vector<std::pair<qint64, int>>& ticked)
{
    double sum = 0;
    for (const auto& [k, week] : ticked) sum += monthAmounts(f, k).weeks[week - 1];
    return sum;
}

std::optional<ScheduleFrame> scheduleFrame(const Installment& installment, const calendar::Clock& clock)
{
    ScheduleFrame f;
    f.monthly = installment.monthlyInstallment;
    f.total = installment.totalAmount;
    f.remaining = installment.remainingBalance;
    if (!std::isfinite(f.monthly) || !(f.monthly > 0) || !std::isfinite(f.total) || !std::isfinite(f.remaining))
        return std::nullopt;
    f.base = std::max(f.total, f.remaining);
    const double rawMonths = std::ceil(f.base / f.monthly);
    f.months = rawMonths < 0 ? 0 : qint64(std::min(rawMonths, double(kMaxInstallmentMonths)));
    if (f.months < 1) return std::nullopt;

    const QList<QString> listed = installment.schedulePaidIds.value_or(QList<QString>{});
    std::optional<QDate> start;
    if (installment.firstPaymentMonth) start = installmentFirstPaymentDate(*installment.firstPaymentMonth, installment.dueDay);
    f.pinned = start.has_value();
    if (!start && !listed.isEmpty()) {
        const QString smallest = *std::min_element(listed.cbegin(), listed.cend());
        start = installmentFirstPaymentDate(smallest.left(7), installment.dueDay);
    }
    // The schedule starts (or, without a first payment month, is anchored) in the calendar month of
    // that date.
    const QDate first = start ? *start : orToday(installmentUpcomingDueDate(installment.dueDay, clock.today()), clock);
    first.getDate(&f.startYear, &f.startMonth, nullptr);
    f.dueDay = installment.dueDay;
    f.listed = QSet<QString>(listed.cbegin(), listed.cend());
    return f;
}

// Tolerance for sums of amounts that should meet exactly: far below any unit of money.
constexpr double kAmountSlack = 1e-9;

// What was paid of the plan before its months were ticked: the total less what is left and what
// the ticks paid. Each tick moves the balance by what it ticks, so ticks leave this as it was.
double paidBeforeTracking(const ScheduleFrame& f, const std::vector<std::pair<qint64, int>>& ticked)
{
    return f.total - f.remaining - tickedAmount(f, ticked);
}

// The months of the schedule that what was paid before tracking covers, whole months only.
qint64 impliedMonthCount(const ScheduleFrame& f, const std::vector<std::pair<qint64, int>>& ticked)
{
    const double implied = std::floor(paidBeforeTracking(f, ticked) / f.monthly + kAmountSlack);
    return implied <= 0 ? 0 : qint64(std::min(implied, double(f.months)));
}

// The schedule with the months that were paid before tracking began: as many whole months as that
// amount covers, the earliest ones no tick paid. A plan without a first payment month keeps its
// next due where it is (its earliest tick, else the upcoming due day) and has those months before
// it, never after a tick. A tick or an untick of another month leaves them as they are, so a month
// changes only by its own tick.
std::optional<ScheduleFrame> impliedFrame(const Installment& installment, const calendar::Clock& clock)
{
    std::optional<ScheduleFrame> f = scheduleFrame(installment, clock);
    if (!f || !(f->remaining > 0)) return f;
    std::vector<std::pair<qint64, int>> ticked = tickedWeeks(*f, clock);
    const qint64 count = impliedMonthCount(*f, ticked);
    if (!f->pinned && count > 0) {
        const qint64 start = qint64(f->startYear) * 12 + f->startMonth - 1 - count;
        const qint64 year = start >= 0 ? start / 12 : -((11 - start) / 12);
        f->startYear = int(year);
        f->startMonth = int(start - year * 12) + 1;
        ticked = tickedWeeks(*f, clock);
    }
    // Past the months whose four weeks are all ticked: those the balance says were paid by ticks.
    auto at = ticked.cbegin();
    qint64 untilMonth = 0;
    for (qint64 covered = 0; covered < count && untilMonth < f->months; ++untilMonth) {
        int weeks = 0;
        for (; at != ticked.cend() && at->first == untilMonth; ++at) ++weeks;
        if (weeks < 4) ++covered;
    }
    f->impliedUntil = untilMonth;
    return f;
}

}  // namespace

std::optional<QDate> installmentFirstPaymentDate(const QString& text, qint64 dueDay)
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

QDate installmentUpcomingDueDate(qint64 dueDay, QDate reference)
{
    const QDate candidate = paymentDate(reference.year(), reference.month(), dueDay);
    if (candidate.isValid() && candidate < reference) return paymentDate(reference.year(), reference.month() + 1, dueDay);
    return candidate;
}

QList<InstallmentScheduleRow> installmentWeeklyRows(const Installment& installment, const calendar::Clock& clock)
{
    QList<InstallmentScheduleRow> rows;
    const std::optional<ScheduleFrame> frame = impliedFrame(installment, clock);
    if (!frame) return rows;
    rows.reserve(frame->months * 4);
    for (qint64 k = 0; k < frame->months; ++k) {
        const ScheduleMonth month = scheduleMonth(*frame, k, clock);
        for (int n = 1; n <= 4; ++n) {
            const QDate weekDate = month.date.addDays(7 * (n - 1));
            InstallmentScheduleRow r;
            // Every week's id carries the month of the payment date, wherever the week falls.
            r.id = weekId(month.year, month.month, n);
            r.month = k + 1;
            r.week = n;
            r.date = calendar::dayKey(weekDate.isValid() ? weekDate : month.date);
            r.amount = month.weeks[n - 1];
            const bool isListed = frame->listed.contains(r.id);
            r.paid = isListed || month.implied;
            r.impliedPaid = month.implied && !isListed;
            rows.append(std::move(r));
        }
    }
    return rows;
}

QList<InstallmentMonthlyRow> installmentMonthlyRows(const Installment& installment, const calendar::Clock& clock)
{
    // Walked month by month rather than grouped from the weekly rows: a month needs only its first
    // week's date, so the other three are never formed.
    QList<InstallmentMonthlyRow> months;
    const std::optional<ScheduleFrame> frame = impliedFrame(installment, clock);
    if (!frame) return months;
    months.reserve(frame->months);
    for (qint64 k = 0; k < frame->months; ++k) {
        const ScheduleMonth month = scheduleMonth(*frame, k, clock);
        InstallmentMonthlyRow m;
        m.id = monthRowId(k + 1);
        m.month = k + 1;
        m.date = calendar::dayKey(month.date);
        m.weekRowIds.reserve(4);
        bool allPaid = true;
        bool anyImplied = false;
        for (int n = 1; n <= 4; ++n) {
            QString id = weekId(month.year, month.month, n);
            const bool isListed = frame->listed.contains(id);
            allPaid = allPaid && (isListed || month.implied);
            anyImplied = anyImplied || (month.implied && !isListed);
            // Added week by week, as the weekly rows are, so the sum is the same to the last bit.
            m.amount += month.weeks[n - 1];
            m.weekRowIds.append(std::move(id));
        }
        m.paid = allPaid;
        m.impliedPaid = allPaid && anyImplied;
        months.append(std::move(m));
    }
    return months;
}

double installmentPaidBeforeTracking(const Installment& installment, const calendar::Clock& clock)
{
    const std::optional<ScheduleFrame> frame = impliedFrame(installment, clock);
    if (!frame) return installment.totalAmount - installment.remainingBalance;
    return paidBeforeTracking(*frame, tickedWeeks(*frame, clock));
}

Installment installmentWithTickedFigures(Installment installment, double paidBeforeTracking, const calendar::Clock& clock)
{
    double balance = installment.remainingBalance;
    // The weeks are priced by the schedule as it stands, whose length the balance is yet to move.
    if (const std::optional<ScheduleFrame> frame = impliedFrame(installment, clock)) {
        balance = installment.totalAmount - paidBeforeTracking - tickedAmount(*frame, tickedWeeks(*frame, clock));
        // Sums that meet but for the last bits of a fraction leave nothing owed, not a trace of it.
        if (std::abs(balance) <= kAmountSlack * std::max(std::abs(installment.totalAmount), frame->monthly)) balance = 0;
    }
    if (!(balance >= 0)) balance = 0;
    if (balance > installment.totalAmount) balance = installment.totalAmount;
    installment.remainingBalance = balance;
    const double perMonth = std::max(installment.monthlyInstallment, 1.0);
    installment.remainingMonths = qint64(std::min(std::ceil(balance / perMonth), double(kMaxInstallmentMonths)));
    return installment;
}

QString installmentPaymentKey(const QString& installmentId, const QString& month)
{
    return QStringLiteral("installment-") + installmentId + u'-' + month;
}

namespace {

// The calendar month a monthly row pays, "yyyy-MM" of its payment date: what names its tick.
QString rowMonth(const InstallmentMonthlyRow& row) { return row.date.left(7); }

// The key under which the month's tick noted its weeks: its own month's key, else (a tick made when
// keys named positions) the key whose noted weeks are this month's. Keys that named a position
// moved with the schedule, so the weeks, which name calendar weeks, tell which one it was.
std::optional<QString> notedKeyOf(const QMap<QString, QList<QString>>& noted, const QString& key,
                                  const InstallmentMonthlyRow& row, const QString& installmentId)
{
    if (noted.contains(key)) return key;
    for (auto it = noted.cbegin(); it != noted.cend(); ++it) {
        if (!isInstallmentPaymentRecordId(it.key(), installmentId)) continue;
        if (std::any_of(it->cbegin(), it->cend(), [&](const QString& week) { return row.weekRowIds.contains(week); }))
            return it.key();
    }
    return std::nullopt;
}

}  // namespace

std::optional<AppData> setInstallmentRowsPaid(const InstallmentMonthlyRow& shown, const QString& installmentId, const AppData& data,
                    const QString& createdAt, const pennrook::currency::FxRates& rates, const calendar::Clock& clock)
{
    const auto plan = std::find_if(data.installments.cbegin(), data.installments.cend(),
                                   [&](const Installment& i) { return i.id == installmentId; });
    if (plan == data.installments.cend()) return std::nullopt;
    const QList<InstallmentMonthlyRow> months = installmentMonthlyRows(*plan, clock);
    const auto current = std::find_if(months.cbegin(), months.cend(), [&](const auto& m) { return m.id == shown.id; });
    if (current == months.cend()) return std::nullopt;
    if (current->paid != shown.paid || current->impliedPaid) return std::nullopt;
    const bool tick = !shown.paid;

    const QString month = rowMonth(*current);
    const QString key = installmentPaymentKey(installmentId, month);
    const QMap<QString, QList<QString>> noted = plan->schedulePaymentWeeks.value_or(QMap<QString, QList<QString>>{});
    const std::optional<QString> notedKey = tick ? std::nullopt : notedKeyOf(noted, key, *current, installmentId);
    const std::optional<QList<QString>> stored = notedKey ? std::optional(noted.value(*notedKey)) : std::nullopt;
    QList<InstallmentScheduleRow> targets;
    for (const InstallmentScheduleRow& w : installmentWeeklyRows(*plan, clock)) {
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
    } else if (notedKey) {
        weeks.remove(*notedKey);
    }
    updated.schedulePaymentWeeks = weeks;
    updated.schedulePaidIds = paid;
    // A plan without a first payment month is anchored at its next due, which a tick of a later
    // month would move: the tick writes down the start the user saw, so every other month stays.
    if (!updated.firstPaymentMonth || !installmentFirstPaymentDate(*updated.firstPaymentMonth, updated.dueDay))
        updated.firstPaymentMonth = rowMonth(months.first());
    // The balance moves by what the tick paid: what was paid before tracking stays as it was.
    updated = installmentWithTickedFigures(std::move(updated), installmentPaidBeforeTracking(*plan, clock), clock);

    QList<Installment> installments = data.installments;
    for (Installment& i : installments)
        if (i.id == installmentId) i = updated;
    AppData out = data.withInstallments(std::move(installments));

    if (!tick) {
        // The untick takes back exactly the payment its tick wrote: the record under the key the
        // tick noted, or under this month's key. A tick of old, noted nowhere, wrote its record
        // under the month's position then; that record is its own only while it is dated in this
        // month.
        const QString positionKey = installmentPaymentKey(installmentId, current->id);
        const auto isTicksRecord = [&](const QString& id, const QString& date) {
            if (id == key || (notedKey && id == *notedKey)) return true;
            return !notedKey && id == positionKey && date.startsWith(month);
        };
        // The records go with their links (a payback received for them, a funding mirror).
        while (true) {
            const auto entry = std::find_if(out.spendingEntries.cbegin(), out.spendingEntries.cend(),
                                            [&](const SpendingEntry& e) { return isTicksRecord(e.id, e.date); });
            if (entry == out.spendingEntries.cend()) break;
            out = TransactionLinks::deleteSpendingEntry(QString(entry->id), out);
        }
        for (bool found = true; found;) {
            found = false;
            for (const CreditLine& line : out.creditLines) {
                const auto tx = std::find_if(line.transactions.cbegin(), line.transactions.cend(),
                                             [&](const Transaction& t) { return isTicksRecord(t.id, t.date); });
                if (tx == line.transactions.cend()) continue;
                out = TransactionLinks::deleteCardTransaction(QString(tx->id), QString(line.id), out, clock);
                found = true;
                break;
            }
        }
        return out;
    }
    const LoanPaymentRecord record{key, current->date, createdAt, plan->name, amount, kInstallmentPaymentCategory};
    return writingLoanPayment(out, plan->paymentCreditLineId, record, rates);
}

bool isInstallmentPaymentRecordId(QStringView recordId, const QString& installmentId)
{
    static const QString start = QStringLiteral("installment-");
    // Cheap refusals first: this runs over every record of the document.
    if (recordId.isEmpty() || recordId.front() != u'i' || !recordId.startsWith(start)) return false;
    const QStringView rest = recordId.mid(start.size());
    if (!rest.startsWith(installmentId)) return false;
    const QStringView tail = rest.mid(installmentId.size());
    const auto digits = [](QStringView text) {
        return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // "-yyyy-MM", the month a tick paid; "-m<n>", the position older ticks named.
    if (tail.size() == 8 && tail[0] == u'-' && tail[5] == u'-') return digits(tail.mid(1, 4)) && digits(tail.mid(6, 2));
    return tail.startsWith(u"-m") && digits(tail.mid(2));
}

std::optional<AppData> removingInstallmentPlan(const AppData& data, const QString& installmentId)
{
    const auto belongs = [&](const auto& record) { return isInstallmentPaymentRecordId(record.id, installmentId); };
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
        const TransactionList& txs = data.creditLines[i].transactions;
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

}  // namespace pennrook::model::loans
