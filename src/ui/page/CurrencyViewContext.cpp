#include "ui/page/CurrencyViewContext.h"

#include "interface/AreaContext.h"
#include "interface/SessionState.h"
#include "ui/page/HeldChanges.h"
#include "ui/Theme.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"

namespace pennrook::features {

bool CurrencyViewContext::isDemo() const { return app && app->session().isDemo(); }

void followCurrencyInputs(QWidget* view, const CurrencyViewContext& context, std::function<void()> refresh)
{
    // One follower for all of them: a page shown again refreshes once, whatever changed meanwhile.
    const std::function<void()> again = heldWhileHidden(view, std::move(refresh));
    if (context.store) QObject::connect(context.store, &app::DocumentView::stateChanged, view, again);
    QObject::connect(&context.context(), &currency::FxContext::ratesChanged, view, again);
    QObject::connect(&context.prices(), &app::PriceQuotes::quotesChanged, view, again);
    auto& display = locale::AmountDisplayStore::shared();
    QObject::connect(&display, &locale::AmountDisplayStore::currencyCodeChanged, view, again);
    QObject::connect(&display, &locale::AmountDisplayStore::showDecimalsChanged, view, again);
    QObject::connect(&display, &locale::AmountDisplayStore::showCurrencySymbolChanged, view, again);
    QObject::connect(&ui::Theme::shared(), &ui::Theme::changed, view, again);
}

void countInputsBesideTheDocument(QObject* view, const CurrencyViewContext& context, quint64* changes)
{
    const auto count = [changes] { ++*changes; };
    QObject::connect(&context.context(), &currency::FxContext::ratesChanged, view, count);
    QObject::connect(&context.prices(), &app::PriceQuotes::quotesChanged, view, count);
    auto& display = locale::AmountDisplayStore::shared();
    QObject::connect(&display, &locale::AmountDisplayStore::currencyCodeChanged, view, count);
    QObject::connect(&display, &locale::AmountDisplayStore::showDecimalsChanged, view, count);
    QObject::connect(&display, &locale::AmountDisplayStore::showCurrencySymbolChanged, view, count);
    QObject::connect(&ui::Theme::shared(), &ui::Theme::changed, view, count);
    QObject::connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, view, count);
}

}  // namespace pennrook::features
