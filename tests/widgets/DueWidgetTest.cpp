/*
 * Checks the widget that shows upcoming payments, from the filtered list of dues to the drawn
 * tile. The fixtures are lists whose days lie around the fixture's today, 10 March 2025, and
 * drawnDues() turns them into a canvas that is read back as texts and links. Their order matters,
 * because the widget takes the dues as the snapshot lists them and shows the first one or the
 * first three. The logo, symbol and initial of a single tile are tested without the widget around
 * it.
 */
#include "widgets/DueWidgetView.h"

#include "WidgetFixtures.h"

#include <gtest/gtest.h>

namespace dueWidgetTest {

using namespace pennrook::widgets;
using namespace widgetFixtures;
using namespace Qt::StringLiterals;
using pennrook::ui::Scheme;

WidgetCanvas drawnDues(const std::optional<Snapshot>& snapshot, WidgetFamily family, bool redacted = false)
{
    WidgetCanvas canvas(nullptr, Scheme::light);
    drawDueWidget(canvas, fixtureNow(), snapshot, fixtureEnv(family, redacted));
    return canvas;
}

// The entry "bad" has a day that does not read and must be left out. Rent's day has no leading
// zero in its month and must still be read, as two days from today. Only the first due carries a
// card id.
Snapshot fiveDues()
{
    Snapshot s = fixtureSnapshot();
    Snapshot::Due card = fixtureDue(u"1"_s, u"Visa"_s, 125, u"2025-03-10"_s);
    card.cardId = u"card-7"_s;
    card.kind = u"card"_s;
    s.dues = {card, fixtureDue(u"2"_s, u"Water"_s, 40, u"2025-03-11"_s), fixtureDue(u"bad"_s, u"Unreadable"_s, 1, u"soon"_s),
              fixtureDue(u"3"_s, u"Rent"_s, 900, u"2025-3-12"_s), fixtureDue(u"4"_s, u"Gym"_s, 30, u"2025-03-20"_s)};
    return s;
}

// The application writes a due down until it is paid: one whose day has passed is overdue, first as
// the application sorts it, and only a day that does not read leaves a due out.
Snapshot withOverdue()
{
    Snapshot s = fiveDues();
    // It goes in front because nothing later sorts the list; appended, it would be shown last.
    s.dues.prepend(fixtureDue(u"0"_s, u"Phone"_s, 10, u"2025-03-09"_s));
    return s;
}

TEST(DueWidget, KeepsEveryDueWhoseDayReadsInSnapshotOrder)
{
    // Days are counted from the fixture's today, so 9 March gives -1 and 20 March gives 10. Names
    // and days are collected side by side to check that each count belongs to its due.
    const QList<UpcomingDue> dues = upcomingDues(withOverdue(), fixtureNow());
    QStringList names;
    QList<int> days;
    for (const UpcomingDue& d : dues) {
        names.append(d.due.name);
        days.append(d.days);
    }
    EXPECT_EQ(names, (QStringList{u"Phone"_s, u"Visa"_s, u"Water"_s, u"Rent"_s, u"Gym"_s}));
    EXPECT_EQ(days, (QList<int>{-1, 0, 1, 2, 10}));
}

TEST(DueWidget, SmallShowsTheNextDueWithItsCountdownAndOpensBills)
{
    const WidgetCanvas c = drawnDues(fiveDues(), WidgetFamily::small);
    EXPECT_TRUE(c.hasText(u"Visa"_s));
    EXPECT_TRUE(c.hasText(u"Today"_s));
    EXPECT_TRUE(c.hasText(u"$125"_s));
    EXPECT_FALSE(c.hasText(u"Water"_s));
    // Even the card's own due opens the bills page in the small size.
    EXPECT_EQ(c.linkAt({85, 85}), fixtureLink(u"bills"_s));
}

TEST(DueWidget, MediumStacksThreeDuesAndACardDueOpensItsCard)
{
    const WidgetCanvas c = drawnDues(fiveDues(), WidgetFamily::medium);
    // Rent is fourth in the snapshot but third here, so the unreadable entry before it takes no
    // place in the stack.
    for (const char* text : {"Visa", "Today", "Water", "Tomorrow", "Rent", "2d left", "$900"})
        EXPECT_TRUE(c.hasText(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(c.hasText(u"Gym"_s));
    // The first card's top strip opens the card; the next card (no card id) falls through to bills.
    EXPECT_EQ(c.linkAt({100, 25}), fixtureLink(u"card/card-7"_s));
    EXPECT_EQ(c.linkAt({100, 70}), fixtureLink(u"bills"_s));
}

TEST(DueWidget, HiddenMasksAmountsButKeepsNamesAndCountdowns)
{
    for (WidgetFamily family : {WidgetFamily::small, WidgetFamily::medium}) {
        // The third argument redacts through the environment; the snapshot's own flag is left
        // alone.
        const WidgetCanvas c = drawnDues(fiveDues(), family, true);
        EXPECT_TRUE(c.hasText(u"••••"_s));
        EXPECT_FALSE(c.hasText(u"$125"_s));
        EXPECT_TRUE(c.hasText(u"Visa"_s));
        EXPECT_TRUE(c.hasText(u"Today"_s));
    }
}

TEST(DueWidget, MessagesWithoutSnapshotOrWithNothingDue)
{
    const WidgetCanvas signedOut = drawnDues(std::nullopt, WidgetFamily::medium);
    EXPECT_EQ(signedOut.texts(), (QStringList{u"Next due"_s, u"Open Pennrook to get started"_s, u"Open Pennrook"_s}));
    EXPECT_EQ(signedOut.linkAt({100, 100}), fixtureLink(u"bills"_s));

    Snapshot unreadable = fixtureSnapshot(u"id"_s);
    // The list is not empty, but its only day does not read. The message has to depend on the dues
    // left after filtering.
    unreadable.dues = {fixtureDue(u"0"_s, u"Phone"_s, 10, u"soon"_s)};
    const WidgetCanvas nothing = drawnDues(unreadable, WidgetFamily::small);
    EXPECT_TRUE(nothing.hasText(u"Belum ada tagihan"_s));
    EXPECT_TRUE(nothing.hasText(u"Semua beres"_s));
}

TEST(DueWidget, AnOverdueDueComesFirstAndSaysSo)
{
    // The small size has room for one due, so the overdue one displaces Visa, which is due today.
    const WidgetCanvas small = drawnDues(withOverdue(), WidgetFamily::small);
    for (const char* text : {"Phone", "Overdue", "$10"}) EXPECT_TRUE(small.hasText(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(small.hasText(u"Visa"_s));
    const WidgetCanvas medium = drawnDues(withOverdue(), WidgetFamily::medium);
    for (const char* text : {"Phone", "Overdue", "Visa", "Today", "Water"}) EXPECT_TRUE(medium.hasText(QString::fromLatin1(text))) << text;
}

TEST(DueWidget, TileFallsBackFromLogoToSymbolToInitial)
{
    // The brand id matches no logo, so the symbol is the next choice. The name is in lower case on
    // purpose: the initial has to be drawn as a capital.
    Snapshot::Due due = fixtureDue(u"1"_s, u"netflix"_s, 1, u"2025-03-10"_s);
    due.brandId = u"no-such-brand"_s;
    due.symbol = u"wifi"_s;
    WidgetCanvas withSymbol(nullptr, Scheme::light);
    drawDueTile(withSymbol, {0, 0}, due, 30);
    EXPECT_EQ(withSymbol.symbols(), QStringList{u"wifi"_s});

    due.symbol.reset();
    // A fresh canvas keeps the first tile's drawing out of the texts compared below.
    WidgetCanvas withInitial(nullptr, Scheme::light);
    drawDueTile(withInitial, {0, 0}, due, 30);
    EXPECT_EQ(withInitial.texts(), QStringList{u"N"_s});
}

}  // namespace dueWidgetTest
