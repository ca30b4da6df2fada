/*
 * Derives names, dates and changed copies from a credit line, leaving the line passed in as it
 * was. The statement functions form a chain: the next due date gives a day key, and that key is
 * looked up in `paidPeriods`, so code that marks a statement paid has to store the very same key.
 * For billing, a cut-off key is worked out first and then handed with the purchase to
 * `isUnbilled`.
 */
#include "model/document/CreditLineOperations.h"

#include "model/calendar/DueDates.h"
#include "model/document/Bill.h"
#include "model/document/BillingChecks.h"
#include "locale/Localize.h"

#include <QtCore/QSet>

#include <algorithm>

namespace pennrook::model {

QString displayName(const CreditLine& line)
{
    if (line.bankName.isEmpty()) return line.productName;
    if (line.productName.isEmpty()) return line.bankName;
    return line.bankName + QLatin1Char(' ') + line.productName;
}

bool isCashWallet(const CreditLine& line)
{
    return line.type == CreditLineType::debitCard && line.cashWallet.value_or(false);
}

QString rawTypeName(CreditLineType type)
{
    return platform::rawQString(type);
}

QList<QString> settingPeriod(QList<QString> periods, const QString& key, bool paid)
{
    if (paid) {
        if (!periods.contains(key)) periods.append(key);
    } else {
        periods.removeAll(key);
    }
    return periods;
}

CreditLine settingPeriodPaid(const CreditLine& line, bool paid, const QString& periodKey)
{
    CreditLine out = line;
    out.paidPeriods = settingPeriod(line.paidPeriods.value_or(QList<QString>{}), periodKey, paid);
    return out;
}

QDate statementDueDate(const CreditLine& line, const calendar::Clock& clock)
{
    return calendar::nextOccurrence(BillFrequency::monthly, line.dueDay, std::nullopt, std::nullopt, clock);
}

QString statementKey(const CreditLine& line, const calendar::Clock& clock)
{
    return calendar::dayKey(statementDueDate(line, clock));
}

bool isStatementPaid(const CreditLine& line, const calendar::Clock& clock)
{
    // An absent list reads as unpaid.
    return line.paidPeriods && line.paidPeriods->contains(statementKey(line, clock));
}

QString memberStatementKey(const CreditLine& member, QDate due)
{
    // The clock stands at `due`, not at today. For a `due` of 10 March, a member with due day 5
    // gets 5 March, and one with due day 20 gets 20 February.
    return calendar::dayKey(calendar::latestOccurrence(BillFrequency::monthly, member.dueDay, std::nullopt,
                                                       calendar::Clock::atDay(due)));
}

namespace {

// Replaces `from` by `to` and drops later repeats; an absent list stays absent.
void renameInList(std::optional<QList<QString>>& list, const QString& from, const QString& to)
{
    if (!list) return;
    QList<QString> out;
    QSet<QString> seen;
    for (const QString& entry : *list) {
        const QString& name = entry == from ? to : entry;
        // Renaming Food to Dining in [Food, Travel, Dining] gives [Dining, Travel]. Repeats that
        // were there before the rename go too, even when `from` is not in the list.
        if (seen.contains(name)) continue;
        seen.insert(name);
        out.append(name);
    }
    *list = out;
}

}  // namespace

CreditLine renamingCategory(const CreditLine& line, const QString& from, const QString& to)
{
    CreditLine out = line;
    if (out.pointsProgram) renameInList(out.pointsProgram->doubleCategories, from, to);
    if (out.cashbackProgram) renameInList(out.cashbackProgram->categories, from, to);
    // One text for every renamed transaction: a rename across thousands makes one, not thousands.
    const OptionalText renamed(to);
    out.transactions.editEach([&](const Transaction& t) { return t.category == from; },
                              [&](Transaction& t) { t.category = renamed; });
    return out;
}

std::optional<QDate> statementDateInMonth(qint64 day, QDate base, qint64 monthOffset)
{
    if (!base.isValid()) return std::nullopt;
    const QDate first = calendar::date(base.year(), qint64(base.month()) + monthOffset, 1);
    if (!first.isValid()) return std::nullopt;
    // Counting on from the first keeps the result inside the month: day 31 in April is clamped to
    // 30, and 29 days after 1 April is 30 April.
    const qint64 clamped = std::clamp<qint64>(day, 1, first.daysInMonth());
    return first.addDays(clamped - 1);
}

std::optional<QString> statementCutoff(const CreditLine& line, QDate today)
{
    if (line.billedOnStatement.value_or(false) && line.statementDay) {
        // This month's closing day is tried before last month's, so the latest one already reached
        // wins. With closing day 25 and today 10 March, 25 March is still ahead and 25 February is
        // returned.
        for (qint64 k : {0, -1}) {
            const auto closing = statementDateInMonth(*line.statementDay, today, k);
            if (closing && *closing <= today) return calendar::dayKey(*closing);
        }
        return std::nullopt;
    }
    const qint64 days = line.billedAfterDays.value_or(3);
    if (days <= 0) return std::nullopt;
    // The day may drop to 0 or below early in a month (the 2nd less 3 is -1); `calendar::date` is
    // relied on to carry it into the month before.
    const QDate cutoff = calendar::date(today.year(), today.month(), qint64(today.day()) - days);
    if (!cutoff.isValid()) return std::nullopt;
    return calendar::dayKey(cutoff);
}

bool isUnbilled(const Transaction& transaction, const CreditLine& line, const std::optional<QString>& cutoff)
{
    return billing::unbilled(transaction, line, cutoff);
}

QList<const CreditLine*> groupMembers(const CreditLine& line, const QList<CreditLine>& lines)
{
    // The result points at the caller's own `line` or into `lines`, so it must not outlive them or
    // a change to the list.
    if (!line.sharedLimitGroupId) return {&line};
    QList<const CreditLine*> out;
    for (const CreditLine& l : lines)
        if (l.sharedLimitGroupId == line.sharedLimitGroupId) out.append(&l);
    return out;
}

}  // namespace pennrook::model
