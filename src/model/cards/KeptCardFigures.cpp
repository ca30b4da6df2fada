#include "model/cards/KeptCardFigures.h"

#include "locale/BaseCurrency.h"
#include "model/cards/CardHistory.h"
#include "model/cards/CardInspection.h"
#include "model/document/CreditLineOperations.h"

namespace pennrook::model::cards {

double KeptCardFigures::unbilledAmount(const CreditLine& line, const Rates& rates, const calendar::Clock& clock)
{
    return m_unbilled.get(line.id, AmountSources{rates, clock.today(), locale::baseCurrencyCode(), {line}},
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
    return m_statements.get(line.id, AmountSources{rates, clock.today(), locale::baseCurrencyCode(), std::move(inputs)},
                            [&](const AmountSources&) {
                                ++m_workedOut;
                                return model::statementBalance(line, lines, *rates, clock);
                            });
}

QStringList KeptCardFigures::historyMonths(const CreditLine& line)
{
    return m_months.get(line.id, {line.transactions}, [&](const SameList<TransactionList>&) {
        ++m_workedOut;
        return cards::historyMonths(line);
    });
}

CardHistoryView KeptCardFigures::historyView(const CreditLine& line, const QString& period, const QString& search,
                                             HistorySort sort, HistoryGrouping grouping)
{
    const auto workOut = [&] {
        ++m_workedOut;
        return cards::historyView(line, period, search, sort, grouping);
    };
    if (!search.isEmpty()) return workOut();
    return m_histories.get(line.id, HistorySources{sort, grouping, period, line}, [&](const HistorySources&) { return workOut(); });
}

}  // namespace pennrook::model::cards
