#include "model/cards/KeptLineFigures.h"

#include "model/document/CreditLineOperations.h"
#include "model/document/KeptResultsOwner.h"

namespace pennrook::model::cards {

namespace {

// The credit cards' charges after their last statement cut-off, as line id "|" transaction id.
QSet<QString> unbilledCharges(const QList<CreditLine>& lines, QDate today)
{
    QSet<QString> keys;
    for (const auto& line : lines) {
        if (line.type != CreditLineType::creditCard) continue;
        const std::optional<QString> cutoff = statementCutoff(line, today);
        for (const auto& t : line.transactions) {
            if (t.amount <= 0 || t.category == QStringLiteral("installment_payment")) continue;
            bool open = false;
            if (t.billed) open = !*t.billed;
            else open = cutoff && t.date.left(10) > *cutoff;  // the cut-off day itself is billed
            if (open) keys.insert(line.id + u'|' + t.id);
        }
    }
    return keys;
}

}  // namespace

CreditLineFigures KeptLineFigures::figures(const std::optional<AppData>& document, const Rates& rates,
                                           const calendar::Clock& clock)
{
    const QDate today = clock.today();
    if (!document || !rates) return CreditLineFigures::build({}, {}, {}, today);
    const QString month = calendar::dayKey(today).left(7);
    const auto same = [&](const FigureSources& s) {
        return s.rates == rates && s.month == month && s.lines.list.isSharedWith(document->creditLines) &&
               s.groups.list.isSharedWith(document->sharedLimitGroups) && s.installments.list.isSharedWith(document->installments);
    };
    if (const CreditLineFigures* kept = m_figures.findMatching(same)) return *kept;
    return m_figures.keep({rates, month, {document->creditLines}, {document->sharedLimitGroups}, {document->installments}},
                          CreditLineFigures::build(document->creditLines, document->sharedLimitGroups,
                                                   document->installments, today, *rates));
}

bool KeptLineFigures::isUnbilled(const std::optional<AppData>& document, const QString& lineId,
                                 const QString& transactionId, const calendar::Clock& clock)
{
    const QDate today = clock.today();
    const QString day = calendar::dayKey(today);
    const QList<CreditLine> lines = document ? document->creditLines : QList<CreditLine>();
    const auto same = [&](const UnbilledSources& s) { return s.day == day && s.lines.list.isSharedWith(lines); };
    const QSet<QString>* unbilled = m_unbilled.findMatching(same);
    if (!unbilled) unbilled = &m_unbilled.keep({day, {lines}}, unbilledCharges(lines, today));
    return unbilled->contains(lineId + u'|' + transactionId);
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
