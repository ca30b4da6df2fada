// The console's figure card: which parts it shows, where the trend view sits on the value line and
// what it leaves the value, the caption's two lines, and the metric tile built on it.

#include "features/FeaturesTestSupport.h"

#include "features/admin/kit/AdminKitInfo.h"
#include "features/admin/kit/AdminKitMetrics.h"
#include "ui/KitPainter.h"
#include "ui/Typography.h"
#include "ui/controls/Figures.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"

#include <QtWidgets/QAbstractButton>

namespace adminFigureCardTest {

using pennrook::features::admin::AdminFigureCard;
using pennrook::features::admin::AdminMetricTile;
using pennrook::features::admin::adminFigureIcon;
namespace T = pennrook::ui::DesignTokens;

// A trend view of a fixed size, as a sparkline is.
QWidget* trendView()
{
    auto* trend = new QWidget;
    trend->setObjectName(QStringLiteral("trend"));
    trend->setFixedSize(64, 24);
    return trend;
}

// Lays the card out at a size and gives the rectangle of `part` in the card's points.
QRect placed(AdminFigureCard& card, const QWidget* part)
{
    card.show();
    QCoreApplication::processEvents();
    return QRect(part->mapTo(&card, QPoint(0, 0)), part->size());
}

TEST(AdminFigureCard, ShowsOnlyThePartsItIsGiven)
{
    const struct {
        const char* name;
        AdminFigureCard::Spec spec;
        bool trend;
    } cases[] = {
        {"title and value", {QStringLiteral("Users"), QStringLiteral("1,204"), std::nullopt, std::nullopt, T::inkPrimary()}, false},
        {"with unit", {QStringLiteral("Revenue"), QStringLiteral("120,000"), QStringLiteral("IDR"), std::nullopt, T::positive()}, false},
        {"with caption and trend",
         {QStringLiteral("Churn"), QStringLiteral("~12%"), std::nullopt, QStringLiteral("of 25 renewals"), T::inkPrimary()}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdminFigureCard card(c.spec, adminFigureIcon(QStringLiteral("person.2.fill"), T::info()), c.trend ? trendView() : nullptr);
        card.resize(320, 160);
        EXPECT_EQ(card.valueView()->text(), c.spec.value);
        EXPECT_EQ(card.unitView() != nullptr, c.spec.unit.has_value());
        if (c.spec.unit) {
            EXPECT_EQ(card.unitView()->text(), *c.spec.unit);
        }
        EXPECT_EQ(card.captionView() != nullptr, c.spec.caption.has_value());
        EXPECT_EQ(card.trend() != nullptr, c.trend);
        EXPECT_NE(card.icon(), nullptr);
        // Stretched taller, the card keeps its content at the top.
        const QRect value = placed(card, card.valueView());
        card.resize(320, 320);
        EXPECT_EQ(placed(card, card.valueView()).top(), value.top());
    }
}

// A figure that arrives where the card showed none (its report still on the way) appears at once,
// as the console's first entry brings its reports one by one; a figure that changes rolls.
TEST(AdminFigureCard, AFigureArrivingWhereNoneWasAppearsAtOnceAndAChangedOneRolls)
{
    const struct {
        const char* from;
        const char* to;
        bool rolls;
    } cases[] = {
        {"\u2014", "1,204", false},
        {"", "1,204", false},
        {"1,204", "1,250", true},
        {"1,250", "\u2014", true},  // a figure that goes is a change the card shows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        AdminFigureCard card({QStringLiteral("Users"), QString::fromUtf8(c.from), std::nullopt, std::nullopt, T::inkPrimary()},
                             nullptr, nullptr);
        card.setValue(QString::fromUtf8(c.to));
        EXPECT_EQ(card.valueView()->text(), QString::fromUtf8(c.to));
        EXPECT_EQ(card.valueView()->animation()->isRunning(), c.rolls);
    }
}

TEST(AdminFigureCard, TheTrendSitsAtTheValueLinesEndAndTheValueKeepsItsWidth)
{
    AdminFigureCard card({QStringLiteral("Monthly Recurring Revenue"), QStringLiteral("1,234,567,890"), QStringLiteral("IDR"),
                          std::nullopt, T::inkPrimary()},
                         adminFigureIcon(QStringLiteral("chart.line.uptrend.xyaxis"), T::positive()), trendView());
    card.resize(420, 160);
    const QRect value = placed(card, card.valueView());
    const QRect unit = placed(card, card.unitView());
    const QRect trend = placed(card, card.trend());
    EXPECT_GE(value.width(), card.valueView()->sizeHint().width());  // room enough: its full width
    EXPECT_GT(unit.left(), value.left());
    EXPECT_GE(trend.left(), unit.right());
    EXPECT_NEAR(trend.right(), card.width() - 1 - 16, 1);  // at the end of the line, inside the padding
    EXPECT_EQ(trend.bottom(), value.bottom());             // the line is aligned at the bottom
    // A new trend view takes the old one's place; none leaves the end of the line empty.
    card.setTrend(trendView());
    EXPECT_NE(card.trend(), nullptr);
    card.setTrend(nullptr);
    EXPECT_EQ(card.trend(), nullptr);
}

TEST(AdminFigureCard, ALongTitleStaysOnOneLineInsideTheCardShrinkingToFourFifthsFirst)
{
    AdminFigureCard card({QStringLiteral("Monthly Recurring Revenue of every connected app"), QStringLiteral("8,420,000"),
                          QStringLiteral("IDR"), std::nullopt, T::inkPrimary()},
                         adminFigureIcon(QStringLiteral("dollarsign"), T::info()), trendView());
    card.resize(220, 140);
    auto* title = card.findChild<pennrook::ui::KitLabel*>(QStringLiteral("admin.figureCard.title"));
    ASSERT_NE(title, nullptr);
    const QRect placedTitle = placed(card, title);
    const QFont font = pennrook::ui::kitFont(13.5, pennrook::ui::FontWeight::medium);
    EXPECT_LT(placedTitle.width(), pennrook::ui::paint::textWidth(font, title->text()));  // too long for its room
    EXPECT_LE(placedTitle.right(), card.width());
    EXPECT_LE(placedTitle.height(), 2 * pennrook::ui::paint::lineHeight(font));  // one line, not wrapped
    EXPECT_DOUBLE_EQ(title->minimumScale(), 0.8);
}

TEST(AdminFigureCard, ACaptionShowsTwoLinesAtMost)
{
    const QString three = QStringLiteral("A caption long enough to need three lines of the card: it explains where the figure "
                                         "comes from, what it leaves out and how often the server counts it again.");
    AdminFigureCard card({QStringLiteral("Trial Conversion"), QStringLiteral("~40%"), std::nullopt, three, T::inkPrimary()},
                         adminFigureIcon(QStringLiteral("sparkles"), T::info()), nullptr);
    card.resize(260, 240);
    const QRect caption = placed(card, card.captionView());
    const double line = pennrook::ui::paint::lineHeight(pennrook::ui::kitFont(13));
    EXPECT_GT(card.captionView()->heightForWidth(caption.width()), 2 * line + 1);  // the text needs three
    EXPECT_LE(caption.height(), 2 * line + 1);
    EXPECT_GE(caption.height(), 2 * line - 1);  // and is given the two it shows in full
}

TEST(AdminFigureCard, TheMetricTileIsAFigureCardWithItsSparklineAsTheTrend)
{
    const struct {
        QList<double> trend;
        bool sparkline;
    } cases[] = {{{}, false}, {{3}, false}, {{3, 5, 4}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trend.size());
        AdminMetricTile::Spec spec;
        spec.title = QStringLiteral("Active Users");
        spec.value = QStringLiteral("1,204");
        spec.systemImage = QStringLiteral("person.2.fill");
        spec.color = T::info();
        spec.trend = c.trend;
        AdminMetricTile tile(spec);
        auto* card = tile.findChild<AdminFigureCard*>();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->valueView()->text(), spec.value);
        EXPECT_EQ(card->trend() != nullptr, c.sparkline);
        EXPECT_EQ(card->trend(), static_cast<QWidget*>(tile.historyButton()));
    }
}

}  // namespace adminFigureCardTest
