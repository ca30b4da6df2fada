#pragma once

#include "model/document/AppData.h"
#include "model/rewards/Rewards.h"
#include "ui/KitPainter.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/KitLabel.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::features {

// The rows the card inspector is built from: a rounded icon tile, one or two lines of text and a
// trailing value. Painted in one widget each; texts from the data are drawn as plain text.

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

// The round pencil button of a section heading.
class WalletEditButton : public ui::KitButton {
    Q_OBJECT
public:
    explicit WalletEditButton(const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
};

// Everything one history row shows, worked out before it is painted.
struct TransactionRowFacts {
    QString id;
    QString systemImage;
    ui::AdaptiveColor iconColor;
    QString title;
    QString secondLine;  // the parts joined, " ·" added when unbilled
    bool unbilled = false;
    QString amount;      // signed, in directional isolates
    bool amountAbove0 = false;
    QString mainAmount;  // the main-currency line under a foreign card's amount
    QString foreign;     // the chip of a foreign amount
    QString notes;       // points and cashback
};

struct TransactionRowInputs {
    const model::AppData* document = nullptr;
    model::Rewards::Figures rewards;
    bool showDate = false;
    std::optional<bool> unbilled;
    const currency::FxRates* rates = nullptr;
};
TransactionRowFacts transactionRowFacts(const model::Transaction& tx, const model::CreditLine& line,
                                        const TransactionRowInputs& inputs);

// Paints a history row into `rect` (54 high at least).
void paintTransactionRow(QPainter& painter, const QRectF& rect, const TransactionRowFacts& facts,
                         const ui::PaintContext& ctx);
// Rows are 54 high, 70 when the amount has both a main-currency line and a notes line under it.
constexpr int kRowHeight = 54;
constexpr int kTallRowHeight = 70;

// The tinted rounded square with a symbol at the leading end of every row.
void paintIconTile(QPainter& painter, const QRectF& rect, const QString& symbol, const ui::AdaptiveColor& color,
                   const ui::PaintContext& ctx);

}  // namespace pennrook::features
