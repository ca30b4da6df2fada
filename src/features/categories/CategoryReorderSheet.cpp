/*
 * Shows the user's categories of one kind as rows with up and down arrows, and passes each press
 * on as a move by one place. A press travels from an arrow button through `ReorderArrows::moved`
 * to the category operations, and the rows keep their order until a change is reported back. That
 * report queues a rebuild, which deletes the whole group and makes new rows in the stored order.
 * The row and arrow builders also serve the subcategory sheet, which passes in its own leading
 * widget.
 */
#include "features/categories/CategoryReorderSheet.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "interface/CategoryActions.h"
#include "interface/DocumentView.h"
#include "features/categories/CategoryViewSupport.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryManagerTiles.h"
#include "model/document/AppData.h"
#include "ui/KitText.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryRows.h"
#include "ui/tokens/Categories.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::categories {

namespace metrics = ui::DesignTokens::categories;

namespace T = ui::DesignTokens;

namespace {

// One arrow: a chevron on a muted circle, its whole circle the hit area.
class ArrowButton : public ui::KitButton {
public:
    ArrowButton(QString symbol, QWidget* parent) : ui::KitButton(parent), m_symbol(std::move(symbol))
    {
        // Width and height are equal, which makes the capsule in `paintButton` a full circle.
        setFixedSize(int(metrics::arrows::side), int(metrics::arrows::side));
    }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        const QRectF r(rect());
        ui::paint::fillPath(painter, ui::paint::capsule(r), ctx.color(T::controlFill()));
        const QColor ink = isEnabled() ? ctx.color(T::inkPrimary())
                                       : ui::withOpacity(ctx.color(T::inkTertiary()), metrics::arrows::disabledOpacity);
        ui::paintSymbol(painter, r, m_symbol, ui::scaledSize(metrics::arrows::symbolSize), ui::FontWeight::semibold, ink);
    }

private:
    QString m_symbol;
};

// The name of a row on one line, in the primary ink.
class RowLabel : public QWidget {
public:
    RowLabel(QString text, QWidget* parent) : QWidget(parent), m_text(std::move(text))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setAccessibleName(m_text);
        ui::followTheme(this);
    }
    QSize sizeHint() const override
    {
        const QFont font = ui::kitFont(metrics::rows::labelSize);
        // The cast drops the fraction and the added 1 makes up for it: a text 52.3 wide asks for
        // 53.
        return {int(ui::paint::textWidth(font, m_text)) + 1, int(ui::paint::lineHeight(font, m_text)) + 1};
    }
    // Lets the layout squeeze a long name down to a width of 20, so that it can't force the row
    // wider; the height stays that of the text.
    QSize minimumSizeHint() const override { return {20, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        ui::paint::drawTextLine(painter, QRectF(rect()), m_text, ui::kitFont(metrics::rows::labelSize),
                                ui::PaintContext::current(this).color(T::inkPrimary()),
                                Qt::AlignLeading | Qt::AlignVCenter);
    }

private:
    QString m_text;
};

}  // namespace

ReorderArrows::ReorderArrows(bool canMoveUp, bool canMoveDown, const QString& name, QWidget* parent)
    : QWidget(parent), m_up(new ArrowButton(QStringLiteral("chevron.up"), this)),
      m_down(new ArrowButton(QStringLiteral("chevron.down"), this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(metrics::arrows::spacing));
    row->addWidget(m_up);
    row->addWidget(m_down);
    m_up->setObjectName(QStringLiteral("moveUp"));
    m_down->setObjectName(QStringLiteral("moveDown"));
    // A disabled button emits no `clicked`, so `moved` is not sent for a direction that was closed
    // when the row was built.
    m_up->setEnabled(canMoveUp);
    m_down->setEnabled(canMoveDown);
    const QString prefix = ui::kitText(QStringLiteral("categories.reorder")) + QStringLiteral(" · ") + name;
    m_up->setLabel(prefix + QStringLiteral(" ↑"));
    m_down->setLabel(prefix + QStringLiteral(" ↓"));
    connect(m_up, &QAbstractButton::clicked, this, [this] { Q_EMIT moved(-1); });
    connect(m_down, &QAbstractButton::clicked, this, [this] { Q_EMIT moved(+1); });
}

// With a `leading` widget the symbol, colour and label are not read and may be empty; the widget
// takes the spare width in place of the name. `arrows` must not be null but may come without a
// parent, since the new row takes it over and deletes it with itself.
QWidget* categoryRow(const QString& symbol, const ui::AdaptiveColor& color, const QString& label, QWidget* leading,
                     ReorderArrows* arrows, QWidget* parent)
{
    namespace R = metrics::rows;
    auto* row = new QWidget(parent);
    row->setMinimumHeight(int(R::minHeight));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(int(R::sidePadding), 0, int(R::sidePadding), 0);
    line->setSpacing(int(R::spacing));
    if (leading) {
        line->addWidget(leading, 1);
    } else {
        line->addWidget(new ui::IconTile(symbol, color, R::symbol, R::symbolRadius, row), 0, Qt::AlignVCenter);
        line->addWidget(new RowLabel(label, row), 1);
        line->addSpacing(int(R::trailingMinimum));
    }
    line->addWidget(arrows, 0, Qt::AlignVCenter);
    arrows->setParent(row);
    return row;
}

CategoryReorderSheet::CategoryReorderSheet(CategoryViewParts parts, model::categories::CategoryKind kind, const QString& title,
                                           QWidget* parent)
    : ui::DetailSheet(ui::kitText(QStringLiteral("categories.reorder")), title, parent, metrics::sheets::reorderWidth,
                      metrics::sheets::reorderMaxHeight),
      m_parts(std::move(parts)), m_kind(kind), m_holder(new QWidget(this))
{
    setObjectName(QStringLiteral("categoryReorderSheet"));
    auto* column = new QVBoxLayout(m_holder);
    column->setContentsMargins(0, 0, 0, 0);
    addContent(m_holder);
    followCategoryChanges(this, m_parts, [this] { rebuild(); });
    // Following only reacts to later changes, so the first fill needs this direct call.
    rebuild();
}

// Null for a row outside the list. The pointers last only until the next rebuild and must be
// fetched again after it.
ReorderArrows* CategoryReorderSheet::arrows(int row) const { return m_arrows.value(row); }

void CategoryReorderSheet::rebuild()
{
    const app::DocumentView* store = m_parts.store();
    const std::optional<model::AppData> document = store ? store->state() : std::optional<model::AppData>();
    const QStringList keys = model::categories::categoryKeys(document, m_kind);
    // Takes the old rows and arrows with it as child widgets, so the list of arrow pointers has to
    // be emptied too. The pressed arrow may be among them: the refresh is queued, and its click
    // handler has returned by now.
    delete m_group;
    m_arrows.clear();
    m_keys = keys;
    m_group = new ui::EntryGroup(std::nullopt, m_holder);
    m_holder->layout()->addWidget(m_group);
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = keys[i];
        const model::categories::CategoryTile tile = model::categories::categoryTile(document, m_kind, {key, false}, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
        // With three categories row 0 can only move down, row 1 both ways and row 2 only up; a
        // single category has both arrows disabled.
        auto* arrows = new ReorderArrows(i > 0, i < keys.size() - 1, tile.label);
        // Captures the key and not the row number, so the press still names the same category if
        // the stored order has changed since the row was built.
        connect(arrows, &ReorderArrows::moved, this, [this, key](int offset) {
            if (app::CategoryActions* categories = m_parts.actions()) runDetached(categories->moveCategory(key, m_kind, offset));
        });
        m_arrows.append(arrows);
        m_group->addRow(categoryRow(tile.symbol, colorOf(tile.color), tile.label, nullptr, arrows, m_group));
    }
}

}  // namespace pennrook::features::categories

#include "moc_CategoryReorderSheet.cpp"
