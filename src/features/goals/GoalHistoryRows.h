#pragma once

#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/tokens/Goals.h"

#include <QtCore/QAbstractListModel>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>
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

class GoalHistoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setRows(QList<GoalHistoryRow> rows);
    const QList<GoalHistoryRow>& rows() const { return m_rows; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<GoalHistoryRow> m_rows;
};

// The rounded card holding a history's rows, as high as all of them (the sheet scrolls, not the
// card); only the rows in view are drawn.
class GoalRowsCard : public QListView {
    Q_OBJECT
public:
    explicit GoalRowsCard(QWidget* parent = nullptr);
    void setRows(QList<GoalHistoryRow> rows);
    const QList<GoalHistoryRow>& rows() const { return m_model->rows(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void rowActivated(int row);
    void rowMenuRequested(int row, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    GoalHistoryModel* m_model;
};

}  // namespace pennrook::features::goals
