#pragma once

#include "shared/WidgetSnapshot.h"
#include "ui/DesignTokens.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtWidgets/QWidget>

#include <optional>

namespace pennrook::widgetexport {

// The five widgets as the desktop shows them, drawn from one snapshot in the appearance the page
// chose: net worth, spending and safe to spend in the first row; the card limit (twice as wide)
// and, when there are dues, the next due in the second. Changes nothing; draws only.
class WidgetPreviewBoard : public QWidget {
    Q_OBJECT
public:
    enum class Tile { netWorth, spending, safeToSpend, cardLimit, nextDue };

    explicit WidgetPreviewBoard(QWidget* parent = nullptr);

    void setSnapshot(std::optional<shared::WidgetSnapshot> snapshot);
    const std::optional<shared::WidgetSnapshot>& snapshot() const { return m_snapshot; }
    void setScheme(ui::Scheme scheme);
    ui::Scheme scheme() const { return m_scheme; }

    // The tiles shown, in reading order, with where they sit.
    struct PlacedTile {
        Tile tile;
        QRectF rect;
    };
    QList<PlacedTile> tiles() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double kSmall = 150;
    static constexpr double kGap = 14;
    static constexpr double kPadding = 18;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<shared::WidgetSnapshot> m_snapshot;
    ui::Scheme m_scheme = ui::Scheme::light;
};

}  // namespace pennrook::widgetexport
