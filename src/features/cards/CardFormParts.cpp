/*
 * Supplies the pieces both sheets are built from: theme names and order, the swatch and currency
 * rows, and the handling of content and dialogs that come and go. The rows only show what they are
 * given; choices travel back through callbacks or signals, and the widgets belong to the parent
 * passed in.
 */
#include "features/cards/CardFormParts.h"

#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "features/cards/CardFormModel.h"
#include "features/cards/WalletControls.h"
#include "interface/AreaContext.h"
#include "locale/Localize.h"
#include "platform/SoftAssert.h"
#include "ui/DesignTokens.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/services/CurrencyServices.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>

namespace pennrook::features::cardform {

namespace T = ui::DesignTokens;

using locale::localize;

QString themeLabel(model::CardTheme theme)
{
    // Without a default branch, compilers can warn when a theme is added but not named here. The
    // list in `themes` needs the same addition, and nothing checks that one.
    switch (theme) {
    case model::CardTheme::graphite: return localize(u"cards.themeGraphite");
    case model::CardTheme::ink: return localize(u"cards.themeInk");
    case model::CardTheme::slate: return localize(u"cards.themeSlate");
    case model::CardTheme::olive: return localize(u"cards.themeOlive");
    case model::CardTheme::clay: return localize(u"cards.themeClay");
    }
    return QString();
}

const QList<model::CardTheme>& themes()
{
    static const QList<model::CardTheme> all = {model::CardTheme::graphite, model::CardTheme::ink, model::CardTheme::slate,
                                                model::CardTheme::olive, model::CardTheme::clay};
    return all;
}

QString displaySymbol()
{
    return currency::currencySymbol(currency::displayCurrencyCode());
}

void discardContent(QWidget* content)
{
    if (!content) return;
    // Hiding comes first so the old content vanishes at once; detaching then keeps it out of the
    // sheet's children while it awaits deletion.
    content->hide();
    content->setParent(nullptr);
    content->deleteLater();
}

// If no sheet can be made, `closed` never runs, so callers cannot count on it.
void openExchangeRateSheet(QWidget* parent, app::AreaContext& app, const QString& code, std::function<void()> closed)
{
    const CurrencyServices* currencies = app.services().currency();
    PENNROOK_ASSERT(currencies, return);
    QDialog* sheet = currencies->exchangeRateSheet(app, code, parent);
    if (!sheet) return;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // With `parent` as context, the callback is dropped if the parent is destroyed first.
    QObject::connect(sheet, &QDialog::finished, parent, std::move(closed));
    // Returns immediately; the result arrives through `finished`.
    sheet->open();
}

QWidget* swatchRow(const QList<SwatchChoice>& choices, QWidget* parent)
{
    auto* swatches = new QWidget(parent);
    auto* row = new QHBoxLayout(swatches);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(T::spacing::l);
    row->addStretch();
    for (const SwatchChoice& choice : choices) {
        auto* swatch = new WalletSwatch(choice.fill, choice.label, choice.selected, swatches);
        swatch->setObjectName(choice.name);
        // The connection keeps its own copy of `choose`, so the list may be temporary, but the
        // function must not be empty.
        QObject::connect(swatch, &WalletSwatch::clicked, swatches, choice.choose);
        row->addWidget(swatch);
    }
    row->addStretch();
    return swatches;
}

WalletCurrencyRow* formCurrencyRow(RateCheckingForm& form, const std::optional<QString>& code, bool changeable,
                                   QWidget* parent)
{
    CurrencyViewContext context;
    // Filled in before the row is created, because `isDemo` is asked of this same context.
    context.app = &form.app();
    context.store = form.app().document();
    auto* row = new WalletCurrencyRow(code.value_or(currency::displayCurrencyCode()), context, changeable,
                                      !context.isDemo(), parent);
    row->setObjectName(QStringLiteral("currencyRow"));
    return row;
}

}  // namespace pennrook::features::cardform
