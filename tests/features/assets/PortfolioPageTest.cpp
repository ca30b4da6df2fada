// The portfolio page as a user reaches it: the empty state, holdings of two kinds with the kind
// picked and the holding opened, the refresh button and the failure of the last refresh, against a
// demonstration document that changes at once.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"
#include "features/assets/PriceTestQuotes.h"

#include "currency/MoneyText.h"
#include "features/assets/AssetFormSheet.h"
#include "features/assets/PortfolioPage.h"
#include "locale/AmountDisplayStore.h"
#include "locale/Localize.h"
#include "model/assets/PortfolioFigures.h"
#include "ui/Spin.h"
#include "ui/controls/ColorDot.h"
#include "ui/controls/GlassSpinButton.h"
#include "features/assets/AssetCards.h"
#include "ui/page/AssetSummary.h"

#include <QtTest/QTest>
#include <QtCore/QTimeZone>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace portfolioPageTest {

using namespace featuretest;
using features::AssetPickCard;
using features::AssetValueCard;
using features::assets::PortfolioPage;
using model::AppData;
using model::Asset;
using model::InstrumentKind;

namespace {

Asset followed(const char* id, InstrumentKind kind, const char* symbol, double value)
{
    Asset a;
    a.id = QString::fromLatin1(id);
    a.name = QString::fromLatin1(id);
    a.category = QStringLiteral("stock");
    a.value = value;
    a.updatedAt = QStringLiteral("2025-03-01");
    a.pricing = model::AssetPricingMode::automatic;
    a.instrument = model::AssetInstrument{};
    a.instrument->kind = kind;
    a.instrument->symbol = QString::fromLatin1(symbol);
    a.instrument->name = a.name;
    a.units = 10;
    return a;
}

class PortfolioViews : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        store().setDayClockForTesting(model::calendar::Clock::atDay(QDate(2025, 3, 10)));
    }
    static QStringList names(const QList<AssetValueCard*>& cards)
    {
        QStringList out;
        for (auto* c : cards) out.append(c->fields().name);
        return out;
    }
    static QStringList names(const QList<AssetPickCard*>& cards)
    {
        QStringList out;
        for (auto* c : cards) out.append(c->fields().name);
        return out;
    }
    static void click(QWidget* card) { QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 28)); }
    PriceTestQuotes prices;
};

}  // namespace

TEST_F(PortfolioViews, WithoutHoldingsThatFollowAPriceThePageInvitesOne)
{
    Asset manual = followed("House", InstrumentKind::stockId, "X", 900);
    manual.pricing = model::AssetPricingMode::manual;
    install(AppData::empty().withAssets({manual}));
    PortfolioPage page(areaContext(), store(), prices);
    page.resize(1100, 800);
    page.show();
    auto* empty = page.findChild<QWidget*>(QStringLiteral("noHoldings"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_TRUE(page.kindCards().isEmpty());
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("portfolioSummary"))->isVisible());
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("portfolioDisclaimer"))->isVisible());
    EXPECT_TRUE(page.updatedText().isEmpty());  // never refreshed, nothing priced
    QTest::mouseClick(page.findChild<QAbstractButton*>(QStringLiteral("addAsset")), Qt::LeftButton);
    EXPECT_EQ(model->addForm(), app::AddForm::asset);
}

// The two stock markets have one colour of their own; in the breakdown the second takes another,
// and its legend entry shows the same as its part of the bar.
TEST_F(PortfolioViews, TheTwoStockMarketsAreToldApartInTheBreakdown)
{
    install(AppData::empty().withAssets({followed("BBCA", InstrumentKind::stockId, "stock:BBCA.JK", 9'000'000),
                                         followed("AAPL", InstrumentKind::stockUs, "stock:AAPL", 3'000'000)}));
    PortfolioPage page(areaContext(), store(), prices);
    page.resize(1100, 900);
    page.show();
    QCoreApplication::processEvents();
    auto* bar = page.findChild<features::AssetShareBar*>(QStringLiteral("portfolioShareBar"));
    auto* legend = page.findChild<features::AssetLegend*>(QStringLiteral("portfolioLegend"));
    ASSERT_TRUE(bar && legend);
    ASSERT_EQ(bar->parts().size(), 2);
    const auto& palette = ui::DesignTokens::chartPalette();
    EXPECT_EQ(bar->parts()[0].color, palette.at(model::assets::instrumentKindPaletteIndex(InstrumentKind::stockId)));
    EXPECT_NE(bar->parts()[1].color, bar->parts()[0].color);
    QList<ui::AdaptiveColor> dots;
    for (QWidget* child : legend->findChildren<QWidget*>())
        if (auto* dot = dynamic_cast<ui::ColorDot*>(child)) dots.append(dot->color());
    ASSERT_EQ(dots.size(), 2);
    EXPECT_EQ(dots[0], bar->parts()[0].color);
    EXPECT_EQ(dots[1], bar->parts()[1].color);
}

TEST_F(PortfolioViews, HoldingsOfTwoKindsFollowTheKindPickedAndTheCardOpened)
{
    Asset bbca = followed("BBCA", InstrumentKind::stockId, "stock:BBCA.JK", 9'000'000);
    bbca.lastPriceAt = QStringLiteral("2025-03-10");
    model::AssetLot lot;
    lot.id = QStringLiteral("lot-1");
    lot.date = QStringLiteral("2025-01-15");
    lot.units = 10;
    lot.price = 750'000;
    bbca.lots = QList<model::AssetLot>{lot};
    install(AppData::empty().withAssets({followed("BTC", InstrumentKind::crypto, "crypto:bitcoin", 2'000'000), bbca,
                                         followed("BBRI", InstrumentKind::stockId, "stock:BBRI.JK", 1'000'000),
                                         followed("ETH", InstrumentKind::crypto, "crypto:ethereum", 3'000'000)}));
    PortfolioPage page(areaContext(), store(), prices);
    page.resize(1100, 900);
    page.show();
    QCoreApplication::processEvents();

    EXPECT_EQ(page.totalText(), currency::formatMoney(15'000'000));
    // Only BBCA has a cost: 7,500,000 against its 9,000,000.
    EXPECT_TRUE(page.gainText().contains(QStringLiteral("(+20.0%)")));
    EXPECT_FALSE(page.updatedText().isEmpty());
    // Largest kind first; it is shown with its largest holding open.
    EXPECT_EQ(names(page.kindCards()), (QStringList{"IDX stock", "Crypto"}));
    EXPECT_FALSE(page.kindCards()[0]->fields().isWhole);
    EXPECT_TRUE(page.kindCards()[1]->fields().isWhole);
    EXPECT_EQ(page.activeKind(), InstrumentKind::stockId);
    EXPECT_EQ(names(page.holdingCards()), (QStringList{"BBCA", "BBRI"}));
    EXPECT_EQ(page.openCardId(), QStringLiteral("BBCA"));
    EXPECT_EQ(page.holdingCards()[0]->fields().tile.ticker, QStringLiteral("BBCA"));

    // Picking a kind opens its largest holding; a click opens another card, a second its detail.
    click(page.kindCards()[1]);
    EXPECT_EQ(page.activeKind(), InstrumentKind::crypto);
    EXPECT_EQ(names(page.holdingCards()), (QStringList{"ETH", "BTC"}));
    EXPECT_EQ(page.openCardId(), QStringLiteral("ETH"));
    click(page.holdingCards()[1]);
    EXPECT_EQ(page.openCardId(), QStringLiteral("BTC"));
    EXPECT_FALSE(model->sheet());
    click(page.holdingCards()[1]);
    ASSERT_TRUE(model->sheet());
    EXPECT_EQ(model->sheet()->kind, app::SheetRoute::Kind::asset);
    EXPECT_EQ(model->sheet()->key, QStringLiteral("BTC"));
    // The card's actions: its details and its form.
    page.holdingCards()[0]->fields().secondary->perform();
    ASSERT_TRUE(model->editingAsset());
    EXPECT_EQ(model->editingAsset()->id, QStringLiteral("ETH"));

    // The picked kind empties: the largest remaining kind is shown.
    AppData doc = *store().state();
    doc.assets.removeIf([](const Asset& a) { return a.instrument->kind == InstrumentKind::crypto; });
    install(doc);
    EXPECT_EQ(page.activeKind(), InstrumentKind::stockId);

    // Deleting asks first and goes through the app.
    page.askToDelete(doc.assets.first());
    ASSERT_TRUE(page.deleteConfirmation());
    auto* remove = page.deleteConfirmation()->findChild<QPushButton*>(QStringLiteral("confirmDelete"));
    ASSERT_TRUE(remove);
    remove->click();
    EXPECT_TRUE(eventually([&] { return store().state()->assets.size() == 1; }));
}

// A price change redraws the column in place: the holdings' cards stay the same widgets, show the
// new value and act on the holding as it is now; opening another card keeps them too.
TEST_F(PortfolioViews, ARedrawKeepsTheHoldingsCards)
{
    install(AppData::empty().withAssets({followed("BBCA", InstrumentKind::stockId, "stock:BBCA.JK", 9'000'000),
                                         followed("BBRI", InstrumentKind::stockId, "stock:BBRI.JK", 1'000'000)}));
    PortfolioPage page(areaContext(), store(), prices);
    page.resize(1100, 900);
    page.show();
    QCoreApplication::processEvents();
    const QList<AssetValueCard*> before = page.holdingCards();
    ASSERT_EQ(names(before), (QStringList{"BBCA", "BBRI"}));

    AppData doc = *store().state();
    doc.assets[1].value = 1'500'000;
    install(doc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page.holdingCards(), before);
    EXPECT_EQ(before[1]->fields().amount, currency::formatMoney(1'500'000));

    click(before[1]);
    EXPECT_EQ(page.openCardId(), QStringLiteral("BBRI"));
    EXPECT_EQ(page.holdingCards(), before);
    before[1]->fields().secondary->perform();
    ASSERT_TRUE(model->editingAsset());
    EXPECT_EQ(model->editingAsset()->value, 1'500'000);
    click(before[1]);
    ASSERT_TRUE(model->sheet());
    EXPECT_EQ(model->sheet()->key, QStringLiteral("BBRI"));
}

TEST_F(PortfolioViews, TheRefreshButtonAndAFailedRefresh)
{
    install(AppData::empty().withAssets({followed("BBCA", InstrumentKind::stockId, "stock:BBCA.JK", 9'000'000)}));
    PortfolioPage page(areaContext(), store(), prices);
    page.resize(1100, 900);
    page.show();
    QCoreApplication::processEvents();

    // Demonstration data keep their prices: the button is off and says why.
    ASSERT_TRUE(model->isDemo());
    EXPECT_FALSE(page.refreshButton()->isEnabled());
    EXPECT_EQ(page.refreshButton()->label(), locale::localize(u"mac.assetsDemoNoPrices"));
    EXPECT_TRUE(page.failureText().isEmpty());

    model->setDemo(false);
    EXPECT_TRUE(page.refreshButton()->isEnabled());
    prices.fetchedAt = QDateTime(QDate(2025, 3, 10), QTime(1, 0), QTimeZone::utc());
    prices.setFailure(QStringLiteral("The server could not be reached."));
    EXPECT_EQ(page.failureText(), locale::localize(u"mac.pricesRefreshFailed", {{u"reason", QStringLiteral("The server could not be reached.")}}));
    EXPECT_FALSE(page.updatedText().isEmpty());  // the last good refresh still shows
    // The figures stay as they were.
    EXPECT_EQ(page.totalText(), currency::formatMoney(9'000'000));

    prices.refreshing = true;
    prices.setFailure(std::nullopt);
    EXPECT_FALSE(page.refreshButton()->isEnabled());
    EXPECT_TRUE(page.failureText().isEmpty());
}

// While a refresh runs the refresh symbol turns; with motion reduced it stands still, and once the
// refresh is over it comes to rest.
TEST_F(PortfolioViews, TheRefreshSymbolTurnsWhileARefreshRuns)
{
    install(AppData::empty().withAssets({followed("BBCA", InstrumentKind::stockId, "stock:BBCA.JK", 9'000'000)}));
    model->setDemo(false);
    PortfolioPage page(areaContext(), store(), prices);
    page.resize(1100, 900);
    page.show();
    QCoreApplication::processEvents();
    ui::GlassSpinButton* button = page.refreshButton();
    EXPECT_FALSE(button->isSpinning());

    prices.setRefreshing(true);
    EXPECT_TRUE(button->isSpinning());
    ASSERT_TRUE(button->spin());
    EXPECT_TRUE(button->spin()->isTurning());
    EXPECT_FALSE(button->isEnabled());

    locale::AmountDisplayStore::shared().setReduceMotion(true);
    EXPECT_TRUE(button->isSpinning());
    EXPECT_FALSE(button->spin()->isTurning());
    EXPECT_EQ(button->spin()->angle(), 0);
    locale::AmountDisplayStore::shared().setReduceMotion(false);
    EXPECT_TRUE(button->spin()->isTurning());

    prices.setRefreshing(false);
    EXPECT_FALSE(button->isSpinning());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(eventually([&] { return !button->spin()->isTurning(); }));
    EXPECT_EQ(button->spin()->angle(), 0);
}

// The add chip of a kind's column opens the asset form in market mode, in the kind's category and
// with its search set to the kind; the empty page's button opens the general form instead (above).
TEST_F(PortfolioViews, AddingFromAKindsColumnPresetsTheKind)
{
    install(AppData::empty().withAssets({followed("Time deposit", InstrumentKind::deposit, "deposit:bca", 50'000'000),
                                         followed("BBCA", InstrumentKind::stockId, "stock:BBCA.JK", 9'000'000)}));
    PortfolioPage page(areaContext(), store(), prices);
    page.resize(1100, 900);
    page.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(page.activeKind(), InstrumentKind::deposit);
    // Columns replaced on a refresh wait hidden for their deletion.
    const auto addChip = [&]() -> QAbstractButton* {
        for (auto* chip : page.findChildren<QAbstractButton*>(QStringLiteral("addHoldingChip")))
            if (chip->isVisibleTo(&page)) return chip;
        return nullptr;
    };
    ASSERT_TRUE(addChip());
    addChip()->click();
    ASSERT_TRUE(page.addForm());
    const auto& draft = page.addForm()->draft();
    EXPECT_TRUE(draft.automatic);
    EXPECT_EQ(draft.category, QStringLiteral("savings"));
    EXPECT_FALSE(draft.categoryTouched);
    EXPECT_EQ(draft.initialKind, InstrumentKind::deposit);
    EXPECT_FALSE(model->addForm());
    page.addForm()->reject();

    page.selectKind(InstrumentKind::stockId);
    ASSERT_TRUE(addChip());
    addChip()->click();
    ASSERT_TRUE(page.addForm());
    EXPECT_EQ(page.addForm()->draft().category, QStringLiteral("stock"));
    EXPECT_EQ(page.addForm()->draft().initialKind, InstrumentKind::stockId);
    page.addForm()->reject();
}

}  // namespace portfolioPageTest
