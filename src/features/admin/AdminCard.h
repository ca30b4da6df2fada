#pragma once

#include <QtWidgets/QWidget>

namespace pennrook::features::admin {

// A card of a console page: the card surface in a rounded rectangle of the page's card radius.
class AdminCard : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace pennrook::features::admin
