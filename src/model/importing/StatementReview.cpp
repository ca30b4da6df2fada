#include "model/importing/StatementReview.h"

#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "currency/TypedMoney.h"
#include "model/document/AppData.h"
#include "model/document/CreditLine.h"
#include "model/document/StateValidation.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace pennrook::model::importing {

namespace {

constexpr double kReviewLargestBase = 1e15;
constexpr double kReviewSameAmount = 0.000001;

QString reviewComparable(const QString& text) { return text.trimmed().toLower(); }

// The line's own currency, upper case; empty for a card held in rupiah.
QString reviewLineCode(const CreditLine& line) { return line.currency ? line.currency->trimmed().toUpper() : QString(); }

double amountInLineCurrency(const CreditLine& line, const Transaction& transaction, const pennrook::currency::FxRates& rates)
{
    const QString code = reviewLineCode(line);
    if (code.isEmpty()) return transaction.amount;
    const std::optional<double> stored = transaction.currencyAmount;
    if (stored && std::isfinite(*stored)) return *stored;
    if (code == u"IDR") return transaction.amount;
    const std::optional<double> rate = rates.rate(code, transaction.date);
    return rate && *rate > 0 ? transaction.amount / *rate : transaction.amount;
}

// The plain text of a number, as an amount field holds it: "." before at most two decimals, no
// grouping, no trailing zeros ("1500000", "12.5").
QString reviewAmountText(double value)
{
    if (!std::isfinite(value)) return {};
    QString text = QString::number(pennrook::currency::roundHalfAwayFromZero(value, 2), 'f', 2);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

std::optional<double> withinBaseRange(double base)
{
    if (!std::isfinite(base) || !(base > 0) || base > kReviewLargestBase) return std::nullopt;
    return base;
}

}  // namespace

bool belongsToCard(const std::optional<QString>& rowCard, const CreditLine& line)
{
    return !(rowCard && line.last4 && *rowCard != *line.last4);
}

QSet<qsizetype> duplicateIndices(const QList<importing::ParsedStatementRow>& rows, const CreditLine& line,
                                 const pennrook::currency::FxRates& rates)
{
    // A statement of a few hundred pages against years of a card's history: every row looks only at
    // the transactions of its own day and description whose amount lies near its own, in amount
    // order, and takes the earliest stored one still free, as a walk through all of them in stored
    // order would. An amount that is not finite is never within the tolerance of anything.
    struct Candidate {
        double amount;
        qsizetype order;  // place in the line's stored order
    };
    using Key = std::pair<QString, QString>;  // day, comparable description
    QHash<Key, std::vector<Candidate>> index;
    index.reserve(line.transactions.size());
    qsizetype left = 0;
    for (qsizetype t = 0; t < line.transactions.size(); ++t) {
        const Transaction& transaction = line.transactions[t];
        const double amount = amountInLineCurrency(line, transaction, rates);
        if (!std::isfinite(amount)) continue;
        index[Key{transaction.date, reviewComparable(transaction.description)}].push_back({amount, t});
        ++left;
    }
    const auto byAmount = [](const Candidate& a, const Candidate& b) {
        return a.amount < b.amount || (a.amount == b.amount && a.order < b.order);
    };
    for (std::vector<Candidate>& group : index) std::sort(group.begin(), group.end(), byAmount);

    QSet<qsizetype> out;
    for (qsizetype i = 0; i < rows.size() && left > 0; ++i) {
        const importing::ParsedStatementRow& row = rows[i];
        if (!belongsToCard(row.cardLast4, line) || !std::isfinite(row.amount)) continue;
        const auto found = index.find(Key{row.date, reviewComparable(row.description)});
        if (found == index.end()) continue;
        std::vector<Candidate>& group = found.value();
        // Wide enough to hold every amount the tolerance accepts, whatever rounding r ± reach takes.
        const double reach = std::max(10 * kReviewSameAmount, std::abs(row.amount) * 1e-9);
        const double lowest = row.amount - reach;
        const double highest = row.amount + reach;
        auto it = std::lower_bound(group.begin(), group.end(), lowest,
                                   [](const Candidate& c, double value) { return c.amount < value; });
        auto best = group.end();
        for (; it != group.end() && it->amount <= highest; ++it)
            if (std::abs(it->amount - row.amount) < kReviewSameAmount && (best == group.end() || it->order < best->order))
                best = it;
        if (best == group.end()) continue;
        out.insert(i);
        // One existing transaction stands for one statement row only.
        group.erase(best);
        --left;
    }
    return out;
}

QList<StatementReviewRow> makeRows(const QList<importing::ParsedStatementRow>& parsed, const CreditLine& line, const AmountContext& amounts,
                                   const pennrook::currency::FxRates& rates, const std::function<QString()>& newId)
{
    const QSet<qsizetype> duplicates = duplicateIndices(parsed, line, rates);
    // Statement amounts of a card in its own currency are shown as they are; a rupiah card's are
    // shown in the display currency, but only for reading: the row keeps the statement's value.
    const double factor = reviewLineCode(line).isEmpty() ? amounts.displayFactor : 1.0;
    QList<StatementReviewRow> out;
    out.reserve(parsed.size());
    for (qsizetype i = 0; i < parsed.size(); ++i) {
        const importing::ParsedStatementRow& source = parsed[i];
        StatementReviewRow row;
        row.id = newId();
        row.duplicate = duplicates.contains(i);
        row.selected = !row.duplicate && belongsToCard(source.cardLast4, line);
        row.date = source.date;
        row.description = source.description;
        row.statementAmount = std::abs(source.amount);
        row.amountText = reviewAmountText(row.statementAmount * factor);
        row.isCharge = source.amount >= 0;
        row.cardLast4 = source.cardLast4;
        out.append(std::move(row));
    }
    return out;
}

QString shownAmount(const StatementReviewRow& row, const AmountContext& amounts)
{
    std::optional<double> value;
    if (row.amountEdited) {
        if (const auto typed = typedAmount(row, amounts)) value = *typed;
    } else {
        bool ok = false;
        const double plain = row.amountText.toDouble(&ok);
        if (ok) value = plain;
    }
    if (!value || !std::isfinite(*value)) return row.amountText;
    const bool whole = pennrook::currency::roundHalfAwayFromZero(*value, 2) == std::trunc(*value);
    return pennrook::currency::MoneyNumberFormatters::format(*value, whole ? 0 : 2);
}

void editAmount(StatementReviewRow& row, const QString& typed)
{
    QString text = typed.trimmed();
    // The direction is the sign button's: a typed sign is dropped.
    while (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) || text.startsWith(QChar(0x2212)))
        text = text.mid(1).trimmed();
    if (text == row.amountText) return;
    row.amountText = text;
    row.amountEdited = true;
}

std::expected<double, locale::AmountIssue> typedAmount(const StatementReviewRow& row, const AmountContext& amounts)
{
    return locale::readTypedAmount(row.amountText, pennrook::currency::moneyRule(amounts.inputCode, false));
}

std::optional<double> baseAmount(const StatementReviewRow& row, const CreditLine& line, const AmountContext& amounts, const pennrook::currency::FxRates& rates)
{
    const QString code = reviewLineCode(line);
    double value = row.statementAmount;
    if (row.amountEdited) {
        const auto typed = typedAmount(row, amounts);
        if (!typed) return std::nullopt;
        value = *typed;
    }
    if (code.isEmpty()) {
        // Untouched: the statement's rupiah, exactly. Typed: the display currency, converted once.
        if (!row.amountEdited) return withinBaseRange(value);
        return amounts.inputRate > 0 ? withinBaseRange(value / amounts.inputRate) : std::nullopt;
    }
    const std::optional<double> rate = rates.rate(code, row.date);
    if (rate) return withinBaseRange(value * *rate);
    return amounts.inputRate > 0 ? withinBaseRange(value / amounts.inputRate) : std::nullopt;
}

QList<wallet::StatementRow> importRows(const QList<StatementReviewRow>& rows, const CreditLine& line, const AmountContext& amounts,
                                       const pennrook::currency::FxRates& rates)
{
    const bool ownCurrency = !reviewLineCode(line).isEmpty();
    QList<wallet::StatementRow> out;
    for (const StatementReviewRow& row : rows) {
        if (!row.selected) continue;
        wallet::StatementRow imported;
        imported.date = row.date;
        imported.description = row.description;
        imported.isCharge = row.isCharge;
        imported.category = row.category;
        imported.amount = baseAmount(row, line, amounts, rates).value_or(0);
        if (ownCurrency) {
            if (!row.amountEdited) imported.native = row.statementAmount;
            else if (const auto typed = typedAmount(row, amounts)) imported.native = *typed;
        }
        out.append(std::move(imported));
    }
    return out;
}

qsizetype statementRoom(const AppData& document, const QString& lineId)
{
    const auto line = std::find_if(document.creditLines.cbegin(), document.creditLines.cend(),
                                   [&](const CreditLine& l) { return l.id == lineId; });
    if (line == document.creditLines.cend()) return 0;
    const qsizetype inList = StateValidation::maxListElements - line->transactions.size();
    // The most one row brings: every field an import may fill, at its longest id.
    Transaction widest;
    widest.id = QStringLiteral("00000000-0000-0000-0000-000000000000");
    widest.date = QStringLiteral("2025-01-01");
    widest.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
    widest.description = QStringLiteral("-");
    widest.amount = 1;
    widest.category = QStringLiteral("other");
    widest.currencyAmount = 1;
    const qsizetype perRow = std::max<qsizetype>(1, StateValidation::valueCount(widest));
    const qsizetype inValues = (StateValidation::maxValues - StateValidation::valueCount(document)) / perRow;
    return std::max<qsizetype>(0, std::min(inList, inValues));
}

qsizetype keepSelectedWithin(QList<StatementReviewRow>& rows, qsizetype room)
{
    qsizetype kept = 0;
    qsizetype unticked = 0;
    for (StatementReviewRow& row : rows) {
        if (!row.selected) continue;
        if (kept < room) {
            ++kept;
            continue;
        }
        row.selected = false;
        ++unticked;
    }
    return unticked;
}

ReviewSummary summary(const QList<StatementReviewRow>& rows)
{
    ReviewSummary out;
    for (const StatementReviewRow& row : rows) {
        if (row.cardLast4 && !out.cards.contains(*row.cardLast4)) out.cards.append(*row.cardLast4);
        if (row.selected) ++out.selected;
        if (row.duplicate) ++out.duplicates;
    }
    out.allSelected = !rows.isEmpty() && out.selected == rows.size();
    return out;
}

}  // namespace pennrook::model::importing
