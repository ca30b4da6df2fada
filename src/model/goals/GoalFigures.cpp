/*
 * Derives what is shown about goals from the goals, assets and cards passed in, and changes none
 * of them. Most functions branch on what the goal follows: a typed goal answers from its own
 * history and amount, a card goal from the card's transactions, and an asset goal has no last
 * change or estimate. A followed record that can't be found gives nothing, or the default symbol.
 */
#include "model/goals/GoalFigures.h"

#include "model/document/Asset.h"
#include "model/document/CreditLine.h"
#include "model/categories/CategoryStyle.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::goals {

namespace {

// The sign of QString::compare of two day keys, worked out in place: where the first characters
// that differ lie below the surrogates every order of texts agrees; elsewhere QString decides.
int compareDayKeys(const QString& a, const QString& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t c = x[i].unicode();
        const char16_t d = y[i].unicode();
        if (c == d) continue;
        // From 0xD800 upwards UTF-16 unit order and code point order can part, so those texts are
        // left to QString. Day keys made of digits and hyphens are settled here.
        if (c < 0xD800 && d < 0xD800) return c < d ? -1 : 1;
        return QString::compare(a, b);
    }
    // One text is the start of the other, so the shorter sorts first, and an empty key sorts
    // before any other.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

GoalProgress goalProgress(double current, double target)
{
    GoalProgress p;
    p.current = current;
    p.target = target;
    // The target is tested first, so there is never a division by zero. With a target of 200, a
    // current of -50 gives -0.25 and one of 250 is capped at 1.
    p.fraction = target > 0 ? std::min(current / target, 1.0) : 0.0;
    // Rounding can show 100 percent before the goal is reached: 199.5 of 200 rounds to 100 while
    // `reached` stays false.
    p.percent = qint64(std::round(p.fraction * 100));
    p.reached = target > 0 && current >= target;
    p.left = std::max(target - current, 0.0);
    return p;
}

GoalsSummary goalsSummary(const QList<Goal>& goals, const QList<double>& currents)
{
    GoalsSummary s;
    s.count = goals.size();
    for (qsizetype i = 0; i < goals.size(); ++i) {
        // A goal without a matching entry in `currents` counts as holding 0.
        const double c = i < currents.size() ? currents[i] : 0.0;
        const double t = goals[i].targetAmount;
        s.saved += c;
        s.target += t;
        // Clamping goal by goal keeps a surplus in one from hiding a gap in another. Two targets
        // of 100 holding 150 and -20 give saved 130, covered 100 and left 120, so the fraction is
        // 0.5 and not 0.65.
        s.covered += std::min(t, std::max(c, 0.0));
        s.left += std::max(t - c, 0.0);
    }
    s.fraction = s.target > 0 ? s.covered / s.target : 0.0;
    s.percent = qint64(std::round(s.fraction * 100));
    return s;
}

std::optional<GoalChange> goalLastChange(const Goal& goal, const QList<CreditLine>& lines)
{
    switch (goal.source.kind) {
    case GoalSource::Kind::asset: return std::nullopt;
    case GoalSource::Kind::manual: {
        const auto entry = goal.lastChange();
        if (!entry) return std::nullopt;
        return GoalChange{entry->change, entry->date};
    }
    case GoalSource::Kind::debitCard:
        for (const CreditLine& line : lines) {
            if (line.id != goal.source.id) continue;
            const Transaction* latest = nullptr;
            for (const Transaction& t : line.transactions) {
                if (!latest) {
                    latest = &t;
                    continue;
                }
                // The day decides first and the creation stamp only within a day; a missing stamp
                // reads as empty text, which sorts before any stamp.
                const int byDate = compareDayKeys(t.date, latest->date);
                // On a full tie the earlier transaction in the list stays.
                if (byDate > 0 || (byDate == 0 && t.createdAt.value_or(QString()) > latest->createdAt.value_or(QString())))
                    latest = &t;
            }
            if (!latest) return std::nullopt;
            // A card's amounts count spending as positive, so the sign is turned: a transaction of
            // -50 shows as 50 added to the goal.
            return GoalChange{-latest->amount, latest->date};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

QString goalSourceIcon(const Goal& goal, const QList<Asset>& assets, const categories::CategoryLooks& looks)
{
    switch (goal.source.kind) {
    case GoalSource::Kind::manual: return QStringLiteral("target");
    case GoalSource::Kind::debitCard: return QStringLiteral("creditcard");
    case GoalSource::Kind::asset:
        for (const Asset& a : assets)
            if (a.id == goal.source.id) return categories::categoryIcon(categories::CategoryKind::asset, a.category, looks);
        return QStringLiteral("target");
    }
    return QStringLiteral("target");
}

std::optional<GoalProjection> goalEstimate(const Goal& goal, const QString& todayKey)
{
    if (goal.source.kind != GoalSource::Kind::manual) return std::nullopt;
    QList<GoalPoint> points;
    // The start entry is what the goal opened with, not money put aside since, so it is kept out
    // of the points the pace is worked out from.
    for (const GoalEntry& e : goal.history.value_or(QList<GoalEntry>()))
        if (e.kind != GoalEntryKind::start) points.append({e.date, e.change});
    return goalProjection(points, todayKey, goal.currentAmount.value_or(0.0), goal.targetAmount);
}

std::optional<QList<CreditLine>> goalTransferCards(const Goal& goal, const QList<CreditLine>& lines, bool into)
{
    if (goal.source.kind != GoalSource::Kind::debitCard) return std::nullopt;
    const CreditLine* own = nullptr;
    QList<CreditLine> others;
    for (const CreditLine& line : lines) {
        if (line.type != CreditLineType::debitCard) continue;
        // The first card with the goal's id is kept, and a later one with the same id is dropped
        // instead of being listed among the others. The pointer refers into `lines`, which stays
        // untouched here.
        if (line.id == goal.source.id) own = own ? own : &line;
        else others.append(line);
    }
    if (!own || others.isEmpty()) return std::nullopt;
    QList<CreditLine> cards;
    // With own card A and others B and C, a transfer in gives B, A, C and a transfer out gives A,
    // B, C.
    if (into) {
        cards.append(others.first());
        cards.append(*own);
        cards.append(others.mid(1));
    } else {
        cards.append(*own);
        cards.append(others);
    }
    return cards;
}

QList<Transaction> goalCardHistory(const CreditLine& line)
{
    QList<Transaction> out = line.transactions.toList();
    // The sort must be stable, since the comparison looks at the day alone and a day's
    // transactions are to keep their stored order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Transaction& a, const Transaction& b) { return QString::compare(a.date, b.date) > 0; });
    return out;
}

}  // namespace pennrook::model::goals
