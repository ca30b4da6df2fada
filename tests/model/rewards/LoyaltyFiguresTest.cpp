/*
 * Checks the figures and texts shown for airline and hotel programmes. Documents built from
 * loyaltyRecord entries go through airlineRows, hotelRows and loyaltyTotals, which must agree on
 * what counts, while the badge, choice and number tests need no document. Row and choice order is
 * fixed by the programme tables, so several checks rely on positions. The rate texts depend on the
 * shared language setting, which their fixture sets to English first.
 */
#include "model/rewards/LoyaltyFigures.h"

#include "locale/Localize.h"
#include "model/TestDocuments.h"
#include "locale/LanguageStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace loyaltyFiguresTest {

using namespace pennrook::model;
using namespace testdocs;

namespace {

// A balance record belongs to no card, so it carries a fixed marker as its lineId; other kinds
// point at "card". The creation time is built from the date, for example 2025-03-01T10:00:00Z.
RewardRedemption loyaltyRecord(const char* id, RewardRedemptionKind kind, const char* catalog, double miles,
                               const char* date = "2025-03-01")
{
    RewardRedemption r;
    r.id = QLatin1String(id);
    r.lineId = kind == RewardRedemptionKind::balance ? QStringLiteral("__loyalty_balance__") : QStringLiteral("card");
    r.kind = kind;
    r.catalogId = QLatin1String(catalog);
    r.miles = miles;
    r.date = QLatin1String(date);
    r.createdAt = QLatin1String(date) + QStringLiteral("T10:00:00Z");
    return r;
}

// The language is shared by the whole process, so it is set before each test here rather than
// taken from whatever ran earlier.
class LoyaltyTexts : public ::testing::Test {
protected:
    void SetUp() override { pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en); }
};

}  // namespace

TEST(LoyaltyBadge, TextAndColourFollowTheProgrammeTable)
{
    struct Case {
        const char* id;
        const char* text;
        std::optional<int> colour;
        double factor;
    };
    // The factor follows the length of the badge text, not the programme: three letters such as
    // ANA or ALL give 0.3, shorter texts 0.36. An unknown id still gets a symbol to show, but no
    // colour, so callers have to handle an empty colour.
    const Case cases[] = {
        {"krisflyer", "SQ", 3, 0.36},        {"garudamiles", "GA", 2, 0.36},     {"asiamiles", "CX", 2, 0.36},
        {"airasiarewards", "AA", 7, 0.36},   {"avios", "AV", 0, 0.36},           {"enrich", "MH", 4, 0.36},
        {"royalorchid", "TG", 6, 0.36},      {"skywards", "EK", 7, 0.36},        {"etihadguest", "EY", 3, 0.36},
        {"anamileageclub", "ANA", 6, 0.3},   {"jalmiles", "JAL", 7, 0.3},        {"linkmiles", "CIT", 1, 0.3},
        {"marriott_bonvoy", "MB", 1, 0.36},  {"accor_live_limitless", "ALL", 4, 0.3},
        {"hilton_honors", "HH", 0, 0.36},    {"ihg_one_rewards", "IHG", 5, 0.3},
        // Unknown programmes, and the match is case-sensitive.
        {"KrisFlyer", "\u2726", std::nullopt, 0.36}, {"bonus", "\u2726", std::nullopt, 0.36},
        {"", "\u2726", std::nullopt, 0.36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString text = rewards::loyaltyBadgeText(QString::fromUtf8(c.id));
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        EXPECT_EQ(rewards::loyaltyBadgeColorIndex(QString::fromUtf8(c.id)), c.colour);
        EXPECT_DOUBLE_EQ(rewards::loyaltyBadgeTextFactor(text), c.factor);
    }
}

TEST(LoyaltyFigures, AirlinesAreListedOnlyWhenInUseHotelsAlways)
{
    // Each airline tests a different source. The card's jalmiles programme is enough to list that
    // airline, though with 0 miles; the krisflyer miles record lists it with 1,500; the skywards
    // balance record alone does not list it, and its 5,000 is left out of the total.
    CreditLine card = line("card");
    card.milesPrograms = QList<CardMilesProgram>{{"m1", "jalmiles", 10}};
    AppData d;
    d.creditLines = {card};
    d.rewardRedemptions = {loyaltyRecord("b1", RewardRedemptionKind::balance, "skywards", 5'000),
                           loyaltyRecord("b2", RewardRedemptionKind::balance, "hilton_honors", 12'000),
                           loyaltyRecord("r1", RewardRedemptionKind::miles, "krisflyer", 1'500)};

    const QList<rewards::LoyaltyRow> airlines = rewards::airlineRows(&d);
    ASSERT_EQ(airlines.size(), 2);
    // Table order, not the order of the records.
    EXPECT_EQ(airlines[0], (rewards::LoyaltyRow{"krisflyer", "KrisFlyer", "Singapore Airlines", 1'500, false, false}));
    EXPECT_EQ(airlines[1], (rewards::LoyaltyRow{"jalmiles", "JAL Miles", "Japan Airlines", 0, false, false}));

    const QList<rewards::LoyaltyRow> hotels = rewards::hotelRows(&d);
    ASSERT_EQ(hotels.size(), 4);
    // Hilton is third in the hotel table. Unlike an airline's, its balance record supplies the
    // amount and sets the manual flag.
    EXPECT_EQ(hotels[2], (rewards::LoyaltyRow{"hilton_honors", "Hilton Honors", "Hilton", 12'000, true, true}));
    EXPECT_FALSE(hotels[0].hasManualBalance);
    EXPECT_EQ(rewards::loyaltyTotals(&d), std::make_pair(1'500.0, 12'000.0));
}

TEST(LoyaltyFigures, NoDocumentGivesTheFourEmptyHotels)
{
    // A null document is valid input and must give the same hotel rows as an empty one, compared
    // at the end.
    EXPECT_TRUE(rewards::airlineRows(nullptr).isEmpty());
    const QList<rewards::LoyaltyRow> hotels = rewards::hotelRows(nullptr);
    ASSERT_EQ(hotels.size(), 4);
    for (const rewards::LoyaltyRow& row : hotels) {
        EXPECT_EQ(row.amount, 0);
        EXPECT_TRUE(row.isHotel);
        EXPECT_FALSE(row.hasManualBalance);
    }
    EXPECT_EQ(rewards::loyaltyTotals(nullptr), std::make_pair(0.0, 0.0));
    const AppData empty;
    EXPECT_EQ(rewards::hotelRows(&empty), hotels);
}

TEST(LoyaltyFigures, ChoicesAreTheAirlinesThenTheHotels)
{
    const QList<rewards::LoyaltyProgramChoice>& choices = rewards::loyaltyProgramChoices();
    // Twelve airlines fill positions 0 to 11 and four hotels 12 to 15, so the checks at 11 and 12
    // pin the place where the lists meet.
    ASSERT_EQ(choices.size(), 16);
    EXPECT_EQ(choices.first(), (rewards::LoyaltyProgramChoice{"krisflyer", "KrisFlyer"}));
    EXPECT_EQ(choices[11], (rewards::LoyaltyProgramChoice{"linkmiles", "LinkMiles"}));
    EXPECT_EQ(choices[12], (rewards::LoyaltyProgramChoice{"marriott_bonvoy", "Marriott Bonvoy"}));
    EXPECT_EQ(choices.last(), (rewards::LoyaltyProgramChoice{"ihg_one_rewards", "IHG One Rewards"}));
}

TEST(LoyaltyNumberTexts, RewardAmounts)
{
    struct Case {
        int digits;
        double value;
        const char* text;
    };
    // The digit count is a maximum, so 2.50 loses its trailing zero. Halves round away from zero:
    // 1234.5 becomes 1,235 and -2.5 becomes -3. 1e18 is still written out, 1e19 gives a dash, and
    // NaN or infinity gives an empty text.
    const Case cases[] = {
        {2, 1234.5, "1,234.5"}, {2, 1234, "1,234"},  {2, 0.004, "0"},    {2, 2.50, "2.5"},   {2, 0.005, "0.01"},
        {0, 1234.5, "1,235"},   {0, -2.5, "-3"},     {2, 1e19, "-"},     {0, 1e18, "1,000,000,000,000,000,000"},
        {2, std::nan(""), ""},  {2, std::numeric_limits<double>::infinity(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(rewards::formatRewardAmount(c.digits, c.value), QString::fromUtf8(c.text));
    }
}

TEST_F(LoyaltyTexts, MilesRates)
{
    // A rate of exactly 1 has its own localized sentence; the other rates put the formatted number
    // into the plural one, so 1e19 shows the dash here too.
    EXPECT_EQ(rewards::milesRateText(true, 1), pennrook::locale::localize(u"mac.rewardsOnePointPerMile"));
    EXPECT_EQ(rewards::milesRateText(true, 1.5), QStringLiteral("1.5 points = 1 mile"));
    EXPECT_EQ(rewards::milesRateText(true, 2), QStringLiteral("2 points = 1 mile"));
    EXPECT_EQ(rewards::milesRateText(true, 12'000), QStringLiteral("12,000 points = 1 mile"));
    EXPECT_EQ(rewards::milesRateText(true, 1e19), QStringLiteral("- points = 1 mile"));
    // With false, only the number and the ending are checked, which leaves the wording around the
    // number open.
    EXPECT_TRUE(rewards::milesRateText(false, 15'000).endsWith(QStringLiteral(" = 1 mile")));
    EXPECT_TRUE(rewards::milesRateText(false, 15'000).contains(QStringLiteral("15,000")));
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::id);
    // The word for points is translated, while the decimal point and "mile" stay as in English.
    EXPECT_EQ(rewards::milesRateText(true, 2.5), QStringLiteral("2.5 poin = 1 mile"));
    // Puts English back for later tests outside the fixture. The checks above are EXPECTs, which
    // do not return on failure, so a mismatch still reaches this line.
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
}

}  // namespace loyaltyFiguresTest
