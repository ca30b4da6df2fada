#pragma once

#include "ui/KitPainter.h"

#include <QtWidgets/QWidget>

namespace pennrook::ui {
class Figure;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features::rewards {

// The colours the reward sheets draw in beyond the kit's inks.
const ui::AdaptiveColor& rewardsMutedInk();    // captions and units
const ui::AdaptiveColor& rewardsWarningInk();  // an amount above what the card holds
const ui::AdaptiveColor& rewardsResultInk();   // the miles an amount gives
const ui::AdaptiveColor& rewardsFieldFill();   // behind a balance field

// The badge of a loyalty programme (its short code on a tile of its colour), at `size` points square.
QWidget* makeProgramBadge(const QString& programId, double size, QWidget* parent);

// A card on the surface colour: two captioned figures side by side with a hairline between them.
class RewardsTotalsCard : public QWidget {
    Q_OBJECT
public:
    RewardsTotalsCard(const QString& leftCaption, const QString& rightCaption, double figureSize,
                      QWidget* parent = nullptr);
    void setFigures(const QString& left, const QString& right);
    QString leftFigure() const;
    QString rightFigure() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::Figure* m_left;
    ui::Figure* m_right;
    QWidget* m_rule;
};

// A rounded surface holding one line of secondary text: what a section shows while it is empty.
QWidget* makeRewardsNote(const QString& text, Qt::Alignment alignment, QWidget* parent);

}  // namespace pennrook::features::rewards
