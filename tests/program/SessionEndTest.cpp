// What the areas keep beyond one page (figures worked out from the document, faces drawn, bill
// names recognised) goes with the account's store: once the document is let go of, nothing of it
// stays in memory, and the pages made for the next account work out their own figures.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"

#include "currency/FxContext.h"
#include "features/cards/WalletFaceCache.h"
#include "features/statistics/StatisticsPageData.h"
#include "features/transactions/TransactionsPageData.h"
#include "model/assets/AssetFigures.h"
#include "model/assets/KeptHistoryPeriodKeys.h"
#include "model/assets/KeptNetWorthParts.h"
#include "model/assets/NetWorth.h"
#include "model/bills/BillBrand.h"
#include "model/cards/CardInspection.h"
#include "model/cards/KeptCardFigures.h"
#include "model/currency/KeptCurrencyHoldings.h"
#include "model/document/KeptResultsOwner.h"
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

// Fixed rather than read from the system, so the unbilled amount does not depend on the day the
// tests run. The second test passes the same clock to the kept and to the direct calculation,
// which would otherwise not be comparable.
const model::calendar::Clock kMarch = model::calendar::Clock::atDay(QDate(2025, 3, 10));

// An account's document: one credit card ("credit", the same id in every account) with one charge
// not billed yet, a spending entry and a bill.
model::AppData account(double charge, const char* bill)
{
    // The charge has to be marked as not billed to count in unbilledAmount(); the second test
    // expects exactly this amount back, 7'000.
    model::Transaction unbilled = testlite::charge("c", charge);
    unbilled.billed = false;
    model::AppData d =
        testlite::withCategories({testlite::card("credit", model::CreditLineType::creditCard, std::nullopt, {unbilled})});
    // A tenth of the charge, so two accounts differ here too: 12'000 for a charge of 120'000, 700
    // for one of 7'000.
    d.spendingEntries = {testlite::entry("e", charge / 10)};
    model::Bill b;
    b.id = QStringLiteral("b");
    b.name = QLatin1String(bill);
    d.bills = {b};
    return d;
}

// The snapshot is shared, so a call written with *rates() has its rates until the whole expression
// is done, even though the pointer is a temporary.
std::shared_ptr<const currency::FxRates> rates() { return currency::FxContext::shared().snapshot(); }

// One kept result: how a page fills it from the bound document, and whether it holds anything.
struct Kept {
    const char* name;
    std::function<void(app::DocumentView&)> fill;
    // Takes the document anew at each call, so the same check works on the document that was
    // filled and on the one that follows it.
    std::function<bool(app::DocumentView&)> holds;
};

template <typename Kind>
Kind& keptOf(app::DocumentView& d)
{
    // Asking is enough to bring a Kind into being, as the Witness below shows. A check on how many
    // kinds an owner has must therefore come before any call of this.
    return d.kept().of<Kind>();
}

const QList<Kept>& everyKeptResult()
{
    // Made once for the process. The lambdas capture nothing and work on the document handed to
    // them, so no entry ties the list to one account. Several of them take the first credit line
    // or the first bill, so the document must have one of each, as account() gives it.
    static const QList<Kept> kept = {
        {"net worth parts", [](app::DocumentView& d) { keptOf<model::assets::KeptNetWorthParts>(d).of(*d.state(), rates()); },
         [](app::DocumentView& d) { return keptOf<model::assets::KeptNetWorthParts>(d).holds(); }},
        {"statistics figures",
         [](app::DocumentView& d) {
             // The figures returned are dropped; what matters is that the memo now has a period to
             // count.
             st::statisticsFigures(keptOf<model::statistics::StatsFiguresMemo>(d), d, model::statistics::StatsPeriodKind::month, 0);
         },
         [](app::DocumentView& d) { return keptOf<model::statistics::StatsFiguresMemo>(d).keptPeriods() > 0; }},
        {"transactions page figures", [](app::DocumentView& d) { tx::pageData(d, tx::PageState{}); },
         [](app::DocumentView& d) { return keptOf<model::transactions::KeptPageFigures>(d).holds(); }},
        {"card inspector figures",
         [](app::DocumentView& d) {
             keptOf<model::cards::KeptCardFigures>(d).unbilledAmount(d.state()->creditLines.first(), rates(), kMarch);
         },
         [](app::DocumentView& d) { return keptOf<model::cards::KeptCardFigures>(d).cardCount() > 0; }},
        {"wallet faces",
         [](app::DocumentView& d) {
             QImage target(400, 260, QImage::Format_ARGB32_Premultiplied);
             // A new QImage has undefined pixels, so it is cleared before anything is painted over
             // it.
             target.fill(Qt::transparent);
             // Declared after the image it paints on, so it is destroyed first, as Qt requires of
             // a painter and its device.
             QPainter painter(&target);
             features::walletFaces(d).paintFace(painter, QRectF(10, 10, 340, 214), d.state()->creditLines.first(), std::nullopt, 16);
         },
         [](app::DocumentView& d) { return features::walletFaces(d).count() > 0; }},
        {"bill brands",
         [](app::DocumentView& d) { keptOf<model::bills::BillBrandMemo>(d).forName(d.state()->bills.first().name); },
         [](app::DocumentView& d) { return keptOf<model::bills::BillBrandMemo>(d).size() > 0; }},
        {"wallet balances",
         [](app::DocumentView& d) {
             keptOf<model::assets::WalletBalanceMemo>(d).balance(d.state()->creditLines.first(), *rates());
         },
         [](app::DocumentView& d) { return keptOf<model::assets::WalletBalanceMemo>(d).holds(); }},
        {"currency holdings",
         [](app::DocumentView& d) {
             keptOf<model::currency::KeptCurrencyHoldings>(d).of(d.state(), rates(), QStringLiteral("IDR"));
         },
         [](app::DocumentView& d) { return keptOf<model::currency::KeptCurrencyHoldings>(d).holds(); }},
        {"asset history periods",
         [](app::DocumentView& d) {
             // account() adds no asset history itself, so holds() has to tell that the periods
             // were worked out, not that there are many of them.
             keptOf<model::assets::KeptHistoryPeriodKeys>(d).of(
                 d.state()->assetCategoryHistory, model::assets::HistoryPeriod::monthly, QStringLiteral("2025-03"));
         },
         [](app::DocumentView& d) { return keptOf<model::assets::KeptHistoryPeriodKeys>(d).holds(); }},
    };
    return kept;
}

// A kind of kept results that counts its own lives: once it is gone, so is everything kept beside
// it in the same owner.
struct Witness {
    Witness() { ++alive; }
    ~Witness() { --alive; }
    // A copy would lower the count when destroyed without having raised it, and a zero would then
    // prove nothing.
    Witness(const Witness&) = delete;
    Witness& operator=(const Witness&) = delete;
    static inline int alive = 0;
};

class SessionEnd : public featuretest::SheetTest {
protected:
    void SetUp() override
    {
        program::registerAreas();
        SheetTest::SetUp();
        install(account(120'000, "Netflix"));
    }
    // Dereferences without a check: call it only while an account is bound. After unbindAccount()
    // a test has to look at model->document() first.
    app::DocumentView& document() { return *model->document(); }
    void fillEveryKeptResult()
    {
        // An ASSERT in here ends this helper, not the test that called it; the Witness is then
        // never made.
        for (const Kept& k : everyKeptResult()) {
            k.fill(document());
            ASSERT_TRUE(k.holds(document())) << k.name << " keeps nothing to begin with";
        }
        // The reference is not needed, the asking makes the object. Exactly one may live now: a
        // second would be left over from an earlier document.
        document().kept().of<Witness>();
        ASSERT_EQ(Witness::alive, 1);
    }
    std::unique_ptr<store::AppDataStore> anotherDocument()
    {
        // Has a folder of its own, so the second account finds nothing that the first one stored
        // on disk.
        return std::make_unique<store::AppDataStore>(client, model->storeEffects(), other.path());
    }
    QTemporaryDir other;
};

}  // namespace

TEST_F(SessionEnd, EveryKeptResultGoesOnceTheDocumentIsLetGoOf)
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
        // A round that ends without a document leaves the next one nothing to fill, so the first
        // account is set up again as in SetUp().
        if (!model->document()) {
            model->showDemo(std::make_unique<store::AppDataStore>(client, model->storeEffects(), folder.path()));
            install(account(120'000, "Netflix"));
        }
        fillEveryKeptResult();
        end.end();
        // Gone at once, even while the store itself may still finish its last push.
        EXPECT_EQ(Witness::alive, 0) << "the last account's kept results outlive its document";
        if (model->document()) {
            // Must stay ahead of the loop below: holds() asks for its kind and so makes it, after
            // which kinds() would no longer be 0.
            EXPECT_EQ(document().kept().kinds(), 0);
            for (const Kept& k : everyKeptResult()) EXPECT_FALSE(k.holds(document())) << k.name << " holds the last account's";
        }
    }
}

TEST_F(SessionEnd, APageMadeForAnotherAccountShowsThatAccountsFigures)
{
    fillEveryKeptResult();
    // Copied out as a number before the switch, because the kept parts it comes from go with the
    // first document.
    const double firstDebt = keptOf<model::assets::KeptNetWorthParts>(document()).of(*document().state(), rates()).cards;

    model->showDemo(anotherDocument());
    install(account(7'000, "Spotify"));
    // Refers into the document's state, so nothing may be installed after this while `second` and
    // `card` are in use.
    const model::AppData& second = *document().state();
    const model::CreditLine& card = second.creditLines.first();

    const model::assets::NetWorthParts& parts = keptOf<model::assets::KeptNetWorthParts>(document()).of(second, rates());
    // Compared with a calculation that keeps nothing, then with the first account's debt: the
    // first shows the figure is right, the second that the two accounts could be told apart at
    // all.
    EXPECT_EQ(parts.cards, model::assets::netWorthParts(second, *rates()).cards);
    EXPECT_NE(parts.cards, firstDebt);
    // The same card id as the first account's, with other transactions.
    model::cards::KeptCardFigures& cards = keptOf<model::cards::KeptCardFigures>(document());
    EXPECT_EQ(cards.unbilledAmount(card, rates(), kMarch), model::cards::unbilledAmount(card, *rates(), kMarch));
    // Asked a second time, the answer is still this account's. Had the amount been looked up by
    // the id "credit" alone in figures carried over, it would be 120'000.
    EXPECT_EQ(cards.unbilledAmount(card, rates(), kMarch), 7'000);

    st::statisticsFigures(keptOf<model::statistics::StatsFiguresMemo>(document()), document(), model::statistics::StatsPeriodKind::month, 0);
    // The first account's fill already worked these figures out once; the new document's memo
    // starts its count afresh and stands at 1 after its own first page.
    EXPECT_EQ(keptOf<model::statistics::StatsFiguresMemo>(document()).builds(), 1);
    tx::pageData(document(), tx::PageState{});
    EXPECT_EQ(keptOf<model::transactions::KeptPageFigures>(document()).builds(), 1);
}

}  // namespace sessionEndTest
