/*
 * Keeps a list view exactly as tall as its rows and paints one card with dividers behind them.
 * Resets, layout changes, insertions and removals in the model lead to refit(), which fixes the
 * widget's height from contentHeight(). Painting goes in two passes, first the card and the lines,
 * then the rows by the base view. Row keys become the rowTriggered signal, and wheel events are
 * handed upwards.
 */
#include "settings/SettingsRowList.h"

#include "ui/CardList.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Surface.h"
#include "ui/Theme.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>

namespace pennrook::settings {

namespace T = ui::DesignTokens;

SettingsRowList::SettingsRowList(QWidget* parent) : QListView(parent)
{
    ui::setUpCardList(*this, {.transparentStyleSheet = false});
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(false);
    setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_Hover);
    ui::followTheme(this);
}

void SettingsRowList::setModel(QAbstractItemModel* model)
{
    // The base class takes the model first, because refit() below reads the rows through model().
    QListView::setModel(model);
    if (!model) return;
    connect(model, &QAbstractItemModel::modelReset, this, &SettingsRowList::refit);
    connect(model, &QAbstractItemModel::layoutChanged, this, &SettingsRowList::refit);
    connect(model, &QAbstractItemModel::rowsInserted, this, &SettingsRowList::refit);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &SettingsRowList::refit);
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { viewport()->update(); });
    // Rows the model already holds send no signal, so they are measured here.
    refit();
}

// Sums the size hints one by one, since rows may differ in height: hints of 44, 44 and 60 give
// 148. No model or no rows gives 0. Both size hints and refit() use this sum, so the layout and
// the fixed height agree.
int SettingsRowList::contentHeight() const
{
    if (!model()) return 0;
    int height = 0;
    for (int row = 0; row < model()->rowCount(rootIndex()); ++row) height += sizeHintForRow(row);
    return height;
}

QSize SettingsRowList::sizeHint() const { return {QListView::sizeHint().width(), contentHeight()}; }
QSize SettingsRowList::minimumSizeHint() const { return {0, contentHeight()}; }

void SettingsRowList::refit()
{
    setFixedHeight(contentHeight());
    updateGeometry();
    viewport()->update();
}

bool SettingsRowList::viewportEvent(QEvent* event)
{
    // Rows that paint a hover look need a repaint when the pointer moves between them.
    if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverLeave) viewport()->update();
    return QListView::viewportEvent(event);
}

void SettingsRowList::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before the base class paints, as Qt allows one active
        // painter on a widget at a time.
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        const auto ctx = ui::PaintContext::current(this);
        const QRectF card(viewport()->rect());
        if (!card.isEmpty()) ui::paint::drawSurface(painter, card, T::surfaceCard::largeRadius, ctx.color(T::surface()));
        const int rows = model() ? model()->rowCount(rootIndex()) : 0;
        // Starts at row 1, so a line lies on the top edge of each row but the first: four rows get
        // three lines.
        for (int row = 1; row < rows; ++row) {
            const QRect r = visualRect(model()->index(row, 0, rootIndex()));
            // The inset is on the leading side: at width 600 and inset 60 the line covers 60 to
            // 600, or 0 to 540 from right to left.
            const QRectF line = ctx.rightToLeft() ? QRectF(0, r.top(), width() - m_dividerInset, 1)
                                                  : QRectF(m_dividerInset, r.top(), width() - m_dividerInset, 1);
            painter.fillRect(line, ctx.color(T::divider()));
        }
    }
    QListView::paintEvent(event);
}

void SettingsRowList::keyPressEvent(QKeyEvent* event)
{
    // Only the keys trigger a row: whether a single click "activates" an item depends on the
    // desktop's style, and a click on a row must do only what the row's own control does.
    const int key = event->key();
    // A valid current index implies a model, so the flags can be read after that test. Disabled
    // rows fall through to the base class.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentIndex().isValid()
        && (model()->flags(currentIndex()) & Qt::ItemIsEnabled)) {
        Q_EMIT rowTriggered(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

// An ignored wheel event goes on to the parent widget, which is how it reaches the page.
void SettingsRowList::wheelEvent(QWheelEvent* event)
{
    // The page scrolls; the list has nothing to scroll.
    event->ignore();
}

}  // namespace pennrook::settings

#include "moc_SettingsRowList.cpp"
