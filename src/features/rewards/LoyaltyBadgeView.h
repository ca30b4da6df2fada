#pragma once

#include "ui/KitPainter.h"

#include <QtWidgets/QWidget>

namespace pennrook::features::rewards {

// The square mark of an airline or hotel programme: its short code in its own colour on a soft
// tile of that colour. Unknown programmes are drawn in the neutral ink. Decoration only: the
// programme's name always stands beside it, so readers skip it.
class LoyaltyBadgeView : public QWidget {
    Q_OBJECT
public:
    LoyaltyBadgeView(const QString& programId, double size, QWidget* parent = nullptr);

    const QString& programId() const { return m_programId; }
    QString text() const;
    ui::AdaptiveColor color() const;
    QSize sizeHint() const override;

    // The badge in `rect` (a square), for views that draw it among their own content.
    static void paint(QPainter& painter, const QRectF& rect, const QString& programId, const ui::PaintContext& ctx);
    static ui::AdaptiveColor colorOf(const QString& programId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_programId;
    double m_size;
};

}  // namespace pennrook::features::rewards
