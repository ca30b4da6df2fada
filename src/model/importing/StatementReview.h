#pragma once

#include "model/importing/StatementParser.h"
#include "model/wallet/StatementImport.h"

#include "locale/NumberText.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <expected>
#include <functional>
#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model {
struct AppData;
struct CreditLine;
}

// The review of a statement's rows before they are imported into one card: which rows start
// ticked (not a probable duplicate, of this card), the amount each shows, and what each imports as.
namespace pennrook::model::importing {

struct StatementReviewRow {
    QString id;
    bool selected = true;
    bool duplicate = false;
    QString date;  // "yyyy-MM-dd"
    QString description;
    // The magnitude the statement gave, in the card's own currency when it has one, else in IDR. It
    // is what the row imports as until the user types another amount.
    double statementAmount = 0;
    // What the amount field shows: the statement amount in the card's currency, or in the display
    // currency for a card without one; once typed, the user's text.
    QString amountText;
    bool amountEdited = false;
    bool isCharge = true;
    std::optional<QString> category;
    std::optional<QString> cardLast4;

    bool operator==(const StatementReviewRow&) const = default;
};

// What the amounts of a review are shown and typed in.
struct AmountContext {
    // Display-currency units per IDR, for a card without a currency of its own (1 in rupiah).
    double displayFactor = 1;
    // Units per IDR of what amounts are typed in: the card's currency, else the display currency.
    double inputRate = 1;
    // The currency amounts are typed in ("IDR", "USD", …), for the decimals a typed amount may have.
    QString inputCode = QStringLiteral("IDR");
};

// A row of another card: both it and the line name their last four digits, and they differ.
bool belongsToCard(const std::optional<QString>& rowCard, const CreditLine& line);

// The rows that match an existing transaction of the line (same day, same amount in the card's
// currency, same description ignoring case and outer blanks); each transaction matches one row.
QSet<qsizetype> duplicateIndices(const QList<importing::ParsedStatementRow>& rows, const CreditLine& line,
                                 const pennrook::currency::FxRates& rates);

// The review rows of a reading, in statement order: duplicates and rows of other cards unticked.
QList<StatementReviewRow> makeRows(const QList<importing::ParsedStatementRow>& parsed, const CreditLine& line, const AmountContext& amounts,
                                   const pennrook::currency::FxRates& rates, const std::function<QString()>& newId);

// A typed amount: kept as typed (without its sign: the direction is the row's), read at import.
void editAmount(StatementReviewRow& row, const QString& typed);
// How a typed amount reads, by the reading every amount field uses: "50.000" is fifty thousand in
// a currency without cents, "1.234,56" is 1,234.56, and marks that could mean either are refused.
std::expected<double, locale::AmountIssue> typedAmount(const StatementReviewRow& row, const AmountContext& amounts);

// The amount as a row paints it: grouped in threes by the app's money number text ("1,500,000",
// "12.50"); a typed text that does not read is shown as typed.
QString shownAmount(const StatementReviewRow& row, const AmountContext& amounts);

// The row's amount in IDR: the statement's own value unless the user typed one. Nothing when the
// typed text does not read, or its IDR value is not above 0 or is beyond 1e15.
std::optional<double> baseAmount(const StatementReviewRow& row, const CreditLine& line, const AmountContext& amounts, const pennrook::currency::FxRates& rates);

// The ticked rows as the app imports them, in list order; a row whose typed amount does not read
// goes with amount 0, which the import skips.
QList<wallet::StatementRow> importRows(const QList<StatementReviewRow>& rows, const CreditLine& line, const AmountContext& amounts,
                                       const pennrook::currency::FxRates& rates);

// How many more transactions a statement can bring to the card `lineId` of `document`: a document
// keeps at most StateValidation::maxListElements records in one list and maxValues values in all,
// and each row adds a transaction (weighed as one with a category and an amount in the card's own
// currency, the most a row brings). Nothing for a card the document does not hold. Walks the whole
// document: call it off the GUI thread.
qsizetype statementRoom(const AppData& document, const QString& lineId);
// Leaves ticked only the first `room` of the ticked rows, in statement order; how many it unticked.
qsizetype keepSelectedWithin(QList<StatementReviewRow>& rows, qsizetype room);

struct ReviewSummary {
    QStringList cards;  // distinct card digits, in order of appearance
    int selected = 0;
    int duplicates = 0;
    bool allSelected = false;
};
ReviewSummary summary(const QList<StatementReviewRow>& rows);

}  // namespace pennrook::model::importing
