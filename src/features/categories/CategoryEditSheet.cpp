/*
 * Lets the user edit one category's name, icon and colour in a sheet, with a live preview and a
 * searchable grid of icons. The sheet holds the chosen icon, the colour index and the saving flag;
 * the grid and the swatches report a choice and draw what they are told. Changes to that state end
 * in refresh, which pushes it back into the widgets. The starting values are loaded on the first
 * show, not in the constructor. Saving and resetting are coroutines over the callbacks in Inputs,
 * and both close the sheet only on success.
 */
#include "features/categories/CategoryEditSheet.h"

#include "features/categories/CategoryViewSupport.h"
#include "model/categories/CategoryIconChoices.h"
#include "ui/KitText.h"
#include "ui/PlainText.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/ItemNavigation.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/tokens/Categories.h"

#include <QtCore/QPointer>
#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::features::categories {

namespace metrics = ui::DesignTokens::categories;

namespace categoryEditSheetMetrics = metrics::editSheet;
namespace T = ui::DesignTokens;
using ui::PaintContext;

// ---- SymbolGrid

SymbolGrid::SymbolGrid(QWidget* parent) : QWidget(parent), m_tint(paletteColor(0))
{
    // Focus comes by Tab only, so clicking an icon leaves the keyboard in the search or name
    // field.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(ui::kitText(QStringLiteral("categories.searchIcons")));
    ui::followTheme(this);
}

void SymbolGrid::setSymbols(const QStringList& symbols)
{
    if (symbols == m_symbols) return;
    m_symbols = symbols;
    // A shorter list pulls the focus cell back inside: from cell 14 with 5 symbols left it goes to
    // 4. The inner max keeps the upper bound at 0 for an empty list, where std::clamp would
    // otherwise get its bounds in the wrong order.
    m_focusCell = std::clamp(m_focusCell, 0, std::max(0, int(symbols.size()) - 1));
    updateGeometry();
    update();
}

// The selection is kept as a name, not an index, so it survives filtering: an icon the search
// leaves out has no highlighted cell, and shows as chosen again once it is back in the list.
void SymbolGrid::setSelection(const QString& symbol)
{
    m_selection = symbol;
    update();
}

void SymbolGrid::setTint(const ui::AdaptiveColor& tint)
{
    m_tint = tint;
    update();
}

// Division rounded up, so a part-filled last row counts: if there were 8 columns, 17 symbols would
// give (17 + 7) / 8 = 3 rows, and no symbols would give 0.
int SymbolGrid::rowCount() const { return (int(m_symbols.size()) + categoryEditSheetMetrics::gridColumns - 1) / categoryEditSheetMetrics::gridColumns; }

// Shares out what the gaps between columns leave. The floor of 10 keeps cells from vanishing or
// turning negative while the widget is very narrow.
double SymbolGrid::cellWidth(double width) const
{
    return std::max(10.0, (width - (categoryEditSheetMetrics::gridColumns - 1) * categoryEditSheetMetrics::gridSpacing) / categoryEditSheetMetrics::gridColumns);
}

// Painting, hit testing and tooltips all take their cells from here, so mirroring the column for
// right-to-left in this one place keeps them in agreement. With 8 columns, index 0 would land in
// column 7.
QRectF SymbolGrid::cellRect(int index) const
{
    const double w = cellWidth(width());
    int column = index % categoryEditSheetMetrics::gridColumns;
    if (layoutDirection() == Qt::RightToLeft) column = categoryEditSheetMetrics::gridColumns - 1 - column;
    const int row = index / categoryEditSheetMetrics::gridColumns;
    return QRectF(column * (w + categoryEditSheetMetrics::gridSpacing), row * (categoryEditSheetMetrics::cellHeight + categoryEditSheetMetrics::gridSpacing), w, categoryEditSheetMetrics::cellHeight);
}

// The width is ignored: the column count and the cell height are constants, so only the number of
// rows matters. No rows is a case of its own, because rows - 1 would count a negative gap.
int SymbolGrid::heightForWidth(int) const
{
    const int rows = rowCount();
    return rows == 0 ? 0 : int(std::ceil(rows * categoryEditSheetMetrics::cellHeight + (rows - 1) * categoryEditSheetMetrics::gridSpacing));
}

QSize SymbolGrid::sizeHint() const { return {480, heightForWidth(480)}; }

// Tests the rounded shape that is painted, so a point in a gap or just outside a rounded corner is
// on no cell and gives -1.
int SymbolGrid::cellAt(const QPointF& pos) const
{
    for (int i = 0; i < m_symbols.size(); ++i)
        if (ui::paint::continuousRect(cellRect(i), categoryEditSheetMetrics::cellRadius).contains(pos)) return i;
    return -1;
}

bool SymbolGrid::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int cell = cellAt(help->pos());
        if (cell >= 0) QToolTip::showText(help->globalPos(), ui::plainToolTip(m_symbols[cell]), this, cellRect(cell).toRect());
        else QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void SymbolGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintContext ctx = PaintContext::current(this);
    const QColor tint = ctx.color(m_tint);
    for (int i = 0; i < m_symbols.size(); ++i) {
        const QRectF cell = cellRect(i);
        const bool selected = m_symbols[i] == m_selection;
        const QPainterPath shape = ui::paint::continuousRect(cell, categoryEditSheetMetrics::cellRadius);
        ui::paint::fillPath(painter, shape,
                            selected ? ui::withOpacity(tint, categoryEditSheetMetrics::cellSelectedFillOpacity) : ctx.color(T::surface()));
        if (selected) ui::paint::strokeInside(painter, cell, categoryEditSheetMetrics::cellRadius, tint, categoryEditSheetMetrics::cellBorder);
        ui::paintSymbol(painter, cell, m_symbols[i], ui::scaledSize(categoryEditSheetMetrics::cellSymbol),
                        selected ? ui::FontWeight::semibold : ui::FontWeight::regular,
                        selected ? tint : ctx.color(T::inkSecondary()));
        if (hasFocus() && i == m_focusCell) ui::paint::drawFocusRing(painter, cell, categoryEditSheetMetrics::cellRadius, ctx);
    }
}

void SymbolGrid::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton ? cellAt(event->position()) : -1;
}

void SymbolGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = std::exchange(m_pressed, -1);
    // Counts as a click only when press and release hit the same cell, so dragging off cancels.
    // cellAt looks at the present list, so a match also proves that the index is still valid.
    if (pressed < 0 || cellAt(event->position()) != pressed) return;
    m_focusCell = pressed;
    Q_EMIT picked(m_symbols[pressed]);
}

void SymbolGrid::keyPressEvent(QKeyEvent* event)
{
    // With no symbols there is nothing to move to or pick, and both the clamp and the index below
    // would be out of range.
    if (m_symbols.isEmpty()) return QWidget::keyPressEvent(event);
    int step = ui::horizontalArrowStep(event->key(), layoutDirection());
    if (event->key() == Qt::Key_Up) step = -categoryEditSheetMetrics::gridColumns;
    if (event->key() == Qt::Key_Down) step = categoryEditSheetMetrics::gridColumns;
    if (step != 0) {
        // Steps past an end stop at the first or last cell: with 8 columns and 17 symbols, Down
        // from cell 12 asks for 20 and gets 16. Moving does not choose; Space does.
        m_focusCell = std::clamp(m_focusCell + step, 0, int(m_symbols.size()) - 1);
        update();
        return;
    }
    if (event->key() == Qt::Key_Space) {
        Q_EMIT picked(m_symbols[m_focusCell]);
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- PaletteSwatch

PaletteSwatch::PaletteSwatch(int index, QWidget* parent) : ui::KitButton(parent), m_index(index)
{
    setCheckable(true);
    setFixedSize(sizeHint());
    setLabel(ui::kitText(QStringLiteral("categories.iconAndColor")) + QLatin1Char(' ') + QString::number(index + 1));
}

QSize PaletteSwatch::sizeHint() const { return {int(categoryEditSheetMetrics::swatchFrame), int(categoryEditSheetMetrics::swatchFrame)}; }

void PaletteSwatch::paintButton(QPainter& painter, const PaintContext& ctx)
{
    const QColor colour = ctx.color(paletteColor(m_index));
    const QRectF frame(rect());
    const QRectF circle(frame.center().x() - categoryEditSheetMetrics::swatch / 2, frame.center().y() - categoryEditSheetMetrics::swatch / 2, categoryEditSheetMetrics::swatch, categoryEditSheetMetrics::swatch);
    if (isChecked()) {
        const double m = categoryEditSheetMetrics::swatchRingMargin;
        ui::paint::fillPath(painter, ui::paint::capsule(circle.adjusted(m, m, -m, -m)), colour);
        ui::paint::strokeInside(painter, circle, categoryEditSheetMetrics::swatch / 2, colour, categoryEditSheetMetrics::swatchRing);
    } else {
        ui::paint::fillPath(painter, ui::paint::capsule(circle), colour);
    }
}

// ---- The preview and the search row

class CategoryEditSheet::Preview : public QWidget {
public:
    explicit Preview(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(int(categoryEditSheetMetrics::previewSide), int(categoryEditSheetMetrics::previewSide));
        ui::followTheme(this);
    }
    // Hides QWidget::show by name: on a Preview this sets what is drawn and does not make the
    // widget visible.
    void show(const QString& symbol, int colorIndex)
    {
        m_symbol = symbol;
        m_colorIndex = colorIndex;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const PaintContext ctx = PaintContext::current(this);
        const QColor colour = ctx.color(paletteColor(m_colorIndex));
        const QRectF r(rect());
        ui::paint::fillPath(painter, ui::paint::continuousRect(r, categoryEditSheetMetrics::previewRadius),
                            ui::withOpacity(colour, categoryEditSheetMetrics::previewFillOpacity));
        ui::paintSymbol(painter, r, m_symbol.isEmpty() ? model::categories::fallbackCategoryIcon() : m_symbol,
                        ui::scaledSize(categoryEditSheetMetrics::previewSymbol), ui::FontWeight::semibold, colour);
    }

private:
    QString m_symbol;
    int m_colorIndex = 0;
};

class CategoryEditSheet::SearchField : public QWidget {
public:
    explicit SearchField(QWidget* parent)
        : QWidget(parent), m_field(new ui::BareLineEdit(categoryEditSheetMetrics::searchTextSize, ui::FontWeight::regular, this))
    {
        m_field->setObjectName(QStringLiteral("iconSearch"));
        auto* row = new QHBoxLayout(this);
        const int side = int(categoryEditSheetMetrics::searchPadding);
        row->setContentsMargins(side + int(ui::symbolBoxSize(ui::scaledSize(categoryEditSheetMetrics::searchSymbol)) + categoryEditSheetMetrics::searchSpacing), 0, side, 0);
        row->addWidget(m_field);
        setFixedHeight(int(categoryEditSheetMetrics::searchHeight));
        setFocusProxy(m_field);
        retext();
        connect(&ui::Theme::shared(), &ui::Theme::changed, this, [this] {
            retext();
            update();
        });
    }
    ui::BareLineEdit* field() const { return m_field; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const PaintContext ctx = PaintContext::current(this);
        const QRectF r(rect());
        ui::paint::drawSurface(painter, r, categoryEditSheetMetrics::searchRadius, ctx.color(T::surface()));
        const double box = ui::symbolBoxSize(ui::scaledSize(categoryEditSheetMetrics::searchSymbol));
        const double x = ctx.rightToLeft() ? r.right() - categoryEditSheetMetrics::searchPadding - box : r.left() + categoryEditSheetMetrics::searchPadding;
        ui::paintSymbol(painter, QRectF(x, r.center().y() - box / 2, box, box), QStringLiteral("magnifyingglass"),
                        ui::scaledSize(categoryEditSheetMetrics::searchSymbol), ui::FontWeight::medium, ctx.color(T::inkTertiary()));
        if (m_field->hasFocus()) ui::paint::drawFocusRing(painter, r, categoryEditSheetMetrics::searchRadius, ctx);
    }

private:
    void retext()
    {
        const QString prompt = ui::kitText(QStringLiteral("categories.searchIcons"));
        m_field->setPlaceholderText(prompt);
        m_field->setAccessibleName(prompt);
    }

    ui::BareLineEdit* m_field;
};

// ---- CategoryEditSheet

CategoryEditSheet::CategoryEditSheet(Inputs inputs, QWidget* parent)
    : ui::EntrySheet(parent, categoryEditSheetMetrics::width, categoryEditSheetMetrics::maxHeight), m_inputs(std::move(inputs)), m_preview(new Preview(this)),
      m_name(new ui::EntryNameField(ui::kitText(QStringLiteral("categories.namePlaceholder")), this)),
      m_issue(new ui::EntryIssueLine(this)),
      m_search(new SearchField(this)), m_grid(new SymbolGrid(this)),
      m_noIcons(new ui::EntryHint(ui::kitText(QStringLiteral("categories.noIconsFound")), Qt::AlignHCenter, this))
{
    setObjectName(QStringLiteral("categoryEditSheet"));
    setCenter(new ui::EntrySheetTitle(m_inputs.title));
    setSaveLabel(ui::kitText(QStringLiteral("common.save")));
    m_grid->setObjectName(QStringLiteral("symbolGrid"));

    // With a maximum width the widget gets stretch 100 against 1 on either side, so it takes
    // almost the whole row up to its cap. Without one it has stretch 0 and keeps its own size in
    // the middle.
    const auto centred = [this](QWidget* w, int maxWidth = 0) {
        auto* box = new QWidget(this);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        if (maxWidth > 0) w->setMaximumWidth(maxWidth);
        row->addStretch(1);
        row->addWidget(w, maxWidth > 0 ? 100 : 0);
        row->addStretch(1);
        return box;
    };
    m_preview->setAccessibleName(QString());
    addContent(centred(m_preview));
    addContent(centred(m_name, int(categoryEditSheetMetrics::nameMaxWidth)));
    addContent(m_issue);

    auto* swatchRow = new QWidget(this);
    auto* swatches = new QHBoxLayout(swatchRow);
    swatches->setContentsMargins(0, 0, 0, 0);
    // The spare room around each disc in its frame already adds to the visible gap, so it is taken
    // off the spacing. Were the disc 24, the frame 30 and the wanted gap 10, the layout would get
    // 4, and 3 + 4 + 3 makes 10.
    swatches->setSpacing(int(categoryEditSheetMetrics::swatchSpacing - (categoryEditSheetMetrics::swatchFrame - categoryEditSheetMetrics::swatch)));
    swatches->addStretch(1);
    for (int i = 0; i < model::categories::categoryPalette().size(); ++i) {
        auto* swatch = new PaletteSwatch(i, swatchRow);
        swatch->setObjectName(QStringLiteral("swatch%1").arg(i + 1));
        connect(swatch, &QAbstractButton::clicked, this, [this, i] { chooseColor(i); });
        swatches->addWidget(swatch);
        m_swatches.append(swatch);
    }
    swatches->addStretch(1);
    addContent(swatchRow);

    addContent(m_search);
    addContent(m_grid);
    m_noIcons->setContentsMargins(0, int(categoryEditSheetMetrics::hintPadding), 0, int(categoryEditSheetMetrics::hintPadding));
    addContent(m_noIcons);
    if (m_inputs.canReset && m_inputs.onReset) {
        m_reset = new ui::EntryDangerButton(ui::kitText(QStringLiteral("categories.reset")), this);
        m_reset->setObjectName(QStringLiteral("categoryReset"));
        connect(m_reset, &QAbstractButton::clicked, this, [this] { runReset(); });
        addContent(m_reset);
    }

    connect(m_name, &ui::EntryNameField::textChanged, this, &CategoryEditSheet::refresh);
    connect(m_search->field(), &QLineEdit::textChanged, this, &CategoryEditSheet::refresh);
    connect(m_grid, &SymbolGrid::picked, this, &CategoryEditSheet::chooseIcon);
    // QCoro starts a task at once and lets it run on after its handle is dropped, so runSave can
    // outlast this lambda and has to guard against the sheet going away.
    connect(this, &ui::EntrySheet::saveRequested, this, [this] { runSave(); });
    refresh();
}

QString CategoryEditSheet::label() const { return m_name->text(); }
QString CategoryEditSheet::search() const { return m_search->field()->text(); }
QLineEdit* CategoryEditSheet::searchField() const { return m_search->field(); }

void CategoryEditSheet::showEvent(QShowEvent* event)
{
    loadInitialValues();
    ui::EntrySheet::showEvent(event);
}

void CategoryEditSheet::loadInitialValues()
{
    if (m_loaded) return;
    // Set before setText, whose textChanged signal already runs refresh. The flag makes this a
    // one-time load, so a sheet hidden and shown again keeps what the user has entered.
    m_loaded = true;
    m_name->setText(m_inputs.initialLabel);
    m_icon = m_inputs.initialIcon.isEmpty() ? model::categories::fallbackCategoryIcon() : m_inputs.initialIcon;
    m_colorIndex = model::categories::clampedPaletteIndex(m_inputs.initialColorIndex);
    // Needed even after setText: that signal comes before the icon and colour are set, and an
    // empty initial name may send none at all.
    refresh();
}

void CategoryEditSheet::chooseColor(int index)
{
    m_colorIndex = model::categories::clampedPaletteIndex(index);
    refresh();
}

void CategoryEditSheet::chooseIcon(const QString& symbol)
{
    m_icon = symbol;
    refresh();
}

void CategoryEditSheet::refresh()
{
    m_preview->show(m_icon, m_colorIndex);
    // A click toggles a checkable button before clicked is sent, so clicking the current colour
    // unchecks it; setting each swatch from the index puts the check back and clears the one
    // chosen before.
    for (PaletteSwatch* swatch : std::as_const(m_swatches)) swatch->setChecked(swatch->index() == m_colorIndex);
    // Filtering changes only what is listed. m_icon stays as it is, so a category can be saved
    // with an icon that the search text hides.
    const QStringList shown = model::categories::filteredCategoryIcons(search());
    m_grid->setSymbols(shown);
    m_grid->setSelection(m_icon);
    m_grid->setTint(paletteColor(m_colorIndex));
    m_grid->setVisible(!shown.isEmpty());
    m_noIcons->setVisible(shown.isEmpty());
    setCanSave(model::categories::canSaveCategoryEdit(label(), m_icon, m_saving));
    setSaving(m_saving);
}

QCoro::Task<> CategoryEditSheet::runSave()
{
    // The button's state is not relied on: a second request during a save or reset, or one with
    // values that may not be saved, ends here.
    if (m_saving || !m_inputs.onSave || !model::categories::canSaveCategoryEdit(label(), m_icon, m_saving)) co_return;
    QPointer<CategoryEditSheet> self(this);
    m_saving = true;
    refresh();
    auto save = m_inputs.onSave(label(), m_icon, m_colorIndex);
    const app::RecordSaveResult result = co_await std::move(save);
    // The sheet may have been destroyed during the wait, and the lines below use its members. The
    // locals are still valid, as they live in the coroutine's frame.
    if (!self) co_return;
    m_saving = false;
    // The sheet writes its issue line only here, so a refusal stays readable while the user
    // corrects the entry, until the next save ends.
    m_issue->setSaveRefusal(result.message());
    refresh();
    if (result.saved) accept();
}

QCoro::Task<> CategoryEditSheet::runReset()
{
    if (!m_inputs.onReset) co_return;
    QPointer<CategoryEditSheet> self(this);
    // The same flag as for saving, so a save asked for during a reset is turned away at the top of
    // runSave.
    m_saving = true;
    refresh();
    auto reset = m_inputs.onReset();
    const bool done = co_await std::move(reset);
    if (!self) co_return;
    m_saving = false;
    refresh();
    if (done) accept();
}

}  // namespace pennrook::features::categories

#include "moc_CategoryEditSheet.cpp"
