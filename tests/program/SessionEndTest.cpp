// What the areas keep beyond one page (figures worked out from the document, faces drawn, bill
// names recognised) goes with the session: once the document is let go of, nothing of it stays in
// memory, and the pages made for the next account work out their own figures.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"
#include "features/assets/AssetPageParts.h"

#include "currency/FxContext.h"
#include "features/cards/WalletFaceCache.h"
#include "features/statistics/StatisticsPageData.h"
#include "features/transactions/TransactionsPageData.h"
#include "model/assets/AssetFigures.h"
#include "model/assets/KeptNetWorthParts.h"
#include "model/assets/NetWorth.h"
#include "model/bills/BillBrand.h"
#include "model/cards/CardInspection.h"
#include "model/cards/KeptCardFigures.h"
#include "model/statistics/StatsFiguresMemo.h"
#include "model/transactions/TransactionsPageFigures.h"
#include "program/Composition.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <functional>

namespace sessionEndTest {

using namespace pennrook;
namespace st = features::statistics;
namespace tx = features::transactions;

namespace {

const model::calendar::Clock kMarch = model::calendar::Clock::atDay(QDate(2025, 3, 10));

// An account's document: one credit card ("credit", the same id in every account) with one charge
// not billed yet, a spending entry and a bill.
model::AppData account(double charge, const char* bill)
{
    model::Transaction unbilled = testlite::charge("c", charge);
    unbilled.billed = false;
    model::AppData d =
        testlite::withCategories({testlite::card("credit", model::CreditLineType::creditCard, std::nullopt, {unbilled})});
    d.spendingEntries = {testlite::entry("e", charge / 10)};
    model::Bill b;
    b.id = QStringLiteral("b");
    b.name = QLatin1String(bill);
    d.bills = {b};
    return d;
}

std::shared_ptr<const currency::FxRates> rates() { return currency::FxContext::shared().snapshot(); }

// One kept result: how a page fills it from the bound document, and whether it holds anything.
struct Kept {
    const char* name;
    std::function<void(app::DocumentView&)> fill;
    std::function<bool()> holds;
};

const QList<Kept>& everyKeptResult()
{
    static const QList<Kept> kept = {
        {"net worth parts", [](app::DocumentView& d) { model::assets::KeptNetWorthParts::shared().of(*d.state(), rates()); },
         [] { return model::assets::KeptNetWorthParts::shared().holds(); }},
        {"statistics figures",
         [](app::DocumentView& d) {
             st::statisticsFigures(model::statistics::StatsFiguresMemo::shared(), d, model::statistics::StatsPeriodKind::month,
                                   0);
         },
         [] { return model::statistics::StatsFiguresMemo::shared().keptPeriods() > 0; }},
        {"transactions page figures", [](app::DocumentView& d) { tx::pageData(d, tx::PageState{}); },
         [] { return model::transactions::KeptPageFigures::shared().holds(); }},
        {"card inspector figures",
         [](app::DocumentView& d) {
             model::cards::KeptCardFigures::shared().unbilledAmount(d.state()->creditLines.first(), rates(), kMarch);
         },
         [] { return model::cards::KeptCardFigures::shared().cardCount() > 0; }},
        {"wallet faces",
         [](app::DocumentView& d) {
             QImage target(400, 260, QImage::Format_ARGB32_Premultiplied);
             target.fill(Qt::transparent);
             QPainter painter(&target);
             features::WalletFaceCache::shared().paintFace(painter, QRectF(10, 10, 340, 214), d.state()->creditLines.first(),
                                                           std::nullopt, 16);
         },
         [] { return features::WalletFaceCache::shared().count() > 0; }},
        {"bill brands", [](app::DocumentView& d) { model::bills::BillBrand::forName(d.state()->bills.first().name); },
         [] { return model::bills::BillBrand::namesKept() > 0; }},
        {"wallet balances",
         [](app::DocumentView& d) { model::assets::WalletBalanceMemo::shared().balance(d.state()->creditLines.first(), *rates()); },
         [] { return model::assets::WalletBalanceMemo::shared().holds(); }},
        {"currency holdings",
         [](app::DocumentView& d) { features::assets::keptCurrencyHoldings(d.state(), rates(), QStringLiteral("IDR")); },
         [] { return features::assets::keepsCurrencyHoldings(); }},
        {"asset history periods",
         [](app::DocumentView& d) {
             features::assets::keptHistoryPeriodKeys(d.state()->assetCategoryHistory, model::assets::HistoryPeriod::monthly,
                                                     QStringLiteral("2025-03"));
         },
         [] { return features::assets::keepsHistoryPeriodKeys(); }},
    };
    return kept;
}

class SessionEnd : public featuretest::SheetTest {
protected:
    void SetUp() override
    {
        program::registerAreas();
        SheetTest::SetUp();
        // The hook the areas' kept results are let go of by: the views' context of the model.
        (void)areaContext();
        install(account(120'000, "Netflix"));
    }
    app::DocumentView& document() { return *model->document(); }
    void fillEveryKeptResult()
    {
        for (const Kept& k : everyKeptResult()) {
            k.fill(document());
            ASSERT_TRUE(k.holds()) << k.name << " keeps nothing to begin with";
        }
    }
    std::unique_ptr<store::AppDataStore> anotherDocument()
    {
        return std::make_unique<store::AppDataStore>(client, model->storeEffects(), other.path());
    }
    QTemporaryDir other;
};

}  // namespace

TEST_F(SessionEnd, EveryKeptResultIsEmptyOnceTheDocumentIsLetGoOf)
{
    const struct {
        const char* how;
        std::function<void()> end;
    } ends[] = {
        {"signed out", [this] { model->unbindAccount(); }},
        {"another account's document", [this] { model->showDemo(anotherDocument()); }},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.how);
        if (!model->document()) {
            model->showDemo(std::make_unique<store::AppDataStore>(client, model->storeEffects(), folder.path()));
            install(account(120'000, "Netflix"));
        }
        fillEveryKeptResult();
        end.end();
        for (const Kept& k : everyKeptResult()) EXPECT_FALSE(k.holds()) << k.name << " still holds the last account's";
    }
}

TEST_F(SessionEnd, APageMadeForAnotherAccountShowsThatAccountsFigures)
{
    fillEveryKeptResult();
    const double firstDebt = model::assets::KeptNetWorthParts::shared().of(*document().state(), rates()).cards;

    model->showDemo(anotherDocument());
    install(account(7'000, "Spotify"));
    const model::AppData& second = *document().state();
    const model::CreditLine& card = second.creditLines.first();

    const model::assets::NetWorthParts& parts = model::assets::KeptNetWorthParts::shared().of(second, rates());
    EXPECT_EQ(parts.cards, model::assets::netWorthParts(second, *rates()).cards);
    EXPECT_NE(parts.cards, firstDebt);
    // The same card id as the first account's, with other transactions.
    EXPECT_EQ(model::cards::KeptCardFigures::shared().unbilledAmount(card, rates(), kMarch),
              model::cards::unbilledAmount(card, *rates(), kMarch));
    EXPECT_EQ(model::cards::KeptCardFigures::shared().unbilledAmount(card, rates(), kMarch), 7'000);

    model::statistics::StatsFiguresMemo& stats = model::statistics::StatsFiguresMemo::shared();
    const int statsBuilds = stats.builds();
    st::statisticsFigures(stats, document(), model::statistics::StatsPeriodKind::month, 0);
    EXPECT_EQ(stats.builds(), statsBuilds + 1);
    const int pageBuilds = model::transactions::KeptPageFigures::shared().builds();
    tx::pageData(document(), tx::PageState{});
    EXPECT_EQ(model::transactions::KeptPageFigures::shared().builds(), pageBuilds + 1);
}

}  // namespace sessionEndTest
