#pragma once

#include "ui/KitPainter.h"
#include "ui/controls/PaintedRow.h"
#include "ui/controls/KitLabel.h"
#include "ui/tokens/Kit.h"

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
class WalletDetailRow : public ui::PaintedRow {
    Q_OBJECT
public:
    WalletDetailRow(WalletDetailRowContent content, bool clickable, QWidget* parent = nullptr);
    const WalletDetailRowContent& content() const { return m_content; }
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    WalletDetailRowContent m_content;
};

// The sizes every wallet row shares: the kit's figure rows and the cards area's history rows.
namespace walletRowsMetrics = ui::DesignTokens::walletRow;

// The tinted rounded square with a symbol at the leading end of every row.
void paintIconTile(QPainter& painter, const QRectF& rect, const QString& symbol, const ui::AdaptiveColor& color,
                   const ui::PaintContext& ctx);

}  // namespace pennrook::features
