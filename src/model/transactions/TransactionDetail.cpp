/*
 * Prepares what a transaction's detail shows, for manual spending entries and card transactions
 * alike. The record is looked up in the document and turned into one set of figures, whose main
 * money amounts are already multiplied by the valuation's factor; the texts and rows are then
 * built from those figures and a context, without searching the document again. Optional figures
 * that stay empty simply produce no row. Marking a charge as billed is the one change made here,
 * and it returns new data instead of editing the data passed in.
 */
#include "model/transactions/TransactionDetail.h"

#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "model/categories/CategoryLabels.h"
#include "model/rewards/Rewards.h"
#include "model/spending/SpendingDisplay.h"
#include "model/spending/UncategorisedCharges.h"
#include "model/transactions/TransactionTexts.h"
#include "locale/Localize.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

namespace pennrook::model::transactions {

namespace {

QString detailText(QStringView key) { return locale::localize(key); }

// A missing value stays missing instead of becoming 0, so callers can still tell "not recorded"
// from "nothing".
std::optional<double> detailTimes(double factor, const std::optional<double>& value)
{
    if (!value) return std::nullopt;
    return factor * *value;
}

// Points into `data`, so the result must not outlive it; the first line with the id wins.
const CreditLine* firstDetailLine(const AppData& data, const QString& id)
{
    for (const CreditLine& l : data.creditLines)
        if (l.id == id) return &l;
    return nullptr;
}

// Figures for an entry typed in by hand. `reimbursement` is never filled here: a reimbursed share
// is passed on as a plain amount, without a destination.
TransactionDetailFigures manualDetail(const SpendingEntry& e, const AppData& data,
                                      const pennrook::currency::FxRates& rates, locale::AppLanguage language, const categories::CategoryLooks& looks)
{
    const QString label = e.type == SpendingType::income ? categories::incomeCategoryLabel(e.category, language, looks)
                                                         : categories::expenseCategoryLabel(e.category, language, looks);
    // One factor converts the amount, the fee and the reimbursed share, which keeps them
    // comparable. With a factor of 2, an amount of 50 and a fee of 3 become 100 and 6.
    const spending::SpendingValuation v = spending::entryValuation(e, rates);
    TransactionDetailFigures d;
    // An empty description counts as none, and the category label takes its place.
    d.title = e.description && !e.description->isEmpty() ? *e.description : label;
    d.isIncome = e.type == SpendingType::income;
    d.amount = e.amount * v.factor;
    d.date = e.date;
    d.createdAt = e.createdAt;
    d.subcategory = e.subcategory;
    d.style = transactions::categoryStyle(e.type, e.category, language, looks);
    d.categoryLabel = label;
    // If the deposit line has left the document, `card` stays empty and its row is left out.
    if (e.depositCreditLineId) d.card = findLine(*e.depositCreditLineId, data);
    d.cardLabel = detailText(u"spending.depositTo");
    d.adminFee = detailTimes(v.factor, e.adminFee);
    d.reimbursed = detailTimes(v.factor, e.reimbursedAmount);
    d.ownerAccountId = e.ownerAccountId;
    if (v.nativeCurrency && v.nativeAmount) d.nativeText = pennrook::currency::formatNativeMoney(*v.nativeCurrency, *v.nativeAmount);
    return d;
}

// Whether `t`, without a category, is a charge the spending pages count under the uncategorised
// row (rather than money moved between the user's own places).
bool countsUncategorised(const CreditLine& line, const Transaction& t, const AppData& data)
{
    if (t.category || !(t.amount > 0)) return false;
    // The count needs the line's position in the document, and `line` may be a copy, so the
    // position is found by id. A line that is not in the document counts as not uncategorised.
    for (qsizetype i = 0; i < data.creditLines.size(); ++i) {
        if (data.creditLines.at(i).id != line.id) continue;
        return spending::UncategorisedCharges::of(data).counts(i, t);
    }
    return false;
}

// Figures for a card transaction. A positive amount is a purchase; zero or below is treated as
// money coming in, which switches the card's label and allows a paying line.
TransactionDetailFigures cardDetail(const CreditLine& line, const Transaction& t, const AppData& data,
                                    const pennrook::currency::FxRates& rates, locale::AppLanguage language, const categories::CategoryLooks& looks)
{
    // A charge saved without a category is named as the spending pages name it.
    const std::optional<QString> label =
        t.category                              ? std::optional(categories::expenseCategoryLabel(*t.category, language, looks))
        : countsUncategorised(line, t, data) ? std::optional(categories::uncategorisedLabel(language))
                                                : std::nullopt;
    const spending::SpendingValuation v = spending::cardValuation(t, line, rates);
    const bool purchase = t.amount > 0;
    // True only for a positive amount, so the later division by `t.amount` in the reimbursed case
    // cannot divide by zero.
    const bool reimbursed = purchase && t.reimbursedAmount && *t.reimbursedAmount > 0;

    TransactionDetailFigures d;
    if (reimbursed) {
        ReimbursementDetail r;
        r.amount = *t.reimbursedAmount * v.factor;
        r.line = line;
        r.isPending = t.reimbursedPending.value_or(false);
        r.destination = reimbursementDestination(t);
        // The receiving line may be gone by now; `receivedLine` is then empty although
        // `destination` still names it.
        if (r.destination && r.destination->kind == ReimbursementDestination::Kind::line)
            r.receivedLine = findLine(r.destination->lineId, data);
        r.date = t.reimbursedDate;
        d.reimbursement = r;
    }
    // Falls back from the description to the category label, then to the card's name, so a payment
    // without text or category still gets a title.
    d.title = !t.description.isEmpty() ? t.description : label ? *label : displayName(line);
    d.isIncome = !purchase;
    // Shows what the purchase really cost. For 100 with 30 reimbursed this is 70; a share of 120
    // gives 0 rather than a negative cost. Other amounts lose their sign here, and `isIncome`
    // carries the direction.
    const double net = reimbursed ? std::max(t.amount - *t.reimbursedAmount, 0.0) : std::abs(t.amount);
    d.amount = v.factor * net;
    d.date = t.date;
    d.createdAt = t.createdAt;
    d.subcategory = t.subcategory;
    d.style = entryCategoryStyle(t, language, looks);
    d.categoryLabel = label;
    d.card = line;
    d.cardLabel = purchase ? detailText(u"spending.paidWith") : detailText(u"spending.chargeToCardLabel");
    // Points are worked out only for purchases on a credit card, not for payments or debit lines.
    if (purchase && line.type == CreditLineType::creditCard)
        d.points = rewards::transactionPoints(t, line.pointsProgram).points;
    d.adminFee = detailTimes(v.factor, t.adminFee);
    // Also set when `reimbursement` is; the rows then prefer the detailed form, so the share is
    // not listed twice.
    d.reimbursed = detailTimes(v.factor, t.reimbursedAmount);
    if (t.foreignCurrency) d.foreign = foreignText(*t.foreignCurrency, t);
    d.ownerAccountId = line.ownerAccountId;
    // The main amount is net, so this text gives the gross and the reimbursed share behind it: 100
    // and 30 for a shown 70, at a factor of 1.
    if (d.reimbursement)
        d.breakdown = locale::localize(u"spending.reimbursedBreakdown",
                                       {{u"gross", pennrook::currency::formatMoney(std::abs(t.amount) * v.factor)},
                                        {u"reimbursed", pennrook::currency::formatMoney(d.reimbursement->amount)}});
    if (!purchase && t.fundedByDebitLineId) d.paidFrom = findLine(*t.fundedByDebitLineId, data);
    if (v.nativeCurrency && v.nativeAmount && t.amount != 0) {
        // The native amount covers the whole charge, so it is reduced in the same proportion. With
        // 30 of 100 reimbursed the share is 0.7, and a native 4000 is shown as 2800.
        const double share = reimbursed ? net / t.amount : 1;
        d.nativeText = pennrook::currency::formatNativeMoney(*v.nativeCurrency, std::abs(*v.nativeAmount * share));
    }
    return d;
}

}  // namespace

TransactionCategoryStyle categoryStyle(SpendingType type, const QString& key, locale::AppLanguage language, const categories::CategoryLooks& looks)
{
    const categories::CategoryKind kind = type == SpendingType::income ? categories::CategoryKind::income : categories::CategoryKind::expense;
    return {categories::categoryLabel(kind, key, language, looks), categories::categoryIcon(kind, key, looks),
            categories::categoryColor(key, looks)};
}

TransactionCategoryStyle entryCategoryStyle(const Transaction& t, locale::AppLanguage language, const categories::CategoryLooks& looks)
{
    // Tested before the general category lookup, so a card payment gets its fixed label and arrow
    // and no colour, whatever `looks` contains.
    if (t.category == u"credit_card_payment")
        return {detailText(u"cards.payment"), QStringLiteral("arrow.down.left"), std::nullopt};
    if (t.category && !t.category->isEmpty()) return transactions::categoryStyle(SpendingType::expense, *t.category, language, looks);
    // No category names no category: the label is left to the caller (the detail's `categoryLabel`,
    // the uncategorised name for a charge), the look is the movement's or the empty key's.
    const categories::TransactionIcon icon = categories::cardTransactionIcon(t, looks);
    return {QString(), icon.symbol, icon.color};
}

// Tries the line named by the target first, then every line, so a target made before the
// transaction moved to another card still finds it. The pair holds copies, which lets callers keep
// it after the document is replaced.
std::optional<std::pair<CreditLine, Transaction>> cardRecord(const std::optional<AppData>& document,
                                                            const TransactionTarget& target)
{
    if (target.kind != TransactionTarget::Kind::card || !document) return std::nullopt;
    if (const CreditLine* named = firstDetailLine(*document, target.lineId))
        for (const Transaction& t : named->transactions)
            if (t.id == target.transactionId) return std::pair{*named, t};
    for (const CreditLine& line : document->creditLines)
        for (const Transaction& t : line.transactions)
            if (t.id == target.transactionId) return std::pair{line, t};
    return std::nullopt;
}

// Replaces an outdated line id with that of the line now holding the transaction: a target naming
// A becomes one naming B after a move. Manual targets and transactions that are not found come
// back unchanged.
TransactionTarget resolvedTarget(const std::optional<AppData>& document, const TransactionTarget& target)
{
    if (const auto record = cardRecord(document, target))
        return TransactionTarget::card(record->first.id, record->second.id);
    return target;
}

// No result means there is no document or the record is no longer in it.
std::optional<TransactionDetailFigures> transactionDetailFigures(const std::optional<AppData>& document,
                                                                 const TransactionTarget& target,
                                                                 const pennrook::currency::FxRates& rates,
                                                                 locale::AppLanguage language, const categories::CategoryLooks& looks)
{
    if (!document) return std::nullopt;
    if (target.kind == TransactionTarget::Kind::manual) {
        for (const SpendingEntry& e : document->spendingEntries)
            if (e.id == target.id) return manualDetail(e, *document, rates, language, looks);
        return std::nullopt;
    }
    const auto record = cardRecord(document, target);
    if (!record) return std::nullopt;
    return cardDetail(record->first, record->second, *document, rates, language, looks);
}

std::optional<CreditLine> findLine(const QString& id, const AppData& data)
{
    if (const CreditLine* line = firstDetailLine(data, id)) return *line;
    return std::nullopt;
}

QString heroFigureText(const TransactionDetailFigures& d)
{
    const QString shown = d.nativeText ? *d.nativeText : pennrook::currency::formatMoney(d.amount);
    // Judged by the formatted text, not the number, so an amount that is displayed as 0.00 gets no
    // sign. Characters that are not digits have a value of -1 and do not count.
    const bool showsAnything = std::any_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.digitValue() > 0; });
    const QString sign = !showsAnything ? QString() : d.isIncome ? QStringLiteral("+") : QStringLiteral("-");
    // The left-to-right isolate marks keep the sign in front of the figure when the surrounding
    // text runs right to left.
    return QStringLiteral("\u2066") + sign + shown + QStringLiteral("\u2069");
}

// None without a foreign amount. Upper case is used only to look up the decimals; the code itself
// is shown as stored.
std::optional<QString> foreignText(const QString& code, const Transaction& t)
{
    if (!t.foreignAmount) return std::nullopt;
    // With the currency's minor units, as the receipt printed it: "USD 12.50", "JPY 1,500".
    const int decimals = pennrook::currency::Currency::isZeroDecimal(code.toUpper()) ? 0 : 2;
    return code + u' ' + QLocale().toString(*t.foreignAmount, 'f', decimals);
}

QString pointsText(double points)
{
    QString number = QStringLiteral("-");
    // Infinite, undefined or enormous values show the dash. Whole numbers get no decimals and
    // others get one: 120 stays whole, 120.5 keeps its half.
    if (std::isfinite(points) && std::abs(points) <= 1e18)
        number = pennrook::currency::MoneyNumberFormatters::format(points, points == std::floor(points) ? 0 : 1);
    return locale::localize(u"cards.ptsSuffix", {{u"points", number}});
}

std::optional<QString> receivedInText(const ReimbursementDetail& r, locale::AppLanguage language)
{
    if (!r.destination || r.destination->kind == ReimbursementDestination::Kind::pending) return std::nullopt;
    QString where;
    // The charge's own card is tested before `receivedLine`, which would also be found in that
    // case and would show the card's name instead of "this card". A receiving line that no longer
    // exists gives no text, and so no row.
    if (r.destination->kind == ReimbursementDestination::Kind::cash) {
        where = detailText(u"spending.reimbursedCash");
    } else if (r.destination->lineId == r.line.id) {
        where = detailText(u"spending.reimbursedThisCard");
    } else if (r.receivedLine) {
        where = displayName(*r.receivedLine);
    } else {
        return std::nullopt;
    }
    if (r.date) where += QStringLiteral(" \u00B7 ") + transactions::shortDayLabel(*r.date, language);
    return where;
}

// The order of the `add` calls is the order of the rows.
QList<TransactionDetailRow> transactionDetailRows(const TransactionDetailFigures& d,
                                                  const TransactionDetailRowContext& context)
{
    using Kind = TransactionDetailRow::Kind;
    QList<TransactionDetailRow> out;
    const auto add = [&out](Kind kind, QString label, QString value) {
        TransactionDetailRow row;
        row.kind = kind;
        row.label = std::move(label);
        row.value = std::move(value);
        out.append(std::move(row));
        // Valid only until the next row is appended, since the list may then move its storage;
        // callers set the extra field at once and keep nothing.
        return &out.last();
    };

    if (d.categoryLabel && !d.categoryLabel->isEmpty()) {
        QStringList parts{*d.categoryLabel};
        if (d.subcategory && !d.subcategory->isEmpty()) parts << *d.subcategory;
        add(Kind::category, detailText(u"spending.groupCategory"), parts.join(QStringLiteral(" \u00B7 ")));
    }
    if (d.card) add(Kind::card, d.cardLabel, displayName(*d.card))->line = d.card;
    if (d.points > 0) add(Kind::points, detailText(u"spending.detailPoints"), pointsText(d.points));
    if (d.adminFee && *d.adminFee > 0)
        add(Kind::adminFee, detailText(u"spending.adminFeeLabel"), pennrook::currency::formatMoney(*d.adminFee));
    if (d.paidFrom) add(Kind::paidFrom, detailText(u"spending.paidFrom"), displayName(*d.paidFrom))->line = d.paidFrom;
    if (d.reimbursement) {
        add(Kind::reimbursed, detailText(u"spending.reimbursedLabel"), pennrook::currency::formatMoney(d.reimbursement->amount))
            ->pending = d.reimbursement->isPending;
        if (const auto where = receivedInText(*d.reimbursement, context.language))
            add(Kind::receivedIn, detailText(u"spending.receivedIn"), *where)->line = d.reimbursement->receivedLine;
    } else if (d.reimbursed && *d.reimbursed > 0) {
        add(Kind::plainReimbursed, detailText(u"spending.reimbursedLabel"), pennrook::currency::formatMoney(*d.reimbursed));
    }
    if (d.foreign) add(Kind::foreign, detailText(u"spending.detailForeign"), *d.foreign);
    if (context.partner) {
        // Without a partner there is no such row. With one, a record that has no owner, or an
        // owner other than the partner, is shown as the user's own.
        const bool partners = d.ownerAccountId && *d.ownerAccountId == context.partner->id;
        add(Kind::recordedBy, detailText(u"spending.detailRecordedBy"),
            partners ? context.partner->username : detailText(u"spending.ownerYou"))
            ->partner = context.partner;
    }
    if (context.cardRecord && isBillableCharge(context.cardRecord->second, context.cardRecord->first))
        add(Kind::billingStatus, detailText(u"spending.billingStatus"), {})->line = context.cardRecord->first;

    // The creation time is turned into a day in the context's zone and compared with the day part
    // of the date. If they match, the "added" row already tells the day and the date row is
    // dropped; with no usable creation time the date row stays.
    const auto added = d.createdAt ? transactions::timestampDayAndTime(*d.createdAt, context.zone) : std::nullopt;
    if (!added || added->first != d.date.left(10))
        add(Kind::date, detailText(u"spending.dateLabel"), transactions::longDayLabel(d.date, context.language));
    if (added)
        add(Kind::added, detailText(u"spending.detailAdded"),
            transactions::longDayLabel(added->first, context.language) + QStringLiteral(", ") + added->second);
    return out;
}

// Sets the mark on the transaction wherever a line with `lineId` holds it. Only a differing mark
// counts as a change, so repeating the call, or naming an unknown id, returns the data as it was.
AppData applyBilled(const AppData& data, const QString& lineId, const QString& transactionId, bool billed)
{
    QList<CreditLine> lines = data.creditLines;
    bool changed = false;
    for (CreditLine& line : lines) {
        if (line.id != lineId) continue;
        const auto pick = [&](const Transaction& t) { return t.id == transactionId && t.billed != billed; };
        if (line.transactions.editEach(pick, [&](Transaction& t) { t.billed = billed; }) > 0) changed = true;
    }
    return changed ? data.withCreditLines(std::move(lines)) : data;
}

// Offers the other debit lines in stored order, then the charge's own card, then cash. Without a
// document the last two remain.
QList<PaybackDestinationChoice> paybackChoices(const ReimbursementDetail& r, const std::optional<AppData>& document)
{
    QList<PaybackDestinationChoice> out;
    const QList<CreditLine> lines = document ? document->creditLines : QList<CreditLine>();
    const QString balance =
        locale::localize(u"spending.paybackBalanceMeta", {{u"amount", pennrook::currency::formatMoney(r.amount)}});
    // The charge's own line is excluded here because it is added below under its own label; a
    // debit line would otherwise appear twice.
    for (const CreditLine& line : reimbursementLines(r.line.id, lines))
        out.append({ReimbursementDestination::line(line.id), line, displayName(line), balance});
    out.append({ReimbursementDestination::line(r.line.id), r.line, detailText(u"spending.reimbursedThisCard"),
                locale::localize(u"spending.paybackThisCardMeta", {{u"card", displayName(r.line)}})});
    out.append({ReimbursementDestination::cash(), std::nullopt, detailText(u"spending.reimbursedCash"),
                detailText(u"spending.paybackCashMeta")});
    return out;
}

}  // namespace pennrook::model::transactions
