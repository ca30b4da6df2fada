#include "ui/controls/MenuChoice.h"

#include <QtCore/QStringList>
#include <QtGui/QAction>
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

}  // namespace menuChoiceTest
