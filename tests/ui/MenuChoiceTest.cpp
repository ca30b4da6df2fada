#include "ui/controls/MenuChoice.h"

#include "ui/PlainText.h"
#include "ui/controls/GlassControls.h"

#include <QtCore/QStringList>
#include <QtGui/QAction>
#include <QtGui/QFontMetricsF>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

namespace menuChoiceTest {

using pennrook::ui::addMenuChoice;

// A menu of three choices with "b" current, as the pages build theirs; `picked` records every
// choice the menu hands on.
struct ChoiceMenu {
    QMenu menu;
    QStringList picked;
    QList<QAction*> actions;

    ChoiceMenu()
    {
        for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            actions << addMenuChoice(&menu, name, name == QStringLiteral("b"), [this, name] { picked << name; });
    }
    QStringList ticked() const
    {
        QStringList out;
        for (const QAction* a : actions)
            if (a->isChecked()) out << a->text();
        return out;
    }
};

TEST(MenuChoice, TheCurrentChoicePickedAgainDoesNothingAndStaysTicked)
{
    ChoiceMenu m;
    ASSERT_EQ(m.ticked(), QStringList{QStringLiteral("b")});
    for (int i = 0; i < 2; ++i) {
        m.actions[1]->trigger();
        EXPECT_TRUE(m.picked.isEmpty());
        EXPECT_EQ(m.ticked(), QStringList{QStringLiteral("b")});
    }
}

TEST(MenuChoice, AnotherChoiceIsHandedOnOnce)
{
    ChoiceMenu m;
    m.actions[2]->trigger();
    EXPECT_EQ(m.picked, QStringList{QStringLiteral("c")});
    m.actions[0]->trigger();
    EXPECT_EQ(m.picked, (QStringList{QStringLiteral("c"), QStringLiteral("a")}));
}

// Qt reads an "&" in a menu entry as a keyboard mnemonic ("US & other" showed as "US _other"): a
// choice, and an entry cut to the menu's width, show every "&" of their text, and the cut entry's
// tooltip gives the whole text.
TEST(MenuChoice, EntriesShowTheirAmpersandsAlsoWhenCut)
{
    using namespace pennrook::ui;
    QMenu menu;
    const QString kind = QStringLiteral("US & other");
    QAction* choice = addMenuChoice(&menu, kind, false, [] {});
    EXPECT_EQ(shownMnemonicText(choice->text()), kind);
    EXPECT_FALSE(makesMnemonic(choice->text()));

    QString longTitle;
    while (QFontMetricsF(menu.font()).horizontalAdvance(longTitle) < 3 * DesignTokens::pullDown::menuTitleMaxWidth)
        longTitle += QStringLiteral("R&D & ");
    QAction* cut = addMenuChoice(&menu, longTitle, false, [] {});
    fitMenuTitles(&menu);
    const QString shown = shownMnemonicText(cut->text());
    EXPECT_FALSE(makesMnemonic(cut->text())) << qPrintable(cut->text());
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << qPrintable(shown);
    EXPECT_TRUE(longTitle.startsWith(shown.chopped(1))) << qPrintable(shown);
    EXPECT_EQ(cut->toolTip(), longTitle);
    EXPECT_EQ(shownMnemonicText(choice->text()), kind);  // short enough: left alone

    const struct {
        const char* text;
        const char* shown;
        bool mnemonic;
    } cases[] = {{"US && other", "US & other", false}, {"US & other", "US  other", true}, {"&File", "File", true},
                 {"a&&&b", "a&b", true},                 {"R&&D&&", "R&D&", false},        {"none", "none", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(shownMnemonicText(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
        EXPECT_EQ(makesMnemonic(QString::fromUtf8(c.text)), c.mnemonic) << c.text;
    }
}

}  // namespace menuChoiceTest
