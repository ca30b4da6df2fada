// The automatic-prices section: the prices in use with the message that stands in for an empty
// list, the review banner in review mode, the mode switch that applies at once when it turns to
// direct, the refresh button's states and a failed refresh.

#include "app/AppModelTestSupport.h"
#include "features/assets/PriceTestQuotes.h"
#include "locale/AmountDisplayStore.h"
#include "locale/Localize.h"
#include "settings/AutoPriceSettings.h"
#include "settings/SectionContext.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryFields.h"

#include <QtWidgets/QLabel>
#include "ui/page/PriceReview.h"

namespace autoPriceSettingsTest {

using namespace apptest;
using testsupport::eventually;
using pennrook::model::AppData;
using pennrook::model::Asset;
using pennrook::model::InstrumentKind;
using pennrook::settings::AutoPriceSettings;
using Mode = pennrook::app::PriceQuotes::Mode;
namespace model = pennrook::model;
namespace locale = pennrook::locale;

namespace {

// Builds an asset whose value follows a quote: `units` times the quote's price is what it should
// be worth, while `stored` is the value it holds until that is applied. The `id` also serves as
// the name, so it is what the row titles show.
Asset followed(const char* id, InstrumentKind kind, const char* symbol, double units, double stored)
{
    Asset a;
    a.id = QString::fromLatin1(id);
    a.name = QString::fromLatin1(id);
    a.category = QStringLiteral("stock");
    a.value = stored;
    a.updatedAt = QStringLiteral("2025-03-01");
    a.pricing = model::AssetPricingMode::automatic;
    // The instrument has to be created before the lines below write through it.
    a.instrument = model::AssetInstrument{};
    a.instrument->kind = kind;
    a.instrument->symbol = QString::fromLatin1(symbol);
    a.instrument->name = a.name;
    a.units = units;
    return a;
}

// Makes a usable quote in IDR, the same currency that `SetUp` selects for display. Tests that need
// another status change it afterwards.
model::assets::Quote priced(const char* symbol, InstrumentKind kind, double price)
{
    model::assets::Quote q;
    q.symbol = QString::fromLatin1(symbol);
    q.kind = kind;
    q.price = price;
    q.currency = QStringLiteral("IDR");
    q.status = QStringLiteral("ok");
    return q;
}

// Connects the model to the fake `prices`, so that a quote or mode set there decides both what the
// section shows and what the model applies to the stored assets.
class AutoPriceSettingsTest : public settingstest::WithSectionContext<AppModelTest> {
protected:
    // The base class goes first because the model used below comes from it.
    void SetUp() override
    {
        AppModelTest::SetUp();
        locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        // Starts from the effects already in place and replaces three of them, so the others keep
        // working.
        pennrook::app::OutsideEffects effects = model->outsideEffects();
        effects.changedValuations = [this](const QList<Asset>& assets) {
            // A fixed day is passed in place of the clock's, so the valuations do not depend on
            // when the test runs.
            return model::assets::changedValuations(assets, prices.quotes(), {}, featuretest::PriceTestQuotes::kToday);
        };
        effects.pendingUpdates = [this](const QList<Asset>& assets) { return prices.pendingUpdates(assets); };
        // The mode is read on each call, so switching it later takes effect without setting the
        // effects again.
        effects.appliesPricesDirectly = [this] { return prices.mode() == Mode::direct; };
        model->setOutsideEffects(std::move(effects));
    }
    // Replaces the whole list of assets and leaves the rest of the data as it is. The list is
    // captured by value, so the change does not depend on the caller's temporary when the store
    // runs it.
    void hold(const QList<Asset>& assets)
    {
        pennrook::store::AppDataStore::Change change = [assets](const AppData& d) { return d.withAssets(assets); };
        ASSERT_TRUE(run(store().commit(std::move(change))));
    }
    // Keeps the order of the rows, so comparing the result checks the sorting too.
    static QStringList titles(const AutoPriceSettings& section)
    {
        QStringList out;
        for (auto* row : section.priceRows()) out.append(row->title());
        return out;
    }
    featuretest::PriceTestQuotes prices;
};

}  // namespace

TEST_F(AutoPriceSettingsTest, TheMessageThatStandsInForAnEmptyList)
{
    AutoPriceSettings section(context(), prices);
    // The message takes the place of a row, so the list has exactly one title even without any
    // prices.
    EXPECT_EQ(titles(section), QStringList(locale::localize(u"price.noAutoAssets")));
    EXPECT_FALSE(section.refreshButton()->isEnabled());  // nothing to refresh

    // The asset is followed but has no quote yet, so the list is still searching. That is enough
    // to enable the refresh.
    hold({followed("BBCA", InstrumentKind::stockId, "BBCA", 100, 0)});
    EXPECT_EQ(titles(section), QStringList(locale::localize(u"price.searching")));
    EXPECT_TRUE(section.refreshButton()->isEnabled());
    // Demo mode wins over the asset still held, and the section already built has to notice it.
    model->setDemo(true);
    EXPECT_EQ(titles(section), QStringList(locale::localize(u"mac.assetsDemoNoPrices")));
    EXPECT_FALSE(section.refreshButton()->isEnabled());
}

TEST_F(AutoPriceSettingsTest, PricesInUseWithTheRefreshTimeAndTheDisclaimer)
{
    // Stored as B, A, Coin and expected as A, B, Coin, so the rows do not simply follow the stored
    // order.
    hold({followed("Bank B", InstrumentKind::stockId, "BBRI", 100, 0), followed("Bank A", InstrumentKind::stockId, "BBCA", 100, 0),
          followed("Coin", InstrumentKind::crypto, "crypto:bitcoin", 1, 0)});
    model::assets::QuoteMap quotes;
    for (const auto& q : {priced("BBRI", InstrumentKind::stockId, 5'000), priced("BBCA", InstrumentKind::stockId, 9'000),
                          priced("crypto:bitcoin", InstrumentKind::crypto, 1e9)})
        quotes.insert(q.symbol, q);
    quotes[QStringLiteral("BBRI")].status = QStringLiteral("stale");
    prices.setQuotes(quotes);
    AutoPriceSettings section(context(), prices);
    EXPECT_EQ(titles(section), (QStringList{"Bank A", "Bank B", "Coin"}));
    // The stale price says so under its name.
    QStringList bankB;
    // Row 1 is Bank B after sorting, the one whose quote was made stale.
    for (auto* label : section.priceRows().at(1)->findChildren<QLabel*>()) bankB.append(label->text());
    EXPECT_TRUE(bankB.join(u'|').contains(locale::localize(u"price.stale"))) << bankB.join(u'|').toStdString();
    const QString disclaimer = locale::localize(u"price.disclaimer");
    EXPECT_TRUE(section.hints().contains(disclaimer));
    // An empty time leaves only the fixed words of the sentence, so the search works whatever time
    // is shown. No refresh has been recorded yet, so the words must be absent.
    EXPECT_FALSE(section.hints().join(u'|').contains(locale::localize(u"price.refreshed", {{u"time", QString()}}).trimmed()));

    prices.fetchedAt = QDateTime::currentDateTimeUtc();
    // Setting the field alone tells nobody, so the signal is sent by hand after the new value is
    // in place.
    Q_EMIT prices.fetchedAtChanged();
    EXPECT_EQ(section.hints().filter(locale::localize(u"price.refreshed", {{u"time", QString()}}).trimmed()).size(), 1);

    // A failed refresh says why; the list stays.
    prices.setFailure(QStringLiteral("The server could not be reached."));
    EXPECT_TRUE(section.hints().contains(
        locale::localize(u"mac.pricesRefreshFailed", {{u"reason", QStringLiteral("The server could not be reached.")}})));
    EXPECT_EQ(section.priceRows().size(), 3);
}

TEST_F(AutoPriceSettingsTest, ReviewModeShowsWhatWaitsAndTurningToDirectAppliesIt)
{
    // Both stored values differ from units times price: 100 × 10,000 is 1,000,000 against 850,000,
    // and 100 × 5,000 is 500,000 against 520,000. That gives the count of 2 in the banner.
    hold({followed("BBCA", InstrumentKind::stockId, "BBCA", 100, 850'000), followed("BBRI", InstrumentKind::stockId, "BBRI", 100, 520'000)});
    model::assets::QuoteMap quotes;
    for (const auto& q : {priced("BBCA", InstrumentKind::stockId, 10'000), priced("BBRI", InstrumentKind::stockId, 5'000)})
        quotes.insert(q.symbol, q);
    prices.setQuotes(quotes);
    AutoPriceSettings section(context(), prices);
    EXPECT_FALSE(section.reviewBanner());  // direct mode

    section.selectMode(Mode::review);
    ASSERT_TRUE(section.reviewBanner());
    EXPECT_EQ(section.reviewBanner()->title(), locale::localize(u"price.reviewBanner", {{u"count", QStringLiteral("2")}}));
    EXPECT_EQ(store().state()->assets.first().value, 850'000);  // choosing review applies nothing
    section.openReview();
    ASSERT_TRUE(section.reviewSheet());
    EXPECT_EQ(section.reviewSheet()->updates().size(), 2);
    // The sheet is closed without accepting anything, so both updates are still waiting when the
    // mode changes.
    section.reviewSheet()->close();

    section.selectMode(Mode::direct);
    // The store is written after `selectMode` returns, so the first value is awaited. The second
    // is read without a wait because both are expected to arrive in the same change.
    EXPECT_TRUE(eventually([&] { return store().state()->assets.first().value == 1'000'000; }));
    EXPECT_EQ(store().state()->assets.last().value, 500'000);
    EXPECT_FALSE(section.reviewBanner());
}

TEST_F(AutoPriceSettingsTest, WhileARefreshRunsTheButtonWaits)
{
    // An asset is needed here: with an empty list the button would be disabled anyway, and the
    // check during the refresh would prove nothing.
    hold({followed("BBCA", InstrumentKind::stockId, "BBCA", 100, 0)});
    AutoPriceSettings section(context(), prices);
    // The flag is set before the signal because the section looks at it when the signal arrives.
    prices.refreshing = true;
    Q_EMIT prices.isRefreshingChanged();
    EXPECT_FALSE(section.refreshButton()->isEnabled());
    prices.refreshing = false;
    Q_EMIT prices.isRefreshingChanged();
    EXPECT_TRUE(section.refreshButton()->isEnabled());
}

}  // namespace autoPriceSettingsTest
