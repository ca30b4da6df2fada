/*
 * Turns card lines and their computed figures into what wallet views show: bar figures, tile
 * amounts, idle reward cards, bank groups and masked numbers. The functions keep no state; the
 * figures come from the caller, either for one line or in a hash keyed by line id. A figure can be
 * missing, and each function that takes figures has its own fallback for that.
 */
#include "model/cards/WalletCardFigures.h"

#include "model/calendar/DueDates.h"
#include "model/document/CreditLineOperations.h"
#include "model/cards/StatementPayments.h"

#include <QtCore/QCollator>
#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pennrook::model::cards {

GridCardFigures gridCardFigures(const CreditLine& line, const std::optional<CreditLineFigures::Figure>& figure,
                                const calendar::Clock& clock)
{
    GridCardFigures g;
    g.isDebit = line.type == CreditLineType::debitCard;
    if (g.isDebit) {
        g.used = figure ? figure->debitMonthUsed : 0;
        g.limit = figure ? figure->debitMonthStart : 0;
        // The test on the divisor keeps an empty month at 0 instead of dividing by zero.
        // Overspending goes past 1: 120 used of 100 gives 1.2.
        g.usedFraction = figure && figure->debitMonthStart > 0 ? figure->debitMonthUsed / figure->debitMonthStart : 0;
    } else {
        g.used = figure ? figure->blocked : 0;
        // Without a figure the line's own total limit still shows, while used and remaining stay
        // 0.
        g.limit = figure ? figure->limit : line.totalLimit;
        g.usedFraction = figure && figure->limit > 0 ? figure->blocked / figure->limit : 0;
        g.paidThisPeriod = isStatementPaid(line, clock);
    }
    g.remaining = figure ? figure->remaining : 0;
    g.remainingNegative = figure && figure->remaining < 0;
    // A used amount that is not a number still marks the bar, so the fault shows.
    if (figure && (g.used > 0 || std::isnan(g.used)))
        g.barTone = g.usedFraction >= 0.8 ? GridCardFigures::BarTone::red : GridCardFigures::BarTone::ink;
    return g;
}

std::optional<double> tileRemaining(const CreditLine& line, const QHash<QString, CreditLineFigures::Figure>& byID,
                                    bool hideAmounts)
{
    if (hideAmounts || byID.isEmpty()) return std::nullopt;
    const auto it = byID.constFind(line.id);
    // A line without a figure gives no amount, where `gridCardFigures` would give 0.
    if (it == byID.constEnd()) return std::nullopt;
    return it->remaining;
}

std::optional<DormantCardAlert> dormantCardAlert(const CreditLine& line,
                                                 const QHash<QString, CreditLineFigures::Figure>& byID, int threshold,
                                                 const calendar::Clock& clock)
{
    if (line.type != CreditLineType::creditCard) return std::nullopt;
    const bool earns = (line.cashbackProgram && line.cashbackProgram->enabled)
                       || (line.pointsProgram && line.pointsProgram->enabled);
    if (!earns) return std::nullopt;
    QString last;
    const auto it = byID.constFind(line.id);
    if (it != byID.constEnd()) last = it->mostRecentTransaction;
    // A card that has never been used is counted from its creation day; with neither day known
    // there is no alert.
    if (last.isEmpty()) last = line.createdAt;
    if (last.isEmpty()) return std::nullopt;
    // The calendar counts forward, so a day ten days back comes as -10 and is negated to 10 idle
    // days. A day in the future turns negative and stays under any positive threshold.
    const qint64 days = -calendar::daysUntilDayKey(last, clock);
    if (days < threshold) return std::nullopt;
    return DormantCardAlert{line, days};
}

QList<DormantCardAlert> dormantCardAlerts(const QList<CreditLine>& lines,
                                          const QHash<QString, CreditLineFigures::Figure>& byID, int threshold,
                                          const calendar::Clock& clock)
{
    // Every card at the same moment, whose day is found once.
    const calendar::Clock at = calendar::Clock::fixed(clock.now(), clock.timeZone());
    QList<DormantCardAlert> alerts;
    for (const CreditLine& line : lines)
        if (auto alert = dormantCardAlert(line, byID, threshold, at)) alerts.append(std::move(*alert));
    std::stable_sort(alerts.begin(), alerts.end(),
                     [](const DormantCardAlert& a, const DormantCardAlert& b) { return a.days > b.days; });
    return alerts;
}

QList<BankGroup> bankGroups(const QList<CreditLine>& lines)
{
    // One pass gathers the groups in the order their banks first appear; only the names are sorted,
    // and the groups are then moved into that order.
    QList<BankGroup> found;
    // Holds positions rather than pointers, because appending to `found` may move its elements.
    // Names match exactly, so two spellings that differ in case make two groups.
    QHash<QString, qsizetype> index;
    for (const CreditLine& line : lines) {
        auto it = index.constFind(line.bankName);
        if (it == index.constEnd()) {
            it = index.insert(line.bankName, found.size());
            found.append(BankGroup{line.bankName, {}});
        }
        found[*it].lines.append(line);
    }
    QList<qsizetype> order(found.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorts positions while the groups stay put. The groups may be moved out only after the sort,
    // as the comparison reads their names in `found`.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return collator.compare(found[a].bankName, found[b].bankName) < 0;
    });
    QList<BankGroup> groups;
    groups.reserve(found.size());
    for (const qsizetype i : order) groups.append(std::move(found[i]));
    return groups;
}

QString maskedCardNumber(const std::optional<QString>& last4)
{
    return QChar(0x2066) + QStringLiteral("•••• •••• •••• ") + last4.value_or(QStringLiteral("••••")) + QChar(0x2069);
}

}  // namespace pennrook::model::cards
