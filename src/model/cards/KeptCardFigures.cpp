#include "model/cards/KeptCardFigures.h"

#include "locale/BaseCurrency.h"
#include "model/cards/CardHistory.h"
#include "model/cards/CardInspection.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/ListChanges.h"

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

namespace {

// Whether two versions of a card's transactions list the same months: the same list, or as many
// records whose changed ones keep their months (a description, an amount).
bool sameMonths(const TransactionList& before, const TransactionList& now)
{
    return placesAlike(before, now, [](const Transaction& a, const Transaction& b) {
        return QStringView(a.date).left(7) == QStringView(b.date).left(7);
    });
}

}  // namespace

QStringList KeptCardFigures::historyMonths(const CreditLine& line)
{
    const QStringList* kept =
        m_months.findMatching(line.id, [&](const SameList<TransactionList>& was) { return sameMonths(was.list, line.transactions); });
    if (kept) {
        // Kept for the new list from now on, so that the next edit is compared with this one.
        QStringList months = *kept;
        m_months.keep(line.id, {line.transactions}, months);
        return months;
    }
    ++m_workedOut;
    return m_months.keep(line.id, {line.transactions}, cards::historyMonths(line));
}

CardHistoryView KeptCardFigures::historyView(const CreditLine& line, const QString& period, const QString& search,
                                             locale::AppLanguage language, const categories::CategoryLooks& looks,
                                             HistorySort sort, HistoryGrouping grouping)
{
    const auto workOut = [&] {
        ++m_workedOut;
        return cards::historyView(line, period, search, language, looks, sort, grouping);
    };
    if (!search.isEmpty()) return workOut();
    return m_histories.get(line.id, HistorySources{sort, grouping, period, line}, [&](const HistorySources&) { return workOut(); });
}

}  // namespace pennrook::model::cards
