/*
 * Turns a mortgage's stored rate schedule into text drafts that can be edited, and reads the
 * drafts back into tiers to save. initialRateDrafts takes the tiers from shownRateTiers, or a
 * single one from firstRateTier when there is no schedule, and a draft of a stored tier carries a
 * copy of it. On the way back, parseRateDraft uses that copy to recover the stored values behind
 * untouched texts, and ratePeriodsToSave then checks the drafts as a whole against the mortgage as
 * it stands. The date helpers put instalments on the due day, shortened to the month's length. No
 * state is kept between calls.
 */
#include "model/loans/RateScheduleDrafts.h"

#include "model/loans/MortgageChanges.h"
#include "model/loans/MortgageForms.h"
#include "model/loans/MortgageScheduleRows.h"
#include "model/calendar/Clock.h"

#include "currency/TypedMoney.h"
#include "locale/FigureTexts.h"
#include "locale/NumberText.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::loans {

namespace {

// A draft has to carry a type, so a tier stored without one gets it from its label: "Floating 2"
// reads as floating in whatever case, and a label without that word counts as fixed.
MortgageRateType draftTypeOf(const MortgageSchedulePeriod& period)
{
    if (period.type) return *period.type;
    return period.label.contains(QLatin1String("floating"), Qt::CaseInsensitive) ? MortgageRateType::floating
                                                                                 : MortgageRateType::fixed;
}

RateDraft draftOf(const MortgageSchedulePeriod& period, qint64 months, bool locked, const pennrook::currency::MoneyDisplay& display,
              const QString& id)
{
    // The copy takes the length of the shown part, not of the whole tier, so both halves of a
    // split tier carry the same rate, instalment and label but their own months.
    MortgageSchedulePeriod stored = period;
    stored.months = months;
    return {id,      period.label, QString::number(months), tierRateText(period.rate), tierInstallmentText(period.monthlyAmount, display),
            draftTypeOf(period), locked, stored};
}

}  // namespace

QString tierRateText(double rate) { return locale::trimmedNumberText(rate); }

QString tierInstallmentText(double base, const pennrook::currency::MoneyDisplay& display)
{
    return mortgageAmountText(base, display);
}

MortgageSchedulePeriod firstRateTier(const Mortgage& mortgage)
{
    // Four weekly instalments stand for a month: 500 a week gives 2,000. With neither instalment
    // set the result is 0, which the sheet shows but parseRateDraft will not save.
    const double instalment = mortgage.monthlyInstallment > 0 ? mortgage.monthlyInstallment
                                                              : 4 * mortgage.weeklyInstallment.value_or(0);
    return {QStringLiteral("Fixed"), mortgage.tenorMonths > 1 ? mortgage.tenorMonths : 1,
            mortgage.interestRate.value_or(0), instalment, MortgageRateType::fixed};
}

QList<RateDraft> initialRateDrafts(const Mortgage& mortgage, const pennrook::currency::MoneyDisplay& display, const MakeRateDraftId& makeId)
{
    QList<RateDraft> drafts;
    if (!mortgage.schedule) {
        const MortgageSchedulePeriod tier = firstRateTier(mortgage);
        // No stored tier is attached here, because nothing has been saved yet: the rate and
        // instalment are later read from their texts like typed ones.
        RateDraft d;
        d.id = makeId();
        d.label = tier.label;
        d.months = QString::number(tier.months);
        d.rate = tierRateText(tier.rate);
        d.monthlyAmount = tierInstallmentText(tier.monthlyAmount, display);
        d.type = MortgageRateType::fixed;
        drafts.append(d);
        return drafts;
    }
    const qint64 last = lastPaidMortgageMonth(*mortgage.schedule);
    qint64 counter = 0;
    for (const MortgageSchedulePeriod& tier : shownRateTiers(*mortgage.schedule)) {
        // The counter is moved on first, so it holds the last month of this tier when the lock is
        // decided. With 5 months paid and shown tiers of 5, 7 and 24 months, it runs 5, 12, 36 and
        // only the first is locked. A tier of no months stays unlocked so that it can be removed.
        counter += tier.months;
        drafts.append(draftOf(tier, tier.months, last >= counter && tier.months > 0, display, makeId()));
    }
    return drafts;
}

QList<MortgageSchedulePeriod> shownRateTiers(const MortgageSchedule& schedule)
{
    const qint64 last = lastPaidMortgageMonth(schedule);
    const QList<qint64> lengths = mortgageTierMonths(schedule.periods);
    QList<MortgageSchedulePeriod> tiers;
    qint64 counter = 0;
    for (qsizetype i = 0; i < schedule.periods.size(); ++i) {
        MortgageSchedulePeriod tier = schedule.periods[i];
        // Tiers past the schedule's bound hold no month; they are still shown, to be removed.
        const qint64 m = i < lengths.size() ? lengths[i] : 0;
        // The start is copied because the loop below moves the counter on while the parts are
        // still being laid out.
        const qint64 s = counter;
        QList<qint64> parts;
        // Both comparisons are strict, so a paid month that ends exactly on a tier's edge makes no
        // empty part. With 5 months paid, a first tier of 12 months becomes 5 and 7, and a
        // following tier of 24 stays whole.
        if (s < last && last < s + m)
            parts = {last - s, m - (last - s)};
        else
            parts = {m};
        for (qint64 months : parts) {
            counter += months;
            tier.months = months;
            tiers.append(tier);
        }
    }
    return tiers;
}

QDate initialFirstPaymentDate(const Mortgage& mortgage, QDate today)
{
    if (!mortgage.schedule) return firstMortgageDueDate(today, initialBankDueDay(mortgage));
    // A stored start date that does not parse falls back to today, so the sheet still opens with a
    // date.
    return parseMortgageDay(mortgage.schedule->startDate).value_or(today);
}

QDate firstMortgageDueDate(QDate day, qint64 bankDueDay)
{
    // An invalid day is handed back as it is, so callers can test the result as they would the
    // input.
    if (!day.isValid()) return day;
    const auto dueIn = [bankDueDay](QDate month) {
        return QDate(month.year(), month.month(), int(std::clamp<qint64>(bankDueDay, 1, month.daysInMonth())));
    };
    // For 10 March with due day 5, 5 March is past, so the answer is 5 April; with due day 31 it
    // is 31 March. The step goes from the first of the month, and the due day is capped anew for
    // the month it lands in.
    const QDate due = dueIn(QDate(day.year(), day.month(), 1));
    return due >= day ? due : dueIn(QDate(day.year(), day.month(), 1).addMonths(1));
}

QDate mortgageScheduleStart(const Mortgage& mortgage, QDate firstPaymentDate, qint64 bankDueDay)
{
    return mortgageDatesLocked(mortgage) ? firstPaymentDate : firstMortgageDueDate(firstPaymentDate, bankDueDay);
}

qint64 initialBankDueDay(const Mortgage& mortgage)
{
    if (mortgage.schedule) return mortgage.schedule->bankDueDay;
    return mortgage.paymentFrequency == MortgagePaymentFrequency::weekly ? 5 : mortgage.dueDay;
}

RateDraft newRateDraft(const QString& id)
{
    RateDraft d;
    d.id = id;
    // The rate and instalment texts stay empty and there is no stored tier, so both must be typed
    // before the draft can be saved.
    d.label = QStringLiteral("Floating");
    d.months = QStringLiteral("12");
    d.type = MortgageRateType::floating;
    return d;
}

QString rateEffectiveFromKey(const QList<RateDraft>& drafts, qsizetype index, QDate firstPaymentDate, qint64 bankDueDay)
{
    // An invalid first payment date gives an empty key, since no month can be counted from it.
    if (!firstPaymentDate.isValid()) return {};
    qint64 n = 0;
    for (qsizetype i = 0; i < std::min(index, drafts.size()); ++i) {
        // Bounded: the sheet's own limit is 600 months, so nothing beyond a long schedule matters.
        n += qint64(locale::parseTypedNumber(drafts[i].months, locale::AmountRule::count(12'000)).value_or(0));
    }
    // The months are added to the first of the month and the day is set afterwards, so a short
    // month does not shorten later ones. A first payment in January 2025 with due day 31 and one
    // month of earlier drafts gives 28 February 2025, and with two months 31 March.
    const QDate month = QDate(firstPaymentDate.year(), firstPaymentDate.month(), 1).addMonths(int(n));
    const int day = int(std::clamp<qint64>(bankDueDay, 1, month.daysInMonth()));
    return calendar::dayKey(QDate(month.year(), month.month(), day));
}

namespace {

using Reading = std::expected<double, locale::AmountIssue>;

// Used both to read the text and to word its issue, so the message speaks of the same limits that
// refused the text.
locale::AmountRule monthsRule() { return locale::AmountRule::count(double(kMaxMortgageScheduleMonths), false); }

locale::AmountRule installmentRule(const pennrook::currency::MoneyDisplay& display)
{
    // Starts from the general rule for mortgage amounts and only takes zero away, since a tier
    // without an instalment would repay nothing.
    locale::AmountRule rule = mortgageAmountRule(display);
    rule.allowsZero = false;
    return rule;
}

Reading monthsReading(const RateDraft& d) { return locale::readTypedAmount(d.months, monthsRule()); }

// Texts still as first written stand for the stored values, exactly.
Reading rateReading(const RateDraft& d)
{
    // The stored rate is returned without passing the typed-rate rule, so an untouched draft keeps
    // its rate as it was stored.
    if (d.stored && d.rate == tierRateText(d.stored->rate)) return d.stored->rate;
    return locale::readTypedAmount(d.rate, mortgageRateRule());
}

Reading installmentReading(const RateDraft& d, const pennrook::currency::MoneyDisplay& display)
{
    // The comparison text is made again from the stored amount, so a draft must be read with the
    // same display it was written with; under another one an untouched text no longer matches.
    const std::optional<double> stored = d.stored ? std::optional(d.stored->monthlyAmount) : std::nullopt;
    return pennrook::currency::readSeededMoney(d.monthlyAmount, stored, stored ? tierInstallmentText(*stored, display) : QString(), display,
                                     installmentRule(display));
}

}  // namespace

std::optional<MortgageSchedulePeriod> parseRateDraft(const RateDraft& draft, const pennrook::currency::MoneyDisplay& display)
{
    const Reading months = monthsReading(draft);
    const Reading rate = rateReading(draft);
    const Reading amount = installmentReading(draft, display);
    if (!months || !rate || !amount) return std::nullopt;
    QString label = trimmedMortgageName(draft.label);
    if (label.isEmpty()) return std::nullopt;
    // Trimming could alter a stored label that has spaces around it, and paid months must keep
    // theirs exactly, so an untouched label is put back. The blank check above comes first, so a
    // blank stored label is refused as well.
    if (draft.stored && draft.label == draft.stored->label) label = draft.stored->label;
    return MortgageSchedulePeriod{label, qint64(*months), *rate, *amount, draft.type};
}

std::optional<QString> rateDraftIssue(const RateDraft& draft, const pennrook::currency::MoneyDisplay& display)
{
    if (auto issue = locale::amountIssueMessage(rateReading(draft), mortgageRateRule()))
        return locale::fieldIssueMessage(u"loans.rateAnnual", issue);
    if (auto issue = locale::amountIssueMessage(monthsReading(draft), monthsRule()))
        return locale::fieldIssueMessage(u"loans.durationMonths", issue);
    if (auto issue = locale::amountIssueMessage(installmentReading(draft, display), installmentRule(display)))
        return locale::fieldIssueMessage(u"loans.monthlyInstallment", issue);
    return std::nullopt;
}

std::optional<QList<MortgageSchedulePeriod>> ratePeriodsToSave(const QList<RateDraft>& drafts, const QString& startKey,
                                                           qint64 bankDueDay, const Mortgage& current,
                                                           const pennrook::currency::MoneyDisplay& display)
{
    QList<MortgageSchedulePeriod> parsed;
    // One unreadable draft refuses the whole list, so a schedule is not saved with a tier silently
    // dropped.
    for (const RateDraft& d : drafts) {
        const auto period = parseRateDraft(d, display);
        if (!period) return std::nullopt;
        parsed.append(*period);
    }
    if (parsed.isEmpty()) return std::nullopt;
    const qint64 total = totalMortgageMonths(parsed);
    const qint64 last = current.schedule ? lastPaidMortgageMonth(*current.schedule) : 0;
    // Both limits are inclusive: drafts of 240 and 360 months make 600 and pass, while one more
    // month is refused. With 18 months paid, a total of 18 passes and 17 does not.
    if (total > kMaxMortgageScheduleMonths || total < last) return std::nullopt;
    // A locked mortgage surely has a schedule, which is what makes the dereferences on the next
    // line valid; keep this test first.
    if (mortgageDatesLocked(current) &&
        (startKey != current.schedule->startDate || bankDueDay != current.schedule->bankDueDay))
        return std::nullopt;
    return parsed;
}

// A single paid instalment is enough to hold the dates, because the paid months are counted from
// the start date.
bool mortgageDatesLocked(const Mortgage& mortgage) { return mortgage.schedule && !mortgage.schedule->paidIds.isEmpty(); }

}  // namespace pennrook::model::loans
