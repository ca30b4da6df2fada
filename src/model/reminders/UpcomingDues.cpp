/*
 * Turns a document's cards, bills, mortgages and installments into one list of upcoming items,
 * soonest first. Each kind has its own builder, which leaves out records with nothing to show;
 * itemsOf joins their results and sorts once at the end. Its flag adds the statement-closing and
 * points notices, the sole difference between the two public lists. The same clock is handed to
 * every builder, so all day counts refer to the same today.
 */
#include "model/reminders/UpcomingDues.h"

#include "currency/FxRates.h"
#include "locale/DateNames.h"
#include "locale/Localize.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "model/calendar/DueDates.h"
#include "model/loans/MortgageDueLabel.h"
#include "model/bills/BillDueDates.h"
#include "model/bills/BillStatus.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/loans/LoanNextDue.h"
#include "model/loans/MortgageScheduleRows.h"
#include "model/rewards/Rewards.h"

#include <QtCore/QSet>

#include <algorithm>
#include <climits>

namespace pennrook::model::reminders {

namespace {

// Saturates where a plain cast would wrap: 4294967297 would turn into 1 and pass for a real month
// or day, while here it becomes INT_MAX.
int upcomingToInt(qint64 v)
{
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

QString upcomingBankAndProduct(const CreditLine& line)
{
    return line.bankName + QLatin1Char(' ') + line.productName;
}

QString upcomingCardCategory(CreditLineType type)
{
    switch (type) {
    case CreditLineType::paylater: return QStringLiteral("paylater");
    case CreditLineType::kta: return QStringLiteral("kta");
    case CreditLineType::debitCard: return QStringLiteral("debit_card");
    case CreditLineType::creditCard: break;
    }
    // Reached for creditCard, and for a value that matches none of the cases. Without a default
    // label a compiler can warn when a new type is not handled above.
    return calendar::UpcomingCategory::creditCard;
}

calendar::UpcomingItem upcomingAnnualFeeItem(const CreditLine& line, const calendar::Clock& clock)
{
    // The month and the fee are dereferenced unchecked, so the caller must have made sure that
    // both are set, as cardDueItems does.
    const qint64 month = *line.annualFeeDueMonth;
    // A fee with a month but no day counts as due on the first of that month.
    const qint64 day = line.annualFeeDueDay.value_or(1);
    // The suffix keeps this id apart from the card's own due item, which can stand in the same
    // list under the plain line id.
    return {line.id + calendar::UpcomingIdSuffix::annualFee,
            upcomingBankAndProduct(line) + QLatin1Char(' ') + locale::localize(u"dashboard.annualFee"),
            calendar::UpcomingCategory::creditCard,
            *line.annualFee,
            locale::formatDayMonth(upcomingToInt(month), upcomingToInt(day)),
            calendar::daysUntilYearly(month, day, clock),
            line.ownerAccountId};
}

void sortByDaysLeft(QList<calendar::UpcomingItem>& items)
{
    // Stable, so items with equal days stay in the order they were appended and the list does not
    // reshuffle between calls on the same data.
    std::stable_sort(items.begin(), items.end(),
                     [](const calendar::UpcomingItem& a, const calendar::UpcomingItem& b) { return a.daysLeft < b.daysLeft; });
}

}  // namespace

QList<calendar::UpcomingItem> cardDueItems(const QList<CreditLine>& lines, const QList<SharedLimitGroup>& groups,
                                 const pennrook::currency::FxRates& rates, const calendar::Clock& clock)
{
    QList<calendar::UpcomingItem> items;
    // Groups already dealt with. The first member met that is not a debit card settles the whole
    // group, and later members add no second item for the same payment.
    QSet<QString> handledGroups;
    for (const CreditLine& line : lines) {
        // A debit card starts no item of its own, so a group made up of debit cards alone yields
        // none.
        if (line.type == CreditLineType::debitCard) continue;
        // Stands ahead of the paid and group checks on purpose of order: the fee is listed even
        // when the statement is paid, and each credit card in a shared limit shows its own.
        if (line.type == CreditLineType::creditCard && line.annualFee && line.annualFeeDueMonth)
            items.append(upcomingAnnualFeeItem(line, clock));

        // A card's due is the statement it pays next, so it goes once that statement is marked paid
        // and comes back with the next one, as the inspector shows it.
        if (!line.sharedLimitGroupId) {
            if (isStatementPaid(line, clock)) continue;
            items.append({line.id, upcomingBankAndProduct(line), upcomingCardCategory(line.type),
                          statementBalance(line, lines, rates, clock), calendar::dayOfMonthLabel(line.dueDay),
                          calendar::daysUntilMonthDay(line.dueDay, clock), line.ownerAccountId});
            continue;
        }

        const QString& groupId = *line.sharedLimitGroupId;
        if (handledGroups.contains(groupId)) continue;
        // Marked before the paid check below, so a group whose statement is paid is not examined
        // again for its other members.
        handledGroups.insert(groupId);
        // One payment settles the whole limit, so the group is due when its soonest member is;
        // members of any type count, and the first in stored order wins a tie.
        const CreditLine* chosen = nullptr;
        // Has a meaning only once chosen is set; the test below looks at the pointer first.
        qint64 chosenDays = 0;
        for (const CreditLine& member : lines) {
            // A member without a group compares unequal here, as an empty optional never equals a
            // string.
            if (member.sharedLimitGroupId != groupId) continue;
            const qint64 days = calendar::daysUntilMonthDay(member.dueDay, clock);
            // Strictly less, which is what lets the first of equals win: members 12, 4 and 4 days
            // away choose the second one, not the third.
            if (!chosen || days < chosenDays) {
                chosen = &member;
                chosenDays = days;
            }
        }
        // chosen cannot be null: the line being handled is itself in lines and carries this group
        // id, so the loop has matched at least once.
        if (isStatementPaid(*chosen, clock)) continue;
        const auto group = std::find_if(groups.cbegin(), groups.cend(),
                                        [&](const SharedLimitGroup& g) { return g.id == groupId; });
        // The item mixes sources. Its due label and days come from the chosen member, its name and
        // owner from the group record, or from the line in hand when there is no such record, and
        // its category and balance call use that line in either case.
        items.append({groupId, group != groups.cend() ? group->name : upcomingBankAndProduct(line),
                      upcomingCardCategory(line.type), statementBalance(line, lines, rates, clock),
                      calendar::dayOfMonthLabel(chosen->dueDay), chosenDays,
                      group != groups.cend() ? group->ownerAccountId : line.ownerAccountId});
    }
    return items;
}

std::optional<calendar::UpcomingItem> statementClosingItem(const CreditLine& line, const QList<CreditLine>& lines,
                                                 const pennrook::currency::FxRates& rates, const calendar::Clock& clock)
{
    // Only credit cards with a statement day have a closing to announce; the return of none lets
    // the list builder skip the rest.
    if (line.type != CreditLineType::creditCard || !line.statementDay) return std::nullopt;
    const QString closing = calendar::dayKey(calendar::statementDate(*line.statementDay, line.dueDay, clock));
    // Counted from the same key the label is made of, so the date shown and the days left describe
    // one day.
    const qint64 days = calendar::daysUntilDayKey(closing, clock);
    // A closing today counts 0 and stays; yesterday's gives -1 and is dropped.
    if (days < 0) return std::nullopt;
    return calendar::UpcomingItem{line.id + calendar::UpcomingIdSuffix::statementClosing,
                        upcomingBankAndProduct(line) + QLatin1Char(' ') + locale::localize(u"cards.statementClosingLabel"),
                        calendar::UpcomingCategory::statementClosing,
                        statementBalance(line, lines, rates, clock),
                        calendar::dayKeyLabel(closing, clock),
                        days,
                        line.ownerAccountId};
}

QList<calendar::UpcomingItem> statementClosingItems(const QList<CreditLine>& lines, const pennrook::currency::FxRates& rates,
                                          const calendar::Clock& clock)
{
    QList<calendar::UpcomingItem> items;
    for (const CreditLine& line : lines)
        if (auto item = statementClosingItem(line, lines, rates, clock)) items.append(std::move(*item));
    return items;
}

std::optional<calendar::UpcomingItem> pointsExpiryItem(const CreditLine& line, const calendar::Clock& clock)
{
    if (!line.pointsProgram || !line.pointsProgram->manualExpiryDate) return std::nullopt;
    const QString& expiry = *line.pointsProgram->manualExpiryDate;
    const qint64 days = calendar::daysUntilDayKey(expiry, clock);
    if (days < 0) return std::nullopt;
    // An amount entered by hand wins whenever it is present, even if it is zero; without one the
    // points earned as of today stand in.
    const double points = line.pointsProgram->manualExpiryAmount
                              ? *line.pointsProgram->manualExpiryAmount
                              : rewards::earnedPoints(line, clock.today());
    // The amount slot carries points here, not money, so whoever formats or adds amounts has to
    // look at the category first.
    return calendar::UpcomingItem{line.id + calendar::UpcomingIdSuffix::pointsExpiry,
                        upcomingBankAndProduct(line) + QLatin1Char(' ') + locale::localize(u"cards.pointsExpiringLabel"),
                        calendar::UpcomingCategory::pointsExpiry,
                        points,
                        calendar::dayKeyLabel(expiry, clock),
                        days,
                        line.ownerAccountId};
}

QList<calendar::UpcomingItem> pointsExpiryItems(const QList<CreditLine>& lines, const calendar::Clock& clock)
{
    QList<calendar::UpcomingItem> items;
    for (const CreditLine& line : lines)
        if (auto item = pointsExpiryItem(line, clock)) items.append(std::move(*item));
    return items;
}

QList<calendar::UpcomingItem> billDueItems(const QList<Bill>& bills, const calendar::Clock& clock)
{
    QList<calendar::UpcomingItem> items;
    for (const Bill& bill : bills) {
        // The bill's current period, as the bills page and its badge count it: unpaid past its day,
        // it is overdue (negative days) until its period ends, not due again next month.
        const bills::BillPeriod period = bills::billPeriod(bill, clock);
        if (period.paid) continue;
        // An overdue bill keeps its negative count, which puts it ahead of everything due today or
        // later once the list is sorted.
        items.append({bill.id, bill.name, calendar::UpcomingCategory::bill, bill.amount, bills::billDueLabel(bill, clock),
                      period.daysLeft, bill.ownerAccountId});
    }
    return items;
}

std::optional<calendar::UpcomingItem> mortgageDueItem(const Mortgage& mortgage, const calendar::Clock& clock)
{
    const std::optional<loans::LoanNextDue> due = loans::mortgageNextDue(mortgage, loans::mortgageMonthlyRows(mortgage, clock), clock);
    if (!due) return std::nullopt;
    // With a row id the label is the date of that very due; without one it falls back to the
    // mortgage's general due label. The days are counted from due->date in both cases.
    return calendar::UpcomingItem{mortgage.id, mortgage.propertyName, calendar::UpcomingCategory::mortgage, due->amount,
                                  due->rowId ? calendar::dayKeyLabel(due->date, clock) : loans::mortgageDueLabel(mortgage),
                                  calendar::daysUntilDayKey(due->date, clock), mortgage.ownerAccountId};
}

// Works like mortgageDueItem: the monthly rows are built first, the next due is picked from them
// and the plan, and none means no item. Without a row id the label comes from the plan's day of
// the month.
std::optional<calendar::UpcomingItem> installmentDueItem(const Installment& plan, const calendar::Clock& clock)
{
    const std::optional<loans::LoanNextDue> due = loans::installmentNextDue(plan, loans::installmentMonthlyRows(plan, clock), clock);
    if (!due) return std::nullopt;
    return calendar::UpcomingItem{plan.id, plan.name, calendar::UpcomingCategory::installment, due->amount,
                                  due->rowId ? calendar::dayKeyLabel(due->date, clock) : calendar::dayOfMonthLabel(plan.dueDay),
                                  calendar::daysUntilDayKey(due->date, clock), plan.ownerAccountId};
}

namespace {

QList<calendar::UpcomingItem> itemsOf(const AppData& data, const pennrook::currency::FxRates& rates,
                                      const calendar::Clock& clock, bool withNotices)
{
    // The order of appending decides ties after the sort: a card and a bill both 3 days away list
    // the card first.
    QList<calendar::UpcomingItem> items = cardDueItems(data.creditLines, data.sharedLimitGroups, rates, clock);
    if (withNotices) {
        items += statementClosingItems(data.creditLines, rates, clock);
        items += pointsExpiryItems(data.creditLines, clock);
    }
    items += billDueItems(data.bills, clock);
    for (const Mortgage& m : data.mortgages)
        if (auto item = mortgageDueItem(m, clock)) items.append(std::move(*item));
    for (const Installment& plan : data.installments)
        if (auto item = installmentDueItem(plan, clock)) items.append(std::move(*item));
    // Has to come last, since the builders return their items in stored order. A card at 5, a
    // closing notice at 2 and a bill at -1 end up as bill, notice, card.
    sortByDaysLeft(items);
    return items;
}

}  // namespace

QList<calendar::UpcomingItem> upcomingItems(const AppData& data, const pennrook::currency::FxRates& rates, const calendar::Clock& clock)
{
    return itemsOf(data, rates, clock, true);
}

// Fits uses that add up what is to be paid. A closing notice repeats the statement balance that a
// card's due item may already carry, and a points notice holds no money at all, so either would
// distort a sum. Annual fees stay in.
QList<calendar::UpcomingItem> upcomingPayments(const AppData& data, const pennrook::currency::FxRates& rates,
                                               const calendar::Clock& clock)
{
    return itemsOf(data, rates, clock, false);
}

}  // namespace pennrook::model::reminders
