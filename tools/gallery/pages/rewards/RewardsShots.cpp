// The rewards page: empty, and a household of three, eight or twenty credit cards earning points
// and cashback, with annual fees (one due within the month), waiver targets, miles programmes and a
// few redemptions; once right to left. Drawn from a generated document on a fixed day.

#include "gallery/Gallery.h"

#include "features/rewards/RewardsPage.h"
#include "gallery/pages/OfflineStore.h"
#include "ui/page/services/AreaServices.h"

#include <QtCore/QDate>
#include <QtWidgets/QDialog>

#include <algorithm>
#include <iterator>
#include <map>

namespace pennrook::gallery::rewardsShots {

namespace {

using model::AppData;
using model::CreditLine;

// Purchases are dated back from this day. The fee dates, the waiver start and the redemption dates
// are written out instead, so moving it changes how near they are: the fee due on 28 March is 18
// days away.
const QDate kRewardsToday(2026, 3, 10);

// The id joins the card's id and the purchase number, as in "bca-p0", so it stays unique across
// cards. The creation stamp reuses the purchase's own date.
model::Transaction rewardsPurchase(const QString& lineId, int n, int daysBack, double amount, const char* category)
{
    model::Transaction t;
    t.id = lineId + QStringLiteral("-p%1").arg(n);
    t.date = kRewardsToday.addDays(-daysBack).toString(Qt::ISODate);
    t.createdAt = t.date + QStringLiteral("T09:15:00Z");
    t.description = QStringLiteral("Purchase %1").arg(n);
    t.amount = amount;
    t.category = QString::fromLatin1(category);
    return t;
}

// One row of the table of cards. A zero leaves the matching optional field of the card unset,
// rather than storing a zero in it.
struct RewardsCardSpec {
    const char* id;
    const char* bank;
    const char* product;
    model::CardTheme theme;
    double pointsPerAmount;  // 0: no points
    double cashbackPercent;  // 0: no cashback
    double fee;              // 0: no fee
    // 0 leaves the due date unset, even when there is a fee, and feeDay is then ignored.
    int feeMonth;
    int feeDay;
    double waiverThreshold;
    QList<model::CardMilesProgram> miles;
};

// The first `count` of the household's cards; past eight the same products come again as second
// cards of the household.
AppData rewardsCards(int count)
{
    using model::CardTheme;
    // The order matters, since a smaller household takes the rows from the top: three cards are
    // bca, mandiri and cimb. The rows cover the combinations the page has to show: points only,
    // cashback only, both (hsbc), neither (bni), and a fee without a due date (uob).
    const RewardsCardSpec specs[] = {
        {"bca", "BCA", "Visa Platinum", CardTheme::ink, 2'500, 0, 600'000, 11, 20, 60'000'000,
         {{"bca-1", "krisflyer", 2.5}, {"bca-2", "garudamiles", 2}, {"bca-3", "marriott_bonvoy", 1}}},
        {"mandiri", "Mandiri", "Signature", CardTheme::graphite, 2'000, 0, 1'000'000, 3, 28, 0,
         {{"mandiri-1", "garudamiles", 1}}},
        {"cimb", "CIMB Niaga", "World Elite", CardTheme::slate, 0, 1.5, 0, 0, 0, 0, {}},
        {"ocbc", "OCBC", "Nyala Platinum", CardTheme::olive, 0, 1, 350'000, 7, 15, 30'000'000, {}},
        {"uob", "UOB", "PRVI Miles", CardTheme::clay, 1'500, 0, 1'500'000, 0, 0, 0,
         {{"uob-1", "krisflyer", 3}, {"uob-2", "asiamiles", 3}}},
        {"bni", "BNI", "Everyday", CardTheme::ink, 0, 0, 300'000, 9, 1, 0, {}},
        {"jenius", "Jenius", "Visa Credit", CardTheme::graphite, 0, 2, 0, 0, 0, 0, {}},
        {"hsbc", "HSBC", "Live+", CardTheme::slate, 3'000, 0.5, 0, 0, 0, 0, {{"hsbc-1", "avios", 4}}},
    };
    const char* const categories[] = {"foods_groceries", "transportation", "shopping", "entertainment"};
    AppData d = AppData::empty();
    int n = 0;
    for (int k = 0; k < count; ++k) {
        const RewardsCardSpec& s = specs[k % std::size(specs)];
        // Counts how often the table has been used up. For k = 9 the row is 1 and the round is 1,
        // which gives the id "mandiri-2" and the product "Signature 2"; twenty cards reach round
        // 2, with ids ending in "-3".
        const int round = k / int(std::size(specs));
        CreditLine l;
        l.id = QString::fromLatin1(s.id) + (round > 0 ? QStringLiteral("-%1").arg(round + 1) : QString());
        l.type = model::CreditLineType::creditCard;
        l.bankName = QString::fromLatin1(s.bank);
        l.productName = QString::fromLatin1(s.product) + (round > 0 ? QStringLiteral(" %1").arg(round + 1) : QString());
        l.theme = s.theme;
        // Stays between 1000 and 9999, so it always has four digits without padding. 1379 and 9000
        // share no factor, so the cards get different numbers; n = 7 gives 1653.
        l.last4 = QStringLiteral("%1").arg(1000 + (n * 1379) % 9000);
        l.totalLimit = 40'000'000;
        // The remainder is taken before the 5 is added, so the day lies between 5 and 24 and
        // exists in every month. For n = 7 it is 5 + 21 % 20 = 6.
        l.dueDay = 5 + n * 3 % 20;
        l.statementDay = 25;
        l.createdAt = QStringLiteral("2024-06-01T00:00:00Z");
        // Fourteen purchases six days apart, starting 2 + n days back, so none lies in the future.
        // The amounts run from 185,000 to 1,705,000 in steps of 95,000 and do not repeat within a
        // card, as 13 and 17 share no factor. The first card, for i = 1, gets 185,000 + 13 *
        // 95,000 = 1,420,000, eight days back.
        for (int i = 0; i < 14; ++i)
            l.transactions.append(rewardsPurchase(l.id, i, 2 + i * 6 + n, 185'000.0 + ((n * 7 + i * 13) % 17) * 95'000,
                                                  categories[(i + n) % 4]));
        if (s.pointsPerAmount > 0) {
            l.pointsProgram = model::PointsProgram{};
            l.pointsProgram->enabled = true;
            l.pointsProgram->pointsPerAmount = s.pointsPerAmount;
        }
        if (s.cashbackPercent > 0) {
            l.cashbackProgram = model::CashbackProgram{};
            l.cashbackProgram->enabled = true;
            l.cashbackProgram->ratePercent = s.cashbackPercent;
            // At 1.5 percent it takes 20,000,000 of spending in a month to come to this cap.
            l.cashbackProgram->monthlyCap = 300'000;
        }
        if (s.fee > 0) l.annualFee = s.fee;
        if (s.feeMonth > 0) {
            l.annualFeeDueMonth = s.feeMonth;
            l.annualFeeDueDay = s.feeDay;
        }
        if (s.waiverThreshold > 0) {
            l.annualFeeWaiverThreshold = s.waiverThreshold;
            // Earlier than every generated purchase: the oldest, on the twentieth card, is 99 days
            // back, on 2025-12-01. All of a card's spending therefore falls after the start; for
            // bca that is 13,230,000 against a target of 60,000,000.
            l.annualFeeWaiverPeriodStart = QStringLiteral("2025-11-20");
        }
        if (!s.miles.isEmpty()) l.milesPrograms = s.miles;
        d.creditLines.append(l);
        ++n;
    }
    // Also used for loyalty balances, where `miles` carries the balance itself. The source amount
    // is 2.5 times the miles whatever the card, so 12,000 miles give 30,000.
    auto redemption = [](const char* id, const char* line, model::RewardRedemptionKind kind, const char* catalog,
                         double miles, const char* date) {
        model::RewardRedemption r;
        r.id = QString::fromLatin1(id);
        r.lineId = QString::fromLatin1(line);
        r.kind = kind;
        r.catalogId = QString::fromLatin1(catalog);
        r.miles = miles;
        r.sourceAmount = miles * 2.5;
        r.date = QString::fromLatin1(date);
        r.createdAt = r.date + QStringLiteral("T10:00:00Z");
        return r;
    };
    using Kind = model::RewardRedemptionKind;
    d.rewardRedemptions = {redemption("r1", "bca", Kind::miles, "krisflyer", 12'000, "2026-01-18"),
                           redemption("r2", "uob", Kind::miles, "asiamiles", 8'500, "2026-02-26"),
                           redemption("b1", "__loyalty_balance__", Kind::balance, "marriott_bonvoy", 24'750, "2026-02-01"),
                           redemption("b2", "__loyalty_balance__", Kind::balance, "hilton_honors", 61'200, "2026-01-05")};
    // A card's redemptions only while the card is among the shown ones.
    d.rewardRedemptions.removeIf([&d](const model::RewardRedemption& r) {
        // Balances are let through first, since their marker matches no card and the search would
        // drop them. With three cards, the redemption on bca stays and the one on uob, the fifth
        // row, goes.
        return r.kind != Kind::balance &&
               std::none_of(d.creditLines.cbegin(), d.creditLines.cend(), [&r](const CreditLine& l) { return l.id == r.lineId; });
    });
    return d;
}

struct RewardsFixture : OfflineModel {
    explicit RewardsFixture(const AppData& document) : OfflineModel(QStringLiteral("gallery.rewards.session"))
    {
        store.setDayClockForTesting(model::calendar::Clock::atDay(kRewardsToday));
        store.replaceState(document);
    }
};

// Keeps one fixture per number of cards, so the shots with eight cards share a single document and
// store. The fixtures are never deleted, as the pages hold references into them.
RewardsFixture& rewardsFixture(int cards)
{
    static std::map<int, RewardsFixture*> fixtures;
    // A reference to the map's own slot: a missing key is inserted as null, and the assignment
    // below fills it for later calls.
    RewardsFixture*& f = fixtures[cards];
    if (!f) f = new RewardsFixture(cards > 0 ? rewardsCards(cards) : AppData::empty());
    // Runs on every call, also when the fixture already exists, because the rates are not kept in
    // the fixture.
    useRupiahRates(kRewardsToday, {});
    return *f;
}

// The page as the program shows it once the sheets are wired: every opener present.
features::rewards::RewardsSheetOpeners galleryRewardsOpeners()
{
    auto opener = [](app::RewardActions&, app::AppEvents&, app::DocumentView&, const features::CardServices*, const QString&,
                     QWidget* parent) -> QDialog* {
        // A plain dialog stands in for each sheet; the page only needs the openers to be there,
        // and everything but the parent is ignored.
        return new QDialog(parent);
    };
    return {opener, opener, opener};
}

// The page is created without a parent, so whoever receives it takes charge of it. The minimum
// height keeps it from being laid out shorter than the picture intends.
QWidget* rewardsPage(int cards, int height)
{
    RewardsFixture& f = rewardsFixture(cards);
    auto* p = new features::rewards::RewardsPage(f.model, f.model, f.model, f.store, f.context.services().cards(),
                                                 galleryRewardsOpeners());
    p->setMinimumHeight(height);
    return p;
}

void addRewardsShots(Registry& registry)
{
    registry.addScreen(QStringLiteral("rewards"), QStringLiteral("page"), QStringLiteral("empty"), QSize(1320, 760),
                       [] { return rewardsPage(0, 760); });
    registry.addScreen(QStringLiteral("rewards"), QStringLiteral("page"), QStringLiteral("eight"), QSize(1320, 1100),
                       [] { return rewardsPage(8, 1100); });
    // The same eight cards and minimum height as above; only the frame differs, to show the layout
    // at 900 wide.
    registry.addScreen(QStringLiteral("rewards"), QStringLiteral("page"), QStringLiteral("eight-narrow"), QSize(900, 1200),
                       [] { return rewardsPage(8, 1100); });
    registry
        .addScreen(QStringLiteral("rewards"), QStringLiteral("page"), QStringLiteral("eight-rightToLeft"), QSize(1320, 1100),
                   [] { return rewardsPage(8, 1100); })
        .direction = Qt::RightToLeft;
    registry.addScreen(QStringLiteral("rewards"), QStringLiteral("page"), QStringLiteral("three"), QSize(1320, 760),
                       [] { return rewardsPage(3, 760); });
    // Twenty cards run through the eight rows twice and then take the first four again.
    registry.addScreen(QStringLiteral("rewards"), QStringLiteral("page"), QStringLiteral("twenty"), QSize(1320, 1900),
                       [] { return rewardsPage(20, 1900); });
}

const Registration registration(addRewardsShots);

}  // namespace

}  // namespace pennrook::gallery::rewardsShots
