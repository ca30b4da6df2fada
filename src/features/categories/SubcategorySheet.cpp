/*
 * Lists the subcategories of one category and lets the user add, rename, delete and reorder them.
 * The names are read from the bound document whenever they are needed, and the sheet holds no copy
 * of its own. Clicks, arrows and the context menu start category operations, whose effect comes
 * back as a document change that queues a rebuild of the rows. Adding and renaming go through a
 * child edit sheet, and at most one of the two is open at a time. When the operations are gone, a
 * save is refused and a move or deletion does nothing.
 */
#include "features/categories/SubcategorySheet.h"

#include "interface/CurrentChoices.h"
#include "interface/CategoryActions.h"
#include "interface/DocumentView.h"
#include "features/categories/CategoryEditSheet.h"
#include "features/categories/CategoryReorderSheet.h"
#include "features/categories/CategoryViewSupport.h"
#include "model/categories/CategoryIconChoices.h"
#include "model/categories/SubcategoryStyle.h"
#include "model/document/AppData.h"
#include "ui/KitText.h"
#include "ui/PlainText.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/KitButton.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/tokens/Categories.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::categories {

namespace metrics = ui::DesignTokens::categories;

namespace T = ui::DesignTokens;
namespace R = metrics::rows;

namespace {

// The part of a row that opens the rename sheet: the symbol's tile and the name, clickable across
// its whole width.
class SubcategoryButton : public ui::KitButton {
public:
    SubcategoryButton(QString symbol, ui::AdaptiveColor color, QString name, QWidget* parent)
        : ui::KitButton(parent), m_symbol(std::move(symbol)), m_color(color), m_name(std::move(name))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setPlainText(m_name);
    }
    // The width is only a preference, as the expanding policy lets the row stretch the button; the
    // height leaves exactly enough for the symbol's tile.
    QSize sizeHint() const override { return {200, int(R::symbol)}; }

protected:
    double shapeRadius() const override { return R::symbolRadius; }
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        const QRectF r(rect());
        // Centres the tile vertically: in a button 40 high, a tile of 30 would start at 20 − 15 =
        // 5.
        const double y = r.center().y() - R::symbol / 2;
        const QRectF tile = ctx.rightToLeft() ? QRectF(r.right() - R::symbol, y, R::symbol, R::symbol)
                                              : QRectF(r.left(), y, R::symbol, R::symbol);
        const QColor colour = ctx.color(m_color);
        ui::paint::fillPath(painter, ui::paint::continuousRect(tile, R::symbolRadius), ui::withOpacity(colour, 0.15));
        ui::paintSymbol(painter, tile, m_symbol, ui::scaledSize(R::symbol * 0.48), ui::FontWeight::semibold, colour);
        // The tile and the gap after it are taken off the side the tile was drawn on, so the name
        // starts beside it in either reading direction.
        const double room = R::symbol + R::spacing;
        const QRectF text = ctx.rightToLeft() ? r.adjusted(0, 0, -room, 0) : r.adjusted(room, 0, 0, 0);
        ui::paint::drawTextLine(painter, text.adjusted(0, 0, -R::trailingMinimum, 0), m_name,
                                ui::kitFont(R::labelSize), ctx.color(T::inkPrimary()),
                                Qt::AlignLeading | Qt::AlignVCenter);
    }

private:
    QString m_symbol;
    ui::AdaptiveColor m_color;
    QString m_name;
};

// A row that offers its menu on a right click.
class MenuRow : public QWidget {
public:
    using QWidget::QWidget;
    // Makes a new menu for each right click; a row without this function shows none. The function
    // must not return null.
    std::function<QMenu*()> menu;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (!menu) return;
        QMenu* shown = menu();
        // `popup` returns at once, so the menu can't be deleted here and has to delete itself on
        // closing. Otherwise one menu per right click would pile up under the sheet.
        shown->setAttribute(Qt::WA_DeleteOnClose);
        shown->popup(event->globalPos());
    }
};

}  // namespace

SubcategorySheet::SubcategorySheet(CategoryViewParts parts, QString categoryKey, QString categoryLabel, QWidget* parent)
    : ui::DetailSheet(ui::kitText(QStringLiteral("categories.subcategories")), categoryLabel, parent,
                      metrics::sheets::subcategoryWidth, metrics::sheets::subcategoryMaxHeight),
      m_parts(std::move(parts)), m_categoryKey(std::move(categoryKey)), m_holder(new QWidget(this)),
      m_empty(new ui::EntryHint(ui::kitText(QStringLiteral("categories.noSubcategoriesYet")), Qt::AlignHCenter, this)),
      m_add(new ui::EntryExtraChip(ui::kitText(QStringLiteral("categories.addSubcategory")), QStringLiteral("plus"), this))
{
    setObjectName(QStringLiteral("subcategorySheet"));
    auto* column = new QVBoxLayout(m_holder);
    column->setContentsMargins(0, 0, 0, 0);
    m_empty->setContentsMargins(0, int(metrics::sheets::hintPadding), 0, int(metrics::sheets::hintPadding));
    // The hint and the list share one place above the add button: `rebuild` shows one and hides
    // the other.
    addContent(m_empty);
    addContent(m_holder);
    m_add->setObjectName(QStringLiteral("addSubcategory"));
    m_add->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addContent(m_add);
    connect(m_add, &QAbstractButton::clicked, this, &SubcategorySheet::openAdd);
    // Passes the member because the parameter has already been moved from. The refresh runs later
    // from the event loop, which is why the rows are first filled by the direct call below.
    followCategoryChanges(this, m_parts, [this] { rebuild(); });
    rebuild();
}

// Empty without a bound document, without a loaded state or when the category has no entry, so
// callers can't tell these cases apart.
QStringList SubcategorySheet::subcategories() const
{
    const app::DocumentView* store = m_parts.store();
    if (!store || !store->state()) return {};
    return store->state()->customSubcategories.value(m_categoryKey);
}

std::optional<QString> SubcategorySheet::editing() const
{
    // `m_editingName` keeps its value after the sheet closes, so it counts only while the edit
    // sheet is visible.
    if (!isOpen(m_editSheet)) return std::nullopt;
    return m_editingName;
}

bool SubcategorySheet::isAdding() const { return isOpen(m_addSheet); }

// The order of the two checks doesn't matter, since `openRename` and `openAdd` each refuse while
// either sheet is open.
CategoryEditSheet* SubcategorySheet::openSheet() const
{
    if (isOpen(m_editSheet)) return m_editSheet;
    return isOpen(m_addSheet) ? m_addSheet.data() : nullptr;
}

void SubcategorySheet::rebuild()
{
    const QStringList names = subcategories();
    delete m_group;
    // The early return below leaves no new group, and without this reset the next rebuild would
    // delete the old one a second time.
    m_group = nullptr;
    m_rows.clear();
    m_arrows.clear();
    m_empty->setVisible(names.isEmpty());
    m_holder->setVisible(!names.isEmpty());
    if (names.isEmpty()) return;
    m_group = new ui::EntryGroup(std::nullopt, m_holder);
    m_holder->layout()->addWidget(m_group);
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names[i];
        auto* row = new MenuRow(m_group);
        auto* button = new SubcategoryButton(model::categories::subcategoryIcon(m_categoryKey, name, app::currentCategoryLooks()),
                                             colorOf(model::categories::subcategoryColor(m_categoryKey, name, app::currentCategoryLooks())), name, row);
        button->setObjectName(QStringLiteral("subcategory"));
        button->setLabel(name);
        ui::setPlainToolTip(button, ui::kitText(QStringLiteral("categories.editSubcategoryTitle")));
        connect(button, &QAbstractButton::clicked, this, [this, name] { openRename(name); });
        auto* arrows = new ReorderArrows(i > 0, i < names.size() - 1, name);
        // Hands over the position, which `moveSubcategory` checks against the list as it is at the
        // time of the press.
        connect(arrows, &ReorderArrows::moved, this, [this, i](int offset) { moveSubcategory(i, offset); });
        auto* line = new QVBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // The button already draws symbol and name, and with a leading widget `categoryRow`
        // doesn't read the three empty arguments.
        line->addWidget(categoryRow({}, {}, {}, button, arrows, row));
        row->menu = [this, i] { return rowMenu(i); };
        m_rows.append(row);
        m_arrows.append(arrows);
        m_group->addRow(row);
    }
}

// The menu belongs to the sheet and not to the row, so a rebuild while it is open deletes the row
// but not the menu. Its actions hold the name found when it was made, and so still mean the same
// subcategory after a reorder. An index outside the list gives an empty name.
QMenu* SubcategorySheet::rowMenu(int index)
{
    const QString name = subcategories().value(index);
    auto* menu = new QMenu(this);
    QAction* rename = menu->addAction(ui::symbolIcon(QStringLiteral("pencil"), 13, palette().color(QPalette::Text)),
                                      ui::withoutMnemonics(ui::kitText(QStringLiteral("categories.editSubcategoryTitle")) +
                                                           QStringLiteral("…")));
    rename->setObjectName(QStringLiteral("rename"));
    connect(rename, &QAction::triggered, this, [this, name] { openRename(name); });
    menu->addSeparator();
    QAction* remove = menu->addAction(ui::symbolIcon(QStringLiteral("trash"), 13, palette().color(QPalette::Text)),
                                      ui::withoutMnemonics(ui::kitText(QStringLiteral("categories.delete"))));
    remove->setObjectName(QStringLiteral("delete"));
    connect(remove, &QAction::triggered, this, [this, name] { deleteSubcategory(name); });
    return menu;
}

void SubcategorySheet::openRename(const QString& name)
{
    // A sheet that is closed but not yet deleted doesn't block a new one, because `isOpen` also
    // asks for visibility.
    if (isOpen(m_editSheet) || isOpen(m_addSheet)) return;
    CategoryEditSheet::Inputs inputs;
    inputs.title = ui::kitText(QStringLiteral("categories.editSubcategoryTitle"));
    inputs.initialLabel = name;
    inputs.initialIcon = model::categories::subcategoryIcon(m_categoryKey, name, app::currentCategoryLooks());
    inputs.initialColorIndex = model::categories::subcategoryColorIndex(m_categoryKey, name, app::currentCategoryLooks());
    const CategoryViewParts parts = m_parts;
    const QString key = m_categoryKey;
    // Holds copies of the parts, the key and the old name instead of `this`, so saving doesn't
    // reach back into the subcategory sheet. The operations are looked up at the time of saving,
    // as the app may have gone since the sheet was opened.
    inputs.onSave = [parts, key, name](QString label, QString symbol, qint64 index) -> QCoro::Task<app::RecordSaveResult> {
        if (!parts.actions()) return refusedSave();
        return parts.actions()->renameSubcategory(key, name, label, symbol, index);
    };
    m_editingName = name;
    m_editSheet = new CategoryEditSheet(std::move(inputs), this);
    m_editSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_editSheet->present();
}

void SubcategorySheet::openAdd()
{
    if (isOpen(m_editSheet) || isOpen(m_addSheet)) return;
    CategoryEditSheet::Inputs inputs;
    inputs.title = ui::kitText(QStringLiteral("categories.addSubcategoryTitle"));
    inputs.initialIcon = model::categories::fallbackCategoryIcon();
    const CategoryViewParts parts = m_parts;
    const QString key = m_categoryKey;
    inputs.onSave = [parts, key](QString label, QString symbol, qint64 index) -> QCoro::Task<app::RecordSaveResult> {
        if (!parts.actions()) return refusedSave();
        // Adding answers only yes or no; the wrapper turns a false into a result that is not saved
        // and carries no reason.
        return asSheetSave(parts.actions()->addSubcategory(key, label, symbol, index));
    };
    m_addSheet = new CategoryEditSheet(std::move(inputs), this);
    m_addSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_addSheet->present();
}

// Swaps two neighbours and saves the whole list: with A, B, C, index 2 and offset −1 the target is
// 1 and A, C, B is stored. An index or target outside the list ends the call before anything is
// saved.
void SubcategorySheet::moveSubcategory(int index, int offset)
{
    QStringList names = subcategories();
    const int target = index + offset;
    if (index < 0 || index >= names.size() || target < 0 || target >= names.size()) return;
    names.swapItemsAt(index, target);
    // The swap is made on a local copy, so the rows move only when the document reports the new
    // order.
    if (app::CategoryActions* categories = m_parts.actions()) runDetached(categories->saveSubcategoryOrder(m_categoryKey, names));
}

// Starts the deletion straight away, with no question to the user from this sheet; the row
// disappears through the rebuild that follows the document's change.
void SubcategorySheet::deleteSubcategory(const QString& name)
{
    if (app::CategoryActions* categories = m_parts.actions()) runDetached(categories->deleteSubcategory(m_categoryKey, name));
}

}  // namespace pennrook::features::categories

#include "moc_SubcategorySheet.cpp"
