// The assets page as a user reaches it: the empty state, the category stack and its selection, the
// asset cards that open on a first click and open their item on a second, the currencies card and
// the delete confirmation, against a demonstration document that changes at once.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"

#include "features/assets/AssetsPage.h"
#include "locale/AmountDisplayStore.h"
#include "locale/Localize.h"
#include "model/assets/AssetTexts.h"
#include "model/categories/CategoryLabels.h"
#include "ui/controls/GlassControls.h"
#include "ui/page/AssetCards.h"

#include <QtTest/QTest>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace assetsPageTest {

using namespace featuretest;
using features::AssetPickCard;
using features::AssetValueCard;
using features::assets::AssetsPage;
using model::AppData;
using model::Asset;

namespace {

Asset owned(const char* id, const char* category, double value)
{
    Asset a;
    a.id = QString::fromLatin1(id);
    a.name = QString::fromLatin1(id);
    a.category = QString::fromLatin1(category);
    a.value = value;
    a.updatedAt = QStringLiteral("2025-03-01");
    return a;
}

Asset followed(const char* id, double value)
{
    Asset a = owned(id, "stock", value);
    a.pricing = model::AssetPricingMode::automatic;
    a.instrument = model::AssetInstrument{};
    a.instrument->symbol = QString::fromLatin1(id);
    a.units = 10;
    return a;
}

model::CreditLine debitLine(const char* id, double limit, std::optional<QString> currency = std::nullopt)
{
    model::CreditLine l;
    l.id = QString::fromLatin1(id);
    l.type = model::CreditLineType::debitCard;
    l.bankName = QStringLiteral("BCA");
    l.productName = QString::fromLatin1(id);
    l.totalLimit = limit;
    l.currency = std::move(currency);
    l.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
    return l;
}

class AssetsViews : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        store().setDayClockForTesting(model::Clock::atDay(QDate(2025, 3, 10)));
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
};

}  // namespace

TEST_F(AssetsViews, EmptyDocumentInvitesTheFirstAsset)
{
    install(AppData::empty());
    AssetsPage page(*model, store());
    page.resize(1100, 800);
    page.show();
    auto* empty = page.findChild<QWidget*>(QStringLiteral("noAssets"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_TRUE(page.categoryCards().isEmpty());
    QTest::mouseClick(page.findChild<QAbstractButton*>(QStringLiteral("addAsset")), Qt::LeftButton);
    EXPECT_EQ(model->addForm(), app::AddForm::asset);

    // Debit cards alone are holdings: no empty state.
    install(AppData::empty().withCreditLines({debitLine("wallet", 500'000)}));
    EXPECT_FALSE(empty->isVisible());
    EXPECT_EQ(names(page.categoryCards()), QStringList(model::assetCategoryLabel(QStringLiteral("cash"))));
}

TEST_F(AssetsViews, CategoriesAndCardsFollowTheSelection)
{
    install(AppData::empty()
                .withAssets({owned("Gold bar", "jewellery", 5'000'000), followed("BBCA", 9'000'000), owned("House", "property", 900'000'000),
                             owned("Ring", "jewellery", 2'000'000), owned("Watch", "jewellery", 3'000'000)})
                .withCreditLines({debitLine("Payroll", 4'000'000)}));
    AssetsPage page(*model, store());
    page.resize(1100, 900);
    page.show();
    QCoreApplication::processEvents();

    // Largest category first; the first is shown with its largest asset open.
    ASSERT_EQ(page.categoryCards().size(), 4);
    EXPECT_EQ(page.selectedCategory(), QStringLiteral("property"));
    EXPECT_EQ(page.openCardId(), QStringLiteral("House"));

    page.selectCategory(QStringLiteral("jewellery"));
    EXPECT_EQ(names(page.assetCards()), (QStringList{"Gold bar", "Watch", "Ring"}));
    EXPECT_EQ(page.openCardId(), QStringLiteral("Gold bar"));
    // The last card always shows its details; the first (open) one too; the middle one not.
    const auto cards = page.assetCards();
    EXPECT_TRUE(cards[0]->fields().showsDetails);
    EXPECT_FALSE(cards[1]->fields().showsDetails);
    EXPECT_TRUE(cards[2]->fields().showsDetails);
    // Shades darken down the stack; the share is of the category.
    EXPECT_EQ(cards[2]->fields().face.hex, model::assets::shadedHex(cards[0]->fields().face.hex, 2, 3));
    EXPECT_NE(cards[2]->fields().face.hex, cards[0]->fields().face.hex);
    EXPECT_EQ(cards[2]->fields().badge, QStringLiteral("20%"));

    // First click opens a card, a second one opens the hand-valued asset's form.
    click(page.assetCards()[1]);
    EXPECT_EQ(page.openCardId(), QStringLiteral("Watch"));
    EXPECT_FALSE(model->editingAsset());
    click(page.assetCards()[1]);
    ASSERT_TRUE(model->editingAsset());
    EXPECT_EQ(model->editingAsset()->id, QStringLiteral("Watch"));

    // A followed holding opens its detail sheet on the second click.
    page.selectCategory(QStringLiteral("stock"));
    click(page.assetCards()[0]);
    ASSERT_TRUE(model->sheet());
    EXPECT_EQ(model->sheet()->kind, app::SheetRoute::Kind::asset);
    EXPECT_EQ(model->sheet()->key, QStringLiteral("BBCA"));

    // When the chosen category empties, the selection falls back to the largest category.
    AppData doc = *store().state();
    doc.assets.removeIf([](const Asset& a) { return a.category == u"stock"; });
    install(doc);
    EXPECT_EQ(page.selectedCategory(), QStringLiteral("property"));
}

TEST_F(AssetsViews, AHoldingWithLotsShowsItsGainOverWhatItsUnitsCost)
{
    // Ten units bought at 750,000 for 7,500,000 are now worth 9,000,000: up 20%, and the details
    // name the cost and the unrealised gain rather than the quote's day move.
    Asset bbca = followed("BBCA", 9'000'000);
    model::AssetLot lot;
    lot.id = QStringLiteral("lot-1");
    lot.date = QStringLiteral("2025-01-15");
    lot.units = 10;
    lot.price = 750'000;
    bbca.lots = QList<model::AssetLot>{lot};
    install(AppData::empty().withAssets({bbca}));
    AssetsPage page(*model, store());
    page.resize(1100, 900);
    page.show();
    QCoreApplication::processEvents();

    const auto cards = page.assetCards();
    ASSERT_EQ(cards.size(), 1);
    ASSERT_TRUE(cards[0]->fields().change);
    EXPECT_TRUE(cards[0]->fields().change->up);
    EXPECT_EQ(cards[0]->fields().change->text,
              model::assets::assetCardChange(bbca, std::nullopt, 7'500'000)->text);
    auto* stats = cards[0]->findChild<features::AssetCardStats*>();
    ASSERT_TRUE(stats);
    QStringList labels;
    for (const auto& item : stats->items()) labels.append(item.first);
    EXPECT_TRUE(labels.contains(locale::localize(u"price.cost"))) << labels.join(u", ").toStdString();
}

TEST_F(AssetsViews, WalletCardOpensItsCardPageAndCurrenciesCardNeedsTwoCurrencies)
{
    ScopedRates rates(testlite::rates({{"USD", 16'000}}));
    install(AppData::empty().withCreditLines({debitLine("Payroll", 4'000'000)}));
    AssetsPage page(*model, store());
    page.resize(1100, 900);
    page.show();
    EXPECT_FALSE(page.currenciesCard());
    ASSERT_EQ(page.assetCards().size(), 1);
    EXPECT_TRUE(page.assetCards()[0]->fields().face.wallet);
    click(page.assetCards()[0]);  // already open: the only card
    EXPECT_EQ(model->page(), app::Page::debitCards);
    EXPECT_EQ(model->focusCardID(), QStringLiteral("Payroll"));

    install(AppData::empty().withCreditLines({debitLine("Payroll", 4'000'000), debitLine("Dollars", 1'600'000, QStringLiteral("USD"))}));
    ASSERT_TRUE(page.currenciesCard());
    // With the currencies card closing the stack no category card is whole.
    for (auto* card : page.categoryCards()) EXPECT_FALSE(card->fields().isWhole);
}

TEST_F(AssetsViews, DeleteAsksFirstWithTheAssetsName)
{
    install(AppData::empty().withAssets({owned("Car", "vehicle", 150'000'000)}));
    AssetsPage page(*model, store());
    page.askToDelete(store().state()->assets.first());
    QMessageBox* box = page.deleteConfirmation();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), locale::localize(u"mac.delete", {{u"value", QStringLiteral("Car")}}));
    EXPECT_EQ(box->informativeText(), locale::localize(u"mac.removedHereYourIphone"));
    box->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->click();
    EXPECT_TRUE(eventually([&] { return store().state()->assets.isEmpty(); }));
}

}  // namespace assetsPageTest
