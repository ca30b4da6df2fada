// What a currency view is made from: every input it is refreshed for moves the value it compares,
// and an input it does not show leaves both as they were.

#include "currency/FxContext.h"
#include "interface/PriceQuotes.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"
#include "ui/Theme.h"
#include "ui/page/CurrentViewInputs.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace viewInputsTest {

using namespace pennrook;

namespace {

// Never emits by itself: its map stays empty and a refresh ends at once, so a quotes signal in the
// test can only come from the test.
class StillQuotes : public app::PriceQuotes {
public:
    const QuoteMap& quotes() const override { return m_quotes; }
    QCoro::Task<> refresh(QStringList) override { co_return; }

private:
    QuoteMap m_quotes;
};

}  // namespace

TEST(ViewInputs, EveryInputAViewIsRefreshedForMovesWhatItCompares)
{
    StillQuotes quotes;
    currency::FxContext rates;
    const features::CurrencyViewContext context{nullptr, nullptr, &quotes, &rates};
    QWidget view;
    int refreshes = 0;
    features::followCurrencyInputs(&view, context, [&] { ++refreshes; });
    view.show();

    auto& display = locale::AmountDisplayStore::shared();
    auto& language = locale::LanguageStore::shared();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool shown;
    };
    // The setters flip or swap the current value, so each is a real change whatever state the
    // shared stores start in. The rates, quotes and theme cases only emit a signal and alter no
    // data, so the compared value must move on the signal alone. The last case is the
    // counterexample: it changes a setting the view does not show.
    const Case cases[] = {
        {"rates", [&] { Q_EMIT rates.ratesChanged(); }, true},
        {"quotes", [&] { Q_EMIT quotes.quotesChanged(); }, true},
        {"decimals", [&] { display.setShowDecimals(!display.showDecimals()); }, true},
        {"symbol", [&] { display.setShowCurrencySymbol(!display.showCurrencySymbol()); }, true},
        {"display currency", [&] { display.setCurrencyCode(display.currencyCode() == QStringLiteral("USD") ? QStringLiteral("EUR") : QStringLiteral("USD")); }, true},
        {"theme", [] { Q_EMIT ui::Theme::shared().changed(); }, true},
        {"language", [&] { language.setLanguage(language.language() == locale::AppLanguage::en ? locale::AppLanguage::id : locale::AppLanguage::en); }, true},
        {"colour-coded amounts", [&] { display.setColorCodeAmounts(!display.colorCodeAmounts()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both readings are taken before the change, so each case is judged by its own effect and
        // not by earlier ones.
        const features::ViewInputs before = features::inputsBesideTheDocument(context);
        const int refreshed = refreshes;
        c.change();
        EXPECT_EQ(features::inputsBesideTheDocument(context) != before, c.shown);
        // Compares with "more than", so a change may refresh the view more than once; an input
        // that isn't shown must not refresh it at all.
        EXPECT_EQ(refreshes > refreshed, c.shown);
    }
}

}  // namespace viewInputsTest
