/*
 * Implements the list view behind a card of rows: clicks and the activation keys end in the same
 * rowActivated signal, and context menu requests in rowMenuRequested. The view takes the full
 * height of its rows and leaves scrolling to its surroundings.
 */
#include "ui/CardRows.h"

#include "ui/CardList.h"
#include "ui/DesignTokens.h"
#include "ui/Surface.h"
#include "ui/Theme.h"

#include <QtGui/QWheelEvent>

namespace pennrook::ui {

CardRows::CardRows(double rowHeight, QWidget* parent) : QListView(parent), m_rowHeight(rowHeight)
{
    followTheme(this);
    // Lets the view take one row's size for all, which holds only while the delegate gives every
    // row the same height.
    setUniformItemSizes(true);
    // A stop of the Tab order that a click leaves where the keys were, as the kit's buttons are.
    setUpCardList(*this, {.activate = [this](const QModelIndex& index) { Q_EMIT rowActivated(index.row()); }});
    setFocusPolicy(Qt::TabFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { Q_EMIT rowActivated(index.row()); });
    // The position arrives in viewport coordinates, which suits indexAt but has to be mapped for a
    // menu. Empty space below the rows gives an invalid index and no signal.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = indexAt(at);
        if (index.isValid()) Q_EMIT rowMenuRequested(index.row(), viewport()->mapToGlobal(at));
    });
}

QSize CardRows::sizeHint() const
{
    const int rows = model() ? model()->rowCount() : 0;
    // Three rows of 44 give 132; no model or no rows gives 1, so the height never falls to zero.
    return QSize(200, std::max(1, int(rows * m_rowHeight)));
}

void CardRows::fitToRows()
{
    setFixedHeight(sizeHint().height());
    updateGeometry();
}

void CardRows::paintEvent(QPaintEvent* event)
{
    // The card goes down first, and the rows are then drawn over it; the other order would cover
    // them.
    paintSurface(*viewport(), DesignTokens::surfaceCard::largeRadius, DesignTokens::cardSurface());
    QListView::paintEvent(event);
}

// Ignoring the event passes it to the parent widget, so the wheel works over the card too.
void CardRows::wheelEvent(QWheelEvent* event) { event->ignore(); }

}  // namespace pennrook::ui

#include "moc_CardRows.cpp"
