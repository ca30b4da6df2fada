/*
 * Shows the categories of one kind as a grid of tiles and opens the sheets, menus and questions
 * that change them. The page holds the chosen kind and rebuilds its whole body from the current
 * document when the kind is switched or followCategoryChanges reports a change. Tiles only paint
 * themselves and report clicks and menu requests; the page looks the category up again before
 * acting on one. Changes go out through m_parts.actions(), and no action handler edits the tiles
 * directly. Sheets are opened without blocking, and isOpen guards keep a second one of the same
 * sort from appearing.
 */
#include "features/categories/CategoryManagerSettings.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "interface/CategoryActions.h"
#include "interface/DocumentView.h"
#include "features/categories/CategoryEditSheet.h"
#include "features/categories/CategoryReorderSheet.h"
#include "features/categories/CategoryViewSupport.h"
#include "features/categories/SubcategorySheet.h"
#include "model/categories/CategoryIconChoices.h"
#include "model/categories/CategoryLabels.h"
#include "model/document/AppData.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/KitText.h"
#include "ui/PlainText.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/tokens/Categories.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::categories {

namespace metrics = ui::DesignTokens::categories;

namespace categoryManagerSettingsMetrics = metrics::manager;
namespace T = ui::DesignTokens;
using model::categories::CategoryKind;
using model::categories::CategoryTarget;
using model::categories::CategoryTile;

namespace {

// Used both to reserve the tile's height and to place the name in paintTileContent, so the two
// cannot drift apart.
double labelHeight() { return ui::paint::lineHeight(ui::kitFont(categoryManagerSettingsMetrics::tileLabelSize)); }
double tileHeight() { return categoryManagerSettingsMetrics::tileTopPadding + categoryManagerSettingsMetrics::tileSymbol + categoryManagerSettingsMetrics::tileSpacing + labelHeight() + categoryManagerSettingsMetrics::tileBottomPadding; }

// The symbol square and the name under it, centred in a tile of `rect`.
void paintTileContent(QPainter& painter, const QRectF& rect, const QString& label, const QColor& ink,
                      const std::function<void(const QRectF& square)>& square)
{
    // Centred across, but hung from the top padding rather than centred in height. In a tile 100
    // wide, a symbol square of 40 starts at 50 - 20 = 30.
    const QRectF symbol(rect.center().x() - categoryManagerSettingsMetrics::tileSymbol / 2, rect.top() + categoryManagerSettingsMetrics::tileTopPadding, categoryManagerSettingsMetrics::tileSymbol,
                        categoryManagerSettingsMetrics::tileSymbol);
    // The caller paints the square's contents, since a category and the add tile differ only
    // there; the name's place stays the same for both.
    square(symbol);
    const QRectF text(rect.left() + categoryManagerSettingsMetrics::tileLabelPadding, symbol.bottom() + categoryManagerSettingsMetrics::tileSpacing,
                      rect.width() - 2 * categoryManagerSettingsMetrics::tileLabelPadding, labelHeight());
    ui::paint::drawTextLine(painter, text, label, ui::kitFont(categoryManagerSettingsMetrics::tileLabelSize), ink, Qt::AlignHCenter | Qt::AlignVCenter,
                            categoryManagerSettingsMetrics::tileLabelMinimumScale);
}

// The kinds travel as plain ints inside the variants, and the switch's handler casts them back to
// CategoryKind. A new list is made on each call so that the names come out in the current
// language.
QList<ui::EntrySwitchOption> kindOptions()
{
    return {{QVariant::fromValue(int(CategoryKind::expense)), ui::kitText(QStringLiteral("spending.expenseType")), {}},
            {QVariant::fromValue(int(CategoryKind::income)), ui::kitText(QStringLiteral("spending.incomeType")), {}},
            {QVariant::fromValue(int(CategoryKind::asset)), ui::kitText(QStringLiteral("nav.assets")), {}}};
}

// Every kind but income maps to expense, asset included, although assets are no spending type.
// Callers must rule asset out first, as setCounted does.
model::SpendingType spendingType(CategoryKind kind)
{
    return kind == CategoryKind::income ? model::SpendingType::income : model::SpendingType::expense;
}

}  // namespace

// ---- CategoryTileButton

CategoryTileButton::CategoryTileButton(CategoryTile tile, QWidget* parent) : ui::KitButton(parent), m_tile(std::move(tile))
{
    // The parameter has been moved from by now, so everything below reads m_tile.
    setObjectName(QStringLiteral("categoryTile"));
    // The width stretches with the grid column, while the height is fixed to what the painted
    // content needs.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(tileHeight())));
    setLabel(m_tile.label);
    setAccessibleName(model::categories::categoryTileAccessibleLabel(m_tile));
    setPlainText(m_tile.label);
}

// The width is only a starting wish, as the equally stretched grid columns decide the real one.
// The height must agree with the fixed height set in the constructor.
QSize CategoryTileButton::sizeHint() const { return {120, int(std::ceil(tileHeight()))}; }
QSize CategoryTileButton::minimumSizeHint() const { return {60, int(std::ceil(tileHeight()))}; }
double CategoryTileButton::shapeRadius() const { return categoryManagerSettingsMetrics::tileRadius; }

// The tile knows no actions, so it passes on only the place, in screen coordinates, which is what
// QMenu::popup expects.
void CategoryTileButton::contextMenuEvent(QContextMenuEvent* event) { Q_EMIT menuRequested(event->globalPos()); }

void CategoryTileButton::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    // Paired with the restore at the end, so that the lowered opacity does not outlast this tile's
    // content.
    painter.save();
    // Set before anything is drawn, so the surface, symbol, name and badge of an uncounted
    // category all fade together.
    if (!m_tile.counted) painter.setOpacity(categoryManagerSettingsMetrics::uncountedOpacity);
    const QRectF r(rect());
    ui::paint::drawSurface(painter, r, categoryManagerSettingsMetrics::tileRadius, ctx.color(T::surface()));
    const QColor colour = ctx.color(colorOf(m_tile.color));
    paintTileContent(painter, r, m_tile.label, ctx.color(T::inkPrimary()), [&](const QRectF& square) {
        // The category's colour is used twice: at 15 percent as the square's background and in
        // full for the symbol on it.
        ui::paint::fillPath(painter, ui::paint::continuousRect(square, categoryManagerSettingsMetrics::tileSymbolRadius), ui::withOpacity(colour, 0.15));
        // The symbol takes 48 percent of the square's side, so a square of 50 would ask for 24
        // before scaling. The layout direction is passed along for symbols that depend on it.
        ui::paintSymbolForDirection(painter, square, m_tile.symbol, ui::scaledSize(categoryManagerSettingsMetrics::tileSymbol * 0.48),
                                    ui::FontWeight::semibold, colour, ctx.direction);
    });

    // The badge is drawn last because it lies over the tile's surface.
    const model::categories::CategoryBadge badge = m_tile.badge();
    if (badge != model::categories::CategoryBadge::none) {
        const BadgeContent content = badgeContent();
        // badgeRect measures through badgeContent as well, so the pill is as wide as the text
        // drawn in it needs.
        const QRectF pill = badgeRect();
        ui::paint::fillPath(painter, ui::paint::capsule(pill), ctx.color(T::controlFill()));
        // The lock is a symbol rather than text: badgeContent returns an empty text for this
        // badge, and only its width is used.
        if (badge == model::categories::CategoryBadge::setByApp)
            ui::paintSymbol(painter, pill, QStringLiteral("lock.fill"), ui::scaledSize(categoryManagerSettingsMetrics::badgeLockSize),
                            ui::FontWeight::semibold, ctx.color(T::inkSecondary()));
        else
            ui::paint::drawTextLine(painter, pill, content.text, content.font, ctx.color(T::inkSecondary()),
                                    Qt::AlignCenter);
    }
    painter.restore();
}

// Gives the text, font and pill width together, so that measuring and painting use the same font.
CategoryTileButton::BadgeContent CategoryTileButton::badgeContent() const
{
    switch (m_tile.badge()) {
    case model::categories::CategoryBadge::renamed: {
        const QFont font = ui::kitFont(categoryManagerSettingsMetrics::badgeTextSize, ui::FontWeight::semibold);
        const QString text = ui::kitText(QStringLiteral("mac.renamed"));
        // The word gets the padding on both sides: a text 40 wide with a padding of 5 makes a pill
        // of 50.
        return {text, font, ui::paint::textWidth(font, text) + 2 * categoryManagerSettingsMetrics::badgeTextPadding};
    }
    case model::categories::CategoryBadge::subcategoryCount: {
        const QFont font = ui::kitFont(categoryManagerSettingsMetrics::badgeTextSize, ui::FontWeight::bold);
        const QString text = QString::number(m_tile.subcategoryCount);
        // Two digits and more get room at the sides; a single digit sits in the round badge.
        const double padding = m_tile.subcategoryCount > 9 ? 2 * categoryManagerSettingsMetrics::badgeCountPadding : 0;
        // The width never falls below the height, which keeps a single digit in a circle. With a
        // height of 16, a digit 7 wide stays at 16, while a two-digit count 14 wide with a side
        // padding of 4 gets 22.
        return {text, font, std::max(categoryManagerSettingsMetrics::badgeHeight, ui::paint::textWidth(font, text) + padding)};
    }
    case model::categories::CategoryBadge::setByApp:
    case model::categories::CategoryBadge::none: break;
    }
    // The lock badge ends up here with a width equal to its height, so its capsule is a circle. A
    // tile without a badge gets the same answer, but badgeRect returns before asking for it.
    return {{}, {}, categoryManagerSettingsMetrics::badgeHeight};
}

QRectF CategoryTileButton::badgeRect() const
{
    // An empty rectangle means that there is no badge.
    if (m_tile.badge() == model::categories::CategoryBadge::none) return {};
    const double width = badgeContent().width;
    const QRectF r(rect());
    // The badge sits in the trailing top corner. In a tile 120 wide, with an inset of 6 and a
    // badge of 20, it starts at 120 - 6 - 20 = 94, or at 6 when the layout runs right to left.
    const double x = layoutDirection() == Qt::RightToLeft ? r.left() + categoryManagerSettingsMetrics::badgeInset : r.right() - categoryManagerSettingsMetrics::badgeInset - width;
    return {x, r.top() + categoryManagerSettingsMetrics::badgeInset, width, categoryManagerSettingsMetrics::badgeHeight};
}

// ---- AddCategoryTile

AddCategoryTile::AddCategoryTile(QWidget* parent) : ui::KitButton(parent)
{
    setObjectName(QStringLiteral("addCategory"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The same height as a category tile, so the grid row stays even when the two stand side by
    // side.
    setFixedHeight(int(std::ceil(tileHeight())));
    setLabel(ui::kitText(QStringLiteral("categories.addNew")));
}

QSize AddCategoryTile::sizeHint() const { return {120, int(std::ceil(tileHeight()))}; }
QSize AddCategoryTile::minimumSizeHint() const { return {60, int(std::ceil(tileHeight()))}; }
double AddCategoryTile::shapeRadius() const { return categoryManagerSettingsMetrics::tileRadius; }

void AddCategoryTile::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF r(rect());
    // Only a dashed outline and no filled surface, which sets this tile apart from the real
    // categories.
    ui::paint::strokeInside(painter, r, categoryManagerSettingsMetrics::tileRadius, ui::withOpacity(ctx.color(T::inkTertiary()), categoryManagerSettingsMetrics::addBorderOpacity),
                            categoryManagerSettingsMetrics::addBorderWidth, {categoryManagerSettingsMetrics::addDash, categoryManagerSettingsMetrics::addGap});
    const QColor ink = ctx.color(T::inkSecondary());
    // The text painted here is a different one from the label set in the constructor. Both are
    // read in the current language because rebuild creates the tile anew.
    paintTileContent(painter, r, ui::kitText(QStringLiteral("widgets.newBadge")), ink, [&](const QRectF& square) {
        ui::paint::fillPath(painter, ui::paint::continuousRect(square, categoryManagerSettingsMetrics::tileSymbolRadius), ctx.color(T::controlFill()));
        ui::paintSymbol(painter, square, QStringLiteral("plus"), ui::scaledSize(categoryManagerSettingsMetrics::addSymbolSize), ui::FontWeight::semibold,
                        ink);
    });
}

// ---- CategoryManagerSettings

CategoryManagerSettings::CategoryManagerSettings(CategoryViewParts parts, QWidget* parent)
    : QWidget(parent), m_parts(std::move(parts)),
      m_reorder(new ui::GlassCircleButton(QStringLiteral("arrow.up.arrow.down"),
                                          ui::kitText(QStringLiteral("categories.reorder")), categoryManagerSettingsMetrics::reorderButtonSize)),
      m_switch(new ui::EntrySheetSwitch(kindOptions(), QVariant::fromValue(int(CategoryKind::expense)), true, false, this)),
      m_content(new QWidget(this))
{
    setObjectName(QStringLiteral("categoryManager"));
    m_reorder->setObjectName(QStringLiteral("reorderCategories"));
    m_switch->setObjectName(QStringLiteral("categoryKind"));
    // The reorder button was created without a parent and is handed to the heading here, which
    // shows it beside the title.
    m_heading = new ui::SectionHeading(ui::kitText(QStringLiteral("mac.categories")), m_reorder, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(categoryManagerSettingsMetrics::contentSpacing));
    column->addWidget(m_heading);
    column->addWidget(m_switch);
    // m_content stays for the life of the page and keeps its place in the column; rebuild replaces
    // only the body inside it.
    column->addWidget(m_content);
    // Takes up the spare height, so that a short grid stays at the top.
    column->addStretch(1);
    auto* contentColumn = new QVBoxLayout(m_content);
    contentColumn->setContentsMargins(0, 0, 0, 0);

    connect(m_switch, &ui::EntrySheetSwitch::optionSelected, this,
            [this](const QVariant& value) { setKind(CategoryKind(value.toInt())); });
    connect(m_reorder, &QAbstractButton::clicked, this, &CategoryManagerSettings::openReorder);
    followCategoryChanges(this, m_parts, [this] { rebuild(); });
    // The first build. It needs the heading, the switch and m_content's layout, so it has to come
    // after all of them.
    rebuild();
}

// Returns a copy of the state, so a caller can go on reading it while the store changes. Without a
// store the answer is empty, and the tile lookups are given that empty value.
std::optional<model::AppData> CategoryManagerSettings::document() const
{
    const app::DocumentView* store = m_parts.store();
    if (!store) return std::nullopt;
    return store->state();
}

void CategoryManagerSettings::setKind(CategoryKind kind)
{
    // Must be set before rebuild, which reads it to decide what to show. The switch is set as well
    // because the kind can also be chosen by a caller rather than by a click.
    m_kind = kind;
    m_switch->setSelection(QVariant::fromValue(int(kind)));
    rebuild();
}

CategoryTileButton* CategoryManagerSettings::tile(const QString& key) const
{
    // The pointer is valid only until the next rebuild, which destroys all tiles. If two tiles
    // share a key the first one wins, and in the asset view the built-in section is added first.
    for (CategoryTileButton* t : m_tiles)
        if (t->tile().target.key == key) return t;
    return nullptr;
}

std::optional<CategoryTarget> CategoryManagerSettings::editing() const
{
    // The target is not cleared when the sheet closes, so it counts only while the sheet is open.
    // The subcategory target and the key being deleted work the same way.
    return isOpen(m_editSheet) ? m_editTarget : std::nullopt;
}

std::optional<CategoryTarget> CategoryManagerSettings::subcategoriesFor() const
{
    return isOpen(m_subcategorySheet) ? m_subcategoryTarget : std::nullopt;
}

std::optional<QString> CategoryManagerSettings::deleting() const
{
    return isOpen(m_confirm) ? std::optional<QString>(m_deletingKey) : std::nullopt;
}

bool CategoryManagerSettings::isAdding() const { return isOpen(m_addSheet); }
bool CategoryManagerSettings::isReordering() const { return isOpen(m_reorderSheet); }

CategoryEditSheet* CategoryManagerSettings::editSheet() const
{
    // At most one of the two is open, since openEdit and openAdd each refuse while either is
    // showing.
    if (isOpen(m_editSheet)) return m_editSheet;
    return isOpen(m_addSheet) ? m_addSheet.data() : nullptr;
}

QWidget* CategoryManagerSettings::grid(const QList<CategoryTile>& tiles, bool withAdd)
{
    // The holder belongs to m_body, so rebuild must have created the new body before calling this.
    auto* holder = new QWidget(m_body);
    auto* layout = new QGridLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(categoryManagerSettingsMetrics::gridSpacing));
    // Equal stretch makes all columns the same width, whatever the length of the names in them.
    for (int c = 0; c < categoryManagerSettingsMetrics::columns; ++c) layout->setColumnStretch(c, 1);
    int index = 0;
    for (const CategoryTile& tile : tiles) {
        auto* button = new CategoryTileButton(tile, holder);
        // Copied into the handlers below, so that they do not refer to the list being looped over,
        // which is gone by the time of a click.
        const CategoryTarget target = tile.target;
        connect(button, &QAbstractButton::clicked, this, [this, target] { press(target); });
        connect(button, &CategoryTileButton::menuRequested, this, [this, target](const QPoint& at) {
            QMenu* menu = tileMenu(target);
            // The menu belongs to the page, not to the tile, so without this each right click
            // would leave another menu behind until the page is destroyed.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            // Returns at once; the chosen action arrives later through the connections made in
            // tileMenu.
            menu->popup(at);
        });
        // Fills row by row: with four columns, index 5 would go to row 1, column 1.
        layout->addWidget(button, index / categoryManagerSettingsMetrics::columns, index % categoryManagerSettingsMetrics::columns);
        m_tiles.append(button);
        ++index;
    }
    if (withAdd) {
        m_add = new AddCategoryTile(holder);
        connect(m_add, &QAbstractButton::clicked, this, &CategoryManagerSettings::openAdd);
        layout->addWidget(m_add, index / categoryManagerSettingsMetrics::columns, index % categoryManagerSettingsMetrics::columns);
        ++index;
    }
    // A column holding only empty items gets no spacing, so a short first row would widen the tiles
    // against those of a full grid above or below it: the free cells get a blank widget.
    for (int c = index; c < categoryManagerSettingsMetrics::columns; ++c) {
        // The height is zero, so the blanks hold the columns' width without making the row taller.
        // Once the first row is full the loop does not run, as index has reached the number of
        // columns.
        auto* blank = new QWidget(holder);
        blank->setAttribute(Qt::WA_TransparentForMouseEvents);
        blank->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        blank->setFixedHeight(0);
        layout->addWidget(blank, 0, c);
    }
    return holder;
}

// Throws the body away and builds it again from the document, instead of comparing old tiles with
// new ones. Pointers to tiles taken before the call are invalid after it, and code running inside
// a tile's own event must not call it directly, as that tile would be destroyed beneath it.
void CategoryManagerSettings::rebuild()
{
    const std::optional<model::AppData> doc = document();
    // With fewer than two categories there is no order to change.
    m_reorder->setVisible(model::categories::categoryKeys(doc, m_kind).size() >= 2);
    // The page outlives a change of language: its own texts follow it too.
    m_heading->setTitle(ui::kitText(QStringLiteral("mac.categories")));
    m_reorder->setLabel(ui::kitText(QStringLiteral("categories.reorder")));
    m_switch->setOptions(kindOptions());

    // The list and m_add are emptied first because deleting the body destroys the widgets they
    // point to.
    m_tiles.clear();
    m_add = nullptr;
    // Deleted at once rather than later, so the old and the new body are never in the layout
    // together.
    delete m_body;
    m_body = new QWidget(m_content);
    m_content->layout()->addWidget(m_body);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(categoryManagerSettingsMetrics::contentSpacing));
    if (m_kind == CategoryKind::asset) {
        // Built-in assets come first, then the user's own. Only the second section gets the add
        // tile, since a new category always belongs to the user's own.
        for (const bool builtIn : {true, false}) {
            auto* section = new QWidget(m_body);
            auto* stack = new QVBoxLayout(section);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(int(categoryManagerSettingsMetrics::sectionSpacing));
            stack->addWidget(new ui::EntrySectionTitle(
                ui::kitText(builtIn ? QStringLiteral("categories.builtInSection") : QStringLiteral("categories.customSection")),
                nullptr, section));
            stack->addWidget(builtIn ? grid(model::categories::builtInAssetTiles(doc, locale::LanguageStore::shared().language(), app::currentCategoryLooks()), false)
                                     : grid(model::categories::ownCategoryTiles(doc, CategoryKind::asset, locale::LanguageStore::shared().language(), app::currentCategoryLooks()), true));
            column->addWidget(section);
        }
    } else {
        column->addWidget(grid(model::categories::ownCategoryTiles(doc, m_kind, locale::LanguageStore::shared().language(), app::currentCategoryLooks()), true));
        column->addWidget(new ui::EntryHint(ui::kitText(QStringLiteral("mac.categoriesRightClickHint")), Qt::AlignLeading, m_body));
    }
}

void CategoryManagerSettings::press(const CategoryTarget& target)
{
    // Looked up again instead of read from the tile, so the choice follows the document as it is
    // at the moment of the press.
    const CategoryTile tile = model::categories::categoryTile(document(), m_kind, target, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
    if (tile.pressOpensSubcategories())
        openSubcategories(target);
    else
        openEdit(target);
}

QMenu* CategoryManagerSettings::tileMenu(const CategoryTarget& target)
{
    const CategoryTile tile = model::categories::categoryTile(document(), m_kind, target, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
    // The caller owns the menu's lifetime: its parent is the page, and nothing here deletes it
    // after use.
    auto* menu = new QMenu(this);
    const QColor ink = palette().color(QPalette::Text);
    if (tile.setByApp) {
        QAction* line = menu->addAction(ui::withoutMnemonics(ui::kitText(QStringLiteral("categories.setByApp"))));
        // This line only explains the category's state and cannot be chosen.
        line->setEnabled(false);
        line->setObjectName(QStringLiteral("setByApp"));
    }
    QAction* edit = menu->addAction(ui::symbolIcon(QStringLiteral("pencil"), 13, ink),
                                    ui::withoutMnemonics(ui::kitText(QStringLiteral("categories.editCategory")) +
                                                         QStringLiteral("…")));
    edit->setObjectName(QStringLiteral("edit"));
    connect(edit, &QAction::triggered, this, [this, target] { openEdit(target); });
    if (tile.offersSubcategories()) {
        QAction* subs = menu->addAction(ui::symbolIcon(QStringLiteral("list.bullet"), 13, ink),
                                        ui::withoutMnemonics(ui::kitText(QStringLiteral("categories.subcategories")) +
                                                             QStringLiteral("…")));
        subs->setObjectName(QStringLiteral("subcategories"));
        connect(subs, &QAction::triggered, this, [this, target] { openSubcategories(target); });
    }
    if (tile.offersCountToggle()) {
        QAction* count = menu->addAction(ui::withoutMnemonics(ui::kitText(QStringLiteral("mac.countTotalsBudgets"))));
        count->setObjectName(QStringLiteral("count"));
        count->setCheckable(true);
        // Must come before toggled is connected. Otherwise showing a counted category's menu would
        // itself emit toggled and start a save.
        count->setChecked(tile.counted);
        const QString key = target.key;
        connect(count, &QAction::toggled, this, [this, key](bool on) { setCounted(key, on); });
    }
    if (tile.canDelete()) {
        menu->addSeparator();
        QAction* remove = menu->addAction(ui::symbolIcon(QStringLiteral("trash"), 13, ink),
                                          ui::withoutMnemonics(ui::kitText(QStringLiteral("categories.delete")) +
                                                               QStringLiteral("…")));
        remove->setObjectName(QStringLiteral("delete"));
        const QString key = target.key;
        connect(remove, &QAction::triggered, this, [this, key] { confirmDelete(key); });
    }
    return menu;
}

void CategoryManagerSettings::openEdit(const CategoryTarget& target)
{
    // Editing and adding share the one sheet slot that editSheet reports, so either blocks the
    // other.
    if (isOpen(m_editSheet) || isOpen(m_addSheet)) return;
    const CategoryTile tile = model::categories::categoryTile(document(), m_kind, target, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
    CategoryEditSheet::Inputs inputs;
    inputs.title = ui::kitText(QStringLiteral("categories.editCategory"));
    inputs.initialLabel = tile.label;
    inputs.initialIcon = tile.symbol;
    inputs.initialColorIndex = tile.colorIndex;
    const CategoryViewParts parts = m_parts;
    const CategoryKind kind = m_kind;
    const QString key = target.key;
    if (target.builtIn) {
        // Replaces the tile's symbol with the one looked up by kind and key, which is what a
        // built-in category's sheet starts from.
        inputs.initialIcon = model::categories::categoryIcon(kind, key, app::currentCategoryLooks());
        inputs.canReset = tile.canReset();
        // Holds copies of what it needs and not the page itself. The actions are asked for at the
        // time of saving, so if there are none by then the save is refused.
        inputs.onSave = [parts, kind, key](QString name, QString symbol, qint64 index) -> QCoro::Task<app::RecordSaveResult> {
            if (!parts.actions()) return refusedSave();
            return asSheetSave(parts.actions()->renameBuiltInCategory(key, name, kind, symbol, index));
        };
        inputs.onReset = [parts, kind, key]() -> QCoro::Task<bool> {
            if (!parts.actions()) return refusedOperation();
            return parts.actions()->resetBuiltInCategory(key, kind);
        };
    } else {
        // renameCategory is a member of the page, so the handler first checks that the page still
        // exists.
        QPointer<CategoryManagerSettings> self(this);
        inputs.onSave = [self, key](QString name, QString symbol, qint64 index) -> QCoro::Task<app::RecordSaveResult> {
            if (!self) return refusedSave();
            return self->renameCategory(key, name, symbol, index);
        };
    }
    m_editTarget = target;
    m_editSheet = new CategoryEditSheet(std::move(inputs), this);
    // The sheet destroys itself on closing, which is why its state is asked through isOpen
    // throughout.
    m_editSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_editSheet->present();
}

// The texts are taken by value because a coroutine can outlive its caller's variables while it
// waits. Nothing of the page is touched after the wait.
QCoro::Task<app::RecordSaveResult> CategoryManagerSettings::renameCategory(QString oldName, QString name, QString symbol,
                                                                           qint64 colorIndex)
{
    app::CategoryActions* categories = m_parts.actions();
    if (!categories) co_return app::RecordSaveResult{};
    co_return co_await categories->renameCategory(m_kind, oldName, name, symbol, colorIndex);
}

void CategoryManagerSettings::openAdd()
{
    if (isOpen(m_editSheet) || isOpen(m_addSheet)) return;
    CategoryEditSheet::Inputs inputs;
    inputs.title = ui::kitText(QStringLiteral("categories.addCategory"));
    // The name stays empty and the colour index stays 0, the defaults of Inputs. No reset is
    // offered, as there is nothing built in to go back to.
    inputs.initialIcon = model::categories::fallbackCategoryIcon();
    const CategoryViewParts parts = m_parts;
    const CategoryKind kind = m_kind;
    // The kind is fixed when the sheet opens, so the new category goes to the kind that was on
    // show then.
    inputs.onSave = [parts, kind](QString name, QString symbol, qint64 index) -> QCoro::Task<app::RecordSaveResult> {
        if (!parts.actions()) return refusedSave();
        return asSheetSave(parts.actions()->addCategory(name, kind, symbol, index));
    };
    m_addSheet = new CategoryEditSheet(std::move(inputs), this);
    m_addSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_addSheet->present();
}

void CategoryManagerSettings::openSubcategories(const CategoryTarget& target)
{
    // Only expense categories have subcategories, so for the other kinds the call does nothing.
    if (isOpen(m_subcategorySheet) || m_kind != CategoryKind::expense) return;
    m_subcategoryTarget = target;
    m_subcategorySheet =
        new SubcategorySheet(m_parts, target.key, model::categories::categoryTargetLabel(m_kind, target, locale::LanguageStore::shared().language(), app::currentCategoryLooks()), this);
    m_subcategorySheet->setAttribute(Qt::WA_DeleteOnClose);
    m_subcategorySheet->present();
}

void CategoryManagerSettings::openReorder()
{
    if (isOpen(m_reorderSheet)) return;
    // The sheet gets the kind as it is now and does not follow the switch afterwards.
    m_reorderSheet = new CategoryReorderSheet(m_parts, m_kind, model::categories::categoryKindTitle(m_kind), this);
    m_reorderSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_reorderSheet->present();
}

void CategoryManagerSettings::confirmDelete(const QString& key)
{
    if (isOpen(m_confirm)) return;
    // The name as the user knows it: an asset category is its own name.
    const QString label = m_kind == CategoryKind::asset ? key : model::categories::categoryLabel(m_kind, key, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
    // Kept for deleting(), which reports it while the question is open. The handler below uses its
    // own copy.
    m_deletingKey = key;
    const ui::DeleteConfirmation ask =
        ui::makeDeleteConfirmation(this, ui::kitText(QStringLiteral("mac.delete2"), {{QStringLiteral("value"), label}}),
                                   ui::kitText(QStringLiteral("mac.recordsUseKeepNameNo")), ui::kitText(QStringLiteral("bills.delete")));
    m_confirm = ask.box;
    m_confirm->setObjectName(QStringLiteral("deleteCategory"));
    m_confirm->setIcon(QMessageBox::Warning);
    QPushButton* remove = ask.remove;
    // Copied along with the key, so the deletion applies to the kind the question was asked about.
    const CategoryKind kind = m_kind;
    connect(remove, &QAbstractButton::clicked, this, [this, key, kind] {
        // Started without waiting for an answer. No rebuild is called here; the tiles are
        // refreshed through the change handler set up in the constructor.
        if (app::CategoryActions* categories = m_parts.actions()) runDetached(categories->deleteCategory(key, kind));
    });
    m_confirm->open();
}

void CategoryManagerSettings::setCounted(const QString& key, bool counted)
{
    // Assets have no counted state. Without this check spendingType would turn asset into expense,
    // and the call would reach an expense category of the same key.
    if (app::CategoryActions* categories = m_parts.actions(); categories && m_kind != CategoryKind::asset)
        runDetached(categories->setCategoryCounted(key, spendingType(m_kind), counted));
}

}  // namespace pennrook::features::categories

#include "moc_CategoryManagerSettings.cpp"
