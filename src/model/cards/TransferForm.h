#pragma once

#include "locale/BaseCurrency.h"
#include "model/document/CreditLine.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model::cards {

// The money-moving sheet between the user's own wallet cards: a transfer in one currency, or an
// exchange where what was paid and what arrived are both typed. Amounts are typed in the paying
// card's currency; a card without a currency of its own holds the display currency.
struct TransferForm {
    enum class Mode { transfer, exchange };

    // What the sheet reads: the document's lines, the offered wallets (accounts first, then cash),
    // the display currency and its rate (display units per base unit, for a paying card without a
    // rate of its own), and the exchange rates.
    struct Inputs {
        QList<CreditLine> lines;
        QList<CreditLine> offered;
        QString displayCode = locale::baseCurrencyCode();
        double displayRate = 1;
        bool isTopUp = false;
    };

    QString fromId;
    QString toId;
    QString amountText;
    QString feeText;
    bool showsFee = false;
    QString receivedText;
    bool receivedEdited = false;
    // The day of the move; both records are dated and converted at that day's rates.
    QDate date;

    // The sheet opened with one card preset as the source of a transfer, the target of an exchange,
    // or the target of a top-up (at most one of them).
    static TransferForm open(const Inputs& in, const std::optional<QString>& transferFromId,
                             const std::optional<QString>& exchangeIntoId, const std::optional<QString>& topUpIntoId);

    const CreditLine* card(const Inputs& in, const QString& id) const;
    QString currencyOf(const Inputs& in, const CreditLine& line) const;
    QString amountCurrency(const Inputs& in) const;
    QString toCurrency(const Inputs& in) const;
    bool isExchange(const Inputs& in) const;
    // Units of the amount's currency per base unit.
    double amountRate(const Inputs& in, const pennrook::currency::FxRates& rates) const;
    std::optional<double> amountBase(const Inputs& in, const pennrook::currency::FxRates& rates) const;
    double feeBase(const Inputs& in, const pennrook::currency::FxRates& rates) const;
    // What arrives, in the receiving card's currency.
    double receivedNumber(const Inputs& in) const;
    // A typed amount, fee or received figure in a currency, by the one reading of typed amounts
    // (never below zero, with the currency's decimals); 0 when it does not read.
    static double plain(const QString& text, const QString& code);
    // The same for a figure canSave has already found readable in its own currency.
    static double plain(const QString& text);
    // Why a typed amount, fee or received figure does not read, the first in the sheet's order.
    std::optional<QString> amountIssue(const Inputs& in, const pennrook::currency::FxRates& rates) const;
    // Why the money cannot move between the two ends: both are the same card (an only card, which
    // has nowhere to go yet). None for two different ends.
    std::optional<QString> endsIssue() const;

    // Keeps the received amount at the converted amount until the user types one.
    void refreshReceived(const Inputs& in, const pennrook::currency::FxRates& rates);
    void setTo(const Inputs& in, const QString& id, const pennrook::currency::FxRates& rates);

    // The rate of one unit of the dearer currency: today's, and what the user actually got.
    std::optional<QString> dailyRateText(const Inputs& in, const pennrook::currency::FxRates& rates) const;
    std::optional<QString> ownRateText(const Inputs& in, const pennrook::currency::FxRates& rates) const;
    // What the exchange cost against today's rate, in the main currency with its share: "Rp50,000 ·
    // 3.1%"; nothing below 0.05 % or for a gain.
    std::optional<QString> exchangeCostText(const Inputs& in, const pennrook::currency::FxRates& rates) const;

    bool canSave(const Inputs& in, const pennrook::currency::FxRates& rates) const;
    bool showsModeSwitch(const Inputs& in) const;
    void selectMode(const Inputs& in, Mode mode, const pennrook::currency::FxRates& rates);
    QString titleKey(const Inputs& in) const;
    QString saveKey(const Inputs& in) const;
};

// The rate of one unit of the dearer of two currencies in the other, "$1 = Rp16,000".
QString unitRateText(double x, const QString& xCode, double y, const QString& yCode);

}  // namespace pennrook::model::cards
