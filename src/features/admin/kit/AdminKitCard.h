#pragma once

#include "ui/DesignTokens.h"

#include <QtWidgets/QWidget>

class QPainter;

namespace pennrook::features::admin {

// Paints the whole of `card` on the card surface in continuous corners of `radius`, as the
// console's cards stand.
void paintAdminCardSurface(QPainter& painter, const QWidget& card, double radius = ui::DesignTokens::surfaceCard::radius);

// A card of a console page: the card surface in a rounded rectangle of the page's card radius.
class AdminCard : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace pennrook::features::admin
