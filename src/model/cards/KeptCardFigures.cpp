#include "model/cards/KeptCardFigures.h"

#include "locale/BaseCurrency.h"
#include "model/cards/CardHistory.h"
#include "model/cards/CardInspection.h"
#include "model/document/CreditLineOperations.h"

namespace pennrook::model::cards {

KeptCardFigures::Entry& KeptCardFigures::entry(const QString& id)
{
    if (!m_entries.contains(id) && m_entries.size() >= kCards) m_entries.clear();
    return m_entries[id];
}

double KeptCardFigures::unbilledAmount(const CreditLine& line, const Rates& rates, const calendar::Clock& clock)
{
    return entry(line.id).unbilled.get(AmountSources{rates, clock.today(), locale::baseCurrencyCode(), {line}},
                                       [&](const AmountSources&) {
                                           ++m_workedOut;
                                           return cards::unbilledAmount(line, *rates, clock);
                                       });
}

double KeptCardFigures::statementBalance(const CreditLine& line, const QList<CreditLine>& lines, const Rates& rates,
                                         const calendar::Clock& clock)
{
    QList<CreditLine> inputs{line};
    for (const CreditLine* member : groupMembers(line, lines)) inputs.append(*member);
    return entry(line.id).statement.get(AmountSources{rates, clock.today(), locale::baseCurrencyCode(), std::move(inputs)},
                                        [&](const AmountSources&) {
                                            ++m_workedOut;
                                            return model::statementBalance(line, lines, *rates, clock);
                                        });
}

QStringList KeptCardFigures::historyMonths(const CreditLine& line)
{
    return entry(line.id).months.get({line.transactions}, [&](const SameList<TransactionList>&) {
        ++m_workedOut;
        return cards::historyMonths(line);
    });
}

}  // namespace pennrook::model::cards
