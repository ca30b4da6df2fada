#pragma once

#include <QtWidgets/QWidget>

class QAction;
class QMenu;

namespace pennrook::ui {
class GlassCircleButton;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features::loans {

// The head of a loan's detail pane: the name (at most two lines), a detail line and the round
// "more" menu whose items the pane supplies.
class LoanDetailHeader : public QWidget {
    Q_OBJECT
public:
    LoanDetailHeader(const QString& title, const QString& detail, QWidget* parent = nullptr);
    void setTexts(const QString& title, const QString& detail);
    QString title() const;
    QString detail() const;
    // The menu's items are added by the owner.
    QMenu* menu() const { return m_menu; }
    // An item with the icon of a symbol in the ink of the appearance of the moment.
    QAction* addItem(const QString& systemImage, const QString& text);
    ui::GlassCircleButton* moreButton() const { return m_more; }

private:
    ui::ThemedLabel* m_title;
    ui::ThemedLabel* m_detail;
    QMenu* m_menu;
    ui::GlassCircleButton* m_more;
};

}  // namespace pennrook::features::loans
