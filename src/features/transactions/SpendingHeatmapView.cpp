/*
 * Shows spending as a calendar heatmap, one block per month with a title button over a painted
 * grid of day cells, weeks as columns and weekdays as rows. The view holds the data, selection,
 * highlights and column count; rebuild creates the month widgets and refresh pushes the current
 * state into them as drawings. A click, a key or an accessibility press on a day ends in
 * reportDay, which emits the view's daySelected. The selection shown changes when setSelectedDay
 * is called in turn. The cell size comes from the view's width through heatmapPitch, so painting,
 * hit testing and height share one measure.
 */
#include "features/transactions/SpendingHeatmapView.h"

#include "currency/MoneyText.h"
#include "ui/KitText.h"
#include "ui/Theme.h"
#include "ui/layout/RetiredItems.h"
#include "locale/FigureTexts.h"
#include "ui/tokens/Transactions.h"

#include <QtGui/QAccessible>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::features::spending {

namespace T = ui::DesignTokens;
using model::spending::SpendingHeatmap;

namespace {

// Stands in while the view has no positive width yet.
constexpr double kDefaultWidth = T::transactions::defaultWidth;
// Used both in heatmapPitch and as the layout's horizontal spacing; the two must agree, or six
// pitches no longer match a block's share of the width.
constexpr double kColumnSpacing = T::spacing::l;
// Likewise shared by the layout and heightFor, which has to predict the layout's height.
constexpr double kRowSpacing = T::spacing::block;
constexpr double kTitleSpacing = T::spacing::s;
constexpr double kTitleSize = ui::DesignTokens::typeSize::footnote;
constexpr double kFutureOpacity = T::transactions::futureOpacity;
constexpr double kOutlineWidth = T::transactions::outlineWidth;

}  // namespace

double heatmapPitch(double width, int columns)
{
    const int n = std::max(columns, 1);
    const double w = width > 0 ? width : kDefaultWidth;
    const double raw = (w - kColumnSpacing * (n - 1)) / n / 6;
    return std::clamp(std::floor(2 * raw) / 2, 9.0, 18.0);
}

// Splits the pitch into cell and gap, so the two add up to it again. A pitch of 13.5 gives a
// rounded gap of 2 and a cell of 11.5; a pitch of 18 gives 3 and 15. The corner radius is 0.22 of
// the cell but not less than the token's minimum.
HeatmapCellMetrics heatmapCellMetrics(double pitch)
{
    HeatmapCellMetrics m;
    m.gap = std::max(std::round(pitch * 0.17), 2.0);  // std::round takes halves away from zero
    m.cell = pitch - m.gap;
    m.radius = std::max(m.cell * 0.22, T::transactions::heatmapCellLeastRadius);
    return m;
}

// Income uses the fixed heat ramp, while other types follow the accent, which is why the view
// refreshes when the accent changes.
QColor heatmapCellColor(int level, model::SpendingType type, ui::AccentChoice accent, const ui::PaintContext& ctx)
{
    if (level < 1) return ctx.color(T::heatEmpty());
    const QList<ui::AdaptiveColor>& ramp =
        type == model::SpendingType::income ? T::heatRamp() : ui::accentHeatmapShades(accent);
    if (ramp.isEmpty()) return ctx.color(T::heatEmpty());
    // Levels start at 1 and list positions at 0. Levels beyond the ramp take its last shade: with
    // four shades, level 7 reads position 3.
    return ctx.color(ramp.at(std::min<qsizetype>(level, ramp.size()) - 1));
}

// Paints from the drawing and context alone and restores the painter's state at the end, so it
// does not depend on a widget.
void paintHeatmapMonth(QPainter& painter, const HeatmapMonthDrawing& d, const ui::PaintContext& ctx)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const HeatmapCellMetrics m = heatmapCellMetrics(d.pitch);
    const bool rtl = ctx.rightToLeft();
    const double width = 6 * d.pitch;
    for (int k = 0; k < d.month.weeks.size(); ++k) {
        for (int c = 0; c < 7; ++c) {
            const auto& cell = d.month.weeks[k][c];
            // Slots of the first and last week that lie outside the month hold no day and stay
            // blank.
            if (!cell) continue;
            // Right to left the first week sits at the right edge and the gap moves to the cell's
            // left. With pitch 12 and gap 2 the width is 72 and week 0 covers 62 to 72.
            const double x = rtl ? width - (k + 1) * d.pitch + m.gap : k * d.pitch;
            const QRectF r(x, c * d.pitch, m.cell, m.cell);
            const QPainterPath shape = ui::paint::continuousRect(r, m.radius);
            QColor fill = heatmapCellColor(cell->level, d.type, d.accent, ctx);
            if (cell->isFuture) fill = ui::withOpacity(fill, kFutureOpacity);
            painter.fillPath(shape, fill);
            std::optional<QColor> outline;
            // The selected day's outline outranks today's, so a cell never gets both. It is
            // stroked inside the cell and leaves the gap untouched.
            if (d.selectedDay && cell->id == *d.selectedDay) outline = ctx.color(T::inkPrimary());
            else if (cell->isToday) outline = ctx.color(T::inkTertiary());
            if (outline) ui::paint::strokeInside(painter, r, m.radius, *outline, kOutlineWidth);
        }
    }
    painter.restore();
}

// Expects a point measured left to right; a caller in a right-to-left layout mirrors x first. The
// gap after a cell counts as part of it: with pitch 12 the point (30, 50) is week 2, row 4. A slot
// without a day gives nothing.
std::optional<SpendingHeatmap::Day> heatmapDayAt(const SpendingHeatmap::Month& month, double pitch, QPointF point)
{
    // Negative points are refused before the conversion, because int() cuts towards zero and would
    // turn -0.5 into column 0.
    if (point.x() < 0 || point.y() < 0 || pitch <= 0) return std::nullopt;
    const int column = int(point.x() / pitch);
    const int row = int(point.y() / pitch);
    if (column >= month.weeks.size() || row >= 7) return std::nullopt;
    return month.weeks[column][row];
}

std::optional<QString> movedHeatmapSelection(const SpendingHeatmap::Month& month, const std::optional<QString>& selected,
                                             int step)
{
    const auto days = month.days();
    if (days.isEmpty()) return std::nullopt;
    qsizetype current = 0;
    if (selected)
        for (qsizetype i = 0; i < days.size(); ++i)
            if (days[i].id == *selected) current = i;
    // Steps past either end stop at the first or last day: in a list of 31 days, position 28 plus
    // 7 lands on position 30.
    const qsizetype target = std::clamp<qsizetype>(current + step, 0, days.size() - 1);
    // No result means no move, so the caller does not report a day that is selected already.
    if (selected && days[target].id == *selected) return std::nullopt;
    return days[target].id;
}

// Serves as the accessible name of a day: its date, its total as money and its count, parted by
// commas.
QString heatmapDayLabel(const SpendingHeatmap::Day& day)
{
    return locale::relativeDayLabel(day.id) + QStringLiteral(", ") + currency::formatMoney(day.total) +
           QStringLiteral(", ") + QString::number(day.count);
}

// ---- Accessibility: the grid and one button per day

namespace {

// Presents one painted day as a button to assistive technology. It keeps an index, not the day
// itself, and reads the grid on each query, so changed totals or selection show up without a new
// object.
class HeatmapDayAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    HeatmapDayAccessible(HeatmapMonthGrid* grid, int index) : m_grid(grid), m_index(index) {}

    // The grid can be destroyed or move to a shorter month while a client still holds this
    // interface: index 30 is valid in a month of 31 days but not in one of 30. The methods that
    // read a day check this first.
    bool isValid() const override { return m_grid && m_index < m_grid->days().size(); }
    // A day is painted by the grid and has no QObject of its own.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_grid); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid()) return {};
        return heatmapDayLabel(m_grid->days().at(m_index));
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid()) return {};
        const QRect local = m_grid->dayRect(m_index);
        return QRect(m_grid->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        if (isValid() && m_grid->viewSelection() == m_grid->days().at(m_index).id) s.selected = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes the action interface may lie at another address
        // than `this`, and a plain void pointer would lose that offset.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // Takes the same way out as a mouse click, so the owner cannot tell the two apart.
        if (name == pressAction() && isValid()) m_grid->reportDay(m_grid->days().at(m_index).id);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<HeatmapMonthGrid> m_grid;
    int m_index;
};

// Exposes the grid as a table with one child per day. Children are registered with Qt when first
// asked for and remembered by id; the destructor removes them again.
class HeatmapGridAccessible : public QAccessibleWidget {
public:
    explicit HeatmapGridAccessible(HeatmapMonthGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~HeatmapGridAccessible() override { release(); }

    HeatmapMonthGrid* grid() const { return static_cast<HeatmapMonthGrid*>(widget()); }
    // Read from the grid and not from the cached ids, as sync compares the two to notice a change.
    int childCount() const override { return int(grid()->days().size()); }
    QAccessibleInterface* child(int index) const override
    {
        sync();
        if (index < 0 || index >= m_children.size()) return nullptr;
        return QAccessible::accessibleInterface(m_children[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        sync();
        for (int i = 0; i < m_children.size(); ++i)
            if (QAccessible::accessibleInterface(m_children[i]) == child) return i;
        return -1;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return locale::monthYearLabel(grid()->drawing().month.id);
        return QAccessibleWidget::text(t);
    }

private:
    // One registered interface per day of the month shown now.
    void sync() const
    {
        const int n = childCount();
        // The count alone is not enough: two months of 30 days would keep the old children, so the
        // month id is compared too. Within the same month the children stay registered and keep
        // their ids.
        if (m_children.size() == n && m_monthId == grid()->drawing().month.id) return;
        release();
        m_monthId = grid()->drawing().month.id;
        for (int i = 0; i < n; ++i)
            m_children.append(QAccessible::registerAccessibleInterface(new HeatmapDayAccessible(grid(), i)));
    }
    void release() const
    {
        // Deleting through the registry also frees the interface objects, which were handed to it
        // on registration.
        for (const QAccessible::Id id : std::as_const(m_children)) QAccessible::deleteAccessibleInterface(id);
        m_children.clear();
    }
    mutable QList<QAccessible::Id> m_children;
    mutable QString m_monthId;
};

// Matched against the full meta-object name, so renaming the class or its namespace must change
// this string too. A null result lets Qt go on to other factories.
QAccessibleInterface* heatmapAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("pennrook::features::spending::HeatmapMonthGrid") && object && object->isWidgetType())
        return new HeatmapGridAccessible(static_cast<HeatmapMonthGrid*>(object));
    return nullptr;
}

}  // namespace

// ---- HeatmapMonthGrid

HeatmapMonthGrid::HeatmapMonthGrid(SpendingHeatmapView* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
{
    // A static initialiser runs once, so the factory is installed with the first grid and not
    // again for each month.
    static const bool installed = [] {
        QAccessible::installFactory(heatmapAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setObjectName(QStringLiteral("heatmapMonth"));
    ui::followTheme(this);
}

HeatmapMonthGrid::~HeatmapMonthGrid() = default;

// Skips equal drawings, which keeps a refresh of the whole view cheap: months that did not change
// are not repainted. The check on m_days lets the first drawing through even if it equals the
// default one.
void HeatmapMonthGrid::setDrawing(const HeatmapMonthDrawing& drawing)
{
    if (drawing == m_drawing && !m_days.isEmpty()) return;
    const bool newMonth = drawing.month.id != m_drawing.month.id || m_days.isEmpty();
    m_drawing = drawing;
    m_days = drawing.month.days();
    // Six week columns and seven weekday rows, whatever the month's number of weeks.
    if (size() != sizeHint() || minimumSize() != sizeHint()) {
        setFixedSize(sizeHint());
        updateGeometry();
    }
    // Object name and accessible name depend on the month alone, so a new pitch, selection or
    // colour leaves them as they are.
    if (newMonth) {
        setObjectName(QStringLiteral("heatmapMonth:") + drawing.month.id);
        setAccessibleName(locale::monthYearLabel(drawing.month.id));
    }
    update();
}

QSize HeatmapMonthGrid::sizeHint() const
{
    return {int(std::ceil(6 * m_drawing.pitch)), int(std::ceil(7 * m_drawing.pitch))};
}

// Looks the day up by id in the weeks, since its position in the flat list does not tell its week
// and weekday. An index out of range gives an empty rectangle.
QRect HeatmapMonthGrid::dayRect(int index) const
{
    if (index < 0 || index >= m_days.size()) return {};
    const QString& id = m_days[index].id;
    const HeatmapCellMetrics m = heatmapCellMetrics(m_drawing.pitch);
    for (int k = 0; k < m_drawing.month.weeks.size(); ++k)
        for (int c = 0; c < 7; ++c)
            if (m_drawing.month.weeks[k][c] && m_drawing.month.weeks[k][c]->id == id)
                return QRectF(k * m_drawing.pitch, c * m_drawing.pitch, m.cell, m.cell).toAlignedRect();
    return {};
}

// Announces the day and changes nothing here; the outline moves when the view is given the new
// selection.
void HeatmapMonthGrid::reportDay(const QString& dayId)
{
    if (m_owner) Q_EMIT m_owner->daySelected(dayId);
}

void HeatmapMonthGrid::paintEvent(QPaintEvent*)
{
    ++m_draws;
    QPainter painter(this);
    ui::PaintContext ctx = ui::PaintContext::current(this);
    paintHeatmapMonth(painter, m_drawing, ctx);
    if (hasFocus()) ui::paint::drawFocusRing(painter, QRectF(rect()).adjusted(-1, -1, 1, 1), T::radius::xs, ctx);
}

void HeatmapMonthGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    QPointF at = event->position();
    // Painting mirrors the weeks in a right-to-left layout, so x is turned back before the hit
    // test: at a width of 72, x = 65 becomes 7, which falls in week 0.
    if (layoutDirection() == Qt::RightToLeft) at.setX(width() - at.x());
    if (const auto day = heatmapDayAt(m_drawing.month, m_drawing.pitch, at)) reportDay(day->id);
    event->accept();
}

void HeatmapMonthGrid::keyPressEvent(QKeyEvent* event)
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Right: step = rtl ? -1 : 1; break;
    case Qt::Key_Left: step = rtl ? 1 : -1; break;
    case Qt::Key_Down: step = 7; break;
    case Qt::Key_Up: step = -7; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_days.isEmpty()) reportDay(m_days.first().id);
        event->accept();
        return;
    default: QWidget::keyPressEvent(event); return;
    }
    // Arrow keys count from the selected day only when it lies in this month.
    const bool inMonth = m_viewSelection && m_viewSelection->startsWith(m_drawing.month.id + u'-');
    if (const auto target = movedHeatmapSelection(m_drawing.month, inMonth ? m_viewSelection : std::nullopt, step))
        reportDay(*target);
    // The key is consumed even when the selection is already at the month's edge, so it does not
    // travel on to a parent widget.
    event->accept();
}

void HeatmapMonthGrid::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The focus ring is part of paintEvent, so gaining or losing focus needs a repaint.
    update();
}

void HeatmapMonthGrid::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

// ---- HeatmapMonthTitle

HeatmapMonthTitle::HeatmapMonthTitle(QWidget* parent) : ui::KitButton(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Called on each refresh, as a title can pass to another month without being recreated. The
// description puts the highlight into words, since otherwise it shows just in weight and colour.
void HeatmapMonthTitle::setMonth(const QString& monthId, bool highlighted)
{
    m_monthId = monthId;
    m_highlighted = highlighted;
    const QString title = locale::monthYearLabel(monthId);
    setPlainText(title);
    setLabel(title);
    setObjectName(QStringLiteral("heatmapTitle:") + monthId);
    setAccessibleDescription(highlighted ? ui::kitText(QStringLiteral("mac.selected")) : QString());
    updateGeometry();
    update();
}

// Measures in bold even when the title is drawn semibold, so highlighting a month does not change
// its size hint.
QSize HeatmapMonthTitle::sizeHint() const
{
    const QFont font = ui::kitFont(kTitleSize, ui::FontWeight::bold);
    return {int(std::ceil(ui::paint::textWidth(font, text()))), int(std::ceil(ui::paint::lineHeight(font, text())))};
}

// The small width lets a narrow column squeeze the title instead of being held open by it.
QSize HeatmapMonthTitle::minimumSizeHint() const { return {20, sizeHint().height()}; }

void HeatmapMonthTitle::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QFont font = ui::kitFont(kTitleSize, m_highlighted ? ui::FontWeight::bold : ui::FontWeight::semibold);
    const QColor color = ctx.color(m_highlighted ? T::inkPrimary() : T::inkSecondary());
    ui::paint::drawTextLine(painter, QRectF(rect()), text(), font, color, Qt::AlignLeading | Qt::AlignVCenter, 0.8);
}

// ---- SpendingHeatmapView

SpendingHeatmapView::SpendingHeatmapView(QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("spendingHeatmap"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(int(kColumnSpacing));
    m_grid->setVerticalSpacing(int(kRowSpacing));
    m_grid->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A change of accent recolours the expense cells.
    connect(&ui::AccentStore::shared(), &ui::AccentStore::choiceChanged, this, [this] { refresh(); });
    // The titles' line height is part of heightFor, so new text metrics change the height the view
    // needs.
    connect(&ui::Theme::shared(), &ui::Theme::metricsChanged, this, [this] { updateGeometry(); });
}

double SpendingHeatmapView::pitch() const { return heatmapPitch(m_width, m_columns); }

// With the same number of months the existing widgets take over the new data, which keeps keyboard
// focus and avoids a new layout. The counts are compared before m_heatmap is replaced.
void SpendingHeatmapView::setHeatmap(const model::spending::SpendingHeatmap& heatmap, model::SpendingType type)
{
    const bool sameMonths = heatmap.months.size() == m_heatmap.months.size();
    m_heatmap = heatmap;
    m_type = type;
    if (sameMonths && !m_grids.isEmpty()) refresh();
    else rebuild();
}

void SpendingHeatmapView::setSelectedDay(const std::optional<QString>& day)
{
    if (day == m_selectedDay) return;
    m_selectedDay = day;
    refresh();
}

void SpendingHeatmapView::setHighlighted(const QSet<QString>& months)
{
    if (months == m_highlighted) return;
    m_highlighted = months;
    refresh();
}

// The count is held at 1 or more because rebuild and heightFor divide by it. A new count moves the
// blocks to other cells, hence the rebuild.
void SpendingHeatmapView::setColumns(int columns)
{
    const int n = std::max(columns, 1);
    if (n == m_columns) return;
    m_columns = n;
    rebuild();
}

void SpendingHeatmapView::rebuild()
{
    ui::retireLayoutItems(m_grid);
    // Both lists are emptied together with the layout, as they would otherwise point to retired
    // widgets. They stay parallel: entry i of each belongs to month i.
    m_grids.clear();
    m_titles.clear();
    for (int i = 0; i < m_heatmap.months.size(); ++i) {
        auto* block = new QWidget;
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(int(kTitleSpacing));
        auto* title = new HeatmapMonthTitle;
        auto* grid = new HeatmapMonthGrid(this);
        column->addWidget(title);
        column->addWidget(grid, 0, Qt::AlignLeading | Qt::AlignTop);
        // The id is read at the time of the click and not captured, because refresh may have given
        // this title another month since.
        connect(title, &QAbstractButton::clicked, this, [this, title] { Q_EMIT monthSelected(title->monthId()); });
        // Fills row by row: with 3 columns, month 4 goes to row 1, column 1.
        m_grid->addWidget(block, i / m_columns, i % m_columns, Qt::AlignTop);
        m_grids.append(grid);
        m_titles.append(title);
    }
    // Equal columns, so the blocks of a short last row keep the width of the full rows.
    for (int c = 0; c < m_columns; ++c) m_grid->setColumnStretch(c, 1);
    refresh();
}

// Pushes the whole state into the month widgets; rebuild and the setters rely on it for anything
// visible.
void SpendingHeatmapView::refresh()
{
    const double p = pitch();
    const ui::AccentChoice accent = ui::AccentStore::shared().choice();
    for (int i = 0; i < m_grids.size() && i < m_heatmap.months.size(); ++i) {
        const SpendingHeatmap::Month& month = m_heatmap.months[i];
        HeatmapMonthDrawing drawing{month, m_type, std::nullopt, accent, p};
        // A drawing carries the selected day only if it lies in that month, so moving the
        // selection changes the drawings of the months it leaves and enters, and the others
        // compare equal. The dash keeps a month id from matching a longer id that begins with it.
        if (m_selectedDay && m_selectedDay->startsWith(month.id + u'-')) drawing.selectedDay = m_selectedDay;
        // The grid also gets the selection unfiltered, for its key handling and accessible state.
        m_grids[i]->setViewSelection(m_selectedDay);
        m_grids[i]->setDrawing(drawing);
        m_titles[i]->setMonth(month.id, m_highlighted.contains(month.id));
    }
    updateGeometry();
}

// Rows are rounded up: 12 months in 5 columns give (12 + 4) / 5 = 3 rows, with two row spacings
// between them. No months means height 0, which also avoids a negative spacing count.
int SpendingHeatmapView::heightFor(double p) const
{
    const int rows = int((m_heatmap.months.size() + m_columns - 1) / m_columns);
    if (rows == 0) return 0;
    const double title = ui::paint::lineHeight(ui::kitFont(kTitleSize, ui::FontWeight::bold));
    return int(std::ceil(rows * (title + kTitleSpacing + 7 * p) + (rows - 1) * kRowSpacing));
}

// Answers for a width the view does not have yet, so it passes that width on instead of using
// m_width.
int SpendingHeatmapView::preferredHeight(int width) const { return heightFor(heatmapPitch(width, m_columns)); }

// The old pitch has to be taken before m_width is overwritten. As pitches move in half points and
// have limits, many width changes leave the pitch alone and need no refresh.
void SpendingHeatmapView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (width() == m_width) return;
    const double before = pitch();
    m_width = width();
    if (pitch() != before) refresh();
}

}  // namespace pennrook::features::spending

#include "moc_SpendingHeatmapView.cpp"
