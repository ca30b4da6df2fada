#pragma once

#include "ui/layout/LayoutGeometry.h"

#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtWidgets/QLayout>

#include <optional>

namespace pennrook::ui {

// A QLayout whose geometry comes from one of the pure layout functions. The subclass answers the
// two questions (size for a proposal, placements in bounds); this class turns the layout items into
// measurable children, adds the contents margins, mirrors placements for right-to-left windows
// and reports height-for-width so that wrapping layouts get the height their width needs. Its
// minimum is the narrowest width it takes and the least height any width asks of it: the height an
// arrangement needs is the height for its width, never the stacked height of the narrowest one.
class GeometryLayout : public QLayout {
    Q_OBJECT
public:
    explicit GeometryLayout(QWidget* parent = nullptr);
    ~GeometryLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

    // How a layout item answers a proposal: an open side takes the item's ideal (its height for
    // the given width where it has one); a given side is kept within the item's minimum and maximum.
    static QSizeF measureItem(const QLayoutItem* item, const geometry::Proposal& proposal);

protected:
    virtual QSizeF sizeFor(const geometry::Proposal& proposal, const std::vector<geometry::Measure>& items) const = 0;
    virtual std::vector<geometry::Placement> placementsIn(const QRectF& bounds,
                                                          const std::vector<geometry::Measure>& items) const = 0;
    // The smallest useful width of the layout without margins; the layout wraps or stacks below
    // its ideal width down to this one.
    virtual double minimumWidth(const std::vector<geometry::Measure>& items) const;
    // The least height without margins that any width asks of the layout: by default its tallest
    // child at that child's minimum height.
    virtual double minimumHeight(const std::vector<geometry::Measure>& items, double minimumWidth) const;

    // The visible items, in order, as measurable children.
    std::vector<geometry::Measure> measures() const;
    QList<QLayoutItem*> visibleItems() const;

private:
    QList<QLayoutItem*> m_items;
    // What the layout answered since it was last invalidated: its children are measured again
    // only when one of them changes, as a box layout does, so that nested layouts asking each
    // other for their sizes do not measure every text below them on every question.
    mutable std::optional<QSize> m_cachedSizeHint;
    mutable std::optional<QSize> m_cachedMinimumSize;
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = -1;
};

}  // namespace pennrook::ui
