#pragma once

#include "locale/AppLanguage.h"
#include "model/document/Asset.h"
#include "model/document/CreditLine.h"
#include "model/calendar/Clock.h"
#include "model/document/HistoryOrder.h"
#include "model/rewards/Rewards.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>
#include <vector>

namespace pennrook::model::categories {
struct CategoryLooks;
}  // namespace pennrook::model::categories

namespace pennrook::model {
struct AppData;
}

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model::cards {

// The transaction history of one card as the inspector lists it: by month or all time, searched,
// in one of four stable orders and grouped by day or by category, each group cut to its first
// rows until the user opens it.

inline const QString kAllTime = QStringLiteral("all");
constexpr qsizetype kGroupRowLimit = 60;

// "yyyy-MM" keys that have transactions, newest first.
QStringList historyMonths(const CreditLine& line);
// The period in force: the chosen one when it is "all" or a listed month, else the newest month up
// to `currentMonth` ("yyyy-MM"; an installment's later months must not hide this month's charges),
// the soonest one when every month is later, "all" without any.
QString selectedHistoryMonth(const std::optional<QString>& chosen, const QStringList& months, const QString& currentMonth);
// The transactions of a period in stored order.
TransactionList periodTransactions(const CreditLine& line, const QString& period);
// The step targets from the period in force (older, newer); none at either end or for "all".
struct CardPeriodSteps {
    std::optional<QString> previous;
    std::optional<QString> next;
};
CardPeriodSteps cardPeriodSteps(const QString& period, const QStringList& months);

// The description shown: a cash wallet's incoming top-up in the current language, else as stored.
QString displayDescription(const Transaction& transaction, const CreditLine& line);
// A stored transfer description recognised in any language and written again as a top-up from the
// same wallet in the current one; other texts come back unchanged.
QString topUpDescription(const QString& stored);
// Reads, once, the texts in every language that a wallet's transfers were stored with: the first
// read builds every language's table, which a program does off its GUI thread before a history
// asks (safe from any thread).
void prepareStoredTransferTexts();

// Whether the transaction matches the search text (blanks and tabs trimmed; no query keeps all):
// case-insensitively in its description, its shown description or its category's label (in
// `language`, with `looks`, as below).
bool matchesSearch(const Transaction& transaction, const CreditLine& line, const QString& search,
                   locale::AppLanguage language, const categories::CategoryLooks& looks);
QList<Transaction> sortedHistory(QList<Transaction> transactions, HistorySort sort);
// What the history lists: the period's transactions that match the search, in the chosen order.
// Each shown record is copied once, whatever the size of the period.
QList<Transaction> shownHistory(const CreditLine& line, const QString& period, const QString& search,
                                locale::AppLanguage language, const categories::CategoryLooks& looks, HistorySort sort);

struct HistoryGroup {
    QString id;     // the day, or the category key ("" for none)
    QString title;  // filled by the caller's words; see `groupTitle`
    QList<Transaction> rows;
    bool operator==(const HistoryGroup&) const = default;
};
// Groups of an already sorted list (whose records move into the groups), in display order: days newest first whatever the sort;
// categories by the size of their sum, the uncategorised group last. Titles are left empty.
QList<HistoryGroup> groupHistory(QList<Transaction> sorted, HistoryGrouping grouping);
// The rows a group shows: all when opened, else its first `kGroupRowLimit`.
qsizetype visibleRowCount(const HistoryGroup& group, const QSet<QString>& expanded);

// The history as the inspector lists it, without copying a record: the period's transactions as
// the line holds them (the line's own list over all time) and, per group in display order, the
// positions of its rows in the chosen order. Same search, orders and groups as above.
struct CardHistoryView {
    struct Group {
        QString id;     // the day, or the category key ("" for none)
        QString title;  // filled by the caller's words
        std::vector<qsizetype> rows;
    };
    TransactionList records;
    QList<Group> groups;
};
CardHistoryView historyView(const CreditLine& line, const QString& period, const QString& search,
                            locale::AppLanguage language, const categories::CategoryLooks& looks, HistorySort sort,
                            HistoryGrouping grouping);
// Whether a history without a search lists `now` where it listed `before`: in the same period, at
// the same place in every order and in the same group. What the listing reads of a record is its
// day, its creation stamp, its amount and its category; an edit of anything else (a description, a
// note) leaves every group and row where it was.
bool listedAlike(const Transaction& before, const Transaction& now);

// The signed total of transactions from the card's side, wrapped in directional isolates: "-"
// before spending, "+" before money in, none at 0. A card in its own currency sums in that
// currency; any other card in the display currency at the rate of each transaction's day.
QString signedAmountText(const QList<Transaction>& transactions, const CreditLine& line, const pennrook::currency::FxRates& rates);
QString signedAmountText(const TransactionList& records, const std::vector<qsizetype>& rows, const CreditLine& line,
                         const pennrook::currency::FxRates& rates);

// The symbol written before a foreign amount ("$", "S$", ...), or the code and a blank.
QString currencyPrefix(const QString& code);
// A foreign amount as a row shows it: the prefix, then the amount with its currency's minor units
// ("$12.50", "¥1,500"), as the receipt and the bill print it.
QString foreignAmountText(const QString& code, double amount);

// A row's cashback: the override (at least 0) or the programme's share of an eligible purchase,
// rounded to cents; it counts above 0, and a computed one only once the month met the minimum.
struct RowCashback {
    double amount = 0;
    bool manual = false;
    bool counts = false;
};
std::optional<RowCashback> rowCashback(const Transaction& transaction, const CreditLine& line,
                                       const rewards::RewardFigures& rewards);

// "Assets", with the lot's units and unit word when the transaction moved a lot.
QString assetLinkText(const AppData& data, const Transaction& transaction);
// The label of a history row's category: a wallet's history holds money coming in as well as
// going out, so an income category ("salary") shows by its income name.
QString historyCategoryLabel(const QString& key, locale::AppLanguage language, const categories::CategoryLooks& looks);

// The asset a transaction without a category moved money into or out of, if any.
const Asset* linkedAsset(const AppData& data, const Transaction& transaction);

}  // namespace pennrook::model::cards
