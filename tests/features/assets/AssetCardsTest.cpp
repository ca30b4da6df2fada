#include "ui/controls/GlassControls.h"
#include "ui/page/AssetCards.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace assetCardsTest {

using namespace pennrook;
using features::AssetCardAction;
using features::AssetCardMark;
using features::AssetValueCard;

namespace {

AssetValueCard::Fields valueFields(bool showsDetails, bool primary, bool secondary, int* calls = nullptr)
{
    AssetValueCard::Fields f;
    f.face.hex = QStringLiteral("#2C69B3");
    f.face.mark = AssetCardMark::rings();
    f.name = QStringLiteral("BBCA");
    f.subtitle = QStringLiteral("10 shares");
    f.amount = QStringLiteral("Rp92,500");
    f.showsDetails = showsDetails;
    if (primary) f.primary = AssetCardAction{QStringLiteral("View details"), [calls] { if (calls) ++*calls; }};
    if (secondary) f.secondary = AssetCardAction{QStringLiteral("Edit"), [calls] { if (calls) *calls += 10; }};
    return f;
}

QList<ui::PNCapsuleButton*> actionButtons(const QWidget& card) { return card.findChildren<ui::PNCapsuleButton*>(); }

}  // namespace

TEST(AssetCards, ValueCardShowsDetailsAndActionsOnlyWhenOpen)
{
    struct Case {
        bool showsDetails, primary, secondary;
        QStringList buttons;
    } cases[] = {
        {false, true, true, {}},
        {true, false, false, {}},
        {true, false, true, {"cardSecondaryAction"}},
        {true, true, true, {"cardPrimaryAction", "cardSecondaryAction"}},
    };
    for (const Case& c : cases) {
        auto* details = new features::AssetCardNote(QStringLiteral("Updated today"));
        AssetValueCard card(valueFields(c.showsDetails, c.primary, c.secondary), details);
        card.resize(360, 176);
        card.show();
        EXPECT_EQ(details->isVisible(), c.showsDetails);
        QStringList names;
        for (auto* b : actionButtons(card)) names.append(b->objectName());
        EXPECT_EQ(names, c.buttons) << c.showsDetails << c.primary << c.secondary;
        for (auto* b : actionButtons(card))
            EXPECT_EQ(b->buttonStyle().kind, b->objectName() == u"cardPrimaryAction" ? ui::PNCapsuleButtonStyle::Kind::onCard
                                                                                    : ui::PNCapsuleButtonStyle::Kind::onCardDim);
    }
}

TEST(AssetCards, ActionsAndClicksReachTheCaller)
{
    int calls = 0;
    AssetValueCard card(valueFields(true, true, true, &calls), nullptr);
    card.resize(360, 176);
    card.show();
    QSignalSpy clicked(&card, &features::AssetCardBase::clicked);
    auto* primary = card.findChild<ui::PNCapsuleButton*>(QStringLiteral("cardPrimaryAction"));
    auto* secondary = card.findChild<ui::PNCapsuleButton*>(QStringLiteral("cardSecondaryAction"));
    ASSERT_TRUE(primary && secondary);
    QTest::mouseClick(primary, Qt::LeftButton);
    QTest::mouseClick(secondary, Qt::LeftButton);
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(clicked.count(), 0);  // an action is not a click on the card
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(180, 28));
    EXPECT_EQ(clicked.count(), 1);
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(1, 1));  // outside the rounded corner
    EXPECT_EQ(clicked.count(), 1);
}

TEST(AssetCards, PickCardFooterOnlyWhenWhole)
{
    for (bool whole : {false, true}) {
        auto* rows = new features::AssetPickRows({{QStringLiteral("BCA"), QStringLiteral("Rp1")}, {QStringLiteral("BCA"), QStringLiteral("Rp2")}});
        features::AssetPickCard::Fields f;
        f.hex = QStringLiteral("#A9451E");
        f.mark = AssetCardMark::rings();
        f.name = QStringLiteral("Savings");
        f.isWhole = whole;
        features::AssetPickCard card(f, rows);
        card.resize(320, 220);
        card.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(rows->isVisible(), whole);
        if (whole) EXPECT_EQ(rows->geometry().bottom() + 1, card.height() - 14);  // at the bottom, above the margin
    }
    EXPECT_EQ(features::AssetPickRows({}).sizeHint().height(), 0);
    EXPECT_GT(features::AssetPickRows({{QStringLiteral("a"), QStringLiteral("1")}}).sizeHint().height(), 0);
}

TEST(AssetCards, TileTickerAndFaceShades)
{
    struct Case {
        const char* ticker;
        const char* shown;
    } cases[] = {{"BBCA.JK", "BBCA"}, {"AAPL", "AAPL"}, {".", "."}, {"..X", "X"}};
    for (const Case& c : cases)
        EXPECT_EQ(features::AssetFaceTile::tickerText(QString::fromLatin1(c.ticker)), QLatin1String(c.shown)) << c.ticker;

    const QColor base(100, 200, 40);
    EXPECT_EQ(features::AssetCardFace::mixed(base, 0.18), QColor(128, 210, 79));
    EXPECT_EQ(features::AssetCardFace::mixed(base, -0.55), QColor(45, 90, 18));
    EXPECT_EQ(features::AssetCardFace::mixed(base, 0), base);
}

}  // namespace assetCardsTest
