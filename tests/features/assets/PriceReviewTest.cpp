// The review of new prices: the assets page's banner in review mode with the count and the change
// of what waits, and the sheet whose Apply, Ignore and Apply all reach the app and the price
// service.

#include "features/FeaturesTestSupport.h"
#include "features/assets/PriceTestQuotes.h"

#include "currency/MoneyText.h"
#include "features/assets/AssetsPage.h"
#include "locale/AmountDisplayStore.h"
#include "locale/Localize.h"
#include "model/assets/PriceReview.h"
#include "ui/controls/GlassControls.h"
#include "ui/page/AssetFaces.h"
#include "ui/page/PriceReview.h"

#include <QtTest/QTest>

namespace priceReviewTest {

using namespace featuretest;
using features::PriceReviewBanner;
using features::PriceReviewSheet;
using features::assets::AssetsPage;
using model::AppData;
using model::Asset;

namespace {

Asset stock(const char* id, const char* symbol, double units, double stored)
{
    Asset a;
    a.id = QString::fromLatin1(id);
    a.name = QString::fromLatin1(id);
    a.category = QStringLiteral("stock");
    a.value = stored;
    a.updatedAt = QStringLiteral("2025-03-01");
    a.pricing = model::AssetPricingMode::automatic;
    a.instrument = model::AssetInstrument{};
    a.instrument->kind = model::InstrumentKind::stockId;
    a.instrument->symbol = QString::fromLatin1(symbol);
    a.units = units;
    return a;
}

model::assets::Quote priced(const char* symbol, double price)
{
    model::assets::Quote q;
    q.symbol = QString::fromLatin1(symbol);
    q.kind = model::InstrumentKind::stockId;
    q.price = price;
    q.currency = QStringLiteral("IDR");
    q.status = QStringLiteral("ok");
    q.asOf = PriceTestQuotes::kToday;
    return q;
}

class PriceReviewViews : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        store().setDayClockForTesting(model::calendar::Clock::atDay(QDate(2025, 3, 10)));
        // The app applies what the test's price service says has changed.
        app::OutsideEffects effects = model->outsideEffects();
        effects.changedValuations = [this](const QList<Asset>& assets) {
            return model::assets::changedValuations(assets, prices.quotes(), {}, PriceTestQuotes::kToday);
        };
        effects.pendingUpdates = [this](const QList<Asset>& assets) { return prices.pendingUpdates(assets); };
        effects.appliesPricesDirectly = [this] { return prices.mode() == app::PriceQuotes::Mode::direct; };
        model->setOutsideEffects(std::move(effects));
        // Three holdings whose new prices move them by +150,000, -20,000 and nothing at all (a
        // rate-only change would be needed for that; the third simply has no new price).
        install(AppData::empty().withAssets(
            {stock("BBCA", "BBCA", 100, 850'000), stock("BBRI", "BBRI", 100, 520'000), stock("TLKM", "TLKM", 100, 300'000)}));
        model::assets::QuoteMap quotes;
        for (const auto& q : {priced("BBCA", 10'000), priced("BBRI", 5'000), priced("TLKM", 3'000)}) quotes.insert(q.symbol, q);
        prices.setQuotes(quotes);
    }
    double valueOf(const char* id)
    {
        for (const Asset& a : store().state()->assets)
            if (a.id == QLatin1String(id)) return a.value;
        return -1;
    }
    PriceTestQuotes prices;
};

}  // namespace

TEST_F(PriceReviewViews, TheAssetsPageShowsTheBannerOnlyInReviewModeWithWhatWaits)
{
    AssetsPage page(areaContext(), store(), prices);
    page.resize(1100, 900);
    page.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(page.reviewBanner());
    EXPECT_FALSE(page.reviewBanner()->isVisible());  // direct mode: never

    prices.setMode(app::PriceQuotes::Mode::review);
    ASSERT_TRUE(page.reviewBanner()->isVisible());
    EXPECT_EQ(page.reviewBanner()->title(), locale::localize(u"price.reviewBanner", {{u"count", QStringLiteral("2")}}));
    EXPECT_EQ(page.reviewBanner()->subtitle(),
              locale::localize(u"price.reviewBannerSub",
                               {{u"delta", QChar(0x2066) + QStringLiteral("+") + currency::formatMoney(130'000) + QChar(0x2069)}}));

    // Dismissing one changes the count and the change; the button opens the sheet.
    prices.ignore(QStringLiteral("BBCA"), store().state()->assets);
    EXPECT_EQ(page.reviewBanner()->title(), QStringLiteral("New price for 1 asset"));
    EXPECT_EQ(page.reviewBanner()->subtitle(),
              locale::localize(u"price.reviewBannerSub",
                               {{u"delta", QChar(0x2066) + QStringLiteral("-") + currency::formatMoney(20'000) + QChar(0x2069)}}));
    page.reviewBanner()->button()->click();
    ASSERT_TRUE(page.reviewSheet());
    EXPECT_EQ(page.reviewSheet()->updates().size(), 1);

    // Nothing left to review: no banner.
    prices.ignore(QStringLiteral("BBRI"), store().state()->assets);
    EXPECT_FALSE(page.reviewBanner()->isVisible());
}

TEST_F(PriceReviewViews, ApplyIgnoreAndApplyAllGoThroughTheAppAndThePriceService)
{
    prices.setMode(app::PriceQuotes::Mode::review);
    PriceReviewSheet sheet(*model, store(), prices);
    sheet.present();
    QCoreApplication::processEvents();
    ASSERT_EQ(sheet.updates().size(), 2);
    ASSERT_TRUE(sheet.header());
    EXPECT_EQ(sheet.header()->title(), locale::localize(u"price.reviewBanner", {{u"count", QStringLiteral("2")}}));

    // Apply: the row works until the app has written the asset, then leaves the list.
    auto* row = sheet.findChild<QWidget*>(QStringLiteral("priceReviewRow-BBCA"));
    ASSERT_TRUE(row);
    row->findChild<QAbstractButton*>(QStringLiteral("priceReviewApply"))->click();
    EXPECT_TRUE(eventually([&] { return valueOf("BBCA") == 1'000'000; }));
    EXPECT_TRUE(eventually([&] { return sheet.working().isEmpty() && sheet.updates().size() == 1; }));

    // Ignore: the price service keeps the dismissal; the document is untouched.
    sheet.findChild<QWidget*>(QStringLiteral("priceReviewRow-BBRI"))
        ->findChild<QAbstractButton*>(QStringLiteral("priceReviewIgnore"))
        ->click();
    EXPECT_TRUE(prices.ignored.contains(QStringLiteral("BBRI")));
    EXPECT_EQ(valueOf("BBRI"), 520'000);
    EXPECT_TRUE(sheet.updates().isEmpty());
    EXPECT_TRUE(sheet.findChild<QWidget*>(QStringLiteral("priceReviewEmpty")));

    // Apply all in review mode leaves dismissed updates alone; in direct mode it applies them.
    model::assets::QuoteMap quotes = prices.quotes();
    quotes[QStringLiteral("TLKM")].price = 3'500;
    prices.setQuotes(quotes);
    ASSERT_EQ(sheet.updates().size(), 1);
    sheet.header()->button()->click();
    EXPECT_TRUE(eventually([&] { return valueOf("TLKM") == 350'000; }));
    EXPECT_EQ(valueOf("BBRI"), 520'000);
    prices.setMode(app::PriceQuotes::Mode::direct);
    run(model->applyAllPriceUpdates());
    EXPECT_EQ(valueOf("BBRI"), 500'000);
}

TEST_F(PriceReviewViews, RowsShowTheChangeAndItsPercentage)
{
    prices.setMode(app::PriceQuotes::Mode::review);
    PriceReviewSheet sheet(*model, store(), prices);
    sheet.present();
    QCoreApplication::processEvents();
    const auto percents = sheet.findChildren<features::AssetPill*>(QStringLiteral("priceReviewPercent"));
    ASSERT_EQ(percents.size(), 2);
    QStringList texts;
    for (auto* p : percents) texts.append(p->text());
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"+17.6%", "-3.8%"}));
    EXPECT_EQ(model::assets::reviewDeltaText(0, currency::MoneyDisplay::current()),
              QChar(0x2066) + currency::formatMoney(0) + QChar(0x2069));
}

}  // namespace priceReviewTest
