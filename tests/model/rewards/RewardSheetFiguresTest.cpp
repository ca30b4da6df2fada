// The figures behind the rewards sheets: typed amounts, what an amount redeems, what a miles
// programmes save keeps, which typed balances a save writes, and the history's days.

#include "model/TestDocuments.h"
#include "currency/MoneyText.h"
#include "model/rewards/LoyaltyBalanceEdits.h"
#include "model/rewards/LoyaltyFigures.h"
#include "model/rewards/MilesProgramsEdit.h"
#include "model/rewards/MilesRewardsCatalog.h"
#include "model/rewards/RedeemMilesFigures.h"
#include "model/rewards/RedemptionHistory.h"
#include "model/rewards/RewardAmountText.h"
#include "locale/LanguageStore.h"

#include <gtest/gtest.h>

namespace rewardSheetFiguresTest {

using namespace pennrook::model;
using namespace testdocs;
namespace RMF = pennrook::model::rewards;

namespace {

// A card with miles programmes whose figures are given by the test, not by its purchases.
CreditLine milesCard(const char* id, bool points, bool cashback, QList<CardMilesProgram> programs)
{
    // Only the programmes asked for are created; the others stay absent, which differs from being
    // present but disabled. Balances come separately, from the function that balances() returns.
    CreditLine card = line(QString::fromUtf8(id));
    if (points) {
        card.pointsProgram = PointsProgram{};
        card.pointsProgram->enabled = true;
    }
    if (cashback) {
        card.cashbackProgram = CashbackProgram{};
        card.cashbackProgram->enabled = true;
    }
    card.milesPrograms = std::move(programs);
    return card;
}

// Each pair holds points first, then cashback, under the card's id. The map is captured by copy,
// so the returned function may outlive the argument, and a card missing from it gets 0 for both.
RMF::FiguresOf balances(QMap<QString, std::pair<double, double>> byCard)
{
    return [byCard](const CreditLine& l) {
        rewards::RewardFigures f;
        f.totalPoints = byCard.value(l.id).first;
        f.totalCashback = byCard.value(l.id).second;
        return f;
    };
}

// The card and the programme are the same in each record; tests that need another programme change
// catalogId afterwards.
RewardRedemption redemption(const char* id, const char* date, RewardRedemptionKind kind, std::optional<double> miles = {})
{
    RewardRedemption r;
    r.id = QString::fromUtf8(id);
    r.lineId = QStringLiteral("card");
    r.date = QString::fromUtf8(date);
    r.kind = kind;
    r.miles = miles;
    r.catalogId = QStringLiteral("krisflyer");
    return r;
}

class RewardSheetFigures : public ::testing::Test {
protected:
    // Many expectations are English texts. Setting the shared language before each test keeps them
    // independent of what ran earlier in the process.
    void SetUp() override { pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en); }
};

}  // namespace

TEST_F(RewardSheetFigures, EntriesOfferCardsWithProgrammesAndSomethingToRedeem)
{
    AppData d;
    // Only the first card can redeem. "noPrograms" has balances but no miles programme, "disabled"
    // has 100 points but no points programme to hold them, and "empty" has a balance of 0.
    d.creditLines = {milesCard("both", true, true, {{"m", "krisflyer", 2}}),
                     milesCard("noPrograms", true, true, {}),
                     milesCard("disabled", false, true, {{"m", "avios", 2}}),
                     milesCard("empty", true, false, {{"m", "avios", 2}})};
    const auto figures = balances({{"both", {100, 50}}, {"noPrograms", {100, 50}}, {"disabled", {100, 0}}, {"empty", {0, 0}}});
    const QList<RMF::RedeemEntry> entries = RMF::redeemEntries(d, figures);
    ASSERT_EQ(entries.size(), 2);
    // One card gives an entry for each source with something to redeem, points ahead of cashback,
    // and the entry id joins the card's id with the source.
    EXPECT_EQ(entries[0].id(), "both-points");
    EXPECT_EQ(entries[1].id(), "both-cashback");
    // No document gives no entries, rather than an error.
    EXPECT_TRUE(RMF::redeemEntries(std::nullopt, figures).isEmpty());
}

TEST_F(RewardSheetFigures, UseMaxRedeemsTheExactBalanceAndMilesDivideTheAmount)
{
    AppData d;
    d.creditLines = {milesCard("card", true, true, {{"m2", "krisflyer", 2}, {"m3", "garudamiles", 3}})};
    // The first two arguments are the balances and the text is what the user typed. The rate turns
    // rupiah into the display currency; at the default of 1 typed and stored amounts are the same.
    const auto at = [&](double points, double cashback, const char* catalogId, const char* text,
                        RewardSource source = RewardSource::points, double rate = 1) {
        return RMF::workRedemption(&d, {QStringLiteral("card"), source, QString::fromUtf8(catalogId), QString::fromUtf8(text)}, rate,
                         balances({{"card", {points, cashback}}}));
    };

    // A fractional balance shows rounded, and its text redeems the balance itself.
    RMF::RedeemResult r = at(12'345.678, 0, "krisflyer", "12,345.68");
    EXPECT_EQ(r.availableText, "12,345.68");
    // The shown 12,345.68 is slightly more than the real 12,345.678. Read as a plain number it
    // would exceed the balance and be refused, so this text has to stand for the balance itself.
    EXPECT_EQ(r.sourceAmount, 12'345.678);
    EXPECT_TRUE(r.canRedeem);
    // A text other than the shown balance is taken at its own value.
    EXPECT_EQ(at(12'345.678, 0, "krisflyer", "12,345.6").sourceAmount, 12'345.6);
    // A whole balance is shown without decimals.
    EXPECT_EQ(at(12'345.0, 0, "krisflyer", "").availableText, "12,345");

    // At 2 points per mile 25,000 give 12,500 miles, and 1,001 give 500.5, cut to 500. At 3 per
    // mile 1,000 give 333. An amount above the balance still reports its miles but cannot be
    // redeemed.
    const struct {
        double points;
        const char* catalogId;
        const char* typed;
        double miles;
        bool exceeds;
        bool canRedeem;
    } cases[] = {
        {25'000, "krisflyer", "25,000", 12'500, false, true},
        {25'000, "krisflyer", "30,000", 15'000, true, false},  // what the typed amount gives
        {125, "krisflyer", "500", 250, true, false},
        {1'001, "krisflyer", "1,001", 500, false, true},       // whole miles
        {1'000, "garudamiles", "1,000", 333, false, true},
        {1'000, "avios", "1,000", 0, false, false},  // not a programme of the card
        {1'000, "krisflyer", "0", 0, false, false},
        {1'000, "krisflyer", "abc", 0, false, false},
    };
    for (const auto& c : cases) {
        r = at(c.points, 0, c.catalogId, c.typed);
        EXPECT_DOUBLE_EQ(r.milesResult, c.miles) << c.typed;
        EXPECT_EQ(r.exceedsAvailable, c.exceeds) << c.typed;
        // The refusal text appears only for an amount above the balance. A zero, an unreadable
        // text or a programme the card lacks blocks the redemption without one.
        EXPECT_EQ(r.refusal.has_value(), c.exceeds) << c.typed;
        EXPECT_EQ(r.canRedeem, c.canRedeem) << c.typed;
    }
    // Why Save refuses an amount above the balance, in the source's own terms.
    EXPECT_EQ(at(125, 0, "krisflyer", "500").refusal, "More than the 125 points available");
    // The expected text uses formatMoney, so it follows the money format instead of fixing it
    // here.
    EXPECT_EQ(at(0, 1'500, "krisflyer", "2,000", RewardSource::cashback).refusal,
              "More than the " + pennrook::currency::formatMoney(1'500) + " cashback available");
    // A third of 1,000 is shown with one decimal.
    EXPECT_EQ(rewards::rewardFigureText(1'000.0 / 3), "333.3");

    // Cashback is typed in the display currency.
    r = at(0, 1'500'000, "krisflyer", "150", RewardSource::cashback, 0.0001);
    // At this rate 1,500,000 rupiah show as 150. Typing 150 gives the exact stored balance, while
    // typing 100 is divided by the rate to give 1,000,000.
    EXPECT_EQ(r.availableText, "150");
    EXPECT_EQ(r.sourceAmount, 1'500'000);
    EXPECT_DOUBLE_EQ(*at(0, 1'500'000, "krisflyer", "100", RewardSource::cashback, 0.0001).sourceAmount, 1'000'000);

    // Suggestions stay below the balance: 12,000 offers 5,000 and 10,000, but a balance of exactly
    // 10,000 offers only 5,000. Cashback gets none, however large.
    EXPECT_EQ(RMF::quickAmounts(RewardSource::points, 12'000), (QList<double>{5'000, 10'000}));
    EXPECT_EQ(RMF::quickAmounts(RewardSource::points, 10'000), (QList<double>{5'000}));
    EXPECT_TRUE(RMF::quickAmounts(RewardSource::cashback, 1e9).isEmpty());
}

TEST_F(RewardSheetFigures, AMilesProgrammesSaveKeepsAStoredValueTheUserDidNotEdit)
{
    CreditLine earning = milesCard("card", true, false, {});
    earning.pointsProgram->rupiahPerPoint = 160;
    CreditLine disabled = earning;
    disabled.pointsProgram->enabled = false;
    // The stored 160 rupiah per point times this rate is the 0.01 shown in the field. Going back,
    // a typed 0.02 divided by the rate is 320 rupiah.
    const double rate = 0.0000625;
    EXPECT_EQ(rewards::MilesProgramsEdit::start(earning, rate).rupiahPerPointText, "0.01");

    // The results are in rupiah. An emptied field clears the value, while a text that cannot be
    // read, or a points programme that is off, keeps the stored 160. The card member is a
    // reference, so both cards must outlive the table.
    const struct {
        const char* what;
        const CreditLine& card;
        bool edited;
        const char* text;
        std::optional<double> saved;
    } cases[] = {
        {"untouched", earning, false, "0.01", 160},
        {"typed", earning, true, "0.02", 320},
        {"typed with a comma", earning, true, "0,02", 160},  // refused as every typed number is: the stored value stays
        {"emptied", earning, true, "", std::nullopt},
        {"unreadable", earning, true, ".", 160},
        {"disabled programme", disabled, true, "0.05", 160},
    };
    for (const auto& c : cases) {
        rewards::MilesProgramsEdit edit = rewards::MilesProgramsEdit::start(c.card, rate);
        edit.rupiahPerPointText = QString::fromUtf8(c.text);
        // The flag is set by hand because the text alone does not tell a typed 0.01 from the one
        // filled in at the start.
        edit.rupiahPerPointEdited = c.edited;
        const std::optional<double> saved = edit.valueOfOnePoint(c.card, rate);
        // Stopping here when the two disagree keeps the next line from reading an expected value
        // that is absent.
        ASSERT_EQ(saved.has_value(), c.saved.has_value()) << c.what;
        if (saved) { EXPECT_NEAR(*saved, *c.saved, 1e-9) << c.what; }
    }
}

TEST_F(RewardSheetFigures, ProgrammesAreAddedOnceAndRemovedById)
{
    // Two entries share the programme krisflyer under different ids, to show that removal goes by
    // entry id and not by programme.
    const CreditLine card = milesCard("card", true, false, {{"a", "krisflyer", 2}, {"b", "krisflyer", 3}, {"c", "custom", 1}});
    rewards::MilesProgramsEdit edit = rewards::MilesProgramsEdit::start(card, 1);
    // The next choice is the first one the card does not use yet; krisflyer is taken, so
    // garudamiles follows.
    EXPECT_EQ(edit.newCatalogId, "garudamiles");
    int made = 0;
    // Passing in the id maker gives predictable ids, and the counter keeps them distinct from call
    // to call.
    const auto newId = [&] { return QStringLiteral("new%1").arg(++made); };

    // Without a readable rate above 0 the pending row is left out, so saving keeps just the three
    // existing entries.
    for (const char* rate : {"", "0", ".", "-3", "abc"}) {
        edit.newRateText = QString::fromUtf8(rate);
        EXPECT_FALSE(edit.newRate()) << rate;
        EXPECT_EQ(edit.programsWithPending(newId).size(), 3) << rate;
    }
    edit.newRateText = QStringLiteral("250");
    // This returns a list that includes the pending row but does not change the edit itself. The
    // addition after it therefore makes four entries, and not five.
    EXPECT_EQ(edit.programsWithPending(newId).last().unitsPerMile, 250);
    ASSERT_TRUE(edit.addProgram(newId));
    EXPECT_EQ(edit.programs.last().catalogId, "garudamiles");
    // Adding moves the choice on to the next unused programme and clears the rate, so the row just
    // added does not stay pending.
    EXPECT_EQ(edit.newCatalogId, "asiamiles");
    EXPECT_TRUE(edit.newRateText.isEmpty());

    edit.removeProgram(QStringLiteral("a"));
    EXPECT_EQ(edit.programs.size(), 3);
    EXPECT_EQ(edit.programs.first().id, "b");  // the other krisflyer stays
    // krisflyer is still used by entry "b", so removing "a" does not make it available again.
    EXPECT_EQ(edit.newCatalogId, "asiamiles");

    // Every programme in use: nothing more to add, and the next choice stays the first one.
    CreditLine full = card;
    full.milesPrograms->clear();
    for (const auto& c : rewards::loyaltyProgramChoices()) full.milesPrograms->append({c.id, c.id, 1});
    const rewards::MilesProgramsEdit fullEdit = rewards::MilesProgramsEdit::start(full, 1);
    EXPECT_TRUE(fullEdit.availablePrograms().isEmpty());
    // The choice holds krisflyer even though nothing can be added, so it does not tell whether
    // programmes are left; availablePrograms does.
    EXPECT_EQ(fullEdit.newCatalogId, "krisflyer");
}

TEST_F(RewardSheetFigures, TypedBalancesSurviveAReseedAndOnlyChangedRowsAreWritten)
{
    using Row = rewards::LoyaltyRow;
    rewards::LoyaltyBalanceEdits edits;
    // The first seed fills the texts from the rows, and a balance of 0 gives an empty text. The
    // later seed passes true, which keeps texts changed since the last one.
    edits.seed({Row{"krisflyer", "", "", 1'234'567.5}, Row{"avios", "", "", 0}, Row{"hilton_honors", "", "", 2'500, true}}, false);
    EXPECT_EQ(edits.texts.value("krisflyer"), "1,234,567.5");
    EXPECT_EQ(edits.texts.value("avios"), "");
    EXPECT_EQ(edits.texts.value("hilton_honors"), "2,500");
    EXPECT_TRUE(edits.changes().isEmpty());

    edits.texts.insert("krisflyer", "10");
    edits.texts.insert("hilton_honors", "");  // emptied: writes 0
    edits.seed({Row{"krisflyer", "", "", 9}, Row{"avios", "", "", 40}, Row{"hilton_honors", "", "", 2'500, true}}, true);
    // The typed 10 wins over the new figure of 9 in the document.
    EXPECT_EQ(edits.texts.value("krisflyer"), "10");
    EXPECT_EQ(edits.texts.value("avios"), "40");  // untouched rows follow the document
    // Only texts that differ from their seeded value are written. avios followed the document from
    // 0 to 40 and so is no change, and hilton_honors comes out first although its row is last.
    EXPECT_EQ(edits.changes(), (QList<std::pair<QString, double>>{{"hilton_honors", 0}, {"krisflyer", 10}}));

    // Texts that are empty, zero or unreadable are all muted, though only the unreadable ones are
    // also reported as an issue.
    for (const char* muted : {"", "0", "0.00", "abc", "1e309"}) EXPECT_TRUE(rewards::LoyaltyBalanceEdits::isMuted(QString::fromUtf8(muted))) << muted;
    // Typed balances read by the one reading of typed amounts, and what does not read says why:
    // "-5" is never 5, "1e309" never 1,309, "0x10" never 10.
    using pennrook::locale::AmountIssue;
    // A single dot marks decimals, so "1.005" has too many of them, while the repeated dots of
    // "1.250.000" group thousands. An empty text is no issue, since it stands for 0.
    const struct {
        const char* typed;
        std::optional<AmountIssue> issue;
    } typed[] = {{"-5", AmountIssue::negative}, {"1e309", AmountIssue::notANumber}, {"0x10", AmountIssue::notANumber},
                 {"1,5", AmountIssue::grouping}, {"1.005", AmountIssue::decimals}, {"1.250.000", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : typed) {
        const auto said = rewards::LoyaltyBalanceEdits::issueOf(QString::fromUtf8(c.typed));
        // The expected text comes from the same function and rule as the field's own, so the test
        // fixes which issue is found and not its wording.
        EXPECT_EQ(said, c.issue ? std::optional(pennrook::locale::amountIssueText(*c.issue, rewards::LoyaltyBalanceEdits::balanceRule()))
                                : std::nullopt)
            << c.typed;
    }
    // A copy takes the bad text, so the edits checked above stay as they were.
    rewards::LoyaltyBalanceEdits refused = edits;
    refused.texts.insert("avios", "-5");
    EXPECT_FALSE(refused.canSave());
    // The rows supply the names: the issue is found under the id avios and labelled "Avios".
    EXPECT_EQ(refused.firstIssue({Row{"krisflyer", "KrisFlyer", "", 9}, Row{"avios", "Avios", "", 40}}),
              pennrook::locale::labelledIssue(QStringLiteral("Avios"),
                                              pennrook::locale::amountIssueText(AmountIssue::negative, rewards::LoyaltyBalanceEdits::balanceRule())));
    // readBalance turns "-5" into 0, as shown below, so writing that result without the check
    // would wipe the stored balance.
    EXPECT_FALSE(refused.changes().contains(std::pair<QString, double>{"avios", 0}));
    EXPECT_FALSE(rewards::LoyaltyBalanceEdits::isMuted("1,000"));
    EXPECT_EQ(rewards::LoyaltyBalanceEdits::readBalance("-5"), 0);
    EXPECT_EQ(rewards::LoyaltyBalanceEdits::figureText(1234.5), "1,234.5");
    EXPECT_EQ(rewards::LoyaltyBalanceEdits::figureText(2000), "2,000");
    // A figure too large to be shown as digits becomes a dash.
    EXPECT_EQ(rewards::LoyaltyBalanceEdits::figureText(2e18), "-");
}

TEST_F(RewardSheetFigures, HistoryGroupsByDayNewestFirstWithoutBalances)
{
    AppData d;
    // The balance has the latest date, so it would lead the history if it were not filtered out.
    // "a" and "c" share a day but are not neighbours in the list.
    d.rewardRedemptions = {redemption("a", "2025-03-01", RewardRedemptionKind::miles, 1'234.5),
                           redemption("b", "2025-03-05", RewardRedemptionKind::miles, 1'200),
                           redemption("c", "2025-03-01", RewardRedemptionKind::payment),
                           redemption("bal", "2025-03-09", RewardRedemptionKind::balance, 10)};
    d.rewardRedemptions[2].coveredAmount = 50'000;
    const QList<RewardRedemption> visible = rewards::visibleRedemptions(d);
    ASSERT_EQ(visible.size(), 3);
    const auto groups = rewards::redemptionDayGroups(visible);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].date, "2025-03-05");
    EXPECT_EQ(groups[1].date, "2025-03-01");
    // Days run newest first, but within a day the records keep their order in the document.
    EXPECT_EQ(groups[1].items[0].id, "a");
    EXPECT_EQ(groups[1].items[1].id, "c");
    // The miles are 1,234.5 + 1,200. The payment has no miles and adds its covered amount to the
    // paid total instead.
    EXPECT_EQ(rewards::redemptionTotals(visible).miles, 2'434.5);
    EXPECT_EQ(rewards::redemptionTotals(visible).paid, 50'000);
    EXPECT_EQ(rewards::redemptionValueText(visible[0]), "1,234.5 miles");
    EXPECT_EQ(rewards::redemptionValueText(visible[1]), "1,200 miles");

    RewardRedemption hotel = visible[0];
    hotel.catalogId = QStringLiteral("hilton_honors");
    // The symbol follows the programme: a building for a hotel programme, an aeroplane for an
    // airline.
    EXPECT_EQ(rewards::redemptionSymbol(hotel), "building.2");
    hotel.catalogId = QStringLiteral("jalmiles");
    EXPECT_EQ(rewards::redemptionSymbol(hotel), "airplane");
    hotel.catalogId = QStringLiteral("mystery");
    // An id the catalogue does not know is shown as it stands, so the record still gets a title.
    EXPECT_EQ(rewards::redemptionTitleText(hotel), "Redeemed to mystery");
    EXPECT_TRUE(rewards::redemptionDayGroups(rewards::visibleRedemptions(std::nullopt)).isEmpty());
}

TEST_F(RewardSheetFigures, MilesCatalogueKeysExactCardProducts)
{
    QStringList bcaBlack;
    // The list is compared whole, so the order of the presets matters as well as their content.
    for (const auto& e : rewards::MilesRewardsCatalogEntry::presets(QStringLiteral("bca-black"))) bcaBlack << e.catalogId;
    EXPECT_EQ(bcaBlack, (QStringList{"krisflyer", "garudamiles", "jalmiles", "airasiarewards", "linkmiles"}));
    EXPECT_EQ(rewards::MilesRewardsCatalogEntry::presets(QStringLiteral("mandiri-bonvoy")),
              (QList<rewards::MilesRewardsCatalogEntry>{{QStringLiteral("marriott_bonvoy"), 1}}));
    // The comparison is exact, so the catalogue must hold the quotient itself; a rounded 2.857
    // would fail.
    EXPECT_EQ(rewards::MilesRewardsCatalogEntry::presets(QStringLiteral("ocbc-1st")).last().unitsPerMile, 20.0 / 7.0);
    // The lookup neither folds case nor trims spaces, so an id has to match letter for letter.
    for (const char* id : {"BCA-BLACK", "bca-black ", ""})
        EXPECT_TRUE(rewards::MilesRewardsCatalogEntry::presets(QString::fromUtf8(id)).isEmpty()) << id;
}

}  // namespace rewardSheetFiguresTest
