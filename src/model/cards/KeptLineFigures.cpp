#include "model/cards/KeptLineFigures.h"

#include "currency/FxRates.h"
#include "model/document/AppData.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/KeptResultsOwner.h"

namespace pennrook::model::cards {

namespace {

// Whether a credit card's charge is not billed yet: after the card's last statement cut-off
// `until` (the cut-off day itself is billed), unless it is marked either way.
bool openCharge(const Transaction& t, const std::optional<QStringView>& until)
{
    if (t.amount <= 0 || t.category == QStringView(u"installment_payment")) return false;
    if (t.billed) return !*t.billed;
    return until && QStringView(t.date).left(10) > *until;
}

}  // namespace

CreditLineFigures KeptLineFigures::figures(const std::optional<AppData>& document, const Rates& rates,
                                           const calendar::Clock& clock)
{
    const QDate today = clock.today();
    if (!document || !rates) return CreditLineFigures::build({}, {}, {}, today, pennrook::currency::FxRates());
    const QString month = calendar::dayKey(today).left(7);
    const auto same = [&](const FigureSources& s) {
        return s.rates == rates && s.month == month && s.lines.list.isSharedWith(document->creditLines) &&
               s.groups.list.isSharedWith(document->sharedLimitGroups) && s.installments.list.isSharedWith(document->installments);
    };
    if (const CreditLineFigures* kept = m_figures.findMatching(same)) return *kept;
    if (m_walkRates != rates) {
        m_walks.clear();
        m_walkRates = rates;
    }
    return m_figures.keep({rates, month, {document->creditLines}, {document->sharedLimitGroups}, {document->installments}},
                          CreditLineFigures::build(document->creditLines, document->sharedLimitGroups,
                                                   document->installments, today, *rates, m_walks));
}

QList<DormantCardAlert> KeptLineFigures::dormantAlerts(const std::optional<AppData>& document, const Rates& rates,
                                                       int threshold, const calendar::Clock& clock)
{
    if (!document) return {};
    // An alert counts whole days from a day key to today, so the day stands for the moment.
    const QDate today = clock.today();
    const auto same = [&](const AlertSources& s) {
        return s.rates == rates && s.day == today && s.threshold == threshold && s.lines.list.isSharedWith(document->creditLines);
    };
    if (const QList<DormantCardAlert>* kept = m_alerts.findMatching(same)) return *kept;
    QList<DormantCardAlert> alerts = dormantCardAlerts(document->creditLines, figures(document, rates, clock).byID, threshold, clock);
    // Kept past the transactions they were read from, which a taken-over version would not show.
    for (DormantCardAlert& alert : alerts) alert.line.transactions = {};
    return m_alerts.keep({rates, today, threshold, {document->creditLines}}, std::move(alerts));
}

bool KeptLineFigures::isUnbilled(const std::optional<AppData>& document, const QString& lineId,
                                 const QString& transactionId, const calendar::Clock& clock)
{
    // Asked for every row a history draws: the day's key is written once per day.
    const QDate today = clock.today();
    if (today != m_unbilledDay || m_unbilledDayKey.isNull()) {
        m_unbilledDay = today;
        m_unbilledDayKey = calendar::dayKey(today);
    }
    const QString& day = m_unbilledDayKey;
    const QList<CreditLine> lines = document ? document->creditLines : QList<CreditLine>();
    const auto same = [&](const UnbilledSources& s) { return s.day == day && s.lines.list.isSharedWith(lines); };
    const QHash<QString, QSet<QString>>* unbilled = m_unbilled.findMatching(same);
    if (!unbilled) {
        QHash<QString, QSet<QString>> byLine;
        for (const auto& line : lines) {
            if (line.type != CreditLineType::creditCard) continue;
            const std::optional<QString> cutoff = statementCutoff(line, today);
            const QSet<QString>& marks = cardMarks(line, day, cutoff).ids;
            QSet<QString>& ids = byLine[line.id];
            if (ids.isEmpty()) ids = marks;
            else ids.unite(marks);  // two cards with one id: either one's
        }
        // The cards gone (or no longer credit cards) go with their marks.
        m_cardMarks.settle();
        unbilled = &m_unbilled.keep({day, {lines}}, std::move(byLine));
    }
    const auto it = unbilled->constFind(lineId);
    return it != unbilled->cend() && it->contains(transactionId);
}

const KeptLineFigures::CardMarks& KeptLineFigures::cardMarks(const CreditLine& line, const QString& day,
                                                            const std::optional<QString>& cutoff)
{
    const TransactionList& now = line.transactions;
    const qsizetype count = now.size();
    const CardMarkSources* wasRead = nullptr;
    const CardMarks* was = m_cardMarks.findMatching(line.id, [&](const CardMarkSources& s) {
        wasRead = &s;
        return true;
    });
    if (was && wasRead->day == day && wasRead->cutoff == cutoff && wasRead->count == count &&
        wasRead->transactions.list.isSharedWith(now))
        return *was;
    const std::optional<QStringView> until = cutoff ? std::optional<QStringView>(*cutoff) : std::nullopt;
    CardMarkSources sources{day, cutoff, {now}, count};
    if (was && wasRead->cutoff == cutoff && wasRead->count == count) {
        // The same number of charges, most of them the very records read before (an edit of a
        // few): only the ones in between the blocks both lists share that are other records are
        // read.
        const TransactionList& before = wasRead->transactions.list;
        const auto [head, tail] = now.sharedEnds(before);
        if (count - head - tail <= 4 * TransactionList::blockSize) {
            CardMarks found = *was;
            for (qsizetype i = head; i < count - tail; ++i) {
                if (now.sameRecord(i, before, i)) continue;
                if (const Transaction& gone = before.at(i); openCharge(gone, until)) {
                    const auto it = found.chargesOfId.find(gone.id);
                    if (it != found.chargesOfId.end() && --*it == 0) {
                        found.chargesOfId.erase(it);
                        found.ids.remove(gone.id);
                    }
                }
                if (const Transaction& t = now.at(i); openCharge(t, until))
                    if (found.chargesOfId[t.id]++ == 0) found.ids.insert(t.id);
            }
            return m_cardMarks.keep(line.id, std::move(sources), std::move(found));
        }
    }
    CardMarks found;
    for (const Transaction& t : now) {
        if (!openCharge(t, until)) continue;
        found.ids.insert(t.id);
        ++found.chargesOfId[t.id];
    }
    return m_cardMarks.keep(line.id, std::move(sources), std::move(found));
}

void KeptLineFigures::follow(const AppData& before, const AppData& now, const DocumentChanges& changes)
{
    // Whether what was worked out of the lines before holds for the new ones, compared once and only
    // when something kept was worked out of them.
    std::optional<bool> linesHold;
    const auto holdsFor = [&](SameList<QList<CreditLine>>& lines) {
        if (!changes.creditLines) {
            lines.follow(before.creditLines, now.creditLines);
            return true;
        }
        if (!lines.list.isSharedWith(before.creditLines)) return false;
        if (!linesHold) linesHold = CreditLineFigures::holdThrough(before.creditLines, now.creditLines);
        if (*linesHold) lines.list = now.creditLines;
        return *linesHold;
    };
    if (changes.sharedLimitGroups || changes.installments) {
        m_figures.clear();
    } else {
        m_figures.keepIf([&](FigureSources& s) {
            if (!holdsFor(s.lines)) return false;
            s.groups.follow(before.sharedLimitGroups, now.sharedLimitGroups);
            s.installments.follow(before.installments, now.installments);
            return true;
        });
    }
    m_alerts.keepIf([&](AlertSources& s) { return holdsFor(s.lines); });
    if (changes.creditLines) {
        m_unbilled.clear();
    } else {
        m_unbilled.keepIf([&](UnbilledSources& s) {
            s.lines.follow(before.creditLines, now.creditLines);
            return true;
        });
    }
}

}  // namespace pennrook::model::cards
