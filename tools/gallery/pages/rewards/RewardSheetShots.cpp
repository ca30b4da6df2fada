// The rewards sheets: redeeming points into miles (empty, chosen, above the balance, cashback), a
// card's miles programmes (with the add section open, and a cashback card), the loyalty balances
// and the redemption history, drawn from a household with three reward cards.

#include "gallery/Gallery.h"

#include "features/rewards/LoyaltyBalancesSheet.h"
#include "features/rewards/MilesProgramsSheet.h"
#include "features/rewards/RedeemMilesSheet.h"
#include "features/rewards/RewardSheets.h"
#include "gallery/pages/OfflineStore.h"
#include "model/rewards/RewardRedemptions.h"
#include "ui/page/services/AreaServices.h"

#include <QtCore/QDate>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

namespace pennrook::gallery::rewardSheetShots {

namespace {

using model::AppData;
using model::CardMilesProgram;
using model::CreditLine;

// Every day in this household is counted back from this fixed date, and the store's clock is set
// to it as well, so the pictures come out the same whenever they are drawn. It stands above the
// registration object because objects in one source file are initialised from top to bottom.
const QDate kRewardsShotToday(2025, 3, 20);

// Builds a credit card with no purchases and no reward programmes; the caller adds the programmes
// it needs. The id must be unique in the household, since redemptions and sheets find their card
// by it.
CreditLine rewardsShotCard(const char* id, const char* bank, const char* product, const char* last4)
{
    CreditLine l;
    l.id = QString::fromUtf8(id);
    l.type = model::CreditLineType::creditCard;
    l.bankName = QString::fromUtf8(bank);
    l.productName = QString::fromUtf8(product);
    l.last4 = QString::fromUtf8(last4);
    l.totalLimit = 50'000'000;
    l.dueDay = 12;
    l.createdAt = QStringLiteral("2024-06-01T00:00:00Z");
    return l;
}

AppData rewardsHousehold(bool withRewards)
{
    // The card has no purchases and its earning rate is set out of reach at 1e12, so the points to
    // show come from the adjustment alone. The half point in 48,250.5 puts a fractional balance in
    // the picture.
    CreditLine sky = rewardsShotCard("sky", "BCA", "Black", "4821");
    sky.pointsProgram = model::PointsProgram{};
    sky.pointsProgram->enabled = true;
    sky.pointsProgram->pointsPerAmount = 1e12;
    sky.pointsProgram->adjustment = 48'250.5;
    sky.pointsProgram->rupiahPerPoint = 2.5;
    sky.milesPrograms = QList<CardMilesProgram>{{QStringLiteral("sky-k"), QStringLiteral("krisflyer"), 200},
                                                {QStringLiteral("sky-g"), QStringLiteral("garudamiles"), 200},
                                                {QStringLiteral("sky-j"), QStringLiteral("jalmiles"), 250}};
    // The one card that earns cashback instead of points, so its sheets start from an amount of
    // money.
    CreditLine cash = rewardsShotCard("cash", "CIMB Niaga", "Platinum", "1177");
    cash.cashbackProgram = model::CashbackProgram{};
    cash.cashbackProgram->enabled = true;
    cash.cashbackProgram->ratePercent = 1;
    cash.cashbackProgram->adjustment = 1'350'000;
    cash.milesPrograms = QList<CardMilesProgram>{{QStringLiteral("cash-m"), QStringLiteral("marriott_bonvoy"), 1'500}};
    // A single miles programme and a small balance of 12,400 points; the above-balance shot
    // depends on that figure being under 15,000.
    CreditLine travel = rewardsShotCard("travel", "OCBC", "Voyage", "9034");
    travel.pointsProgram = model::PointsProgram{};
    travel.pointsProgram->enabled = true;
    travel.pointsProgram->pointsPerAmount = 1e12;
    travel.pointsProgram->adjustment = 12'400;
    travel.milesPrograms = QList<CardMilesProgram>{{QStringLiteral("travel-k"), QStringLiteral("krisflyer"), 1}};

    AppData d;
    d.creditLines = {sky, cash, travel};
    // The bare household keeps its points and cashback and loses only the miles programmes. It
    // leaves before the adjustments are raised, so sky still has 48,250.5 points, and there are no
    // redemptions or loyalty balances for the empty shots to show.
    if (!withRewards) {
        for (CreditLine& l : d.creditLines) l.milesPrograms.reset();
        return d;
    }
    namespace RR = model::rewards;
    // Redeems as if on the day itself: the redemption's date, its creation stamp and the clock
    // passed in all come from the same day, `back` days before the shot. Each call replaces `d`
    // with the returned document, so the next redemption builds on the one before. With back = 31
    // the day is 2025-02-17.
    const auto redeem = [&](const char* id, const char* line, model::RewardSource source, const char* programme, int back,
                            double amount) {
        const QDate day = kRewardsShotToday.addDays(-back);
        d = RR::redeemMiles(d, QString::fromUtf8(line), source, QString::fromUtf8(programme), model::calendar::dayKey(day), amount,
                            {QString::fromUtf8(id), model::calendar::dayKey(day) + QStringLiteral("T09:00:00Z")},
                            model::calendar::Clock::atDay(day));
    };
    // The adjustments are raised by exactly what is redeemed below, so the balances end where they
    // were meant to be: sky goes up to 90,250.5 and, less 30,000 and 12,000, returns to 48,250.5.
    // Changing a redeemed amount means changing it here too. The indexes follow the order of the
    // list above: 0 sky, 1 cash, 2 travel.
    d.creditLines[0].pointsProgram->adjustment = 48'250.5 + 30'000 + 12'000;
    d.creditLines[2].pointsProgram->adjustment = 12'400 + 5'000;
    d.creditLines[1].cashbackProgram->adjustment = 1'350'000 + 450'000;
    // The first two fall on the same day, 2025-03-18, so the history has a day with two entries as
    // well as days with one.
    redeem("r1", "sky", model::RewardSource::points, "krisflyer", 2, 30'000);
    redeem("r2", "travel", model::RewardSource::points, "krisflyer", 2, 5'000);
    redeem("r3", "cash", model::RewardSource::cashback, "marriott_bonvoy", 9, 450'000);
    redeem("r4", "sky", model::RewardSource::points, "garudamiles", 31, 12'000);
    // Forty days back is 2025-02-08, the day written out in the two creation stamps; if the shot
    // day moves, the stamps have to move with it. The garudamiles balance is dated before the
    // redemption of 2025-02-17.
    d = RR::setLoyaltyBalance(d, QStringLiteral("garudamiles"), model::calendar::dayKey(kRewardsShotToday.addDays(-40)), 18'400,
                              {QStringLiteral("b1"), QStringLiteral("2025-02-08T09:00:00Z")});
    // No card in the household has this programme, so the balances also include one that was only
    // entered by hand.
    d = RR::setLoyaltyBalance(d, QStringLiteral("hilton_honors"), model::calendar::dayKey(kRewardsShotToday.addDays(-40)), 64'000,
                              {QStringLiteral("b2"), QStringLiteral("2025-02-08T09:05:00Z")});
    return d;
}

// An offline model holding one version of the household. The day clock is set before the document
// goes in, so the store already stands on the shot day when it receives it.
struct RewardsFixture : OfflineModel {
    explicit RewardsFixture(bool withRewards) : OfflineModel(QStringLiteral("gallery.rewards.session"))
    {
        store.setDayClockForTesting(model::calendar::Clock::atDay(kRewardsShotToday));
        store.replaceState(rewardsHousehold(withRewards));
    }
};

// Both households are built on the first call, whichever is asked for, and then shared by all the
// shots here; a shot that changed the store would change the later pictures too. They are never
// deleted, because the sheets are handed references into them and must not outlive them.
RewardsFixture& rewardsFixture(bool withRewards = true)
{
    static RewardsFixture* const full = new RewardsFixture(true);
    static RewardsFixture* const bare = new RewardsFixture(false);
    return withRewards ? *full : *bare;
}

// Choosing a programme moves the focus to the amount a moment later; a picture shows no caret.
void unfocusRedeemShot()
{
    // The pending focus move has to run first; clearing the focus before it would let the caret
    // come back. There may be no focused widget at all, hence the test.
    QCoreApplication::processEvents();
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
}

// Registers the sheets under one area. The factories capture nothing and reach their fixture when
// they run, so registering builds no widget and no household. Settings such as `prepare` and
// `direction` are assigned on what addScreen returns. The sizes are left unset, unlike those of
// the rewards page.
void addRewardsShots(Registry& registry)
{
    namespace r = features::rewards;
    const QString area = QStringLiteral("rewards");

    const QString redeem = QStringLiteral("redeem");
    registry
        .addScreen(area, redeem, QStringLiteral("chosen"), QSize(),
                   [] {
                       RewardsFixture& f = rewardsFixture();
                       return r::makeRedeemMilesSheet(f.model, f.model, f.store, f.context.services().cards(),
                           QStringLiteral("sky"), nullptr);
                   })
        .prepare = [](QWidget* w) {
        // `prepare` receives the widget as a plain QWidget. The cast is unchecked, so it holds
        // only while the factory above returns this sheet type.
        auto* sheet = static_cast<r::RedeemMilesSheet*>(w);
        sheet->selectProgram(QStringLiteral("krisflyer"));
        // Below sky's 48,250.5 points, so this is the case where the balance covers the amount.
        sheet->setAmountText(QStringLiteral("20000"));
        unfocusRedeemShot();
    };
    registry
        .addScreen(area, redeem, QStringLiteral("above-balance"), QSize(),
                   [] {
                       RewardsFixture& f = rewardsFixture();
                       return r::makeRedeemMilesSheet(f.model, f.model, f.store, f.context.services().cards(),
                           QStringLiteral("travel"), nullptr);
                   })
        .prepare = [](QWidget* w) {
        // More than the 12,400 points left on travel after its redemption of 5,000; the raised
        // adjustment alone, 17,400, would have covered it.
        static_cast<r::RedeemMilesSheet*>(w)->setAmountText(QStringLiteral("15000"));
        unfocusRedeemShot();
    };
    registry.addScreen(area, redeem, QStringLiteral("cashback"), QSize(), [] {
        RewardsFixture& f = rewardsFixture();
        return r::makeRedeemMilesSheet(f.model, f.model, f.store, f.context.services().cards(),
            QStringLiteral("cash"), nullptr);
    });
    // No card is named here, and none in the bare household has a miles programme to redeem into.
    registry.addScreen(area, redeem, QStringLiteral("empty"), QSize(), [] {
        RewardsFixture& f = rewardsFixture(false);
        return r::makeRedeemMilesSheet(f.model, f.model, f.store, f.context.services().cards(), {}, nullptr);
    });
    registry
        .addScreen(area, redeem, QStringLiteral("chosen-rightToLeft"), QSize(),
                   [] {
                       RewardsFixture& f = rewardsFixture();
                       return r::makeRedeemMilesSheet(f.model, f.model, f.store, f.context.services().cards(),
                           QStringLiteral("sky"), nullptr);
                   })
        .direction = Qt::RightToLeft;

    const QString miles = QStringLiteral("miles");
    registry.addScreen(area, miles, QStringLiteral("points-card"), QSize(), [] {
        RewardsFixture& f = rewardsFixture();
        return r::makeMilesProgramsSheet(f.model, f.model, f.store, f.context.services().cards(),
            QStringLiteral("sky"), nullptr);
    });
    registry
        .addScreen(area, miles, QStringLiteral("adding"), QSize(),
                   [] {
                       RewardsFixture& f = rewardsFixture();
                       return r::makeMilesProgramsSheet(f.model, f.model, f.store, f.context.services().cards(),
                           QStringLiteral("travel"), nullptr);
                   })
        .prepare = [](QWidget* w) {
        auto* sheet = static_cast<r::MilesProgramsSheet*>(w);
        // The section is opened before a programme is chosen in it. Travel only has krisflyer, so
        // asiamiles is new to the card.
        sheet->openAddSection();
        sheet->chooseNewProgram(QStringLiteral("asiamiles"));
    };
    registry.addScreen(area, miles, QStringLiteral("cashback-card"), QSize(), [] {
        RewardsFixture& f = rewardsFixture();
        return r::makeMilesProgramsSheet(f.model, f.model, f.store, f.context.services().cards(),
            QStringLiteral("cash"), nullptr);
    });
    // Travel still earns points in the bare household; only its list of miles programmes is unset.
    registry.addScreen(area, miles, QStringLiteral("no-programs"), QSize(), [] {
        RewardsFixture& f = rewardsFixture(false);
        return r::makeMilesProgramsSheet(f.model, f.model, f.store, f.context.services().cards(),
            QStringLiteral("travel"), nullptr);
    });
    // No card has this id, so the picture shows what the sheet does when its card cannot be found.
    registry.addScreen(area, miles, QStringLiteral("card-gone"), QSize(), [] {
        RewardsFixture& f = rewardsFixture();
        return r::makeMilesProgramsSheet(f.model, f.model, f.store, f.context.services().cards(),
            QStringLiteral("gone"), nullptr);
    });

    const QString loyalty = QStringLiteral("loyalty");
    registry.addScreen(area, loyalty, QStringLiteral("balances"), QSize(), [] {
        RewardsFixture& f = rewardsFixture();
        return r::makeLoyaltyBalancesSheet(f.model, f.model, f.store, nullptr);
    });
    registry.addScreen(area, loyalty, QStringLiteral("empty"), QSize(), [] {
        RewardsFixture& f = rewardsFixture(false);
        return r::makeLoyaltyBalancesSheet(f.model, f.model, f.store, nullptr);
    });
    registry
        .addScreen(area, loyalty, QStringLiteral("balances-rightToLeft"), QSize(),
                   [] {
                       RewardsFixture& f = rewardsFixture();
                       return r::makeLoyaltyBalancesSheet(f.model, f.model, f.store, nullptr);
                   })
        .direction = Qt::RightToLeft;
    // This programme has a recorded balance, 18,400, so the editor opens on an existing entry.
    registry.addScreen(area, loyalty, QStringLiteral("editor"), QSize(), [] {
        RewardsFixture& f = rewardsFixture();
        return r::makeLoyaltyBalanceEditor(f.model, f.model, f.store, QStringLiteral("garudamiles"), nullptr);
    });

    const QString history = QStringLiteral("history");
    // Four redemptions on three days in two months: two on 2025-03-18, one on 2025-03-11 and one
    // on 2025-02-17.
    registry.addScreen(area, history, QStringLiteral("days"), QSize(), [] {
        RewardsFixture& f = rewardsFixture();
        return r::makeRedemptionHistorySheet(f.model, f.model, f.store, nullptr);
    });
    registry.addScreen(area, history, QStringLiteral("empty"), QSize(), [] {
        RewardsFixture& f = rewardsFixture(false);
        return r::makeRedemptionHistorySheet(f.model, f.model, f.store, nullptr);
    });
    registry
        .addScreen(area, history, QStringLiteral("days-rightToLeft"), QSize(),
                   [] {
                       RewardsFixture& f = rewardsFixture();
                       return r::makeRedemptionHistorySheet(f.model, f.model, f.store, nullptr);
                   })
        .direction = Qt::RightToLeft;
}

// Constructed during static initialisation, which is how these shots get registered without any
// other code here calling addRewardsShots.
const Registration registration(addRewardsShots);

}  // namespace

}  // namespace pennrook::gallery::rewardSheetShots
