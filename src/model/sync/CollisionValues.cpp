/*
 * Turns a single stored value into display text, choosing the form by the key of the row it sits
 * in rather than by its type alone. Numbers enter through numberRowText and texts through
 * textRowText; both test the row against fixed key lists and fall back to a plain number or a
 * quoted text. Money funnels through moneyIn and money, which use the caller's formatters when
 * given and numberText otherwise. Nothing here keeps state, but every ValueContext must have
 * `looks` set, since it is dereferenced without a check.
 */
#include "model/sync/CollisionValues.h"

#include "locale/BaseCurrency.h"
#include "locale/DateNames.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "model/bills/BillStatus.h"
#include "model/categories/CategoryLabels.h"

#include <QtCore/QDate>

#include <cmath>

namespace pennrook::model::sync::collision_values {

namespace {

// Exact, case-sensitive comparison with the keys, so a key spelled otherwise falls through to the
// plain forms.
bool among(QStringView row, std::initializer_list<const char16_t*> rows)
{
    for (const char16_t* r : rows)
        if (row == QStringView(r)) return true;
    return false;
}

// Amounts kept in the base currency.
bool isBaseAmountRow(QStringView row)
{
    return among(row, {u"amount", u"adminFee", u"reimbursedAmount", u"totalLimit", u"annualFee", u"annualFeeWaiverThreshold",
                       u"minTransactionAmount", u"minMonthlySpend", u"monthlyCap", u"monthlyAmount", u"principal",
                       u"penaltyAmount", u"otherFees", u"revisedMonthlyAmount", u"originalLoan", u"remainingBalance",
                       u"monthlyInstallment", u"weeklyInstallment", u"totalAmount", u"value", u"targetAmount",
                       u"currentAmount", u"change", u"sourceAmount", u"coveredAmount"});
}

// Amounts in a holding's price currency.
bool isPriceRow(QStringView row) { return among(row, {u"price", u"fee", u"lastPrice", u"manualPrice"}); }

bool isRateRow(QStringView row) { return among(row, {u"rate", u"ratePercent", u"interestRate", u"ratePct", u"penaltyRate"}); }

bool isDateRow(QStringView row)
{
    return among(row, {u"date", u"startDate", u"maturityDate", u"manualExpiryDate", u"reimbursedDate", u"createdAt", u"updatedAt",
                       u"lastPriceAt", u"manualPriceAt", u"month", u"firstPaymentMonth", u"annualFeeWaiverPeriodStart"});
}

bool isCategoryRow(QStringView row)
{
    return among(row, {u"category", u"categoryKey", u"doubleCategories", u"categories", u"expense", u"income", u"asset"});
}

// A day key, a month key or a time stamp in the app's form of a date; nothing for another text.
std::optional<QString> dateText(const QString& v, const ValueContext& c)
{
    // Only the first ten characters are parsed, so "2024-03-05T22:10:00Z" gives 5 March 2024 as
    // written, with no time zone shift. The length and 'T' test keeps a text that merely begins
    // with a date from being shown as one.
    const QDate day = QDate::fromString(v.left(10), QStringLiteral("yyyy-MM-dd"));
    if (day.isValid() && (v.size() == 10 || (v.size() > 10 && v[10] == u'T')))
        return locale::formatDate(day.month(), day.day(), day.year(), c.looks->language);
    // A month key gets a first day to become parseable: "2024-03" is read as "2024-03-01", and the
    // day is then left out of the text.
    const QDate month = QDate::fromString(v + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    if (v.size() == 7 && month.isValid()) return locale::formatMonthYear(month.month(), month.year(), c.looks->language);
    return std::nullopt;
}

QString quoted(const QString& s, const ValueContext& c)
{
    return locale::localize(u"merge.quoted", {{u"text", s}}, c.looks->language);
}

}  // namespace

QString noneText(const ValueContext& c) { return locale::localize(u"common.none", {}, c.looks->language); }

QString onOffText(bool on, const ValueContext& c)
{
    return locale::localize(on ? u"bills.on" : u"cards.billedAfterOff", {}, c.looks->language);
}

QString numberText(double v)
{
    // Infinity and NaN leave here, before the cast to qint64 below, which is undefined for them.
    if (!std::isfinite(v)) return QString::number(v);
    // Below 1e15 a whole double is exact and fits qint64. The sign is set aside so that only
    // digits are grouped: -1250000 becomes "-1,250,000".
    if (v == std::round(v) && std::abs(v) < 1e15) {
        const qint64 whole = qint64(v);
        const QString digits = locale::groupDigits(QString::number(whole < 0 ? -whole : whole));
        return whole < 0 ? u'-' + digits : digits;
    }
    // Six decimals at most, then trailing zeros go: 9.75 is "9.750000", then "9.75". Whole numbers
    // from 1e15 up come this way too; the point stops the loop before it eats their own zeros, and
    // is dropped afterwards.
    QString text = QString::number(std::abs(v), 'f', 6);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    const qsizetype dot = text.indexOf(u'.');
    const QString whole = locale::groupDigits(dot < 0 ? text : text.first(dot));
    const QString out = dot < 0 ? whole : whole + text.sliced(dot);
    return v < 0 ? u'-' + out : out;
}

QString money(double base, const ValueContext& c)
{
    if (c.looks->money) return c.looks->money(base);
    return numberText(base);
}

QString moneyIn(const QString& code, double amount, const ValueContext& c)
{
    // An empty code counts as the base currency, whose amounts take the form of the display
    // currency.
    if (code.isEmpty() || code.compare(locale::baseCurrencyCode(), Qt::CaseInsensitive) == 0) return money(amount, c);
    if (c.looks->moneyIn) return c.looks->moneyIn(code.toUpper(), amount);
    return code.toUpper() + u' ' + numberText(amount);
}

QString monthsText(qint64 months, const ValueContext& c)
{
    return locale::localize(u"loans.months", {{u"count", months}}, c.looks->language);
}

QString numberRowText(double v, QStringView row, const ValueContext& c)
{
    if (isBaseAmountRow(row)) return money(v, c);
    // Without a known price currency a price stays a bare number, rather than passing for a base
    // amount.
    if (isPriceRow(row) && c.priceCurrency) return moneyIn(*c.priceCurrency, v, c);
    if (isRateRow(row)) return numberText(v) + u'%';
    return numberText(v);
}

QString textRowText(const QString& v, QStringView row, const ValueContext& c)
{
    // Categories come before the empty check, so an empty key is left to the label lookup and not
    // shown as "none".
    if (isCategoryRow(row)) {
        const categories::CategoryLooks looks{c.renames ? *c.renames : BuiltInCategoryOverrides{}, {}, {}};
        categories::CategoryKind kind = c.categoryKind;
        // These rows name their own kind, which overrides the context's; "category" or
        // "categories" keep the context's.
        if (row == u"income") kind = categories::CategoryKind::income;
        else if (row == u"asset") kind = categories::CategoryKind::asset;
        else if (row == u"expense") kind = categories::CategoryKind::expense;
        if (c.billCategory) return bills::billsCategoryLabel(v, c.looks->language, looks);
        return categories::categoryLabel(kind, v, c.looks->language, looks);
    }
    if (v.isEmpty()) return noneText(c);
    if (isDateRow(row))
        if (auto date = dateText(v, c)) return *date;
    // A currency is named by its code, as its pickers show it.
    if (row == u"currency" || row == u"foreignCurrency" || row == u"mainCurrency" || row == u"baseCurrency"
        || row == u"lastPriceCurrency")
        return v;
    // A rate tier's label stands as the tier's name, as its schedule lists it.
    if (row == u"label") return v;
    // Also reached by a date row whose text does not parse, so the stored text still shows.
    return quoted(v, c);
}

QString choiceText(const QString& raw, QStringView row, const ValueContext& c)
{
    // Frequency is decided by its row, the choices below by their raw name whatever the row. A
    // name with no label here is returned as stored.
    if (row == u"frequency") return categories::billFrequencyLabel(raw, c.looks->language);
    if (raw == u"fixed") return locale::localize(u"loans.fixedRate", {}, c.looks->language);
    if (raw == u"floating") return locale::localize(u"loans.floatingRate", {}, c.looks->language);
    if (raw == u"expense") return locale::localize(u"spending.expenseType", {}, c.looks->language);
    if (raw == u"income") return locale::localize(u"spending.incomeType", {}, c.looks->language);
    return raw;
}

bool isAmountRow(std::string_view record, QStringView row)
{
    // The currency's code belongs with the amount: 50 USD against 60 SGD differs in both
    // foreignAmount and foreignCurrency, yet is one typed amount.
    if (record == "transaction") return among(row, {u"amount", u"currencyAmount", u"foreignAmount", u"foreignCurrency"});
    if (record == "spendingEntry") return among(row, {u"amount", u"foreignAmount", u"foreignCurrency"});
    if (record == "budget") return among(row, {u"amount", u"currencyAmount", u"currency"});
    if (record == "creditLine") return among(row, {u"totalLimit", u"currencyLimit"});
    return false;
}

QString typedAmount(const Transaction& t, const ValueContext& c)
{
    // The most specific form wins: an amount of 150000 with foreignAmount 9.42 and foreignCurrency
    // "USD" shows the 9.42 in USD. A foreign amount without a code is passed over.
    if (t.foreignAmount && t.foreignCurrency && !t.foreignCurrency->isEmpty())
        return moneyIn(*t.foreignCurrency, *t.foreignAmount, c);
    // currencyAmount is read in the context's currency; when that is not set, the base amount
    // stands in.
    if (t.currencyAmount && c.currency) return moneyIn(*c.currency, *t.currencyAmount, c);
    return money(t.amount, c);
}

QString typedAmount(const SpendingEntry& e, const ValueContext& c)
{
    if (e.foreignAmount && e.foreignCurrency && !e.foreignCurrency->isEmpty())
        return moneyIn(*e.foreignCurrency, *e.foreignAmount, c);
    return money(e.amount, c);
}

QString typedAmount(const Budget& b, const ValueContext& c)
{
    // The budget's own currency is used here, not the context's, and both optionals must be held.
    if (b.currencyAmount && b.currency) return moneyIn(*b.currency, *b.currencyAmount, c);
    return money(b.amount, c);
}

QString typedAmount(const CreditLine& l, const ValueContext& c)
{
    // As with a budget, the limit is shown in the line's own currency, else as the base total.
    if (l.currencyLimit && l.currency) return moneyIn(*l.currency, *l.currencyLimit, c);
    return money(l.totalLimit, c);
}

}  // namespace pennrook::model::sync::collision_values
