#pragma once

#include "model/calendar/Clock.h"
#include "model/document/CreditLine.h"
#include "model/document/CreditLineFigures.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::cards {

// What a grid card shows about its line: a debit line (cash wallets too) its month's use against
// the balance it started the month with, any other line the part of its limit in use.
struct GridCardFigures {
    double used = 0;
    double limit = 0;
    double usedFraction = 0;  // not clamped
    double remaining = 0;
    bool paidThisPeriod = false;
    bool isDebit = false;
    enum class BarTone { none, ink, red };
    BarTone barTone = BarTone::none;
    bool remainingNegative = false;
    bool operator==(const GridCardFigures&) const = default;
};
GridCardFigures gridCardFigures(const CreditLine& line, const std::optional<CreditLineFigures::Figure>& figure,
                                const calendar::Clock& clock = calendar::Clock::system());

// The amount a tile prints: none while amounts are hidden or the store has no figures at all.
std::optional<double> tileRemaining(const CreditLine& line, const QHash<QString, CreditLineFigures::Figure>& byID,
                                    bool hideAmounts);

// A reward card left idle: the whole days since its last activity.
struct DormantCardAlert {
    CreditLine line;
    qint64 days = 0;
    bool operator==(const DormantCardAlert&) const = default;
};
// Only credit cards with points or cashback switched on, idle at least `threshold` days (counted
// from the latest transaction's recording, else the day the card was created).
std::optional<DormantCardAlert> dormantCardAlert(const CreditLine& line,
                                                 const QHash<QString, CreditLineFigures::Figure>& byID,
                                                 int threshold, const calendar::Clock& clock = calendar::Clock::system());
// Longest idle first; equal days keep the order of `lines`.
QList<DormantCardAlert> dormantCardAlerts(const QList<CreditLine>& lines,
                                          const QHash<QString, CreditLineFigures::Figure>& byID, int threshold,
                                          const calendar::Clock& clock = calendar::Clock::system());

// The groups of the by-bank stack: lines by their bank name exactly as stored, groups in the
// locale's case-insensitive order of their names, lines in their given order.
struct BankGroup {
    QString bankName;
    QList<CreditLine> lines;
};
QList<BankGroup> bankGroups(const QList<CreditLine>& lines);

// "•••• •••• •••• 1234" between left-to-right isolates, so the digits stay at the end in a
// right-to-left row; bullets in place of missing digits.
QString maskedCardNumber(const std::optional<QString>& last4);
inline const QString kMaskedAmount = QStringLiteral("••••••");

}  // namespace pennrook::model::cards
