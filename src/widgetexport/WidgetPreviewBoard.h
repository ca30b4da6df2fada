#pragma once

#include "shared/WidgetSnapshot.h"
#include "ui/DesignTokens.h"
#include "ui/tokens/WidgetExport.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <optional>

class QPainter;

namespace pennrook::widgetexport {

// The five desktop widgets, drawn by the widgets' own views from one snapshot in the appearance
// the page chose, at a smaller scale: net worth, spending and safe to spend in the first row; the
// card limit (medium) and, when there are dues, the next due in the second. Each figure is the one
// the desktop shows for the same snapshot on the same day. Changes nothing; draws only.
class WidgetPreviewBoard : public QWidget {
    Q_OBJECT
public:
    enum class Tile { netWorth, spending, safeToSpend, cardLimit, nextDue };

    explicit WidgetPreviewBoard(QWidget* parent = nullptr);

    // The snapshot and the moment the widgets count days from.
    void setSnapshot(std::optional<shared::WidgetSnapshot> snapshot, QDateTime moment = {});
    const std::optional<shared::WidgetSnapshot>& snapshot() const { return m_snapshot; }
    void setScheme(ui::Scheme scheme);
    ui::Scheme scheme() const { return m_scheme; }

    // The tiles shown, in reading order, with where they sit.
    struct PlacedTile {
        Tile tile;
        QRectF rect;
    };
    QList<PlacedTile> tiles() const;
    // The texts a tile draws (what a reader of the screen hears).
    QStringList tileTexts(Tile tile) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double kSmall = ui::DesignTokens::widgetExport::previewSmallSide;
    static constexpr double kPadding = ui::DesignTokens::widgetExport::boardPadding;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<shared::WidgetSnapshot> m_snapshot;
    QDateTime m_moment;
    ui::Scheme m_scheme = ui::Scheme::light;
};

}  // namespace pennrook::widgetexport
