#include "model/cards/KeptLineFigures.h"

#include "model/document/CreditLineOperations.h"
#include "model/document/KeptResultsOwner.h"

namespace pennrook::model::cards {

namespace {

// A credit card's charges after its last statement cut-off (the cut-off day itself is billed).
QSet<QString> unbilledCharges(const TransactionList& transactions, const std::optional<QString>& cutoff)
{
    QSet<QString> ids;
    const std::optional<QStringView> until = cutoff ? std::optional<QStringView>(*cutoff) : std::nullopt;
    for (const auto& t : transactions) {
        if (t.amount <= 0 || t.category == QStringView(u"installment_payment")) continue;
        bool open = false;
        if (t.billed) open = !*t.billed;
        else open = until && QStringView(t.date).left(10) > *until;
        if (open) ids.insert(t.id);
    }
    return ids;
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

bool KeptLineFigures::isUnbilled(const std::optional<AppData>& document, const QString& lineId,
                                 const QString& transactionId, const calendar::Clock& clock)
{
    const QDate today = clock.today();
    const QString day = calendar::dayKey(today);
    const QList<CreditLine> lines = document ? document->creditLines : QList<CreditLine>();
    const auto same = [&](const UnbilledSources& s) { return s.day == day && s.lines.list.isSharedWith(lines); };
    const QHash<QString, QSet<QString>>* unbilled = m_unbilled.findMatching(same);
    if (!unbilled) {
        QHash<QString, QSet<QString>> byLine;
        for (const auto& line : lines) {
            if (line.type != CreditLineType::creditCard) continue;
            std::optional<QString> cutoff = statementCutoff(line, today);
            const QSet<QString>& marks =
                m_cardMarks.get(line.id, {day, std::move(cutoff), {line.transactions}, line.transactions.size()},
                                [](const CardMarkSources& s) { return unbilledCharges(s.transactions.list, s.cutoff); });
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

void KeptLineFigures::follow(const AppData& before, const AppData& now, const DocumentChanges& changes)
{
    if (changes.creditLines || changes.sharedLimitGroups || changes.installments) {
        m_figures.clear();
    } else {
        m_figures.keepIf([&](FigureSources& s) {
            s.lines.follow(before.creditLines, now.creditLines);
            s.groups.follow(before.sharedLimitGroups, now.sharedLimitGroups);
            s.installments.follow(before.installments, now.installments);
            return true;
        });
    }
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
