#include "model/cards/KeptCardFigures.h"

#include "locale/BaseCurrency.h"
#include "model/cards/CardHistory.h"
#include "model/cards/CardInspection.h"
#include "model/document/CreditLineOperations.h"

namespace pennrook::model::cards {

KeptCardFigures& KeptCardFigures::shared()
{
    static KeptCardFigures figures;
    return figures;
}

KeptCardFigures::Entry& KeptCardFigures::entry(const QString& id)
{
    if (!m_entries.contains(id) && m_entries.size() >= kCards) m_entries.clear();
    return m_entries[id];
}

bool KeptCardFigures::holds(const Amount& kept, const QList<CreditLine>& inputs, const Rates& rates, QDate day)
{
    // The cheap comparisons first; a line's transactions compare by identity before their records.
    return kept.rates == rates && kept.day == day && kept.baseCode == locale::baseCurrencyCode() && kept.inputs == inputs;
}

double KeptCardFigures::unbilledAmount(const CreditLine& line, const Rates& rates, const calendar::Clock& clock)
{
    const QDate day = clock.today();
    const QList<CreditLine> inputs{line};
    Entry& e = entry(line.id);
    if (!e.unbilled || !holds(*e.unbilled, inputs, rates, day)) {
        ++m_workedOut;
        e.unbilled = Amount{inputs, rates, day, locale::baseCurrencyCode(), cards::unbilledAmount(line, *rates, clock)};
    }
    return e.unbilled->value;
}

double KeptCardFigures::statementBalance(const CreditLine& line, const QList<CreditLine>& lines, const Rates& rates,
                                         const calendar::Clock& clock)
{
    const QDate day = clock.today();
    QList<CreditLine> inputs{line};
    for (const CreditLine* member : groupMembers(line, lines)) inputs.append(*member);
    Entry& e = entry(line.id);
    if (!e.statement || !holds(*e.statement, inputs, rates, day)) {
        ++m_workedOut;
        e.statement = Amount{inputs, rates, day, locale::baseCurrencyCode(), model::statementBalance(line, lines, *rates, clock)};
    }
    return e.statement->value;
}

QStringList KeptCardFigures::historyMonths(const CreditLine& line)
{
    Entry& e = entry(line.id);
    // The months read the transactions' dates alone.
    if (!e.monthsOf || !e.monthsOf->isSharedWith(line.transactions)) {
        ++m_workedOut;
        e.months = cards::historyMonths(line);
        e.monthsOf = line.transactions;
    }
    return e.months;
}

}  // namespace pennrook::model::cards
