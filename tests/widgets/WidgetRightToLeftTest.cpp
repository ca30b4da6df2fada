#include "widgethost/AddExpenseControl.h"
#include "widgets/WidgetKinds.h"
#include "widgets/WidgetSample.h"

#include "WidgetFixtures.h"

#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace widgetRightToLeftTest {

using namespace pennrook::widgets;
using namespace widgetFixtures;
using namespace Qt::StringLiterals;

namespace {

std::optional<QRectF> rectOf(const WidgetCanvas& canvas, const QString& text)
{
    for (const DrawnText& drawn : canvas.drawnTexts())
        if (drawn.text == text) return drawn.rect;
    return std::nullopt;
}

}  // namespace

// In Arabic the widgets read from the right: what leads a row in English (a name, a gauge, the
// main figure) stands right of what trails it (an amount, the figures, a card stack), and the texts
// themselves, amounts included, are the same strings.
TEST(WidgetRightToLeft, TheLeadingItemStandsRightOfTheTrailingOneInArabic)
{
    struct Case {
        const char* kind;
        WidgetFamily family;
        QString leading;
        QString trailing;
    };
    const QList<Case> cases{
        {"PennrookDueWidget", WidgetFamily::medium, u"Citi Double Cash"_s, u"$125"_s},      // a due's name, its amount
        {"PennrookSafeToSpendWidget", WidgetFamily::medium, u"53%"_s, u"$1,408"_s},          // the ring, the figures
        {"PennrookCardLimitWidget", WidgetFamily::medium, u"$25,730"_s, u"$8,320"_s},        // figures, the card stack
        {"PennrookCardLimitWidget", WidgetFamily::large, u"Double Cash"_s, u"$8,320"_s},     // a card, its remaining pill
        {"PennrookSpendingWidget", WidgetFamily::large, u"$1,592"_s, u"18%"_s},              // the figure, its change
        {"PennrookNetWorthWidget", WidgetFamily::medium, u"$97,260"_s, u"$121,840"_s},       // the figure, a breakdown row's amount
    };
    for (const Case& c : cases) {
        for (const QString& lang : {u"en"_s, u"ar"_s}) {
            SCOPED_TRACE(std::string(c.kind) + " " + pennrook::platform::widgetFamilyName(c.family).toStdString() + " "
                         + lang.toStdString());
            WidgetCanvas canvas(nullptr, pennrook::ui::Scheme::light);
            drawWidget(canvas, QString::fromLatin1(c.kind), fixtureNow(), makeSampleSnapshot(fixtureNow(), lang), {},
                       fixtureEnv(c.family));
            const auto leading = rectOf(canvas, c.leading);
            const auto trailing = rectOf(canvas, c.trailing);
            ASSERT_TRUE(leading && trailing) << canvas.texts().join(u" | ").toStdString();
            if (lang == u"ar")
                EXPECT_GT(leading->center().x(), trailing->center().x());
            else
                EXPECT_LT(leading->center().x(), trailing->center().x());
        }
    }
}

TEST(WidgetRightToLeft, TheAddExpenseControlFollowsTheHostsLanguage)
{
    using pennrook::locale::AppLanguage;
    for (const auto& [language, direction] :
         QList<std::pair<AppLanguage, Qt::LayoutDirection>>{{AppLanguage::en, Qt::LeftToRight}, {AppLanguage::ar, Qt::RightToLeft}}) {
        pennrook::widgethost::AddExpenseControl control(language, nullptr);
        EXPECT_EQ(control.layoutDirection(), direction);
        auto* button = control.findChild<QPushButton*>(u"addExpenseButton"_s);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isRightToLeft(), language == AppLanguage::ar);
    }
}

}  // namespace widgetRightToLeftTest
