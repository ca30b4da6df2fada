#pragma once

#include "model/calendar/Clock.h"
#include "model/cards/CardHistory.h"
#include "model/document/CreditLine.h"
#include "model/document/KeptResults.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <memory>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model::cards {

// The card inspector's figures of a line, kept past the inspector that asked for them: a page made
// again after a change builds a new inspector, and for a card the change did not touch its figures
// are what they were. Each figure is kept with everything it was worked out from — the card's
// record (its transactions by identity before anything else), the other cards of a shared limit,
// the rates snapshot, the day and the base currency — and worked out afresh when any of them
// differs. One entry per card; past `kCards` cards the entries start over. Kept in the account's
// `KeptResultsOwner`; GUI thread only.
class KeptCardFigures {
public:
    static constexpr qsizetype kCards = 64;
    using Rates = std::shared_ptr<const pennrook::currency::FxRates>;

    // `unbilledAmount` of the line.
    double unbilledAmount(const CreditLine& line, const Rates& rates, const calendar::Clock& clock = calendar::Clock::system());
    // `statementBalance` of the line among `lines`.
    double statementBalance(const CreditLine& line, const QList<CreditLine>& lines, const Rates& rates,
                            const calendar::Clock& clock = calendar::Clock::system());
    // `historyMonths` of the line.
    QStringList historyMonths(const CreditLine& line);
    // `historyView` of the line. A search reads the words of the language in force, so a searched
    // view is worked out each time and not kept.
    CardHistoryView historyView(const CreditLine& line, const QString& period, const QString& search,
                                locale::AppLanguage language, const categories::CategoryLooks& looks, HistorySort sort,
                                HistoryGrouping grouping);

    // How many figures were worked out so far (a kept one counts nothing).
    quint64 workedOut() const { return m_workedOut; }
    // How many cards have a figure kept (of any of them).
    qsizetype cardCount() const
    {
        return std::max({m_unbilled.size(), m_statements.size(), m_months.size(), m_histories.size()});
    }

private:
    // What an amount is worked out from, the cheap parts first.
    struct AmountSources {
        Rates rates;
        QDate day;
        QString baseCode;
        QList<CreditLine> inputs;  // the line, then the other members of its limit
        bool operator==(const AmountSources&) const = default;
    };
    KeptPerItem<QString, AmountSources, double> m_unbilled{kCards};
    KeptPerItem<QString, AmountSources, double> m_statements{kCards};
    // The months read the transactions' dates alone.
    KeptPerItem<QString, SameList<TransactionList>, QStringList> m_months{kCards};
    // A history reads the whole record (a wallet's kind words its top-ups) and how it is listed.
    struct HistorySources {
        HistorySort sort;
        HistoryGrouping grouping;
        QString period;
        CreditLine line;
        bool operator==(const HistorySources&) const = default;
    };
    KeptPerItem<QString, HistorySources, CardHistoryView> m_histories{kCards};
    quint64 m_workedOut = 0;
};

}  // namespace pennrook::model::cards
