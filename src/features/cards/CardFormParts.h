#pragma once

#include "model/document/CreditLine.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace pennrook::app {
class AreaContext;
}

namespace pennrook::features {
class RateCheckingForm;
class WalletCurrencyRow;
}  // namespace pennrook::features

// What the card sheet and the wallet sheet both draw: the theme swatches, the display currency's
// symbol, the exchange-rate sheet for a currency without a rate, and the swap of a rebuilt content.
namespace pennrook::features::cardform {

QString themeLabel(model::CardTheme theme);
// The card themes in the order the swatch rows show them.
const QList<model::CardTheme>& themes();
// The symbol of the currency amounts are shown in.
QString displaySymbol();

// Takes a form's content out of its sheet. A rebuild may come from a signal of one of the old rows:
// they go once it has returned.
void discardContent(QWidget* content);

// The exchange-rate sheet for a currency the form has no rate for yet; `closed` runs when it goes.
void openExchangeRateSheet(QWidget* parent, app::AreaContext& app, const QString& code, std::function<void()> closed);

// One colour choice of a form's swatch row.
struct SwatchChoice {
    std::array<QColor, 3> fill;
    QString label;
    QString name;
    bool selected = false;
    std::function<void()> choose;
};

// The centred row of colour swatches both forms show under their preview.
QWidget* swatchRow(const QList<SwatchChoice>& choices, QWidget* parent);

// The currency row of a card or wallet form, showing `code` (else the display currency); the caller
// follows its picks.
WalletCurrencyRow* formCurrencyRow(RateCheckingForm& form, const std::optional<QString>& code, bool changeable,
                                   QWidget* parent);

}  // namespace pennrook::features::cardform
