/*
 * Bridges Qt's layout protocol and the pure geometry. Size questions reach the subclass without
 * margins and in fractions of a pixel; the answers are rounded up and the margins added. Children
 * are passed on as callbacks that measure them, and setGeometry turns the resulting placements
 * into item rectangles. Size answers are kept until invalidate, which therefore has to run after a
 * change to the items or to anything the subclass computes from.
 */
#include "ui/layout/GeometryLayout.h"

#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>

namespace pennrook::ui {

using geometry::Measure;
using geometry::Placement;
using geometry::Proposal;

// Zero margins replace the ones the style would otherwise supply.
GeometryLayout::GeometryLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

// A QLayout subclass has to delete its own items. The widgets behind them belong to their parent
// widget and are not deleted here.
GeometryLayout::~GeometryLayout()
{
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void GeometryLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

int GeometryLayout::count() const { return static_cast<int>(m_items.size()); }

QLayoutItem* GeometryLayout::itemAt(int index) const
{
    // QLayout callers walk the items until they get null, so an index out of range is an expected
    // question.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* GeometryLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size()) return nullptr;
    // The item now belongs to the caller, who has to delete it or add it elsewhere.
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

void GeometryLayout::invalidate()
{
    // All three answers go together, since each depends on the same children. A cached width of -1
    // marks the cached height as unset. The base call then passes the request for a new layout on
    // to Qt.
    m_cachedSizeHint.reset();
    m_cachedMinimumSize.reset();
    m_cachedWidth = -1;
    QLayout::invalidate();
}

QSizeF GeometryLayout::measureItem(const QLayoutItem* item, const Proposal& proposal)
{
    const QSize hint = item->sizeHint();
    const QSize minimum = item->minimumSize();
    const QSize maximum = item->maximumSize();
    // A given side is clamped, an open one is the hint as it stands: a proposal of 300 to an item
    // with a maximum of 200 gives 200.
    const double width = proposal.width
                             ? std::clamp(*proposal.width, double(minimum.width()), double(maximum.width()))
                             : double(hint.width());
    double height = 0;
    if (proposal.height) {
        // A given height comes before height-for-width, which is asked only when the height is
        // open.
        height = std::clamp(*proposal.height, double(minimum.height()), double(maximum.height()));
    } else if (item->hasHeightForWidth()) {
        height = item->heightForWidth(static_cast<int>(std::ceil(width)));
    } else {
        height = hint.height();
    }
    return {width, height};
}

QList<QLayoutItem*> GeometryLayout::visibleItems() const
{
    // Hidden widgets report themselves empty, so they take up neither room nor spacing.
    QList<QLayoutItem*> visible;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty()) visible.append(item);
    return visible;
}

std::vector<Measure> GeometryLayout::measures() const
{
    // The callbacks hold bare item pointers, so they must not outlive the items; they are built
    // for one pass and not stored.
    std::vector<Measure> result;
    for (QLayoutItem* item : visibleItems())
        result.emplace_back([item](const Proposal& p) { return measureItem(item, p); });
    return result;
}

double GeometryLayout::minimumWidth(const std::vector<Measure>& items) const
{
    double widest = 0;
    for (const QLayoutItem* item : visibleItems()) widest = std::max(widest, double(item->minimumSize().width()));
    Q_UNUSED(items);
    return widest;
}

QSize GeometryLayout::sizeHint() const
{
    if (m_cachedSizeHint) return *m_cachedSizeHint;
    const QMargins m = contentsMargins();
    const QSizeF size = sizeFor(Proposal::unspecified(), measures());
    // Rounding up keeps a fraction from being cut off: a content width of 100.2 asks for 101
    // pixels.
    m_cachedSizeHint = QSize(static_cast<int>(std::ceil(size.width())) + m.left() + m.right(),
                             static_cast<int>(std::ceil(size.height())) + m.top() + m.bottom());
    return *m_cachedSizeHint;
}

QSize GeometryLayout::minimumSize() const
{
    // The narrowest width, but not the height at that width: there the layout stacks or wraps, and
    // a height it needs only when that narrow would hold every wider arrangement (a scroll area's
    // content, a page's column) at the stacked height. The height for the width given comes from
    // heightForWidth.
    if (m_cachedMinimumSize) return *m_cachedMinimumSize;
    const QMargins m = contentsMargins();
    const std::vector<Measure> items = measures();
    const int width = static_cast<int>(std::ceil(minimumWidth(items))) + m.left() + m.right();
    // The height question gets the width after rounding: a minimum of 120.4 with margins of 10 on
    // both sides gives a width of 141 and an inner width of 121.
    const double inner = std::max(0, width - m.left() - m.right());
    const int height = static_cast<int>(std::ceil(minimumHeight(items, inner)));
    m_cachedMinimumSize = QSize(width, height + m.top() + m.bottom());
    return *m_cachedMinimumSize;
}

double GeometryLayout::minimumHeight(const std::vector<Measure>& items, double minimumWidth) const
{
    Q_UNUSED(items);
    Q_UNUSED(minimumWidth);
    int tallest = 0;
    for (const QLayoutItem* item : visibleItems()) tallest = std::max(tallest, item->minimumSize().height());
    return tallest;
}

int GeometryLayout::heightForWidth(int width) const
{
    // Only the last width is remembered; asking for a different one measures the children again
    // and replaces it.
    if (width == m_cachedWidth) return m_cachedHeight;
    const QMargins m = contentsMargins();
    const double inner = std::max(0, width - m.left() - m.right());
    const QSizeF size = sizeFor(Proposal{inner, std::nullopt}, measures());
    m_cachedWidth = width;
    m_cachedHeight = static_cast<int>(std::ceil(size.height())) + m.top() + m.bottom();
    return m_cachedHeight;
}

void GeometryLayout::setGeometry(const QRect& rect)
{
    // The base class records the rectangle that geometry() reports.
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const QList<QLayoutItem*> items = visibleItems();
    // Both lists come from visibleItems in the same order, so placement i belongs to items[i].
    const std::vector<Measure> itemMeasures = measures();
    const std::vector<Placement> placements = placementsIn(QRectF(inner), itemMeasures);
    const bool mirrored = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < items.size(); ++i) {
        if (i >= static_cast<int>(placements.size())) {
            // Children the layout does not place stay out of sight rather than where they were.
            items[i]->setGeometry(QRect(inner.topLeft(), QSize(0, 0)));
            continue;
        }
        const Placement& p = placements[i];
        // Measuring supplies the sides the placement leaves open. The sides it gives are then
        // taken as they are, undoing the clamp in measureItem, so that the item gets the cell the
        // layout worked out.
        QSizeF size = measureItem(items[i], p.proposal);
        if (p.proposal.width) size.setWidth(*p.proposal.width);
        if (p.proposal.height) size.setHeight(*p.proposal.height);
        double x = p.origin.x();
        // Reflects the child within the inner rectangle: with left 10 and width 200, a child 50
        // wide at 10 moves to 160 and ends at 210. The subclass therefore works left to right
        // throughout.
        if (mirrored) x = 2.0 * inner.left() + inner.width() - (x + size.width());
        // Round the edges, not the size, so neighbours keep their gaps exact.
        const int left = qRound(x), top = qRound(p.origin.y());
        // With a spacing of 8, a child at 10.4 and 20.4 wide covers 10 to 31, and its neighbour at
        // 38.8 starts at 39, still 8 apart.
        items[i]->setGeometry(QRect(left, top, qRound(x + size.width()) - left,
                                    qRound(p.origin.y() + size.height()) - top));
    }
}

}  // namespace pennrook::ui

#include "moc_GeometryLayout.cpp"
