#pragma once

#include "ui/KitPainter.h"

#include <QtCore/QObject>
#include <QtWidgets/QWidget>

class QVariantAnimation;

namespace pennrook::ui {

// Rolls the digits of a text to a new value: changed characters slide up and out while the new
// ones rise into place. The text itself changes at once; only the drawing blends. No animation
// when motion is reduced (the desktop's setting or the app's preference) or when the new text is
// masked with bullets.
class NumericValueAnimation : public QObject {
    Q_OBJECT
public:
    explicit NumericValueAnimation(QObject* parent = nullptr);
    NumericValueAnimation(const MotionToken& motion, QObject* parent);

    QString text() const { return m_text; }
    // Returns whether the change will roll. With `mayRoll` false the text changes at once whatever
    // the preferences say (a caller that knows the change must not move).
    bool setText(const QString& text, bool mayRoll = true);
    bool isRunning() const;
    // The animation's own timeline: tests and the gallery move it to a given moment.
    QVariantAnimation* timeline() const { return m_animation; }
    // Whether a change to `text` rolls now.
    static bool shouldAnimate(const QString& text);

    // Draws the text (rolling while the animation runs) on one line in `rect`.
    void paint(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& color,
               Qt::Alignment alignment) const;

Q_SIGNALS:
    void frame();

private:
    QString m_text;
    QString m_previous;
    QVariantAnimation* m_animation;
};

// A plain text that rolls its digits when it changes; the caller sets font and colour.
class AnimatedNumber : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedNumber(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return m_roll->text(); }
    // `mayRoll` as NumericValueAnimation::setText takes it.
    void setText(const QString& text, bool mayRoll = true);
    void setTextFont(const QFont& font);
    void setColor(const AdaptiveColor& color);
    void setAlignment(Qt::Alignment alignment);
    // The smallest share of its size the text may shrink to before it is cut.
    void setMinimumScale(double scale);
    NumericValueAnimation* animation() const { return m_roll; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The font set by the caller, else the window's default font of the moment.
    virtual QFont textFont() const { return m_hasFont ? m_font : defaultWindowFont(); }

private:
    NumericValueAnimation* m_roll;
    QFont m_font;
    AdaptiveColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeading | Qt::AlignVCenter;
    double m_minimumScale = 1.0;
    bool m_hasFont = false;
};

// A large bold figure (a total, a balance) at a design size that follows the text-size
// preference; monospaced digits, tracking −0.5, one line that shrinks to 60 % before it is cut.
class Figure : public AnimatedNumber {
    Q_OBJECT
public:
    explicit Figure(const QString& text = {}, double size = 28, QWidget* parent = nullptr);
    double designSize() const { return m_size; }
    void setDesignSize(double size);

protected:
    QFont textFont() const override;

private:
    double m_size;
};

}  // namespace pennrook::ui
