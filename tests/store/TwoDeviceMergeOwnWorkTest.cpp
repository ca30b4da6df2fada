// Two computers of one account against the development server, where the app's own figures, a
// history's past days, a goal's typed amount and a mortgage's rate tiers meet: the laptop pushes
// first and is taken, the desk's push on the same old revision is refused and merged. Nothing
// either did is lost in silence, a deletion stays, and where the desk is asked, Keep gives its
// tiers and Discard the laptop's, on both devices and on the server.
#include "StoreTestSupport.h"
#include "support/HouseholdRecords.h"

#include "model/assets/AssetPricing.h"
#include "model/goals/GoalChanges.h"
#include "model/loans/MortgageChanges.h"
#include "server/ServerMessages.h"

#include <QtCore/QTimeZone>

#include <functional>
#include <string>
#include <vector>

namespace twoDeviceMergeOwnWorkTest {

using namespace storetest;
using namespace pennrook::model;
using Change = AppDataStore::Change;
namespace household = testsupport::household;

namespace {

loans::MortgageContext mortgageContext() { return {calendar::Clock::system().nowStamp(), {}, calendar::Clock::system()}; }

// Tiers built here differ only in label and rate, so a list of rates is enough to tell one
// schedule from another in the checks.
MortgageSchedulePeriod tier(const char* label, double rate)
{
    return {QLatin1String(label), 6, rate, 1'000'001, MortgageRateType::fixed, {}};
}

// Works on a document that already holds the loan "home", which is why the seed adds the mortgage
// before it calls this. The result is unwrapped at once, so the tiers passed in must be ones the
// schedule accepts.
AppData withTiers(const AppData& d, const QList<MortgageSchedulePeriod>& tiers)
{
    return loans::savingMortgageSchedule(d, QStringLiteral("home"), QStringLiteral("2025-01-25"), 25, tiers, mortgageContext()).value();
}

// The common starting point, rates 5.5 and 9.75. Seeds store it and both devices' edits are
// derived from it, so what differs between the two sides is just the edit under test.
const QList<MortgageSchedulePeriod>& baseTiers()
{
    static const QList<MortgageSchedulePeriod> tiers{tier("Fixed", 5.5), tier("Floating", 9.75)};
    return tiers;
}

QList<MortgageSchedulePeriod> tiersWith(std::function<void(QList<MortgageSchedulePeriod>&)> change)
{
    QList<MortgageSchedulePeriod> out = baseTiers();
    change(out);
    return out;
}

// Gives an empty list when there is no mortgage or no schedule, so a schedule lost in a merge
// shows up as a failed comparison of rates.
QList<double> ratesOf(const AppData& d)
{
    QList<double> out;
    if (!d.mortgages.isEmpty() && d.mortgages.first().schedule)
        for (const MortgageSchedulePeriod& p : d.mortgages.first().schedule->periods) out.append(p.rate);
    return out;
}

// The 14th of the month `months` before this one.
QString pastDay(int months)
{
    const QDate today = calendar::Clock::system().today();
    // Day 14 exists in every month, so addMonths never has to shorten the date. On 2025-03-31,
    // pastDay(3) starts from 2025-03-14 and gives 2024-12-14.
    return calendar::dayKey(QDate(today.year(), today.month(), 14).addMonths(-months));
}

// The history's value on a day, or -1 when it holds none.
double historyOn(const AppData& d, const QString& day)
{
    for (const NetWorthSnapshot& p : d.netWorthHistory)
        if (p.date == day && !p.ownerAccountId) return p.value;
    return -1;
}

// The gold holding, valued from prices.
Asset pricedGold()
{
    Asset gold = household::goldHolding();
    gold.pricing = AssetPricingMode::automatic;
    gold.instrument = AssetInstrument{InstrumentKind::gold, QStringLiteral("XAU"), QStringLiteral("Gold")};
    return gold;
}

// What the app's price refresh writes: the price, and the value it gives.
void refreshGoldPrice(AppData& d)
{
    assets::Valuation valuation;
    valuation.price = 1'050'000;
    valuation.value = 10'500'000;
    valuation.currency = QStringLiteral("IDR");
    // Only a holding that is still in the document is revalued; with the gold gone the loop
    // changes nothing and adds nothing back.
    for (Asset& a : d.assets)
        if (a.id == QStringLiteral("gold")) a = assets::applyingValuation(valuation, a, calendar::Clock::system().nowStamp());
}

// Takes the holding out and writes no marker of its own in the document.
void deleteGold(AppData& d)
{
    d.assets.removeIf([](const Asset& a) { return a.id == QStringLiteral("gold"); });
}

void depositIntoGoal(AppData& d)
{
    const calendar::Clock& clock = calendar::Clock::system();
    const goals::GoalMoment moment{clock.nowStamp(), calendar::dayKey(clock.today()), clock.timeZone()};
    const goals::GoalMoney money{QStringLiteral("holiday"), GoalEntryKind::add, 100, calendar::dayKey(clock.today()), {}};
    // The id maker returns a fixed text in place of a random id, so the deposit's entry is the
    // same in each run.
    d = goals::recordingGoalMoney(d, money, moment, [] { return QStringLiteral("deposit"); }).value();
}

// What the desk's user replies to the conflict: keep runs keepMyChanges, discard runs
// discardCollidingChanges, and none means that a conflict fails the test.
enum class Answer { none, keep, discard };

// One scenario: seed fills an empty document that both devices load, then onLaptop and onDesk each
// edit their own copy of it in place.
struct Case {
    const char* name;
    std::function<void(AppData&)> seed;
    std::function<void(AppData&)> onLaptop, onDesk;
    Answer answer;  // none: nothing is asked
    std::function<void(const AppData&)> check;  // of the server's document, as both devices hold it
};

// The test's parameter is an index into this list, which is built afresh for the count, for each
// name and for each run, so its order must be the same on every call. Seeds, edits and checks are
// stored as functions, so listing the cases does not run them.
std::vector<Case> cases()
{
    const auto gold = [](AppData& d) { d.assets = {pricedGold()}; };
    const auto home = [](AppData& d) {
        d = loans::addingMortgage(d, household::homeLoan());
        d = withTiers(d, baseTiers());
    };
    // The tiers are captured by value because the returned function runs long after this call has
    // ended.
    const auto setTiers = [](QList<MortgageSchedulePeriod> tiers) { return [tiers](AppData& d) { d = withTiers(d, tiers); }; };
    const auto goldGone = [](const AppData& d) {
        EXPECT_TRUE(std::none_of(d.assets.cbegin(), d.assets.cend(), [](const Asset& a) { return a.id == QStringLiteral("gold"); }));
    };
    const auto rates = [](QList<double> expected) {
        return [expected](const AppData& d) { EXPECT_EQ(ratesOf(d), expected); };
    };
    const auto changedFirst = tiersWith([](auto& t) { t[0].rate = 6.0; });
    // Both devices can append a tier labelled "Later" in third place. With 7 from the laptop and 8
    // from the desk, Keep must end in 5.5, 9.75, 8 and Discard in 5.5, 9.75, 7.
    const auto addedLast = [](double rate) { return tiersWith([rate](auto& t) { t.append(tier("Later", rate)); }); };
    return {
        {"a price refresh against a deletion", gold, deleteGold, refreshGoldPrice, Answer::none, goldGone},
        {"a deletion against a price refresh", gold, refreshGoldPrice, deleteGold, Answer::none, goldGone},
        // Days of earlier months, each the one point its month keeps.
        {"a past day re-recorded against a day added",
         [](AppData& d) { d.netWorthHistory = {{pastDay(3), 1, {}, {}}}; },
         [](AppData& d) { d.netWorthHistory.append({pastDay(2), 3, {}, {}}); },
         [](AppData& d) {
             for (NetWorthSnapshot& p : d.netWorthHistory)
                 if (p.date == pastDay(3)) p.value = 2;
         },
         Answer::none,
         [](const AppData& d) {
             // The desk changed this point from 1 to 2 and the laptop added the other with 3; both
             // must survive, though neither device had the two together before the merge.
             EXPECT_EQ(historyOn(d, pastDay(3)), 2);
             EXPECT_EQ(historyOn(d, pastDay(2)), 3);
         }},
        {"a goal's amount typed without an entry against a deposit",
         [](AppData& d) { d.goals = {household::holidayGoal(45'000'000)}; }, depositIntoGoal,
         [](AppData& d) { d.goals[0].currentAmount = 50'000'000; }, Answer::none,
         [](const AppData& d) { EXPECT_EQ(d.goals.at(0).currentAmount, 50'000'100); }},
        {"a tier's rate against a tier added", home, setTiers(addedLast(8)), setTiers(changedFirst), Answer::none,
         rates({6.0, 9.75, 8})},
        {"a tier added on both, kept", home, setTiers(addedLast(7)), setTiers(addedLast(8)), Answer::keep, rates({5.5, 9.75, 8})},
        {"a tier added on both, discarded", home, setTiers(addedLast(7)), setTiers(addedLast(8)), Answer::discard,
         rates({5.5, 9.75, 7})},
    };
}

class TwoDeviceMergeOwnWork : public TwoComputersTest, public testing::WithParamInterface<size_t> {
protected:
    // This overload hides the base class's function of the same name, so the call has to name the
    // base class.
    void storeOnServer(const AppData& document) { TwoComputersTest::storeOnServer(*pennrook::platform::encodeJson(document)); }
    void commitAndSettle(AppDataStore& store, std::function<void(AppData&)> change)
    {
        // Turns an edit made in place into the form the store takes: a function from the current
        // document to a new one. The edit works on a copy, and on whatever document the store
        // holds when it runs.
        const Change commit = [change](const AppData& d) {
            AppData out = d;
            change(out);
            return std::optional<AppData>(out);
        };
        // A failed ASSERT leaves only this helper, so callers check HasFatalFailure after each
        // call.
        ASSERT_TRUE(run(store.commit(commit)));
        ASSERT_TRUE(eventually([&] { return settled(store); }, 60000));
    }
};

}  // namespace

TEST_P(TwoDeviceMergeOwnWork, NothingEitherDidIsLostAndAnAnswerDoesWhatItSays)
{
    // Copied, because the vector that cases() returns is gone at the end of this statement.
    const Case c = cases()[GetParam()];
    AppData base;
    c.seed(base);
    storeOnServer(base);
    if (HasFatalFailure()) return;
    // Both stores start before either edits. A desk started after the laptop's push would load the
    // laptop's work, and there would be nothing to merge.
    auto laptopStore = start(*laptop);
    auto deskStore = start(*device);

    commitAndSettle(*laptopStore, c.onLaptop);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(laptopStore->saveError()) << told(*laptopStore);
    // An open conflict counts as settled too, so this returns both when the merge went through and
    // when the desk is waiting for an answer.
    commitAndSettle(*deskStore, c.onDesk);
    if (HasFatalFailure()) return;

    if (c.answer == Answer::none) {
        EXPECT_FALSE(deskStore->saveError()) << told(*deskStore);
    } else {
        // Has to be an ASSERT, since the next line dereferences the error.
        ASSERT_TRUE(deskStore->saveError()) << "nothing was asked";
        EXPECT_TRUE(pennrook::server::ServerMessages::isSyncConflict(*deskStore->saveError()));
        EXPECT_EQ(deskStore->syncCollisions().size(), 1) << told(*deskStore);
        if (c.answer == Answer::keep) run(deskStore->keepMyChanges());
        else run(deskStore->discardCollidingChanges());
        ASSERT_TRUE(eventually([&] { return settled(*deskStore); }, 60000));
        EXPECT_FALSE(deskStore->saveError()) << told(*deskStore);
    }
    EXPECT_FALSE(deskStore->hasPendingChanges());
    // The laptop still holds the document it pushed; this check lets it fetch what the desk's
    // merge left on the server.
    run(laptopStore->checkServerRevisions());
    ASSERT_TRUE(eventually([&] { return settled(*laptopStore); }, 60000));
    EXPECT_FALSE(laptopStore->saveError()) << told(*laptopStore);

    const std::optional<AppData> onServer = serverDocument();
    ASSERT_TRUE(onServer);
    // Whole documents are compared first, so the case's check on the server's copy speaks for both
    // devices as well.
    EXPECT_TRUE(deskStore->state() == onServer) << "the desk's document is not the server's";
    EXPECT_TRUE(laptopStore->state() == onServer) << "the laptop's document is not the server's";
    {
        SCOPED_TRACE("on the server");
        c.check(*onServer);
    }
}

// The range excludes its end, so the indexes run from 0 to one less than the number of cases.
INSTANTIATE_TEST_SUITE_P(Cases, TwoDeviceMergeOwnWork, testing::Range<size_t>(0, cases().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique. Other characters are dropped and
                             // the next one kept is capitalised: "a tier's rate against a tier
                             // added" becomes "ATierSRateAgainstATierAdded".
                             std::string name;
                             bool upper = true;
                             for (const char* p = cases()[info.param].name; *p; ++p) {
                                 // The cast is needed because isalnum and toupper are undefined
                                 // for negative values, which a plain char can hold.
                                 if (!std::isalnum(static_cast<unsigned char>(*p))) {
                                     upper = true;
                                     continue;
                                 }
                                 name += upper ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
                                 upper = false;
                             }
                             return name;
                         });

}  // namespace twoDeviceMergeOwnWorkTest
