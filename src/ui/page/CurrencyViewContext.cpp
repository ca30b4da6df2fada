#include "ui/page/CurrencyViewContext.h"

#include "interface/AreaContext.h"
#include "interface/SessionState.h"
#include "ui/page/HeldChanges.h"
#include "ui/Theme.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"

namespace pennrook::features {

bool CurrencyViewContext::isDemo() const { return app && app->session().isDemo(); }

namespace {

// Connects `slot` to every input of currency views but the document (and the language).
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

void followCurrencyInputs(QWidget* view, const CurrencyViewContext& context, std::function<void()> refresh)
{
    // One follower for all of them: a page shown again refreshes once, whatever changed meanwhile.
    const std::function<void()> again = heldWhileHidden(view, std::move(refresh));
    if (context.store) QObject::connect(context.store, &app::DocumentView::stateChanged, view, again);
    connectInputsBesideTheDocument(view, context, again);
}

void countInputsBesideTheDocument(QObject* view, const CurrencyViewContext& context, quint64* changes)
{
    const auto count = [changes] { ++*changes; };
    connectInputsBesideTheDocument(view, context, count);
    QObject::connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, view, count);
}

}  // namespace pennrook::features
