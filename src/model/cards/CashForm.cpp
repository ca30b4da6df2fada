#include "model/cards/CashForm.h"

#include "currency/MoneyText.h"
#include "model/CreditLineOperations.h"
#include "model/currency/ExchangeRateForm.h"
#include "ui/locale/Localize.h"
#include "ui/locale/NumberText.h"

#include <cmath>

namespace pennrook::model {

using currencies::decimalInputText;

namespace {

constexpr double kLargest = 1e15;

// A balance typed in the display currency, read at the form's own rate into the base currency.
std::optional<double> baseBalance(const CashFormState& state)
{
    const auto value = locale::parseTypedNumber(state.balanceText);
    if (!value || !(state.inputRate > 0)) return std::nullopt;
    const double base = *value / state.inputRate;
    if (!std::isfinite(base) || std::fabs(base) > kLargest) return std::nullopt;
    return base;
}

}  // namespace

namespace CashForm {

CashFormState initial(const std::optional<CreditLine>& existing, const CardFormContext& context)
{
    CashFormState s;
    s.existing = existing;
    s.inputRate = context.displayRate > 0 ? context.displayRate : 1.0;
    if (!existing) {
        if (context.displayCurrencyCode.toUpper() != u"IDR") s.currency = context.displayCurrencyCode;
        return s;
    }
    const CreditLine& line = *existing;
    s.name = displayName(line);
    s.currency = line.currency;
    if (line.currency) {
        s.balanceText = locale::groupAmountInput(decimalInputText(limitInCardCurrency(line, *context.rates)));
    } else {
        s.balanceText = CardForm::amountText(line.totalLimit, context);
    }
    if (!line.accentColor) s.look = CashLook::ofTheme(line.theme);
    else if (line.accentColor->compare(kGreen, Qt::CaseInsensitive) == 0) s.look = CashLook::green();
    else s.look = CashLook::custom(*line.accentColor);
    return s;
}

QString walletName(const CashFormState& state)
{
    const QString name = state.name.trimmed();
    return name.isEmpty() ? locale::localize(QStringLiteral("cards.cash")) : name;
}

std::optional<double> parsedBalance(const CashFormState& state)
{
    const auto value = locale::parseTypedNumber(state.balanceText);
    if (!value || std::fabs(*value) > kLargest) return std::nullopt;
    return value;
}

bool canSave(const CashFormState& state, const CardFormContext& context)
{
    if (state.currency) {
        if (!context.rates->currentRate(*state.currency)) return false;
        return state.balanceText.isEmpty() || parsedBalance(state).has_value();
    }
    return state.balanceText.isEmpty() || baseBalance(state).has_value();
}

bool pickCurrency(CashFormState& state, const QString& code, const QString& displayCurrencyCode)
{
    if (code == u"IDR") {
        if (displayCurrencyCode.toUpper() == u"IDR") state.currency.reset();
        else state.currency = QStringLiteral("IDR");
        return false;
    }
    state.currency = code;
    return true;
}

CreditLine buildLine(const CashFormState& state, const QString& id, double totalLimit,
                     std::optional<double> currencyLimit, const QDateTime& now)
{
    const CreditLine* edited = state.existing ? &*state.existing : nullptr;
    CreditLine line;
    line.id = id;
    line.type = CreditLineType::debitCard;
    line.bankName = walletName(state);
    line.dueDay = 1;
    line.totalLimit = totalLimit;
    const CardTheme keptTheme = edited ? edited->theme : CardTheme::graphite;
    switch (state.look.kind) {
    case CashLook::Kind::theme: line.theme = state.look.theme; break;
    case CashLook::Kind::custom:
        line.theme = keptTheme;
        line.accentColor = state.look.hex;
        break;
    case CashLook::Kind::green:
        line.theme = keptTheme;
        line.accentColor = kGreen;
        break;
    }
    if (edited) {
        line.imageUrl = edited->imageUrl;
        line.paidPeriods = edited->paidPeriods;
        line.ownerAccountId = edited->ownerAccountId;
        line.transactions = edited->transactions;
        line.createdAt = edited->createdAt;
    } else {
        line.createdAt = now.toUTC().toString(Qt::ISODate);
    }
    line.cashWallet = true;
    line.currency = state.currency;
    if (state.currency) line.currencyLimit = currencyLimit;
    return line;
}

std::optional<CreditLine> buildSave(const CashFormState& state, const CardFormContext& context,
                                    const std::function<QString()>& newId)
{
    if (!canSave(state, context) || state.saving) return std::nullopt;
    const QString id = state.existing ? state.existing->id : newId();
    if (state.currency) {
        const auto rate = context.rates->currentRate(*state.currency);
        if (!rate) return std::nullopt;
        const double amount = parsedBalance(state).value_or(0);
        return buildLine(state, id, amount * *rate, amount, context.now);
    }
    return buildLine(state, id, baseBalance(state).value_or(0), std::nullopt, context.now);
}

AppData applyCashSave(const AppData& document, const CreditLine& wallet, bool isNew)
{
    QList<CreditLine> lines = document.creditLines;
    if (isNew) {
        lines.append(wallet);
    } else {
        for (CreditLine& l : lines)
            if (l.id == wallet.id) {
                l = wallet;
                break;
            }
    }
    return document.withCreditLines(std::move(lines));
}

}  // namespace CashForm

}  // namespace pennrook::model
