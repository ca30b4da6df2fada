#include "widgethost/AddExpenseControl.h"

#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "widgethost/WidgetHost.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::widgethost {

AddExpenseControl::AddExpenseControl(QWidget* parent)
    : AddExpenseControl(locale::LanguageStore::shared().language(), parent)
{
}

AddExpenseControl::AddExpenseControl(locale::AppLanguage language, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("addExpenseControl"));
    setLayoutDirection(language.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* button = new QPushButton(literalMenuText(QStringLiteral("+\n") + locale::localize(u"mac.widgetHostAddExpense", {}, language)), this);
    button->setObjectName(QStringLiteral("addExpenseButton"));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A tile like the widgets beside it, in the desktop palette's light or dark colours.
    button->setStyleSheet(QStringLiteral(
        "QPushButton#addExpenseButton { border: none; border-radius: 22px; background: palette(base);"
        " color: palette(text); font-size: 13pt; font-weight: 600; }"
        "QPushButton#addExpenseButton:pressed { background: palette(midlight); }"));
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, &AddExpenseControl::triggered);
}

}  // namespace pennrook::widgethost

#include "moc_AddExpenseControl.cpp"
