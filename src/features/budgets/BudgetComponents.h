#pragma once

#include "model/budgets/Budgets.h"
#include "ui/DesignTokens.h"
#include "ui/Theme.h"
#include "ui/controls/ThemedLabel.h"

#include <QtCore/QRectF>
#include <QtGui/QRgb>
#include <QtWidgets/QWidget>

#include <array>
#include <functional>

class QPainter;

namespace pennrook::ui {
class Motion;
}

// The drawing pieces every budget screen shares: the ring around a category's symbol, the half
// gauge of a summary, the pace colours, and the pill of a pace text.
namespace pennrook::features::budgets {

// Good, warning and critical: green, amber and red.
const ui::AdaptiveColor& paceColor(model::budgets::PaceState pace);

// The share of a ring or gauge filled: at most all of it, and never less than a short stub, so an
// untouched budget still shows where it starts.
double budgetArcShare(double fraction);

// A full circle inscribed in `frame` on the track colour (flat ends), with the filled share
// starting at 12 o'clock and running clockwise (round ends).
void paintBudgetRing(QPainter& painter, const QRectF& frame, double fraction, const QColor& color, const QColor& track,
                     double lineWidth);

// The even ground a ring lies on: the fills, in order, that `paint` lays under it (the same on the
// target and on a picture), and their colours, which tell one ground from another.
struct BudgetRingGround {
    std::function<void(QPainter&)> paint;
    std::array<QRgb, 3> colors{};
};
// The ring as paintBudgetRing draws it over its ground, which the caller has already painted: from
// a kept picture of the ground and the ring (one per size and sub-pixel position on the device,
// share, colours and ground) where the ground is opaque and even all over the ring's square and the
// painter copies plainly, so that a page repaint copies pixels instead of stroking the circle again
// (a stroke this long is split by Qt across its worker threads, and waking them costs more than
// the stroke). Anything else is drawn afresh. The pixels are the same either way.
void paintBudgetRingOnGround(QPainter& painter, const QRectF& frame, double fraction, const QColor& color,
                             const QColor& track, double lineWidth, const BudgetRingGround& ground);

// The upper half circle of a gauge `size` wide: its radius, centre and height.
struct GaugeGeometry {
    double radius = 0;
    QPointF centre;
    double height = 0;
};
GaugeGeometry gaugeGeometry(double size, double lineWidth);
// The gauge drawn with its frame's top left at `origin`: the track over the whole arc and the filled
// share from the left end over the top, both with round ends.
void paintBudgetGauge(QPainter& painter, QPointF origin, double size, double lineWidth, double fraction,
                      const QColor& color, const QColor& track);

// A pill of a pace text in its colour on a tint of it, `rect` tall; returns its width.
double budgetPillWidth(const QString& text);
void paintBudgetPill(QPainter& painter, const QRectF& rect, const QString& text, const QColor& color);
double budgetPillHeight(const QString& text);

// A wrapped paragraph of plain text whose lines start at the leading edge of its layout direction
// (a label on its own aligns by the direction of its text).
class BudgetParagraph : public ui::ThemedLabel {
    Q_OBJECT
public:
    BudgetParagraph(const QString& text, double size, const ui::AdaptiveColor& color, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void alignToDirection();
};

// A summary's gauge with the percentage spent and its caption resting inside the arc.
class BudgetGaugeView : public QWidget {
    Q_OBJECT
public:
    BudgetGaugeView(double size, double lineWidth, double figureSize, QWidget* parent = nullptr);
    // The share spent, its pace colour, and whether the budget is used up (the figure turns red).
    void setValue(double fraction, const ui::AdaptiveColor& color, bool over);
    // The arc springs from the share a gauge it replaces showed (once this one shows).
    void springFrom(double fraction);
    double fraction() const { return m_fraction; }
    ui::Motion* motion() const { return m_motion; }
    QString percentText() const { return m_percent; }
    bool isOver() const { return m_over; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_size;
    double m_lineWidth;
    double m_figureSize;
    double m_fraction = 0;
    double m_from = 0;
    ui::AdaptiveColor m_color;
    bool m_over = false;
    QString m_percent;
    ui::Motion* m_motion;
};

// The share a ring or gauge draws at a moment of its spring from `from` to `to`.
double budgetSpringShare(const ui::Motion& motion, double from, double to);

}  // namespace pennrook::features::budgets
