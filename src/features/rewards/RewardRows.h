#pragma once

#include "model/document/CreditLine.h"
#include "model/document/CreditLineOperations.h"
#include "model/rewards/Rewards.h"
#include "ui/KitPainter.h"
#include "ui/controls/KitButton.h"

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>
#include <utility>

class QMenu;

namespace pennrook::ui {
class AnimatedNumber;
class Figure;
class KitLabel;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features {
class CardServices;
}

namespace pennrook::features::rewards {

// A caption over a large figure over a detail line of up to two lines: the body of a summary tile.
class SummaryTileContent : public QWidget {
    Q_OBJECT
public:
    explicit SummaryTileContent(QWidget* parent = nullptr);
    void setContent(const QString& caption, const QString& value, const QString& detail, const ui::AdaptiveColor& detailColor);
    QString caption() const;
    QString value() const;
    QString detail() const;
    ui::AdaptiveColor detailColor() const { return m_detailColor; }

private:
    ui::KitLabel* m_caption;
    ui::Figure* m_value;
    ui::ThemedLabel* m_detail;
    ui::AdaptiveColor m_detailColor;
};

// The card's miles programmes as a chip ("KrisFlyer +2"), or a quiet hint while it has none; both
// open the card's programmes.
class MilesChip : public ui::KitButton {
    Q_OBJECT
public:
    explicit MilesChip(QWidget* parent = nullptr);
    void setNames(const QStringList& names);
    QString shownText() const;
    bool isHint() const { return m_names.isEmpty(); }
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    QRectF shapeRect() const override;
    double shapeRadius() const override;

private:
    QStringList m_names;
};

// How far the card's spending is toward the threshold that waives its annual fee.
class WaiverProgressView : public QWidget {
    Q_OBJECT
public:
    explicit WaiverProgressView(QWidget* parent = nullptr);
    void setProgress(const model::WaiverProgress& progress);
    bool isMet() const;
    QString statusText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    model::WaiverProgress m_progress;
};

// One card on the rewards page: its face, name and fee line, its miles chip, its points and
// cashback, and under them the fee waiver bar. A click opens the card; the chip opens its miles
// programmes.
class RewardCardRow : public QWidget {
    Q_OBJECT
public:
    RewardCardRow(const CardServices* cards, const model::CreditLine& line, const model::rewards::RewardFigures& figures,
                  qint64 daysUntilFee, QWidget* parent = nullptr);

    const model::CreditLine& line() const { return m_line; }
    QString feeText() const;
    bool feeIsNear() const { return m_feeNear; }
    MilesChip* milesChip() const { return m_chip; }
    WaiverProgressView* waiver() const { return m_waiver; }
    // The figures shown, as texts: points, then cashback, each only with its programme on.
    QStringList figureTexts() const;
    // The figures as they roll to their values, one per figure shown.
    QList<ui::AnimatedNumber*> figures() const { return m_figures; }
    // Rolls the figures from what `before` (the same card's row a moment ago) showed, when it
    // showed the same figures; a figure that is new or unchanged stands still.
    void rollFrom(const RewardCardRow& before);

    std::function<void()> onOpen;
    std::function<void()> onMiles;
    // The row's context menu, made afresh for each right click.
    std::function<QMenu*(QWidget* parent)> makeMenu;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    model::CreditLine m_line;
    bool m_feeNear = false;
    bool m_hovered = false;
    ui::KitLabel* m_fee = nullptr;
    MilesChip* m_chip = nullptr;
    WaiverProgressView* m_waiver = nullptr;
    QList<ui::AnimatedNumber*> m_figures;
    // Which figures the row shows: the points, the cashback.
    std::pair<bool, bool> m_figureKinds{false, false};
};

}  // namespace pennrook::features::rewards
