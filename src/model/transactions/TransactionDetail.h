#pragma once

#include "currency/FxRates.h"
#include "model/document/AppDataFwd.h"
#include "model/calendar/Clock.h"
#include "model/document/SyncRecords.h"
#include "model/categories/CategoryStyle.h"
#include "model/transactions/ReimbursementLinks.h"
#include "model/transactions/TransactionTarget.h"
#include "locale/AppLanguage.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

// What the transaction detail sheet shows about one transaction, worked out again from the current
// document every time the sheet draws.
namespace pennrook::model::transactions {

// The symbol, colour and label of a record's category. Without a colour the accent of the moment
// colours it (a card payment).
struct TransactionCategoryStyle {
    QString label;
    QString systemImage;
    std::optional<categories::AdaptiveHex> color;
    bool operator==(const TransactionCategoryStyle&) const = default;
};

// The style of a category of a kind, with the user's symbol, colour and rename of `looks`.
TransactionCategoryStyle categoryStyle(SpendingType type, const QString& key, locale::AppLanguage language,
                                       const categories::CategoryLooks& looks);
// The style of a card transaction: a card payment, its expense category, or, without a category, an
// empty label with the look of the movement or of the empty key.
TransactionCategoryStyle entryCategoryStyle(const Transaction& transaction, locale::AppLanguage language,
                                            const categories::CategoryLooks& looks);

struct ReimbursementDetail {
    double amount = 0;  // re-valued like the purchase
    CreditLine line;    // the card of the purchase
    bool isPending = false;
    std::optional<ReimbursementDestination> destination;
    std::optional<CreditLine> receivedLine;  // the line of a `line` destination, when it exists
    std::optional<QString> date;
    bool operator==(const ReimbursementDetail&) const = default;
};

struct TransactionDetailFigures {
    QString title;
    bool isIncome = false;
    double amount = 0;  // base currency after re-valuation
    QString date;
    std::optional<QString> createdAt;
    TransactionCategoryStyle style;
    std::optional<QString> categoryLabel;
    std::optional<QString> subcategory;
    std::optional<CreditLine> card;
    QString cardLabel;
    double points = 0;
    std::optional<double> adminFee;
    std::optional<double> reimbursed;
    std::optional<QString> foreign;
    std::optional<qint64> ownerAccountId;
    std::optional<QString> breakdown;
    std::optional<ReimbursementDetail> reimbursement;
    std::optional<CreditLine> paidFrom;
    std::optional<QString> nativeText;
    bool operator==(const TransactionDetailFigures&) const = default;
};

// The line and transaction behind a card target: on the named line when it holds it, else on the
// first line that does (a transaction may have moved since the target was made). None for a
// manual target or without a document.
std::optional<std::pair<CreditLine, Transaction>> cardRecord(const std::optional<AppData>& document,
                                                            const TransactionTarget& target);
// The target as the document holds it now: a card target names the line that really holds the
// transaction; anything else comes back unchanged.
TransactionTarget resolvedTarget(const std::optional<AppData>& document, const TransactionTarget& target);

// The detail of a target in the document, every money figure re-valued at today's rate of the main
// currency by the spending list's own rule; none when the record does not exist. Categories are
// named in `language` and drawn with `looks`.
std::optional<TransactionDetailFigures> transactionDetailFigures(const std::optional<AppData>& document,
                                                                 const TransactionTarget& target,
                                                                 const pennrook::currency::FxRates& rates,
                                                                 locale::AppLanguage language,
                                                                 const categories::CategoryLooks& looks);

// The hero's figure: the amount in its native currency when it has one, else in the main one, after
// "+" for income and "-" for a charge, kept together in one left-to-right run. A figure that shows
// nothing (a charge a friend paid back whole, your share 0) has no sign: "0", never "-0".
QString heroFigureText(const TransactionDetailFigures& figures);

// The first line with the id.
std::optional<CreditLine> findLine(const QString& id, const AppData& data);
// "USD 12.5": the code as stored and the foreign amount in the locale's plain number form.
std::optional<QString> foreignText(const QString& code, const Transaction& transaction);

// ---- Rows

// One labelled row under the hero, in the order they are shown.
struct TransactionDetailRow {
    enum class Kind {
        category,
        card,
        points,
        adminFee,
        paidFrom,
        reimbursed,
        receivedIn,
        plainReimbursed,
        foreign,
        recordedBy,
        billingStatus,
        date,
        added,
    };
    Kind kind = Kind::category;
    QString label;
    QString value;                     // the value text (a row with a control leaves it empty)
    std::optional<CreditLine> line;    // card, paid from, received in (its picture)
    bool pending = false;              // reimbursed: awaited (amber) or received (green)
    std::optional<SyncPartnerRef> partner;  // recorded by
    bool operator==(const TransactionDetailRow&) const = default;
};

// What the rows read besides the detail: the household partner, the line and transaction behind a
// card target, and the time zone of the added stamp.
struct TransactionDetailRowContext {
    std::optional<SyncPartnerRef> partner;
    std::optional<std::pair<CreditLine, Transaction>> cardRecord;
    QTimeZone zone = QTimeZone::systemTimeZone();
    // The language of the days.
    locale::AppLanguage language = locale::AppLanguage::en;
};
QList<TransactionDetailRow> transactionDetailRows(const TransactionDetailFigures& detail,
                                                  const TransactionDetailRowContext& context);

// "+1,234.5 pts"; "-" for points that are not finite or beyond 1e18.
QString pointsText(double points);
// Where a received payback went ("Cash", "This card", a line's name), with " · " and its day; none
// for one still awaited or whose line is gone.
std::optional<QString> receivedInText(const ReimbursementDetail& reimbursement, locale::AppLanguage language);

// ---- Changes of the sheet

// Every transaction `transactionId` on every line `lineId` marked billed or not billed (never left
// to the statement again).
AppData applyBilled(const AppData& data, const QString& lineId, const QString& transactionId, bool billed);

// One choice of where a payback went: another debit line, the purchase's own card, or cash.
struct PaybackDestinationChoice {
    ReimbursementDestination destination;
    std::optional<CreditLine> thumbnail;
    QString title;
    QString meta;
    bool operator==(const PaybackDestinationChoice&) const = default;
};
QList<PaybackDestinationChoice> paybackChoices(const ReimbursementDetail& reimbursement, const std::optional<AppData>& document);

}  // namespace pennrook::model::transactions
