#pragma once

#include "ui/KitPainter.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/KitLabel.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <optional>

namespace pennrook::features {

// The rows the card inspector and the rewards page are built from: a rounded icon tile, one or two
// lines of text and a trailing value. Painted in one widget each; texts from the data are drawn as
// plain text.

// The trailing value of a figure row, with an optional smaller line (amber with a clock while
// pending, or muted).
struct WalletRowValue {
    QString text;
    std::optional<QString> pending = {};
    bool pendingIsMuted = false;
};

struct WalletDetailRowContent {
    QString systemImage;
    ui::AdaptiveColor color;
    QString title;
    QString subtitle;  // no second line when empty
    ui::AdaptiveColor subtitleColor = ui::DesignTokens::inkTertiary();
    std::optional<WalletRowValue> value;
    QString trailingText;  // a plain trailing text instead of a value
    ui::AdaptiveColor trailingColor = ui::DesignTokens::inkSecondary();
    bool chevron = false;
};

// A figure row; with an action (`clicked`) it is the inspector's action row around it.
class WalletDetailRow : public ui::KitButton {
    Q_OBJECT
public:
    WalletDetailRow(WalletDetailRowContent content, bool clickable, QWidget* parent = nullptr);
    const WalletDetailRowContent& content() const { return m_content; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override { return 0; }

private:
    WalletDetailRowContent m_content;
};

// The sizes every wallet row shares: the kit's figure rows and the cards area's history rows.
namespace walletRowsMetrics {
inline constexpr double side = 14;
inline constexpr double vertical = 9;
inline constexpr double spacing = ui::DesignTokens::spacing::l;
inline constexpr double minHeight = 54;
inline constexpr double tile = 32;
inline constexpr double tileRadius = 9;
inline constexpr double gap = 8;
inline constexpr double titleSize = ui::DesignTokens::typeSize::body;
inline constexpr double subtitleSize = ui::DesignTokens::typeSize::footnote;
inline constexpr double pendingSize = ui::DesignTokens::typeSize::footnote;
inline constexpr double clockSize = 9.5;
inline constexpr double chevronSize = 11;
inline constexpr double valueGap = 10;
inline constexpr double lineGap = 2;
inline constexpr double pillHeight = 18;
inline constexpr double pillPadding = 6;
inline constexpr double pillTextSize = ui::DesignTokens::typeSize::caption;
inline constexpr double chipPadding = 6;
}  // namespace walletRowsMetrics

// Lays a row's pieces out from the leading edge in either direction.
struct WalletRowLanes {
    QRectF r;
    bool rtl;
    QRectF at(double from, double width, double top, double height) const
    {
        return rtl ? QRectF(r.right() - from - width, top, width, height) : QRectF(r.left() + from, top, width, height);
    }
};

// The tinted rounded square with a symbol at the leading end of every row.
void paintIconTile(QPainter& painter, const QRectF& rect, const QString& symbol, const ui::AdaptiveColor& color,
                   const ui::PaintContext& ctx);

}  // namespace pennrook::features
