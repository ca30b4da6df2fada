// The assets page as a user reaches it: the empty state, the category stack and its selection, the
// asset cards that open on a first click and open their item on a second, the currencies card and
// the delete confirmation, against a demonstration document that changes at once.

#include "features/FeatureDocuments.h"
#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "features/FeaturesTestSupport.h"

#include "currency/MoneyText.h"
#include "features/assets/AssetFormSheet.h"
#include "features/assets/AssetPageParts.h"
#include "features/assets/AssetsPage.h"
#include "features/assets/PriceTestQuotes.h"
#include "locale/AmountDisplayStore.h"
#include "locale/FigureTexts.h"
#include "locale/Localize.h"
#include "model/assets/AssetTexts.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryStyle.h"
#include "ui/controls/ColorDot.h"
#include "ui/controls/GlassControls.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/controls/PeriodNavigator.h"
#include "ui/entry/EntryFields.h"
#include "ui/page/AssetSummary.h"
#include "ui/page/HistoryPeriodControls.h"
#include "ui/controls/ThemedLabel.h"
#include "features/assets/AssetCards.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace assetsPageTest {

using namespace featuretest;
using features::AssetLegend;
using features::AssetShare;
using features::AssetShareBar;
using features::AssetPickCard;
using features::AssetPickRows;
using features::AssetValueCard;
using features::assets::AssetsPage;
using model::AppData;
using ui::ThemedLabel;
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

model::AssetCategorySnapshot snapshot(const char* date, const char* category, double value,
                                      std::optional<qint64> owner = std::nullopt)
{
    return {QString::fromLatin1(date), QString::fromLatin1(category), value, owner};
}

// The change row as the page writes it: the amount and the bracketed percentage each isolated.
QString changeRow(const QString& sign, double amount, const QString& percent)
{
    return QChar(0x2066) + sign + currency::formatMoney(amount) + QChar(0x2069) + u' ' + QChar(0x2066) + u'(' + percent + u')'
           + QChar(0x2069);
}

class AssetsViews : public SheetTest {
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
    // Installs the document and lets the widgets that left the page go.
    void redraw(const AppData& doc)
    {
        install(doc);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace

TEST_F(AssetsViews, EmptyDocumentInvitesTheFirstAsset)
{
    install(AppData::empty());
    AssetsPage page(areaContext(), store());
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
    EXPECT_EQ(names(page.categoryCards()), QStringList(model::categories::assetCategoryLabel(QStringLiteral("cash"), pennrook::locale::LanguageStore::shared().language(), pennrook::app::currentCategoryLooks())));
}

TEST_F(AssetsViews, CategoriesAndCardsFollowTheSelection)
{
    install(AppData::empty()
                .withAssets({owned("Gold bar", "jewellery", 5'000'000), followed("BBCA", 9'000'000), owned("House", "property", 900'000'000),
                             owned("Ring", "jewellery", 2'000'000), owned("Watch", "jewellery", 3'000'000)})
                .withCreditLines({debitLine("Payroll", 4'000'000)}));
    AssetsPage page(areaContext(), store());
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
    AssetsPage page(areaContext(), store());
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
    AssetsPage page(areaContext(), store());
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

TEST_F(AssetsViews, PeriodControlsStopAtTheNewestAndOldestRecordedPeriods)
{
    AppData doc = AppData::empty().withAssets({owned("House", "property", 900'000'000)});
    doc.assetCategoryHistory = {snapshot("2025-01-31", "property", 800'000'000), snapshot("2025-02-28", "property", 850'000'000)};
    install(doc);
    AssetsPage page(areaContext(), store());
    page.resize(1100, 900);
    page.show();
    auto* controls = page.controls();
    ASSERT_TRUE(controls->isVisible());
    auto* navigator = controls->navigator();
    // The current month is the newest: only older months are offered.
    EXPECT_EQ(controls->keys(), (QStringList{"2025-03", "2025-02", "2025-01"}));
    EXPECT_EQ(page.activeKey(), QStringLiteral("2025-03"));
    EXPECT_TRUE(navigator->previousButton()->isEnabled());
    EXPECT_FALSE(navigator->nextButton()->isEnabled());

    navigator->previousButton()->click();
    EXPECT_EQ(page.activeKey(), QStringLiteral("2025-02"));
    EXPECT_TRUE(navigator->previousButton()->isEnabled());
    EXPECT_TRUE(navigator->nextButton()->isEnabled());
    navigator->previousButton()->click();
    EXPECT_EQ(page.activeKey(), QStringLiteral("2025-01"));
    EXPECT_FALSE(navigator->previousButton()->isEnabled());
    EXPECT_TRUE(navigator->nextButton()->isEnabled());

    // By year there is only this year; each period keeps its own choice.
    page.setPeriod(model::assets::HistoryPeriod::yearly);
    EXPECT_EQ(controls->keys(), QStringList{"2025"});
    EXPECT_FALSE(navigator->previousButton()->isEnabled());
    EXPECT_FALSE(navigator->nextButton()->isEnabled());
    page.setPeriod(model::assets::HistoryPeriod::monthly);
    EXPECT_EQ(page.activeKey(), QStringLiteral("2025-01"));

    // No holdings: no controls and no summary.
    install(AppData::empty());
    EXPECT_FALSE(controls->isVisible());
}

TEST_F(AssetsViews, APastMonthSumsEachOwnersLatestSnapshot)
{
    AppData doc = AppData::empty().withAssets({owned("House", "property", 900'000'000)});
    // The user's 3 and 20 February, the partner's 10 and 25 February: only the 20th and the 25th count.
    doc.assetCategoryHistory = {snapshot("2025-02-03", "savings", 999'000'000), snapshot("2025-02-20", "savings", 100'000'000),
                                snapshot("2025-02-20", "stock", 50'000'000), snapshot("2025-02-10", "savings", 40'000'000, 7),
                                snapshot("2025-02-25", "savings", 60'000'000, 7), snapshot("2025-02-25", "vehicle", -10'000'000, 7)};
    install(doc);
    AssetsPage page(areaContext(), store());
    page.resize(1100, 900);
    page.show();
    page.selectPeriodKey(QStringLiteral("2025-02"));
    // A negative category lowers the total but takes no share of the bar.
    EXPECT_EQ(page.summaryTotalText(), currency::formatMoney(200'000'000));
    using Rows = QList<std::pair<QString, double>>;
    EXPECT_EQ(page.summary().shares, (Rows{{QStringLiteral("savings"), 160'000'000}, {QStringLiteral("stock"), 50'000'000}}));
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("assetsShareBar")));
    // Nothing recorded for January: no change row.
    EXPECT_TRUE(page.summaryChangeText().isEmpty());

    // A month without snapshots shows nothing to divide.
    page.selectPeriodKey(QStringLiteral("2024-11"));
    EXPECT_EQ(page.summaryTotalText(), currency::formatMoney(0));
    auto* none = page.findChild<QWidget*>(QStringLiteral("assetsNoBreakdown"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isVisible());
}

TEST_F(AssetsViews, ChangeAgainstThePreviousPeriod)
{
    struct Case {
        const char* name;
        model::assets::HistoryPeriod period;
        double before;  // recorded in February 2025, or for 2024 by year
        QString compared;
        QString change;  // empty: no change row
        bool up;
    };
    const QString feb = locale::localize(u"assets.vsMonth", {{u"month", locale::monthShortLabel(QStringLiteral("2025-02"))}});
    const Case cases[] = {
        {"rise", model::assets::HistoryPeriod::monthly, 80'000'000, feb, changeRow("+", 20'000'000, "+25.0%"), true},
        {"fall", model::assets::HistoryPeriod::monthly, 125'000'000, feb, changeRow("-", 25'000'000, "-20.0%"), false},
        {"flat", model::assets::HistoryPeriod::monthly, 100'000'000, feb, changeRow("", 0, "0.00%"), true},
        {"nothing before", model::assets::HistoryPeriod::monthly, 0, QString(), QString(), true},
        {"by year", model::assets::HistoryPeriod::yearly, 50'000'000,
         locale::localize(u"assets.vsMonth", {{u"month", QStringLiteral("2024")}}), changeRow("+", 50'000'000, "+100.0%"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppData doc = AppData::empty().withAssets({owned("Savings", "savings", 100'000'000)});
        const char* day = c.period == model::assets::HistoryPeriod::yearly ? "2024-12-31" : "2025-02-28";
        doc.assetCategoryHistory = {snapshot(day, "savings", c.before)};
        install(doc);
        AssetsPage page(areaContext(), store());
        page.setPeriod(c.period);
        page.show();
        EXPECT_EQ(page.summaryTotalText(), currency::formatMoney(100'000'000));
        EXPECT_EQ(page.summaryComparedText(), c.compared);
        EXPECT_EQ(page.summaryChangeText(), c.change);
        if (c.change.isEmpty()) continue;
        auto* label = page.findChild<QLabel*>(QStringLiteral("assetsSummaryChange"));
        EXPECT_EQ(label->palette().color(QPalette::WindowText),
                  ui::PaintContext::current(label).color(c.up ? ui::DesignTokens::positive() : ui::DesignTokens::negative()));
    }
}

TEST_F(AssetsViews, AutoPricedRowCountsFollowedHoldingsAndLeadsToThePortfolio)
{
    install(AppData::empty().withAssets({owned("House", "property", 900'000'000)}));
    AssetsPage page(areaContext(), store());
    EXPECT_FALSE(page.autoPricedRow());

    // Followed holdings without any price time: the count alone.
    install(AppData::empty().withAssets({followed("BBCA", 9'000'000), followed("BBRI", 4'000'000), owned("House", "property", 1)}));
    ASSERT_TRUE(page.autoPricedRow());
    EXPECT_EQ(page.autoPricedRow()->accessibleName(), locale::localize(u"assets.autoCount", {{u"count", QStringLiteral("2")}}));
    static_cast<QAbstractButton*>(page.autoPricedRow())->click();
    EXPECT_EQ(model->page(), app::Page::portfolio);

    // No holding carries a price time, but the prices were fetched: the row tells when.
    PriceTestQuotes prices;
    AssetsPage fetched(areaContext(), store(), prices);
    const QString count = locale::localize(u"assets.autoCount", {{u"count", QStringLiteral("2")}});
    EXPECT_EQ(fetched.autoPricedRow()->accessibleName(), count);
    const model::calendar::Clock& clock = store().dayClock();
    const QDateTime at = clock.now().toUTC().addSecs(-600);
    prices.fetchedAt = at;
    Q_EMIT prices.fetchedAtChanged();
    ASSERT_TRUE(fetched.autoPricedRow());
    EXPECT_EQ(fetched.autoPricedRow()->accessibleName(),
              count + QStringLiteral(" · ") +
                  model::assets::priceUpdatedText(at.toString(Qt::ISODate), locale::assetPhrases(), clock.now(), clock.timeZone()));

    // A holding's own price time comes first.
    AppData priced = *store().state();
    priced.assets[0].lastPriceAt = QStringLiteral("2024-01-05");
    install(priced);
    EXPECT_EQ(fetched.autoPricedRow()->accessibleName(),
              count + QStringLiteral(" · ") +
                  model::assets::priceUpdatedText(QStringLiteral("2024-01-05"), locale::assetPhrases(), clock.now(), clock.timeZone()));
}

TEST_F(AssetsViews, ThePeriodStepsReadOutTheirOwnTexts)
{
    install(AppData::empty().withAssets({owned("House", "property", 900'000'000)}));
    AssetsPage page(areaContext(), store());
    auto* navigator = page.findChild<ui::PeriodNavigator*>(QStringLiteral("historyPeriodNavigator"));
    ASSERT_TRUE(navigator);
    EXPECT_EQ(navigator->previousButton()->label(), locale::localize(u"mac.assetsPreviousPeriod"));
    EXPECT_EQ(navigator->nextButton()->label(), locale::localize(u"mac.assetsNextPeriod"));
}

TEST_F(AssetsViews, DeleteAsksFirstWithTheAssetsName)
{
    install(AppData::empty().withAssets({owned("Car", "vehicle", 150'000'000)}));
    AssetsPage page(areaContext(), store());
    page.askToDelete(store().state()->assets.first());
    QMessageBox* box = page.deleteConfirmation();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), locale::localize(u"mac.delete", {{u"value", QStringLiteral("Car")}}));
    EXPECT_EQ(box->informativeText(), locale::localize(u"mac.removedHereYourIphone"));
    box->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->click();
    EXPECT_TRUE(eventually([&] { return store().state()->assets.isEmpty(); }));
}

// The holding menu of both asset pages: "Open" only where the holding can be opened, then "Edit",
// a separator and "Delete", each running its own action.
TEST_F(AssetsViews, HoldingMenuOffersOpeningOnlyWhereItCan)
{
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "with open" : "without open");
        QWidget parent;
        QStringList ran;
        features::assets::AssetMenuActions actions{{}, [&] { ran << QStringLiteral("edit"); },
                                                   [&] { ran << QStringLiteral("remove"); }};
        if (opens) actions.open = [&] { ran << QStringLiteral("open"); };
        features::assets::showAssetMenu(&parent, QPoint(0, 0), std::move(actions));
        auto* menu = parent.findChild<QMenu*>();
        ASSERT_TRUE(menu);
        QStringList titles;
        for (QAction* action : menu->actions()) titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QStringList expected{locale::localize(u"mac.edit"), QStringLiteral("-"), locale::localize(u"bills.delete")};
        if (opens) expected.prepend(locale::localize(u"mac.assetsOpenHolding"));
        EXPECT_EQ(titles, expected);
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) action->trigger();
        QStringList expectedRuns{QStringLiteral("edit"), QStringLiteral("remove")};
        if (opens) expectedRuns.prepend(QStringLiteral("open"));
        EXPECT_EQ(ran, expectedRuns);
        menu->close();
    }
}

// "Update value" opens the asset's form with its value field taking the keyboard; "Edit" opens the
// same form as the window shows it, without.
TEST_F(AssetsViews, UpdateValueOpensTheFormWithItsValueFocused)
{
    install(AppData::empty().withAssets({owned("Car", "vehicle", 150'000'000)}));
    AssetsPage page(areaContext(), store());
    page.resize(1100, 900);
    page.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(page.assetCards().size(), 1);
    const AssetValueCard::Fields& fields = page.assetCards().first()->fields();
    ASSERT_TRUE(fields.primary);
    EXPECT_EQ(fields.primary->title, locale::localize(u"mac.assetsUpdateValue"));
    fields.primary->perform();
    features::assets::AssetFormSheet* form = page.updateForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->draft().name, QStringLiteral("Car"));
    auto* value = form->findChild<ui::EntryHeroAmount*>(QStringLiteral("assetValue"));
    ASSERT_TRUE(value);
    EXPECT_TRUE(eventually([&] { return form->focusWidget() == value->field(); }));
    EXPECT_FALSE(model->editingAsset());
    form->reject();

    page.assetCards().first()->fields().secondary->perform();
    ASSERT_TRUE(model->editingAsset());
    EXPECT_EQ(model->editingAsset()->id, QStringLiteral("Car"));
}

// A redraw after the document changes keeps the cards of the assets that stay (the same widgets,
// showing the new figures and acting on the new asset), lets a removed asset's card go, brings a
// new one in at its place in the stack, and keeps the open card open.
// The summary's breakdown is made again only when what it shows changes: a redraw after a change
// elsewhere keeps its widgets, a change of the shares shows the new ones.
TEST_F(AssetsViews, ARedrawKeepsTheBreakdownWhileItShowsTheSame)
{
    install(AppData::empty().withAssets({owned("Gold bar", "jewellery", 6'000'000), owned("Car", "vehicle", 4'000'000)}));
    AssetsPage page(areaContext(), store());
    page.resize(1100, 900);
    page.show();
    QCoreApplication::processEvents();
    const auto legendTexts = [&] {
        QStringList texts;
        auto* legend = page.findChild<AssetLegend*>(QStringLiteral("assetsLegend"));
        if (legend)
            for (auto* label : legend->findChildren<ThemedLabel*>()) texts.append(label->text());
        return texts;
    };
    QPointer<AssetLegend> legend = page.findChild<AssetLegend*>(QStringLiteral("assetsLegend"));
    ASSERT_TRUE(legend);
    const QStringList before = legendTexts();
    ASSERT_TRUE(before.contains(QStringLiteral("60%")) && before.contains(QStringLiteral("40%"))) << before.join(u'|').toStdString();

    AppData doc = *store().state();
    doc.assets[0].name = QStringLiteral("Gold bars");  // the shares stay
    redraw(doc);
    EXPECT_EQ(page.findChild<AssetLegend*>(QStringLiteral("assetsLegend")), legend.data());
    EXPECT_EQ(legendTexts(), before);

    // A value that moves within its percentage keeps the legend; the kept bar takes the new
    // values, as a page made afresh has them.
    const auto barValues = [](const AssetsPage& shown) {
        QList<double> values;
        if (auto* bar = shown.findChild<AssetShareBar*>(QStringLiteral("assetsShareBar")))
            for (const AssetShare& part : bar->parts()) values.append(part.value);
        return values;
    };
    doc.assets[0].value = 6'000'001;
    redraw(doc);
    EXPECT_EQ(page.findChild<AssetLegend*>(QStringLiteral("assetsLegend")), legend.data());
    EXPECT_EQ(legendTexts(), before);
    {
        AssetsPage fresh(areaContext(), store());
        ASSERT_EQ(barValues(fresh).size(), 2);
        EXPECT_EQ(barValues(page), barValues(fresh));
    }

    doc.assets[1].value = 14'000'000;  // 30% and 70% now
    redraw(doc);
    EXPECT_FALSE(legend);
    const QStringList after = legendTexts();
    EXPECT_TRUE(after.contains(QStringLiteral("30%")) && after.contains(QStringLiteral("70%"))) << after.join(u'|').toStdString();
    // A page made afresh shows the very same.
    AssetsPage fresh(areaContext(), store());
    fresh.resize(1100, 900);
    fresh.show();
    QStringList freshTexts;
    for (auto* label : fresh.findChild<AssetLegend*>(QStringLiteral("assetsLegend"))->findChildren<ThemedLabel*>())
        freshTexts.append(label->text());
    EXPECT_EQ(after, freshTexts);
}

TEST_F(AssetsViews, TwoCategoriesOfOneColourAreToldApartInTheBarAndItsLegend)
{
    // Savings and property have the same colour of their own, as have vehicle and jewellery.
    ASSERT_EQ(model::categories::categoryColor(QStringLiteral("savings"), pennrook::app::currentCategoryLooks()), model::categories::categoryColor(QStringLiteral("property"), pennrook::app::currentCategoryLooks()));
    ASSERT_EQ(model::categories::categoryColor(QStringLiteral("vehicle"), pennrook::app::currentCategoryLooks()), model::categories::categoryColor(QStringLiteral("jewellery"), pennrook::app::currentCategoryLooks()));
    install(AppData::empty().withAssets({owned("Deposit", "savings", 6'000'000), owned("Flat", "property", 4'000'000),
                                         owned("Car", "vehicle", 3'000'000), owned("Ring", "jewellery", 2'000'000)}));
    AssetsPage page(areaContext(), store());
    page.resize(1100, 900);
    page.show();
    QCoreApplication::processEvents();

    // The colours as drawn: the middle of each part of the bar, and each legend entry's dot with
    // the label beside it.
    const auto drawn = [](const AssetsPage& shown) {
        std::pair<QList<QRgb>, QList<std::pair<QString, QRgb>>> out;
        auto* bar = shown.findChild<AssetShareBar*>(QStringLiteral("assetsShareBar"));
        auto* legend = shown.findChild<AssetLegend*>(QStringLiteral("assetsLegend"));
        if (!bar || !legend) return out;
        const QImage barImage = bar->grab().toImage();
        const double scale = barImage.devicePixelRatio();
        for (const auto& [x, width] : AssetShareBar::segments(bar->parts(), bar->width()))
            out.first.append(barImage.pixel(int((x + width / 2) * scale), int(bar->height() / 2 * scale)));
        // The dot is a plain widget without a meta-object of its own, so it is told by its type.
        for (QWidget* child : legend->findChildren<QWidget*>()) {
            auto* dot = dynamic_cast<ui::ColorDot*>(child);
            if (!dot) continue;
            const QImage dotImage = dot->grab().toImage();
            const QPointF middle = dot->circle().center() * dotImage.devicePixelRatio();
            const auto* label = dot->parentWidget()->findChild<ThemedLabel*>();
            out.second.append({label ? label->text() : QString(), dotImage.pixel(middle.toPoint())});
        }
        return out;
    };
    const auto [bar, legend] = drawn(page);
    ASSERT_EQ(bar.size(), 4);
    ASSERT_EQ(legend.size(), 4);
    EXPECT_EQ(QSet<QRgb>(bar.begin(), bar.end()).size(), 4);
    const QStringList labels{model::categories::assetCategoryLabel(QStringLiteral("savings"), pennrook::locale::LanguageStore::shared().language(), pennrook::app::currentCategoryLooks()),
                             model::categories::assetCategoryLabel(QStringLiteral("property"), pennrook::locale::LanguageStore::shared().language(), pennrook::app::currentCategoryLooks()),
                             model::categories::assetCategoryLabel(QStringLiteral("vehicle"), pennrook::locale::LanguageStore::shared().language(), pennrook::app::currentCategoryLooks()),
                             model::categories::assetCategoryLabel(QStringLiteral("jewellery"), pennrook::locale::LanguageStore::shared().language(), pennrook::app::currentCategoryLooks())};
    for (qsizetype i = 0; i < 4; ++i) {
        EXPECT_EQ(legend[i].first, labels[i]);
        EXPECT_EQ(legend[i].second, bar[i]) << "the swatch of " << labels[i].toStdString();
    }
    // The first of each pair keeps its category's colour, which the category shows everywhere else.
    const auto own = [](const char* key) {
        const model::categories::AdaptiveHex hex = model::categories::categoryColor(QString::fromLatin1(key), pennrook::app::currentCategoryLooks());
        return ui::adaptiveHexColor(hex.light, hex.dark);
    };
    const auto& parts = page.findChild<AssetShareBar*>(QStringLiteral("assetsShareBar"))->parts();
    EXPECT_EQ(parts[0].color, own("savings"));
    EXPECT_EQ(parts[2].color, own("vehicle"));

    // Redrawn, and made afresh, the bar keeps its colours.
    AppData doc = *store().state();
    doc.assets[1].value = 4'100'000;
    redraw(doc);
    EXPECT_EQ(drawn(page).first, bar);
    AssetsPage fresh(areaContext(), store());
    fresh.resize(1100, 900);
    fresh.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(drawn(fresh).first, bar);
}

TEST_F(AssetsViews, ARedrawKeepsTheCardsOfTheAssetsThatStay)
{
    install(AppData::empty().withAssets(
        {owned("Gold bar", "jewellery", 5'000'000), owned("Watch", "jewellery", 3'000'000), owned("Ring", "jewellery", 2'000'000)}));
    AssetsPage page(areaContext(), store());
    page.resize(1100, 900);
    page.show();
    QCoreApplication::processEvents();
    const auto cardOf = [&](const char* id) { return page.findChild<AssetValueCard*>(QStringLiteral("assetCard-") + QLatin1String(id)); };
    click(cardOf("Watch"));
    ASSERT_EQ(page.openCardId(), QStringLiteral("Watch"));
    AssetValueCard* const gold = cardOf("Gold bar");
    AssetValueCard* const watch = cardOf("Watch");
    AssetValueCard* const ring = cardOf("Ring");
    ASSERT_TRUE(gold && watch && ring);
    QWidget* const watchDetails = watch->details();

    // One asset's value changes: every card stays, the changed one shows its new amount.
    AppData doc = *store().state();
    doc.assets[2].value = 2'500'000;
    redraw(doc);
    EXPECT_EQ(page.assetCards(), (QList<AssetValueCard*>{gold, watch, ring}));
    EXPECT_EQ(ring->fields().amount, currency::formatMoney(2'500'000));
    EXPECT_EQ(watch->details(), watchDetails);  // unchanged details are not made again
    EXPECT_TRUE(watch->fields().showsDetails);

    // One asset goes and another comes in between the two that stay.
    doc.assets.removeIf([](const Asset& a) { return a.id == u"Gold bar"; });
    doc.assets.append(owned("Brooch", "jewellery", 2'800'000));
    redraw(doc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_FALSE(cardOf("Gold bar"));
    AssetValueCard* const brooch = cardOf("Brooch");
    ASSERT_TRUE(brooch);
    EXPECT_EQ(page.assetCards(), (QList<AssetValueCard*>{watch, brooch, ring}));
    EXPECT_EQ(page.openCardId(), QStringLiteral("Watch"));
    EXPECT_TRUE(watch->fields().showsDetails);
    EXPECT_FALSE(brooch->fields().showsDetails);
    EXPECT_TRUE(brooch->isVisible());
    // Down the stack in order, each card over the one before it.
    EXPECT_LT(watch->y(), brooch->y());
    EXPECT_LT(brooch->y(), ring->y());
    const QObjectList& layers = brooch->parentWidget()->children();
    EXPECT_LT(layers.indexOf(watch), layers.indexOf(brooch));
    EXPECT_LT(layers.indexOf(brooch), layers.indexOf(ring));

    // A kept card's clicks and actions reach the asset as it is now.
    click(ring);
    EXPECT_EQ(page.openCardId(), QStringLiteral("Ring"));
    EXPECT_FALSE(watch->fields().showsDetails);
    click(ring);
    ASSERT_TRUE(model->editingAsset());
    EXPECT_EQ(model->editingAsset()->id, QStringLiteral("Ring"));
    EXPECT_EQ(model->editingAsset()->value, 2'500'000);
    auto* update = ring->findChild<QAbstractButton*>(QStringLiteral("cardPrimaryAction"));
    ASSERT_TRUE(update);
    update->click();
    ASSERT_TRUE(page.updateForm());
    EXPECT_EQ(page.updateForm()->draft().name, QStringLiteral("Ring"));
    page.updateForm()->reject();
}

// A redraw keeps the side column's category cards that stay (the same widgets, showing the new
// figures), lets a category that went leave and brings a new one in at its place, keeps the picked
// category, and a kept card's click still picks its category.
TEST_F(AssetsViews, ARedrawKeepsTheCategoryCardsThatStay)
{
    install(AppData::empty().withAssets({owned("House", "property", 900'000'000), owned("Car", "vehicle", 150'000'000),
                                         owned("Gold bar", "jewellery", 5'000'000), owned("Watch", "jewellery", 3'000'000)}));
    AssetsPage page(areaContext(), store());
    page.resize(1100, 900);
    page.show();
    QCoreApplication::processEvents();
    const auto cardOf = [&](const char* key) { return page.findChild<AssetPickCard*>(QStringLiteral("categoryCard-") + QLatin1String(key)); };
    AssetPickCard* const property = cardOf("property");
    AssetPickCard* const vehicle = cardOf("vehicle");
    AssetPickCard* const jewellery = cardOf("jewellery");
    ASSERT_TRUE(property && vehicle && jewellery);
    click(jewellery);
    ASSERT_EQ(page.selectedCategory(), QStringLiteral("jewellery"));
    EXPECT_EQ(page.categoryCards(), (QList<AssetPickCard*>{property, vehicle, jewellery}));
    EXPECT_TRUE(jewellery->property("selected").toBool());
    const auto rowsOf = [](AssetPickCard* card) { return qobject_cast<AssetPickRows*>(card->footer())->rows(); };
    QWidget* const jewelleryRows = jewellery->footer();

    // One asset's value changes: every card stays, its category shows the new sum and rows.
    AppData doc = *store().state();
    doc.assets[3].value = 4'000'000;
    redraw(doc);
    EXPECT_EQ(page.categoryCards(), (QList<AssetPickCard*>{property, vehicle, jewellery}));
    EXPECT_EQ(jewellery->fields().amount, currency::formatMoney(9'000'000));
    EXPECT_EQ(jewellery->accessibleDescription(), jewellery->fields().amount + QStringLiteral(", ") + jewellery->fields().subtitle);
    EXPECT_EQ(jewellery->footer(), jewelleryRows);
    EXPECT_EQ(rowsOf(jewellery).last(), (AssetPickRows::Row{QStringLiteral("Watch"), currency::formatMoney(4'000'000)}));
    EXPECT_TRUE(jewellery->fields().isWhole);
    EXPECT_EQ(page.selectedCategory(), QStringLiteral("jewellery"));

    // One category goes and a smaller one comes in last: it takes the whole card.
    doc.assets.removeIf([](const Asset& a) { return a.id == u"Car"; });
    doc.assets.append(owned("Savings", "savings", 1'000'000));
    redraw(doc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_FALSE(cardOf("vehicle"));
    AssetPickCard* const savings = cardOf("savings");
    ASSERT_TRUE(savings);
    EXPECT_EQ(page.categoryCards(), (QList<AssetPickCard*>{property, jewellery, savings}));
    EXPECT_TRUE(savings->isVisible());
    EXPECT_FALSE(jewellery->fields().isWhole);
    EXPECT_FALSE(jewellery->footer()->isVisibleTo(jewellery));
    EXPECT_TRUE(savings->fields().isWhole);
    EXPECT_EQ(page.selectedCategory(), QStringLiteral("jewellery"));
    EXPECT_TRUE(jewellery->property("selected").toBool());
    EXPECT_LT(property->y(), jewellery->y());
    EXPECT_LT(jewellery->y(), savings->y());

    // A kept card's click picks its category.
    click(property);
    EXPECT_EQ(page.selectedCategory(), QStringLiteral("property"));
    EXPECT_TRUE(property->property("selected").toBool());
    EXPECT_FALSE(jewellery->property("selected").toBool());
    EXPECT_EQ(names(page.assetCards()), QStringList{"House"});
}

}  // namespace assetsPageTest
