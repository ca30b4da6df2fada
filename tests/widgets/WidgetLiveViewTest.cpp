/*
 * Drives the live widget view the way a user and a host do, by clicking, redacting and reloading,
 * then reads back the texts it shows or the signal it emits. The view takes its snapshot as a
 * shared pointer, and null means that there are no figures yet. Tests that depend on the date also
 * pass a clock fixed at the fixture moment. The last test covers the list of kinds and the sizes
 * they offer.
 */
#include "widgets/WidgetKinds.h"
#include "widgets/WidgetLiveView.h"

#include "WidgetFixtures.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace widgetLiveViewTest {

using namespace pennrook::widgets;
using namespace widgetFixtures;
using namespace Qt::StringLiterals;
using pennrook::platform::WidgetPresentation;

// The totals are written by hand and have to agree with the cards: 400 + 900 = 1300.
Snapshot liveCards()
{
    Snapshot s = fixtureSnapshot();
    s.cards = {fixtureCard(u"A"_s, u"Alpha"_s, 1000, 400), fixtureCard(u"B"_s, u"Beta"_s, 1000, 900)};
    s.totalLimit = 2000;
    s.totalRemaining = 1300;
    return s;
}

TEST(WidgetLiveView, ClickOpensTheLinkUnderIt)
{
    // The card option picks B, so the link and the $900 both belong to the second card, not to the
    // first or to the total.
    WidgetLiveView view(u"PennrookCardLimitWidget"_s, WidgetFamily::small, {{u"card"_s, u"B"_s}},
                        WidgetPresentation::placed, std::make_shared<const Snapshot>(liveCards()), nullptr,
                        [] { return fixtureNow(); });
    // The spy must exist before the click, because it records only what is emitted after it was
    // made.
    QSignalSpy links(&view, &WidgetLiveView::linkActivated);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(85, 85));
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0][0].toUrl(), QUrl(fixtureLink(u"card/B"_s)));
    EXPECT_TRUE(view.shownTexts().contains(u"$900"_s));
}

TEST(WidgetLiveView, RedactionAndReloadRedraw)
{
    // No card is chosen here, so the figure after the reload is the total of both cards.
    WidgetLiveView view(u"PennrookCardLimitWidget"_s, WidgetFamily::medium, {}, WidgetPresentation::placed, nullptr,
                        nullptr, [] { return fixtureNow(); });
    EXPECT_TRUE(view.shownTexts().contains(u"Open Pennrook to get started"_s));
    view.reload(std::make_shared<const Snapshot>(liveCards()));
    EXPECT_TRUE(view.shownTexts().contains(u"$1,300"_s));
    view.setRedacted(true);
    EXPECT_FALSE(view.shownTexts().contains(u"$1,300"_s));
    EXPECT_TRUE(view.shownTexts().contains(u"••••"_s));
    // The figure returns without another reload: redacting hides it but does not discard the
    // snapshot.
    view.setRedacted(false);
    EXPECT_TRUE(view.shownTexts().contains(u"$1,300"_s));
    // The next reload is just after the coming midnight.
    EXPECT_EQ(view.nextReload(), QDateTime(QDate(2025, 3, 11), QTime(0, 0, 5)));
}

TEST(WidgetLiveView, GalleryPreviewShowsTheSampleUntilFiguresArrive)
{
    // Both views lack a snapshot and differ only in presentation: the preview falls back to the
    // sample, the placed one asks the user to open the app.
    WidgetLiveView preview(u"PennrookNetWorthWidget"_s, WidgetFamily::small, {}, WidgetPresentation::preview, nullptr);
    EXPECT_TRUE(preview.shownTexts().contains(u"$97,260"_s));
    WidgetLiveView placed(u"PennrookNetWorthWidget"_s, WidgetFamily::small, {}, WidgetPresentation::placed, nullptr);
    EXPECT_TRUE(placed.shownTexts().contains(u"Open Pennrook"_s));
}

TEST(WidgetKinds, BundleOrderAndFamilies)
{
    QStringList kinds;
    for (const auto& info : widgetKindInfos()) kinds.append(info.kind);
    // The list is compared as a whole, so adding, removing or moving a kind has to be matched
    // here.
    EXPECT_EQ(kinds, (QStringList{u"PennrookDueWidget"_s, u"PennrookSafeToSpendWidget"_s, u"PennrookCardLimitWidget"_s,
                                  u"PennrookSpendingWidget"_s, u"PennrookNetWorthWidget"_s}));
    EXPECT_FALSE(offersFamily(u"PennrookDueWidget"_s, WidgetFamily::large));
    EXPECT_FALSE(offersFamily(u"PennrookSafeToSpendWidget"_s, WidgetFamily::large));
    EXPECT_TRUE(offersFamily(u"PennrookNetWorthWidget"_s, WidgetFamily::large));
    EXPECT_FALSE(offersFamily(u"Nope"_s, WidgetFamily::small));
    EXPECT_TRUE(widgetOptions(u"PennrookSpendingWidget"_s, std::nullopt).isEmpty());
}

}  // namespace widgetLiveViewTest
