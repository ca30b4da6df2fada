#include "ui/page/CurrencyViewContext.h"

#include "ui/page/CurrentViewInputs.h"

#include "interface/AreaContext.h"
#include "interface/SessionState.h"
#include "model/document/AppData.h"
#include "ui/page/HeldChanges.h"
#include "ui/Theme.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"

namespace pennrook::features {

std::optional<model::AppData> CurrencyViewContext::document() const
{
    return store ? store->state() : std::nullopt;
}

bool CurrencyViewContext::isDemo() const { return app && app->session().isDemo(); }

namespace {

// Connects `slot` to every input of currency views but the document.
template <class Slot>
void connectInputsBesideTheDocument(QObject* view, const CurrencyViewContext& context, const Slot& slot)
{
    QObject::connect(&context.context(), &currency::FxContext::ratesChanged, view, slot);
    QObject::connect(&context.prices(), &app::PriceQuotes::quotesChanged, view, slot);
    auto& display = locale::AmountDisplayStore::shared();
    QObject::connect(&display, &locale::AmountDisplayStore::currencyCodeChanged, view, slot);
    QObject::connect(&display, &locale::AmountDisplayStore::showDecimalsChanged, view, slot);
    QObject::connect(&display, &locale::AmountDisplayStore::showCurrencySymbolChanged, view, slot);
    QObject::connect(&ui::Theme::shared(), &ui::Theme::changed, view, slot);
}

}  // namespace

ViewInputs inputsBesideTheDocument(const CurrencyViewContext& context)
{
    // The same inputs as those followed above, each owner counting its own changes; the language
    // is told to views by the theme as well, but a view made in one language is not current in another.
    ViewInputs inputs;
    inputs.rates = context.context().revision() + context.prices().quotesRevision();
    inputs.day = context.store ? context.store->dayClock().today() : QDate();
    inputs.display = locale::AmountDisplayStore::shared().amountsRevision() + ui::Theme::shared().revision()
                     + locale::LanguageStore::shared().revision();
    return inputs;
}

void followCurrencyInputs(QWidget* view, const CurrencyViewContext& context, std::function<void()> refresh)
{
    // One follower for all of them: a page shown again refreshes once, whatever changed meanwhile.
    const std::function<void()> again = heldWhileHidden(view, std::move(refresh));
    if (context.store) QObject::connect(context.store, &app::DocumentView::stateChanged, view, again);
    connectInputsBesideTheDocument(view, context, again);
}

}  // namespace pennrook::features
