#pragma once

#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/CardRows.h"
#include "ui/tokens/Goals.h"

#include <QtWidgets/QWidget>

namespace pennrook::features::goals {

// A symbol on its own in a colour, as wide as it is high.
class GoalSymbol : public QWidget {
    Q_OBJECT
public:
    GoalSymbol(const QString& systemImage, const ui::AdaptiveColor& color, double designSize, QWidget* parent = nullptr);
    void setSymbol(const QString& systemImage);
    QString symbol() const { return m_systemImage; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_systemImage;
    ui::AdaptiveColor m_color;
    double m_size;
};

// One row of a goal's history: a symbol tile, a title over an optional subtitle, and the signed
// change coloured by its sign.
struct GoalHistoryRow {
    QString id;
    QString systemImage;
    ui::AdaptiveColor color;
    QString title;
    QString subtitle;  // empty: none
    double change = 0;
    bool deletable = false;

    static constexpr double kHeight = ui::DesignTokens::goals::height;
    // The change text: "+" above 0, "-" below, no sign at 0; isolated left to right.
    static QString changeText(double change);
    static ui::AdaptiveColor changeColor(double change);
    // Draws the row into `rect` (with the divider above it unless it is the first).
    static void paint(QPainter& painter, const QRectF& rect, const GoalHistoryRow& row, bool first,
                      const ui::PaintContext& ctx);
};

// The rounded card holding a history's rows, as high as all of them.
class GoalRowsCard : public ui::CardRowsOf<GoalHistoryRow> {
    Q_OBJECT
public:
    explicit GoalRowsCard(QWidget* parent = nullptr);
};

}  // namespace pennrook::features::goals
