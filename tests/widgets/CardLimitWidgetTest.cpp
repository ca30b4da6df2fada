/*
 * Checks the card limit widget from its helpers up to the finished drawing. Most tests build a
 * snapshot, let drawn() paint it in the light scheme, and read the canvas back as texts and as the
 * link under a point. The card order and the usage share are also tested directly, so an error
 * there shows up apart from the layout. The last test leaves the canvas and covers the names and
 * ids that the host's card option offers.
 */
#include "widgets/CardChoice.h"
#include "widgets/CardLimitView.h"
#include "widgets/WidgetKinds.h"

#include "WidgetFixtures.h"

#include <gtest/gtest.h>

namespace cardLimitWidgetTest {

using namespace pennrook::widgets;
using namespace widgetFixtures;
using pennrook::ui::Scheme;
using namespace Qt::StringLiterals;

// The totals are set by hand to the sums of the cards: 1000 + 2000 + 3000 = 6000 and 575 + 1000 +
// 3000 = 4575. A change to a card's figures has to be carried into them to keep the fixture
// consistent.
Snapshot threeCards()
{
    Snapshot s = fixtureSnapshot();
    s.cards = {fixtureCard(u"A"_s, u"Alpha"_s, 1000, 575), fixtureCard(u"B"_s, u"Beta"_s, 2000, 1000),
               fixtureCard(u"C"_s, u"Gamma"_s, 3000, 3000)};
    s.totalLimit = 6000;
    s.totalRemaining = 4575;
    return s;
}

// Leaving out the last two arguments draws with no chosen card and nothing redacted. The returned
// canvas still holds what was drawn, so a test can query it afterwards.
WidgetCanvas drawn(const std::optional<Snapshot>& snapshot, WidgetFamily family, std::optional<QString> cardId = {},
                   bool redacted = false)
{
    WidgetCanvas canvas(nullptr, Scheme::light);
    drawCardLimitWidget(canvas, CardEntry{fixtureNow(), snapshot, std::move(cardId)}, fixtureEnv(family, redacted));
    return canvas;
}

// One point serves all three sizes, so it has to lie inside the smallest of them.
const QPointF kMiddle(60, 60);

TEST(CardLimitWidget, WithoutSnapshotAsksToOpenTheAppInEnglishInEveryFamily)
{
    for (WidgetFamily family : {WidgetFamily::small, WidgetFamily::medium, WidgetFamily::large}) {
        // A card id is passed although there is no snapshot to find it in: the message must win
        // over the choice. The texts are compared as a whole list in order, so an extra text fails
        // too.
        const WidgetCanvas c = drawn(std::nullopt, family, u"A"_s);
        EXPECT_EQ(c.texts(), (QStringList{u"Remaining limit"_s, u"Open Pennrook to get started"_s, u"Open Pennrook"_s}));
        EXPECT_EQ(c.linkAt(kMiddle), fixtureLink(u"cards"_s));
    }
}

TEST(CardLimitWidget, WithoutCardsAsksForOneInTheSnapshotsLanguage)
{
    // The plain fixture has no cards, so the id finds nothing and the prompt is drawn instead, in
    // Indonesian.
    const WidgetCanvas c = drawn(fixtureSnapshot(u"id"_s), WidgetFamily::small, u"B"_s);
    EXPECT_TRUE(c.hasText(u"Tambah kartu di Pennrook"_s));
    EXPECT_TRUE(c.hasText(u"Tambah kartu"_s));
    EXPECT_EQ(c.linkAt(kMiddle), fixtureLink(u"cards"_s));
}

TEST(CardLimitWidget, ChosenCardComesFirstAndAnUnknownIdFallsBackToTheFirstCard)
{
    const Snapshot s = threeCards();
    auto ids = [](const QList<Snapshot::Card>& cards) {
        QStringList out;
        for (const auto& c : cards) out.append(c.id);
        return out;
    };
    EXPECT_EQ(ids(orderedCards(s, u"B"_s)), (QStringList{u"B"_s, u"A"_s, u"C"_s}));
    EXPECT_EQ(ids(orderedCards(s, std::nullopt)), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(ids(orderedCards(s, u"gone"_s)), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    // Ids are compared exactly: another case is another card.
    EXPECT_EQ(ids(orderedCards(s, u"b"_s)), (QStringList{u"A"_s, u"B"_s, u"C"_s}));

    // The small widget shows and opens the chosen card; with an unknown id, the first.
    const WidgetCanvas chosen = drawn(s, WidgetFamily::small, u"B"_s);
    EXPECT_TRUE(chosen.hasText(u"Beta"_s));
    EXPECT_FALSE(chosen.hasText(u"Alpha"_s));
    EXPECT_EQ(chosen.linkAt(kMiddle), fixtureLink(u"card/B"_s));
    const WidgetCanvas unknown = drawn(s, WidgetFamily::small, u"gone"_s);
    EXPECT_TRUE(unknown.hasText(u"Alpha"_s));
    EXPECT_EQ(unknown.linkAt(kMiddle), fixtureLink(u"card/A"_s));
}

TEST(CardLimitWidget, UsageColourFollowsTheUsedShare)
{
    const Snapshot s = fixtureSnapshot();
    const auto accent = WAccent::builtIn().fill;
    // With 575 of 1000 remaining, 42.5 % is used and reads 43%. With 501 remaining, 49.9 % reads
    // 50% yet stays green, so the colour is chosen before rounding. Exactly 50 % and exactly 80 %
    // already take the stronger colour. A zero or negative limit gives 0 %, and a remainder above
    // the limit or below zero is held to 0 % or 100 %.
    const struct {
        double limit;
        double remaining;
        const char* text;
        pennrook::ui::AdaptiveColor color;
    } cases[] = {
        {1000, 575, "43% used", WidgetPalette::green()},   {1000, 500, "50% used", accent},
        {1000, 200, "80% used", WidgetPalette::red()}, {1000, 501, "50% used", WidgetPalette::green()},
        {0, 100, "0% used", WidgetPalette::green()},   {-5, 100, "0% used", WidgetPalette::green()},
        {1000, 1500, "0% used", WidgetPalette::green()}, {1000, -100, "100% used", WidgetPalette::red()},
    };
    for (const auto& c : cases) {
        const CardUsage usage = cardUsage(c.limit, c.remaining, s);
        EXPECT_EQ(usage.text, QString::fromLatin1(c.text)) << c.limit << " " << c.remaining;
        EXPECT_EQ(usage.color, c.color) << c.limit << " " << c.remaining;
    }
}

TEST(CardLimitWidget, SmallShowsRemainingAndUsageUntilHidden)
{
    const WidgetCanvas open = drawn(threeCards(), WidgetFamily::small);
    EXPECT_TRUE(open.hasText(u"Remaining"_s));
    EXPECT_TRUE(open.hasText(u"$575"_s));
    EXPECT_TRUE(open.hasText(u"43% used"_s));
    EXPECT_TRUE(open.hasText(u"•• 1234"_s));

    // Each pass sets one switch and clears the other: first the snapshot's own flag, then the
    // redaction from the environment. Either alone has to mask the amounts.
    for (bool snapshotFlag : {true, false}) {
        Snapshot s = threeCards();
        s.isHidden = snapshotFlag;
        const WidgetCanvas hidden = drawn(s, WidgetFamily::small, std::nullopt, !snapshotFlag);
        EXPECT_TRUE(hidden.hasText(u"••••"_s));
        EXPECT_FALSE(hidden.hasText(u"$575"_s));
        EXPECT_FALSE(hidden.hasText(u"43% used"_s));
        EXPECT_TRUE(hidden.hasText(u"Amounts hidden"_s));
        // Names and the last digits stay.
        EXPECT_TRUE(hidden.hasText(u"Alpha"_s));
        EXPECT_TRUE(hidden.hasText(u"•• 1234"_s));
    }
}

TEST(CardLimitWidget, MediumAndLargeShowTotalsAndAStackOfTheFirstCards)
{
    Snapshot s = threeCards();
    // The totals stay at 6000 and 4575 although the six cards now add up to 6300 and 4725. The
    // figures expected below therefore come from the snapshot's totals, not from a sum over the
    // cards.
    s.cards.append(fixtureCard(u"D"_s, u"Delta"_s, 100, 50));
    s.cards.append(fixtureCard(u"E"_s, u"Epsilon"_s, 100, 50));
    s.cards.append(fixtureCard(u"F"_s, u"Zeta"_s, 100, 50));

    const WidgetCanvas medium = drawn(s, WidgetFamily::medium, u"C"_s);
    EXPECT_TRUE(medium.hasText(u"Remaining limit"_s));
    EXPECT_TRUE(medium.hasText(u"$4,575"_s));
    EXPECT_TRUE(medium.hasText(u"24% used"_s));
    EXPECT_TRUE(medium.hasText(u"6 cards"_s));  // every card counts, not only the stacked ones
    EXPECT_TRUE(medium.hasText(u"Gamma"_s));
    EXPECT_TRUE(medium.hasText(u"Beta"_s));
    EXPECT_FALSE(medium.hasText(u"Delta"_s));  // three in the stack: C, A, B
    EXPECT_EQ(medium.linkAt(kMiddle), fixtureLink(u"cards"_s));

    const WidgetCanvas large = drawn(s, WidgetFamily::large);
    EXPECT_TRUE(large.hasText(u"Total limit"_s));
    EXPECT_TRUE(large.hasText(u"$6,000"_s));
    EXPECT_TRUE(large.hasText(u"Used"_s));
    // Used is the difference of the totals, 6000 - 4575 = 1425. Over 6000 that is 23.75 %, the 24%
    // expected in the medium size.
    EXPECT_TRUE(large.hasText(u"$1,425"_s));
    EXPECT_TRUE(large.hasText(u"Epsilon"_s));
    EXPECT_FALSE(large.hasText(u"Zeta"_s));  // five in the stack
    // 264 equals 120 + 4 × 36: one card in full and a strip for each of the other four.
    EXPECT_EQ(cardStackHeight(5, {120, 36, 12, 12}), 264);

    const WidgetCanvas hidden = drawn(s, WidgetFamily::large, std::nullopt, true);
    EXPECT_FALSE(hidden.hasText(u"24% used"_s));
    EXPECT_FALSE(hidden.hasText(u"$6,000"_s));
    EXPECT_TRUE(hidden.hasText(u"Epsilon"_s));
}

// The lookup by ids filters the snapshot's cards instead of following the request, so asking for A
// twice still gives it once.
TEST(CardChoice, OffersTheSnapshotsCardsByName)
{
    Snapshot s = threeCards();
    // Each card tries another gap: no product name leaves the bank alone, no bank name leaves the
    // product alone, and stray blanks around the two parts do not reach the joined name.
    s.cards[0].productName = QString();
    s.cards[1].bankName = QString();
    s.cards[2].bankName = u"  Bank"_s;
    s.cards[2].productName = u"Gamma \t"_s;
    EXPECT_EQ(cardEntities(s), (QList<CardEntity>{{u"A"_s, u"Bank"_s}, {u"B"_s, u"Beta"_s},
                                                  {u"C"_s, u"Bank Gamma"_s}}));
    EXPECT_EQ(cardEntityName(QString(), QString()), QString());
    // Looked up in the snapshot's order; an id of a card that left the snapshot gives nothing.
    EXPECT_EQ(cardEntitiesFor(s, {u"C"_s, u"A"_s, u"A"_s, u"gone"_s}),
              (QList<CardEntity>{{u"A"_s, u"Bank"_s}, {u"C"_s, u"Bank Gamma"_s}}));
    EXPECT_EQ(defaultCardEntity(s)->id, u"A"_s);
    EXPECT_FALSE(defaultCardEntity(fixtureSnapshot()));
    EXPECT_TRUE(cardEntities(std::nullopt).isEmpty());

    // The host's card option lists the same choices and allows none (the first card is shown).
    const auto options = widgetOptions(u"PennrookCardLimitWidget"_s, s);
    // The size has to be asserted, not just expected, because the lines after it index into the
    // list.
    ASSERT_EQ(options.size(), 1);
    EXPECT_EQ(options[0].key, u"card"_s);
    EXPECT_TRUE(options[0].allowsNone);
    ASSERT_EQ(options[0].choices.size(), 3);
    EXPECT_EQ(options[0].choices[2].value, u"C"_s);
    EXPECT_EQ(options[0].choices[2].title, u"Bank Gamma"_s);
}

}  // namespace cardLimitWidgetTest
