#pragma once

#include "locale/BaseCurrency.h"
#include "model/document/AppDataFwd.h"
#include "model/document/CreditLine.h"
#include "model/cards/CardForm.h"
#include "locale/NumberText.h"

#include <QtCore/QString>

#include <functional>
#include <optional>

namespace pennrook::model::cards {

// The colour of a cash wallet: its own green, one of the card themes, or an accent colour the
// wallet already had.
struct CashLook {
    enum class Kind { green, theme, custom };
    Kind kind = Kind::green;
    CardTheme theme = CardTheme::graphite;
    QString hex;

    static CashLook green() { return {}; }
    static CashLook ofTheme(CardTheme t) { return {Kind::theme, t, {}}; }
    static CashLook custom(QString colour) { return {Kind::custom, CardTheme::graphite, std::move(colour)}; }
    bool operator==(const CashLook&) const = default;
};

struct CashFormState {
    std::optional<CreditLine> existing;
    QString name;
    QString balanceText;
    std::optional<QString> currency;
    CashLook look;
    bool saving = false;
    // Display-currency units per IDR, fixed when the sheet opens: the check and the save read a
    // balance typed in the display currency with this one rate.
    double inputRate = 1.0;
    QString displayCode = locale::baseCurrencyCode();

    bool isEditing() const { return existing.has_value(); }
};

inline const QString kCashGreen = QStringLiteral("#2B5B4A");

CashFormState initialCashForm(const std::optional<CreditLine>& existing, const CardFormContext& context);
// The typed name trimmed, or "Cash" in the current language.
QString cashWalletName(const CashFormState& state);
// How the balance reads: money of the wallet's currency (the display currency without one of its
// own), never below zero.
locale::AmountRule cashBalanceRule(const CashFormState& state);
// The typed balance in the wallet's own currency: finite, at most 1e15.
std::optional<double> parsedCashBalance(const CashFormState& state);
// Why the typed balance does not read, for the sheet to say.
std::optional<QString> cashBalanceIssue(const CashFormState& state, const CardFormContext& context);
bool canSaveCash(const CashFormState& state, const CardFormContext& context);
// Returns whether a rate check for the code should follow.
bool pickCashCurrency(CashFormState& state, const QString& code, const QString& displayCurrencyCode);
CreditLine buildCashLine(const CashFormState& state, const QString& id, double totalLimit,
                         std::optional<double> currencyLimit, const QDateTime& now);
// The wallet a save stores; nothing when the form cannot be saved right now.
std::optional<CreditLine> buildCashSave(const CashFormState& state, const CardFormContext& context,
                                        const std::function<QString()>& newId);
// A new wallet appended (no `opened`), or an edit's changes, what differs between the wallet the
// form's opening state makes (`opened`) and `wallet`, laid over the wallet as the document holds it;
// refused when the edited wallet is no longer in the document.
SaveOverRecord applyCashSave(const AppData& document, const CreditLine& wallet, const std::optional<CreditLine>& opened);

}  // namespace pennrook::model::cards
