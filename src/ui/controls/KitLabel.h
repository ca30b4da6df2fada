/*
 * Declares a one-line text widget that stores its text, font size, weight and colour as plain
 * values and resolves them when it is measured or painted, with its two size hints telling a
 * layout the natural width and how far the line may shrink.
 */
#pragma once

#include "ui/KitPainter.h"
#include "ui/Typography.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

namespace pennrook::ui {

// One line of plain text in a kit font and colour, shrinking to `minimumScale` before it is cut.
class KitLabel : public QWidget {
    Q_OBJECT
public:
    KitLabel(const QString& text, double size, FontWeight weight, const AdaptiveColor& color, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setColor(const AdaptiveColor& color);
    AdaptiveColor color() const { return m_color; }
    void setAlignment(Qt::Alignment alignment);
    void setMinimumScale(double scale) { m_minimumScale = scale; }
    double minimumScale() const { return m_minimumScale; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    double m_size;
    FontWeight m_weight;
    AdaptiveColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeading | Qt::AlignVCenter;
    // At 1.0 minimumSizeHint equals sizeHint, so shrinking has to be asked for through
    // setMinimumScale.
    double m_minimumScale = 1.0;
};

}  // namespace pennrook::ui
