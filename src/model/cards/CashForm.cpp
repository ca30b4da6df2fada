#include "model/cards/CashForm.h"

#include "model/document/RecordPatch.h"

#include "currency/MoneyText.h"
#include "currency/TypedMoney.h"
#include "locale/BaseCurrency.h"
#include "model/document/CreditLineOperations.h"
#include "model/currency/ExchangeRateForm.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"

#include <cmath>

namespace pennrook::model::cards {

using currency::decimalInputText;

namespace {

// A balance typed in the display currency, read at the form's own rate into the base currency.
std::expected<double, locale::AmountIssue> baseBalanceReading(const CashFormState& state)
{
    if (!(state.inputRate > 0)) return std::unexpected(locale::AmountIssue::notANumber);
    return locale::readTypedAmount(state.balanceText, state.inputRate, cashBalanceRule(state));
}

// A balance typed in the wallet's own currency; too large when its base amount would be beyond what
// a document keeps.
std::expected<double, locale::AmountIssue> ownBalanceReading(const CashFormState& state, const CardFormContext& context)
{
    const auto value = locale::readTypedAmount(state.balanceText, cashBalanceRule(state));
    if (!value || !state.currency) return value;
    const auto rate = context.rates->currentRate(*state.currency);
    if (rate && !(std::fabs(*value * *rate) <= cashBalanceRule(state).largest))
        return std::unexpected(locale::AmountIssue::tooLarge);
    return value;
}

std::optional<double> baseBalance(const CashFormState& state)
{
    const auto base = baseBalanceReading(state);
    return base ? std::optional<double>(*base) : std::nullopt;
}

}  // namespace

CashFormState initialCashForm(const std::optional<CreditLine>& existing, const CardFormContext& context)
{
    CashFormState s;
    s.existing = existing;
    s.inputRate = context.displayRate > 0 ? context.displayRate : 1.0;
    s.displayCode = context.displayCurrencyCode;
    if (!existing) {
        if (context.displayCurrencyCode.toUpper() != locale::baseCurrencyCode())
            s.currency = context.displayCurrencyCode;
        return s;
    }
    const CreditLine& line = *existing;
    s.name = displayName(line);
    s.currency = line.currency;
    if (line.currency) {
        // Written with the currency's own decimals, so the balance reads back unchanged.
        const int decimals = pennrook::currency::moneyRule(*line.currency).decimals;
        s.balanceText = locale::groupAmountInput(
            decimalInputText(pennrook::currency::roundHalfAwayFromZero(limitInCardCurrency(line, *context.rates), decimals)));
    } else {
        s.balanceText = cardAmountText(line.totalLimit, context);
    }
    if (!line.accentColor) s.look = CashLook::ofTheme(line.theme);
    else if (line.accentColor->compare(kCashGreen, Qt::CaseInsensitive) == 0) s.look = CashLook::green();
    else s.look = CashLook::custom(*line.accentColor);
    return s;
}

QString cashWalletName(const CashFormState& state)
{
    const QString name = state.name.trimmed();
    return name.isEmpty() ? locale::localize(QStringLiteral("cards.cash")) : name;
}

locale::AmountRule cashBalanceRule(const CashFormState& state)
{
    return pennrook::currency::moneyRule(state.currency.value_or(state.displayCode));
}

std::optional<double> parsedCashBalance(const CashFormState& state)
{
    return locale::parseTypedNumber(state.balanceText, cashBalanceRule(state));
}

std::optional<QString> cashBalanceIssue(const CashFormState& state, const CardFormContext& context)
{
    if (state.currency) return locale::amountIssueMessage(ownBalanceReading(state, context), cashBalanceRule(state));
    return locale::amountIssueMessage(baseBalanceReading(state), cashBalanceRule(state));
}

bool canSaveCash(const CashFormState& state, const CardFormContext& context)
{
    if (state.currency) {
        if (!context.rates->currentRate(*state.currency)) return false;
        return state.balanceText.isEmpty() || ownBalanceReading(state, context).has_value();
    }
    return state.balanceText.isEmpty() || baseBalance(state).has_value();
}

bool pickCashCurrency(CashFormState& state, const QString& code, const QString& displayCurrencyCode)
{
    if (code == locale::baseCurrencyCode()) {
        if (displayCurrencyCode.toUpper() == locale::baseCurrencyCode()) state.currency.reset();
        else state.currency = locale::baseCurrencyCode();
        return false;
    }
    state.currency = code;
    return true;
}

namespace {

// What a cash wallet does not have, cleared on every save of its form: a wallet that came with any
// of a card's fields (a line turned into a wallet elsewhere) is a plain wallet again.
void clearCardOnlyFields(CreditLine& wallet)
{
    wallet.productName.clear();
    wallet.last4.reset();
    wallet.expiry.reset();
    wallet.sharedLimitGroupId.reset();
    wallet.statementDay.reset();
    wallet.pointsProgram.reset();
    wallet.cashbackProgram.reset();
    wallet.annualFee.reset();
    wallet.annualFeeDueMonth.reset();
    wallet.annualFeeDueDay.reset();
    wallet.annualFeeWaiverThreshold.reset();
    wallet.annualFeeWaiverPeriodStart.reset();
    wallet.milesPrograms.reset();
    wallet.billedAfterDays.reset();
    wallet.billedOnStatement.reset();
}

}  // namespace

CreditLine buildCashLine(const CashFormState& state, const QString& id, double totalLimit,
                         std::optional<double> currencyLimit, const QDateTime& now)
{
    const CreditLine* edited = state.existing ? &*state.existing : nullptr;
    // An edit starts from the wallet as the form opened on it: what the form does not show (its
    // transactions, picture, paid fees, owner) is then alike in the wallets made from the opening
    // state and from the state now, and never part of what the save changes.
    CreditLine line = edited ? *edited : CreditLine{};
    line.id = id;
    line.type = CreditLineType::debitCard;
    line.bankName = cashWalletName(state);
    line.dueDay = 1;
    line.totalLimit = totalLimit;
    const CardTheme keptTheme = edited ? edited->theme : CardTheme::graphite;
    switch (state.look.kind) {
    case CashLook::Kind::theme:
        line.theme = state.look.theme;
        line.accentColor.reset();
        break;
    case CashLook::Kind::custom:
        line.theme = keptTheme;
        line.accentColor = state.look.hex;
        break;
    case CashLook::Kind::green:
        line.theme = keptTheme;
        line.accentColor = kCashGreen;
        break;
    }
    if (!edited) line.createdAt = now.toUTC().toString(Qt::ISODate);
    line.cashWallet = true;
    line.currency = state.currency;
    line.currencyLimit = state.currency ? currencyLimit : std::nullopt;
    clearCardOnlyFields(line);
    return line;
}

std::optional<CreditLine> buildCashSave(const CashFormState& state, const CardFormContext& context,
                                        const std::function<QString()>& newId)
{
    if (!canSaveCash(state, context) || state.saving) return std::nullopt;
    const QString id = state.existing ? state.existing->id : newId();
    if (state.currency) {
        const auto rate = context.rates->currentRate(*state.currency);
        if (!rate) return std::nullopt;
        const double amount = parsedCashBalance(state).value_or(0);
        return buildCashLine(state, id, amount * *rate, amount, context.now);
    }
    return buildCashLine(state, id, baseBalance(state).value_or(0), std::nullopt, context.now);
}

SaveOverRecord applyCashSave(const AppData& document, const CreditLine& wallet, const std::optional<CreditLine>& opened)
{
    QList<CreditLine> lines = document.creditLines;
    if (!opened) {
        lines.append(wallet);
        return document.withCreditLines(std::move(lines));
    }
    // As a card's form: only what the user changed, over the wallet as the document holds it now, so
    // that a transaction that came while the form was open stays.
    auto patched = patchedIn(lines, wallet.id, RecordPatch<CreditLine>::between(*opened, wallet));
    if (!patched) return std::unexpected(patched.error());
    for (CreditLine& l : *patched)
        if (l.id == wallet.id) clearCardOnlyFields(l);
    return document.withCreditLines(std::move(*patched));
}

}  // namespace pennrook::model::cards
