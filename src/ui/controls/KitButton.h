#pragma once

#include "ui/KitPainter.h"

#include <QtWidgets/QAbstractButton>

namespace pennrook::ui {

// The base of the kit's painted buttons: no platform chrome, reachable with Tab (a click does not
// take the focus, as on the desktop's own plain buttons), a focus ring while focused, Return and
// Enter pressing it as Space does (never the sheet's default behind it), clicks only
// inside the button's shape, tooltip and accessible name from one label, and a repaint whenever
// the theme changes. Labels and titles are plain text: markup in them is shown, never applied.
class KitButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit KitButton(QWidget* parent = nullptr);

    // Tooltip and accessible name.
    void setLabel(const QString& label);
    QString label() const { return m_label; }

protected:
    // The button's text for drawing and measuring: unlike QAbstractButton::setText, an "&" in it
    // makes no keyboard shortcut.
    void setPlainText(const QString& text);

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

    // The button's shape in its own coordinates, and its corner radius.
    virtual QRectF shapeRect() const { return QRectF(rect()); }
    virtual double shapeRadius() const { return std::min(width(), height()) / 2.0; }
    // Draws the button; the focus ring is added afterwards.
    virtual void paintButton(QPainter& painter, const PaintContext& ctx) = 0;

    bool isHovered() const { return underMouse(); }

private:
    QString m_label;
};

}  // namespace pennrook::ui
