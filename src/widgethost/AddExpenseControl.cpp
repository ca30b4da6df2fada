#include "widgethost/AddExpenseControl.h"

#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "widgethost/WidgetHost.h"

#include <QtCore/QEvent>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pennrook::widgethost {

namespace {

// The tile's button: a plus over the title, the title broken at its spaces onto as many lines as
// the tile's width needs (a push button never wraps its text itself).
class AddExpenseButton : public QPushButton {
public:
    AddExpenseButton(const QString& title, QWidget* parent) : QPushButton(parent), m_title(title) { rewrap(); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QPushButton::resizeEvent(event);
        rewrap();
    }
    void changeEvent(QEvent* event) override
    {
        QPushButton::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) rewrap();
    }

private:
    void rewrap()
    {
        // The room inside the tile's rounded corners.
        const int room = std::max(1, width() - 24);
        const QFontMetrics metrics(font());
        QStringList lines;
        for (const QString& word : m_title.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= room)
                lines.last() += QLatin1Char(' ') + word;
            else
                lines.append(word);
        }
        const QString text = literalMenuText(QStringLiteral("+\n") + lines.join(QLatin1Char('\n')));
        if (text != this->text()) setText(text);
    }

    QString m_title;
};

}  // namespace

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
    auto* button = new AddExpenseButton(locale::localize(u"mac.widgetHostAddExpense", {}, language), this);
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
