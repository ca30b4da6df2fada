#include "model/cards/CardSheetForms.h"

#include "model/currency/ExchangeRateForm.h"

#include "currency/MoneyText.h"
#include "ui/locale/NumberText.h"

#include <cmath>

namespace pennrook::model::cards {

std::optional<double> readAmount(const QString& text, double rate) { return locale::parseTypedAmount(text, rate); }

std::optional<double> readPlainNumber(const QString& text) { return locale::parseTypedNumber(text); }

QString signedAmountFieldText(double base, double rate)
{
    const QString magnitude = locale::groupAmountInput(currency::moneyInputText(std::fabs(base), rate));
    return base < 0 ? QStringLiteral("-") + magnitude : magnitude;
}

QString numberFieldText(double value) { return locale::groupAmountInput(currencies::decimalInputText(value)); }

TotalForm TotalForm::open(TotalKind kind, double initialTotal, double rate)
{
    TotalForm f;
    f.kind = kind;
    f.initialTotal = initialTotal;
    f.rate = rate;
    switch (kind) {
    case TotalKind::points: f.initialText = numberFieldText(initialTotal); break;
    case TotalKind::money: f.initialText = locale::groupAmountInput(currency::moneyInputText(initialTotal, rate)); break;
    case TotalKind::signedMoney: f.initialText = signedAmountFieldText(initialTotal, rate); break;
    }
    f.text = f.initialText;
    return f;
}

std::optional<double> TotalForm::value() const
{
    return kind == TotalKind::points ? readPlainNumber(text) : readAmount(text, rate);
}

std::optional<double> TotalForm::valueToSave() const
{
    const auto v = value();
    if (!v) return std::nullopt;
    return text == initialText ? initialTotal : *v;
}

LimitForm LimitForm::open(double used, double initialTotal, double rate, std::optional<double> pointsTotal,
                          std::optional<double> cashbackTotal, double displayRate)
{
    LimitForm f;
    f.used = used;
    f.initialTotal = initialTotal;
    f.rate = rate;
    f.displayRate = displayRate;
    f.initialTotalText = locale::groupAmountInput(currency::moneyInputText(initialTotal, rate));
    f.totalText = f.initialTotalText;
    f.remainingText = signedAmountFieldText(initialTotal - used, rate);
    f.initialPointsText = numberFieldText(pointsTotal.value_or(0));
    f.pointsText = f.initialPointsText;
    f.initialCashbackText = locale::groupAmountInput(currency::moneyInputText(cashbackTotal.value_or(0), displayRate));
    f.cashbackText = f.initialCashbackText;
    return f;
}

void LimitForm::setTotalText(const QString& text)
{
    totalText = text;
    if (const auto t = readAmount(text, rate)) {
        remainingText = signedAmountFieldText(*t - used, rate);
        remainingEdited = false;
    }
}

void LimitForm::setRemainingText(const QString& text)
{
    if (text != remainingText) remainingEdited = true;
    remainingText = text;
}

void LimitForm::removePoints()
{
    showsPoints = false;
    pointsText = initialPointsText;
}

void LimitForm::removeCashback()
{
    showsCashback = false;
    cashbackText = initialCashbackText;
}

double LimitForm::total() const { return readAmount(totalText, rate).value_or(initialTotal); }

double LimitForm::remaining() const { return readAmount(remainingText, rate).value_or(initialTotal - used); }

double LimitForm::fraction() const
{
    const double t = total();
    if (!(t > 0)) return 0;
    return std::clamp((t - remaining()) / t, 0.0, 1.0);
}

bool LimitForm::canSave() const
{
    return readAmount(totalText, rate) && readAmount(remainingText, rate) &&
           (!showsPoints || readPlainNumber(pointsText)) && (!showsCashback || readAmount(cashbackText, displayRate));
}

std::optional<LimitForm::Save> LimitForm::toSave() const
{
    const auto t = readAmount(totalText, rate);
    const auto r = readAmount(remainingText, rate);
    if (!t || !r) return std::nullopt;
    Save s;
    s.total = totalText == initialTotalText ? initialTotal : *t;
    s.remaining = remainingEdited ? *r : s.total - used;
    if (showsPoints && pointsText != initialPointsText) s.points = readPlainNumber(pointsText);
    if (showsCashback && cashbackText != initialCashbackText) s.cashback = readAmount(cashbackText, displayRate);
    return s;
}

std::optional<CreditLine> payingCard(const QString& source, const QList<CreditLine>& debitCards)
{
    for (const CreditLine& l : debitCards)
        if (l.id == source) return l;
    return std::nullopt;
}

}  // namespace pennrook::model::cards
