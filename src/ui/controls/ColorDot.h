#pragma once

#include "ui/DesignTokens.h"

#include <QtCore/QRectF>
#include <QtWidgets/QWidget>

namespace pennrook::ui {

// A filled circle in an adaptive colour, as a legend or a list row puts one beside its text. The
// widget keeps the size it is given and the circle fills `circle` inside it (the whole widget when
// not told otherwise); it draws itself again in the new colour when the theme changes.
class ColorDot : public QWidget {
public:
    ColorDot(AdaptiveColor color, QSize size, QWidget* parent = nullptr);
    ColorDot(AdaptiveColor color, QSize size, const QRectF& circle, QWidget* parent = nullptr);

    const AdaptiveColor& color() const { return m_color; }
    QRectF circle() const { return m_circle; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AdaptiveColor m_color;
    QRectF m_circle;
};

}  // namespace pennrook::ui
