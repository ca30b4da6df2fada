#include "model/cards/KeptCardFigures.h"

#include "locale/BaseCurrency.h"
#include "model/cards/CardHistory.h"
#include "model/cards/CardInspection.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/ListChanges.h"

#include <optional>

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

// `view`, listed from `before`, with the records of `now` in their places: `now` holds as many
// records as `before`, each listed where the one it took the place of was (`listedAlike`). The view's
// records are those of its period in the card's order, each the card's own record, so that a record
// the edit changed is found by its storage. Nothing when one is not found there.
std::optional<CardHistoryView> withRecordsOf(const CardHistoryView& view, const TransactionList& before,
                                             const TransactionList& now, const QString& period)
{
    CardHistoryView out = view;
    if (period == kAllTime) {
        out.records = now;
        return out;
    }
    const auto [front, back] = now.sharedEnds(before);
    qsizetype k = 0;
    for (qsizetype p = front, end = now.size() - back; p < end; ++p) {
        if (now.sameRecord(p, before, p)) continue;
        // A day outside the period stays outside it: the edit kept every record's day.
        const QString& day = before.at(p).date;
        if (day.isNull() ? !period.isNull() : !day.startsWith(period)) continue;
        while (k < out.records.size() && !out.records.sameRecord(k, before, p)) ++k;
        if (k == out.records.size()) return std::nullopt;
        out.records.replace(k, now, p);
    }
    return out;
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
    HistorySources sources{sort, grouping, period, line};
    if (const CardHistoryView* kept = m_histories.find(line.id, sources)) return *kept;
    // An edit that leaves every record listed where it was (a description, a note) keeps the groups
    // and their rows: the kept view takes the records the edit changed, and nothing is listed anew.
    TransactionList before;
    const CardHistoryView* listed = m_histories.findMatching(line.id, [&](const HistorySources& was) {
        if (was.sort != sort || was.grouping != grouping || was.period != period ||
            !placesAlike(was.line.transactions, line.transactions, cards::listedAlike))
            return false;
        before = was.line.transactions;
        return true;
    });
    if (listed) {
        if (auto view = withRecordsOf(*listed, before, line.transactions, period))
            return m_histories.keep(line.id, std::move(sources), std::move(*view));
    }
    return m_histories.keep(line.id, std::move(sources), workOut());
}

}  // namespace pennrook::model::cards
