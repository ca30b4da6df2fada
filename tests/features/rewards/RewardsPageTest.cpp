// The rewards page: what shows with no cards, with fee cards only and with earning cards; the order
// of the cards; the tiles' texts and colours; what the menu offers and what its items and the
// header button open.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"

#include "features/rewards/RewardRows.h"
#include "features/rewards/RewardsPage.h"
#include "currency/MoneyText.h"
#include "locale/DateNames.h"
#include "locale/Localize.h"
#include "ui/DesignTokens.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassControls.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/WalletRows.h"

#include <QtCore/QVariantAnimation>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>

namespace rewardsPageTest {

using namespace featuretest;
using features::rewards::RewardCardRow;
using features::rewards::RewardsPage;
using features::rewards::RewardsSheetOpeners;
namespace T = ui::DesignTokens;

namespace {

// Builds the rewards page over small documents and checks what it shows and what it opens. A test
// makes cards, installs them in the store, and only then creates the page, which reads the
// document at once and follows later installs. Actions leave the page by two ways: miles
// programmes and card editing become routes on the shared model, while redeem, loyalty and history
// go through openers handed to the page, which the tests replace with recorders. The day is fixed
// because the colour of the fee text depends on how many days away the fee is.
const QDate kRewardsPageDay(2026, 3, 10);

// The rates keep expected figures easy to work out: a charge of 1,000,000 earns 1,000,000 / 10,000
// = 100 points, or 1% = 10,000 of cashback. A fee of 0 is not the same input as no fee at all, and
// both are used below. Of the due date only month and day are stored, so the page has to work out
// the year itself.
model::CreditLine rewardsCard(const char* id, bool points, bool cashback, std::optional<double> fee = std::nullopt,
                              std::optional<QDate> due = std::nullopt)
{
    model::CreditLine l = testlite::card(id);
    if (points) {
        l.pointsProgram = model::PointsProgram{};
        l.pointsProgram->enabled = true;
        l.pointsProgram->pointsPerAmount = 10'000;
    }
    if (cashback) {
        l.cashbackProgram = model::CashbackProgram{};
        l.cashbackProgram->enabled = true;
        l.cashbackProgram->ratePercent = 1;
    }
    l.annualFee = fee;
    if (due) {
        l.annualFeeDueMonth = due->month();
        l.annualFeeDueDay = due->day();
    }
    return l;
}

// What the page asked its openers for, as "<sheet>:<line id>".
struct OpenedSheets {
    // The openers made below capture this object by address, so it must outlive the page; the
    // tests declare it before the page, which is then destroyed first.
    QStringList opened;
    RewardsSheetOpeners openers()
    {
        auto make = [this](const char* name) {
            return [this, name](app::RewardActions&, app::AppEvents&, app::DocumentView&, const features::CardServices*,
                                const QString& lineId, QWidget* parent) -> QDialog* {
                opened.append(QLatin1String(name) + u':' + lineId);
                return new QDialog(parent);
            };
        };
        // The order is fixed by position: redeem, loyalty, history. Swapping two would record the
        // wrong names without a compile error, as all three have the same type.
        return {make("redeem"), make("loyalty"), make("history")};
    }
};

QStringList rowIds(const RewardsPage& page)
{
    QStringList ids;
    for (const RewardCardRow* row : page.cardRows()) ids.append(row->line().id);
    return ids;
}

// Object names are compared instead of titles, so the checks don't depend on the language; a
// separator, written "-", is kept so that the grouping is checked too.
QStringList menuItems(QMenu* menu)
{
    QStringList names;
    for (const QAction* a : menu->actions()) names.append(a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return names;
}

class RewardsPageTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        // The base set-up comes first, and the day is set before any page is built, so fee
        // distances are counted from 10 March.
        store().setDayClockForTesting(model::calendar::Clock::atDay(kRewardsPageDay));
    }
    // One model fills three of the page's parameters. Leaving the openers out gives the page empty
    // ones, which is how a page that can't open these sheets is tested.
    std::unique_ptr<RewardsPage> page(const model::AppData& document, RewardsSheetOpeners openers = {})
    {
        install(document);
        return std::make_unique<RewardsPage>(*model, *model, *model, store(), areaContext().services().cards(),
            std::move(openers));
    }
};

}  // namespace

TEST_F(RewardsPageTest, NoPerkCardsShowTheEmptyPanelOnly)
{
    OpenedSheets sheets;
    model::CreditLine switchedOff = testlite::card("off");
    switchedOff.pointsProgram = model::PointsProgram{};
    model::CreditLine debit = rewardsCard("debit", true, true, 100'000);
    debit.type = model::CreditLineType::debitCard;
    // The first document has no cards. The second has four that must not count: one without
    // programmes, one whose points programme was never enabled, a debit card with points, cashback
    // and a fee, and a card whose fee is 0.
    const QList<QList<model::CreditLine>> documents = {
        {}, {testlite::card("plain"), switchedOff, debit, rewardsCard("zeroFee", false, false, 0)}};
    for (const QList<model::CreditLine>& lines : documents) {
        SCOPED_TRACE(lines.size());
        auto p = page(testlite::withCategories(lines), sheets.openers());
        EXPECT_TRUE(p->showsEmptyState());
        // The page is never shown in this test, so isVisible() would be false whatever the page
        // decided; isVisibleTo() tells whether the button would show along with the page.
        EXPECT_FALSE(p->redeemButton()->isVisibleTo(p.get()));
        EXPECT_EQ(p->feesTile(), nullptr);
        EXPECT_TRUE(p->cardRows().isEmpty());
    }
}

TEST_F(RewardsPageTest, FeeCardsAloneShowTwoTilesAndNoMilesActions)
{
    OpenedSheets sheets;
    auto p = page(testlite::withCategories({rewardsCard("gold", false, false, 750'000, kRewardsPageDay.addDays(31)),
                                            rewardsCard("silver", false, false, 250'000)}),
                  sheets.openers());
    EXPECT_FALSE(p->showsEmptyState());
    EXPECT_FALSE(p->redeemButton()->isVisibleTo(p.get()));
    EXPECT_EQ(p->loyaltyRow(), nullptr);
    ASSERT_NE(p->feesTile(), nullptr);
    // 750,000 + 250,000: the silver card has no due date, yet its fee counts in the sum.
    EXPECT_EQ(p->feesTile()->value(), currency::formatMoney(1'000'000));
    // 10 March plus 31 days is 10 April, as March has 31 days; the month is passed first.
    EXPECT_EQ(p->feesTile()->detail(), QStringLiteral("Next ") + locale::formatDayMonth(4, 10) + QStringLiteral(" · Bank"));
    EXPECT_EQ(p->feesTile()->detailColor(), T::inkTertiary());  // 31 days away
    EXPECT_EQ(p->cashbackTile()->detail(), locale::localize(u"cards.perksNoCashback"));
    ASSERT_EQ(p->cardRows().size(), 2);
    EXPECT_EQ(p->cardRows()[0]->milesChip(), nullptr);
    EXPECT_TRUE(p->cardRows()[0]->figureTexts().isEmpty());
    // Made without a parent, the menu belongs to the test, which must delete it.
    std::unique_ptr<QMenu> menu(p->makeCardMenu(p->cardRows()[0]->line(), nullptr));
    EXPECT_EQ(menuItems(menu.get()), (QStringList{"rewardShowInWallet", "-", "rewardEditCard"}));
}

TEST_F(RewardsPageTest, EarningCardsInOrderWithTilesAndLoyaltyRows)
{
    model::CreditLine cashback = rewardsCard("cashback", false, true);
    cashback.transactions = {testlite::charge("c1", 2'000'000, "2026-02-10")};
    model::CreditLine points = rewardsCard("points", true, false);
    points.transactions = {testlite::charge("p1", 1'000'000, "2026-02-10")};
    points.milesPrograms = QList<model::CardMilesProgram>{{"m1", "krisflyer", 3}, {"m2", "avios", 2}};
    model::CreditLine feeSoon = rewardsCard("feeSoon", true, false, 500'000, kRewardsPageDay.addDays(30));
    // The document order is the reverse of the order expected below, so a page that merely kept
    // the document's order would fail.
    model::AppData d = testlite::withCategories({points, cashback, feeSoon});
    model::RewardRedemption miles;
    miles.id = QStringLiteral("r1");
    miles.lineId = QStringLiteral("points");
    miles.kind = model::RewardRedemptionKind::miles;
    miles.catalogId = QStringLiteral("krisflyer");
    miles.miles = 1'234.5;
    miles.date = QStringLiteral("2026-02-20");
    // Copied from the redemption, then every field that differs is overwritten. The kind marks it
    // as a stated balance, and its line id belongs to none of the cards.
    model::RewardRedemption balance = miles;
    balance.id = QStringLiteral("b1");
    balance.lineId = QStringLiteral("__loyalty_balance__");
    balance.kind = model::RewardRedemptionKind::balance;
    balance.catalogId = QStringLiteral("hilton_honors");
    balance.miles = 40'000;
    balance.date = QStringLiteral("2026-03-01");
    d.rewardRedemptions = {miles, balance};
    OpenedSheets sheets;
    auto p = page(d, sheets.openers());

    EXPECT_EQ(rowIds(*p), (QStringList{"feeSoon", "cashback", "points"}));
    EXPECT_TRUE(p->redeemButton()->isVisibleTo(p.get()));
    EXPECT_EQ(p->feesTile()->detailColor(), T::negative());  // 30 days away
    EXPECT_TRUE(p->cardRows()[0]->feeIsNear());
    EXPECT_EQ(p->cashbackTile()->detail(), QStringLiteral("From 1 card"));
    // 1% of the 2,000,000 charged; the two points cards add nothing.
    EXPECT_EQ(p->cashbackTile()->value(), currency::formatMoney(20'000));
    EXPECT_EQ(p->cardRows()[1]->figureTexts(), (QStringList{currency::formatMoney(20'000)}));
    EXPECT_EQ(p->cardRows()[2]->figureTexts(), (QStringList{QStringLiteral("100")}));
    ASSERT_NE(p->cardRows()[2]->milesChip(), nullptr);
    // The chip names the first programme and counts the others. A card that earns but has no
    // programme gets a chip with a hint instead, unlike a fee-only card, which has no chip.
    EXPECT_EQ(p->cardRows()[2]->milesChip()->shownText(), QStringLiteral("KrisFlyer +1"));
    EXPECT_EQ(p->cardRows()[1]->milesChip()->shownText(), locale::localize(u"rewards.milesProgramsEmptyHint"));

    ASSERT_NE(p->loyaltyRow(), nullptr);
    // The redeemed miles and the stated 40,000 are shown apart, not added up to 41,234.5.
    EXPECT_EQ(p->loyaltyRow()->content().value->text, QStringLiteral("1,234.5 miles"));
    EXPECT_TRUE(p->loyaltyRow()->content().subtitle.contains(QStringLiteral("40,000")));
    EXPECT_EQ(p->historyRow()->content().value->text, QStringLiteral("1"));  // the balance record does not count
    // The date is that of the redemption, 20 February, although the balance record of 1 March is
    // later.
    EXPECT_TRUE(p->historyRow()->content().subtitle.contains(locale::formatDayMonth(2, 20)));
}

TEST_F(RewardsPageTest, MenusAndButtonsOpenTheirSheetsAndRoutes)
{
    model::CreditLine withMiles = rewardsCard("withMiles", true, false);
    withMiles.milesPrograms = QList<model::CardMilesProgram>{{"m1", "krisflyer", 3}};
    model::CreditLine noMiles = rewardsCard("noMiles", false, true);
    OpenedSheets sheets;
    auto p = page(testlite::withCategories({withMiles, noMiles}), sheets.openers());

    std::unique_ptr<QMenu> menu(p->makeCardMenu(withMiles, nullptr));
    // Redeem is offered although the card has no charges and so no points: a miles programme is
    // enough for the menu. The card without one can still open its programmes, but not redeem.
    EXPECT_EQ(menuItems(menu.get()),
              (QStringList{"rewardShowInWallet", "rewardMilesPrograms", "rewardRedeem", "-", "rewardEditCard"}));
    std::unique_ptr<QMenu> plain(p->makeCardMenu(noMiles, nullptr));
    EXPECT_EQ(menuItems(plain.get()), (QStringList{"rewardShowInWallet", "rewardMilesPrograms", "-", "rewardEditCard"}));

    menu->findChild<QAction*>(QStringLiteral("rewardMilesPrograms"))->trigger();
    // This item and the edit item set routes on the model, so no opener is called and nothing is
    // added to the recorded list.
    ASSERT_TRUE(model->sheet());
    EXPECT_EQ(model->sheet()->identity(), app::SheetRoute::milesPrograms(QStringLiteral("withMiles")).identity());
    menu->findChild<QAction*>(QStringLiteral("rewardEditCard"))->trigger();
    ASSERT_TRUE(model->editingCard());
    EXPECT_EQ(model->editingCard()->id, QStringLiteral("withMiles"));

    menu->findChild<QAction*>(QStringLiteral("rewardRedeem"))->trigger();
    EXPECT_EQ(p->sheetIdentifier(), QStringLiteral("redeem-withMiles"));
    // The same sheet asked for again stays; another one replaces it.
    p->openRedeem(QStringLiteral("withMiles"));
    // The header button asks for no particular card, so the identifier ends after the dash. That
    // differs from the open sheet's, and the sheet is replaced.
    p->redeemButton()->click();
    EXPECT_EQ(p->sheetIdentifier(), QStringLiteral("redeem-"));
    p->loyaltyRow()->click();
    p->historyRow()->click();
    // Five requests but four sheets: the repeated request for withMiles made no second one.
    EXPECT_EQ(sheets.opened, (QStringList{"redeem:withMiles", "redeem:", "loyalty:", "history:"}));
    EXPECT_EQ(p->sheetIdentifier(), QStringLiteral("history"));
}

TEST_F(RewardsPageTest, SheetsWithoutOpenersAreNotOffered)
{
    model::CreditLine withMiles = rewardsCard("withMiles", true, false);
    withMiles.milesPrograms = QList<model::CardMilesProgram>{{"m1", "krisflyer", 3}};
    auto p = page(testlite::withCategories({withMiles}));
    EXPECT_FALSE(p->redeemButton()->isVisibleTo(p.get()));
    std::unique_ptr<QMenu> menu(p->makeCardMenu(withMiles, nullptr));
    EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("rewardRedeem")), nullptr);
    // The row is still there and can be clicked; without an opener neither this nor a direct call
    // may leave a sheet behind.
    p->loyaltyRow()->click();
    p->openRedeem(std::nullopt);
    EXPECT_EQ(p->sheet(), nullptr);
}

TEST_F(RewardsPageTest, FollowsTheDocument)
{
    auto p = page(testlite::withCategories({}));
    EXPECT_TRUE(p->showsEmptyState());
    install(testlite::withCategories({rewardsCard("new", true, false)}));
    // The page takes up a new document some time after the install, so the test waits for it
    // before reading the rows.
    EXPECT_TRUE(eventually([&] { return !p->showsEmptyState(); }));
    EXPECT_EQ(rowIds(*p), QStringList{"new"});
}

// A card's points and cashback roll from the values shown to the new ones; with motion reduced,
// and for a figure that did not change, they stand still.
TEST_F(RewardsPageTest, CardFiguresRollToNewValuesUnlessMotionIsReduced)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        // Declared before the page, so the setting holds while the page is built and until it is
        // destroyed at the end of each pass.
        ScopedReduceMotion motion(reduced);
        model::CreditLine both = rewardsCard("both", true, true);
        both.transactions = {testlite::charge("p1", 1'000'000, "2026-02-10")};
        model::AppData d = testlite::withCategories({both});
        auto p = page(d);
        p->resize(1100, 800);
        p->show();
        ASSERT_EQ(p->cardRows().size(), 1);
        const QStringList before = p->cardRows()[0]->figureTexts();
        ASSERT_EQ(before, (QStringList{QStringLiteral("100"), currency::formatMoney(10'000)}));

        d.creditLines[0].transactions.append(testlite::charge("p2", 1'000'000, "2026-02-11"));
        install(d);
        // The rows are fetched again on each try, and once more afterwards, because pointers taken
        // before the install may no longer be valid.
        ASSERT_TRUE(eventually([&] { return p->cardRows().size() == 1 && p->cardRows()[0]->figureTexts() != before; }));
        const RewardCardRow* row = p->cardRows()[0];
        // The texts already give the final values, 2,000,000 / 10,000 = 200 points and 1% =
        // 20,000, even while the figures are still rolling towards them.
        EXPECT_EQ(row->figureTexts(), (QStringList{QStringLiteral("200"), currency::formatMoney(20'000)}));
        for (const ui::AnimatedNumber* figure : row->figures()) {
            EXPECT_EQ(figure->animation()->isRunning(), !reduced);
            // Moving the timeline to its end finishes the roll without waiting for real time, so
            // that the next install starts from figures at rest.
            figure->animation()->timeline()->setCurrentTime(figure->animation()->timeline()->duration());
            EXPECT_FALSE(figure->animation()->isRunning());
        }

        // The same figures again: nothing moves.
        install(testlite::withCategories({d.creditLines[0]}));
        // Nothing visible will change, so there is no condition to wait for; pending events are
        // run once before checking that no figure moves.
        QCoreApplication::processEvents();
        for (const ui::AnimatedNumber* figure : p->cardRows()[0]->figures()) EXPECT_FALSE(figure->animation()->isRunning());
    }
}

}  // namespace rewardsPageTest
