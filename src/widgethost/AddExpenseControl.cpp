#include "widgethost/AddExpenseControl.h"

#include "locale/Localize.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::widgethost {

AddExpenseControl::AddExpenseControl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("addExpenseControl"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* button = new QPushButton(QStringLiteral("+  ") + locale::localize(u"mac.widgetHostAddExpense"), this);
    button->setObjectName(QStringLiteral("addExpenseButton"));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, &AddExpenseControl::triggered);
}

}  // namespace pennrook::widgethost

#include "moc_AddExpenseControl.cpp"
