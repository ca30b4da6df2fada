/*
 * Turns a month key and its payments into a painted calendar, and payment records into a tile of
 * figures. The calendar parses the key into cells, packs them with the entries, today and the
 * selection into one state, and hands that to the grid, which compares it with the state it holds
 * to decide how much to repaint. Clicks and keys leave as signals and change no selection here:
 * the new choice shows once the owner passes it back in. The tile works the same way, comparing
 * what it would show with what it was last built from before it rebuilds its rows.
 */
#include "features/bills/BillsOverview.h"

#include "interface/CurrentChoices.h"
#include "ui/page/CurrentViewInputs.h"

#include "ui/PlainText.h"
#include "currency/MoneyText.h"
#include "ui/page/BillBrandIcon.h"
#include "locale/DateNames.h"
#include "locale/FigureTexts.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "locale/TextSizeStore.h"
#include "model/bills/BillStatus.h"
#include "model/calendar/MonthGrid.h"
#include "model/categories/CategoryStyle.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Motion.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ItemNavigation.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/tokens/Bills.h"

#include <QtCore/QDate>
#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::features::bills {

namespace T = ui::DesignTokens;
using locale::localize;

namespace {

// Sizes passed through here follow the user's text size; bare numbers elsewhere, such as the 22 of
// the badge or the 14 of the pill, stay fixed.
double calendarScaled(double points) { return locale::TextSizeStore::shared().scaled(points); }

QColor calendarHex(const model::categories::AdaptiveHex& hex, const ui::PaintContext& ctx)
{
    return ctx.color(ui::adaptiveHexColor(hex.light, hex.dark));
}

// The small square of a day's first payment: the brand's icon, else the category's symbol on its
// colour.
void paintCalendarBadge(QPainter& p, const QRectF& box, const model::bills::BillsCalendarEntry& entry,
                        const ui::PaintContext& ctx)
{
    // A brand icon is drawn before the painter is saved, since the painter changes made below
    // belong to the category square alone. Both forms inherit the painter's opacity, which is how
    // a dimmed day dims its badge.
    if (entry.brand) {
        paintBillBrandIcon(p, box, *entry.brand);
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    ui::paint::fillRounded(p, box, box.width() * 0.27, calendarHex(model::categories::categoryColor(entry.category, app::currentCategoryLooks()), ctx));
    if (!entry.icon.isEmpty() && ui::hasSymbol(entry.icon))
        ui::paintSymbol(p, box, entry.icon, calendarScaled(box.width() * 0.5) / 1.2, ui::FontWeight::semibold,
                        Qt::white);
    p.restore();
}

// `topTrailing` is the corner the pill is pinned to, and the pill grows inwards from it. With a
// text 12 wide the pill is 20 wide: pinned at x = 100 it covers 80 to 100 left to right, and 100
// to 120 right to left.
void paintOverflowPill(QPainter& p, const QPointF& topTrailing, int count, const ui::PaintContext& ctx, bool rtl)
{
    const QString text = QStringLiteral("+") + QString::number(count);
    const QFont font = ui::kitFont(T::bills::overflowPillTextSize, ui::FontWeight::bold);
    const double width = ui::paint::textWidth(font, text) + 8;
    const QRectF pill(rtl ? topTrailing.x() : topTrailing.x() - width, topTrailing.y(), width, 14);
    ui::paint::fillRounded(p, pill, pill.height() / 2, ctx.color(T::chipFill()));
    ui::paint::drawTextLine(p, pill, text, font, ctx.color(T::inkSecondary()), Qt::AlignCenter);
}

}  // namespace

// ---- Month grid

BillCalendarMonth BillCalendarMonth::of(const QString& monthKey)
{
    // Pieces that are not numbers are dropped before the year and month are taken by position, so
    // the first number is the year whatever stood in front of it. Anything after the second number
    // is ignored.
    QList<int> numbers;
    for (const QString& piece : monthKey.split(u'-', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = piece.toInt(&ok);
        if (ok) numbers.append(value);
    }
    BillCalendarMonth m;
    if (numbers.size() >= 1) m.year = numbers[0];
    if (numbers.size() >= 2) m.month = numbers[1];
    QDate first(m.year, m.month, 1);
    if (!first.isValid()) first = QDate(2026, 1, 1);
    m.daysInMonth = first.daysInMonth() > 0 ? first.daysInMonth() : 30;
    const QDate previous = first.addMonths(-1);
    const int previousDays = previous.isValid() && previous.daysInMonth() > 0 ? previous.daysInMonth() : 30;
    // Weeks start on Sunday, as every month grid of the app does.
    const int leading = model::calendar::monthGridColumn(first);
    // The tail of the previous month fills the first week. May 2026 begins on a Friday, so
    // `leading` is 5, and with April's 30 days the cells start at 30 - 5 + 1 = 26 and run to 30.
    for (int i = 0; i < leading; ++i) m.cells.append({previousDays - leading + 1 + i, false});
    for (int d = 1; d <= m.daysInMonth; ++d) m.cells.append({d, true});
    // Fills the last week so that the cell count divides by seven, which `rows()` relies on. May
    // 2026 has 5 + 31 = 36 cells, one past a full week, so 6 days of June follow and make 42 cells
    // in 6 rows. A month that ends on a Saturday gets none.
    const int rest = int(m.cells.size() % 7);
    if (rest != 0)
        for (int d = 1; d <= 7 - rest; ++d) m.cells.append({d, false});
    return m;
}

// Seven columns share the width left after the six gaps between them, the same sum `cellRect` and
// `paintEvent` use. The three must agree, or the pill would change corners at another width than
// the one drawn.
bool billCalendarIsCompact(double gridWidth)
{
    return (gridWidth - 6 * kBillCalendarGap) / 7 < kBillCalendarCompactColumn;
}

// The result is plain text with one line per entry, and empty when there are no entries; the
// grid's tooltip handler reads that as nothing to show. Names go in unescaped, so whoever displays
// the text as rich text has to escape it.
QString billCalendarDayTooltip(const QList<model::bills::BillsCalendarEntry>& entries)
{
    QStringList lines;
    for (const model::bills::BillsCalendarEntry& e : entries)
        lines.append(e.name + QStringLiteral(" \u00B7 ") + currency::formatMoney(e.amount) + QStringLiteral(" \u00B7 ") +
                     e.status);
    return lines.join(u'\n');
}

// ---- Grid

BillCalendarGrid::BillCalendarGrid(QWidget* parent) : QWidget(parent), m_selection(new ui::Motion(this, T::selectionSpring()))
{
    setObjectName(QStringLiteral("billCalendarGrid"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMouseTracking(true);
    // The keys pick a day as a click does: the arrows move the ring between the days that can be
    // picked, Return or Space picks the one in it.
    ui::KeyboardReach* reach = ui::KeyboardReach::install(
        this,
        [this] {
            // Return and Space end here, with the same signal a click sends. The day is tested
            // again at the moment of the key, so that a day without payments is never announced.
            if (m_keyDay && isTappable(*m_keyDay)) Q_EMIT daySelected(*m_keyDay);
        },
        T::bills::calendarCellRadius);
    // The ring's place is worked out from the current layout when asked for, not stored, so it
    // holds after a resize or a change of direction. With no key day the rectangle is empty.
    reach->setRing([this] { return m_keyDay ? dayRect(*m_keyDay) : QRectF(); });
    // Has to come after the install above, because it looks up this widget's `KeyboardReach` to
    // report the ring. With no month set yet, it leaves the grid out of the Tab order.
    keepKeyDay();
}

// The days come out in ascending order, since the cells are. `keyPressEvent` depends on that for
// its neighbour steps, its searches and its first and last day. Outside the current month the list
// is empty.
QList<int> BillCalendarGrid::tappableDays() const
{
    QList<int> days;
    for (const BillCalendarCell& cell : m_state.month.cells)
        if (cell.inMonth && isTappable(cell.day)) days.append(cell.day);
    return days;
}

void BillCalendarGrid::keepKeyDay()
{
    const QList<int> days = tappableDays();
    // A stop of the Tab order only while a day can be picked.
    setFocusPolicy(days.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    // The key day survives a state change while it still has payments, so a payment marked
    // elsewhere does not throw the user's place away. If day 12 loses its last entry and 5 and 20
    // remain, the key day becomes 20 when 20 is chosen, else 5.
    if (m_keyDay && days.contains(*m_keyDay)) return;
    if (m_state.selectedDay && days.contains(*m_state.selectedDay)) m_keyDay = m_state.selectedDay;
    else m_keyDay = days.isEmpty() ? std::nullopt : std::optional(days.first());
    // Told after `m_keyDay` is set, because the ring's rectangle is read from it.
    ui::KeyboardReach::of(this)->ringMoved();
}

void BillCalendarGrid::keyPressEvent(QKeyEvent* event)
{
    const QList<int> days = tappableDays();
    // Without a day to move from, the key goes on to the base class. Past this line `m_keyDay` is
    // in `days`, because `setState` runs `keepKeyDay` after each change of state.
    if (days.isEmpty() || !m_keyDay) return QWidget::keyPressEvent(event);
    const int at = *m_keyDay;
    std::optional<int> to;
    // The layout direction goes in because the columns are mirrored right to left. A step of 0
    // means the key is no horizontal arrow.
    const int step = ui::horizontalArrowStep(event->key(), layoutDirection());
    if (step != 0) {
        // The next or the previous day that can be picked.
        const qsizetype i = days.indexOf(at) + step;
        // At either end the index falls outside the list and `to` stays empty: the ring stops
        // there and does not wrap round.
        if (i >= 0 && i < days.size()) to = days[i];
    } else if (event->key() == Qt::Key_Down) {
        // Down looks for the first day with payments at least a week later, which need not be in
        // the same column. With payments on 3, 12 and 20, Down from 3 looks from 10 on and lands
        // on 12.
        for (const int d : days)
            if (d >= at + 7) {
                to = d;
                break;
            }
    } else if (event->key() == Qt::Key_Up) {
        // Walks backwards so that the nearest day at least a week earlier wins. With payments on
        // 3, 12 and 20, Up from 20 takes 12; Up from 12 looks at 5 and below and takes 3; from 3
        // nothing is left and the ring stays.
        for (auto it = days.crbegin(); it != days.crend(); ++it)
            if (*it <= at - 7) {
                to = *it;
                break;
            }
    } else if (event->key() == Qt::Key_Home) {
        to = days.first();
    } else if (event->key() == Qt::Key_End) {
        to = days.last();
    } else {
        return QWidget::keyPressEvent(event);
    }
    // Moving the ring sends no signal; the day is chosen when Return or Space is pressed on it.
    if (to) {
        m_keyDay = to;
        ui::KeyboardReach::of(this)->ringMoved();
    }
    // Accepted even when the ring could not move, so that an arrow pressed at the edge does not
    // travel on to a parent widget.
    event->accept();
}

void BillCalendarGrid::setState(State state)
{
    // The owner may pass the same state again; leaving here avoids a repaint and keeps a running
    // selection spring from starting over.
    if (state == m_state) return;
    placeState(std::move(state));
    // Must follow `placeState`, since the days that can be picked are read from the new `m_state`.
    keepKeyDay();
}

void BillCalendarGrid::placeState(State state)
{
    // Within the same month only the days whose look changed are repainted: a payment marked on
    // the page touches one day, and the grid is a large share of the side column.
    if (state.month != m_state.month || state.isCurrentMonth != m_state.isCurrentMonth) {
        m_state = std::move(state);
        // Another month may have another number of weeks and so another height: February 2026
        // fills 4 rows, May 2026 needs 6. The layout has to ask again.
        updateGeometry();
        update();
        return;
    }
    // A day chosen (or let go) springs into its look; the day left springs out of it.
    const bool choiceMoved = state.selectedDay != m_state.selectedDay;
    // Taken before `m_state` is replaced below, after which the old choice is gone.
    // `selectedShare` needs it to fade that day out.
    if (choiceMoved) m_leftDay = m_state.selectedDay;
    // Collected while both states are at hand. When the choice moves from 5 to 12 and nothing else
    // differs, the list holds 5 and 12, as each is chosen in just one of the two states.
    QList<int> changed;
    const auto dayLooksAlike = [&](int d) {
        // A day's dimming depends on today, so a move of today changes every day before it.
        return state.entries.value(d) == m_state.entries.value(d) &&
               (state.selectedDay == d) == (m_state.selectedDay == d) && (state.todayDay == d) == (m_state.todayDay == d);
    };
    const bool todayMoved = state.todayDay != m_state.todayDay;
    for (const BillCalendarCell& cell : state.month.cells)
        if (cell.inMonth && (todayMoved || !dayLooksAlike(cell.day))) changed.append(cell.day);
    m_state = std::move(state);
    if (choiceMoved) m_selection->start();
    // The overflow count may reach past the cell's corner.
    const double reach = kBillCalendarGap + 14;
    // The month is the same in both states, so the rectangles from the new one fit the old drawing
    // too. The margin must stay equal to `reach` in `paintEvent`, and `toAlignedRect` rounds
    // outwards so that fractional cell edges are covered.
    for (const int d : changed) update(dayRect(d).adjusted(-reach, -reach, reach, reach).toAlignedRect());
}

double BillCalendarGrid::selectedShare(int day) const
{
    // A spring can swing past its end, and the share is used as an opacity, so it is held between
    // 0 and 1. At a progress of 0.3 the chosen day shows 0.3 of the look and the day left 0.7; at
    // 1.1 they show 1 and 0.
    const double t = std::clamp(m_selection->progress(), 0.0, 1.0);
    if (m_state.isCurrentMonth && m_state.selectedDay == day) return t;
    // Once the motion stops the day left drops to 0, whatever `m_leftDay` still holds.
    return m_selection->isRunning() && m_state.isCurrentMonth && m_leftDay == day ? 1 - t : 0;
}

double BillCalendarGrid::cellHeight() const { return calendarScaled(50); }
// The 6 is the space under the initials; `paintEvent` takes it off again to centre the text in the
// line alone.
double BillCalendarGrid::weekdayRowHeight() const { return ui::paint::lineHeight(ui::kitFont(T::bills::calendarWeekdaySize, ui::FontWeight::medium)) + 6; }

// The width plays no part: cell heights follow the text size, not the column width, so the size
// hints may pass 0. Six weeks take 6 cells and 5 gaps. A grid without a month still gets one row,
// and rounding up keeps the last row from being cut.
int BillCalendarGrid::heightForWidth(int) const
{
    const int rows = std::max(1, m_state.month.rows());
    return int(std::ceil(weekdayRowHeight() + rows * cellHeight() + (rows - 1) * kBillCalendarGap));
}

QSize BillCalendarGrid::sizeHint() const { return {7 * 46 + 36, heightForWidth(0)}; }
QSize BillCalendarGrid::minimumSizeHint() const { return {7 * 30 + 36, heightForWidth(0)}; }

void BillCalendarGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Kept for `paintEvent`, which picks the corner for the overflow count from it.
    m_compact = billCalendarIsCompact(width());
}

// Measures the weekday font on each call. That suits single lookups; the paint loop passes the
// height in.
QRectF BillCalendarGrid::cellRect(int index) const { return cellRect(index, weekdayRowHeight()); }

QRectF BillCalendarGrid::cellRect(int index, double weekdayRow) const
{
    const double column = (width() - 6 * kBillCalendarGap) / 7;
    const int row = index / 7;
    int col = index % 7;
    // Mirrors the column and leaves the row alone. Index 9 is row 1, column 2, and right to left
    // it is drawn in column 4. Hit testing and painting both come through here, so they stay in
    // step.
    if (layoutDirection() == Qt::RightToLeft) col = 6 - col;
    return {col * (column + kBillCalendarGap), weekdayRow + row * (cellHeight() + kBillCalendarGap), column, cellHeight()};
}

QRectF BillCalendarGrid::dayRect(int day) const
{
    // The number alone does not name a cell. In May 2026 a 26 stands at index 0 for April and at
    // index 30 for May, so the search has to check `inMonth`.
    for (int i = 0; i < m_state.month.cells.size(); ++i)
        if (m_state.month.cells[i].inMonth && m_state.month.cells[i].day == day) return cellRect(i);
    return {};
}

std::optional<int> BillCalendarGrid::dayAt(const QPointF& point) const
{
    // Gaps, the weekday row and the neighbouring months' days give no day, so a click or tooltip
    // there finds nothing.
    for (int i = 0; i < m_state.month.cells.size(); ++i)
        if (m_state.month.cells[i].inMonth && cellRect(i).contains(point)) return m_state.month.cells[i].day;
    return std::nullopt;
}

bool BillCalendarGrid::isTappable(int day) const
{
    // `value` gives an empty list for a day that has no entry in the map, so such days need no
    // case of their own.
    return m_state.isCurrentMonth && !m_state.entries.value(day).isEmpty();
}

void BillCalendarGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // The day is the one under the pointer at release, wherever the press began.
    const std::optional<int> day = dayAt(event->position());
    if (day && isTappable(*day)) Q_EMIT daySelected(*day);
}

bool BillCalendarGrid::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Does not ask `isTappable`: days of any shown month have a tooltip, though picking is
        // limited to the current month.
        const std::optional<int> day = dayAt(help->pos());
        const QString text = day ? billCalendarDayTooltip(m_state.entries.value(*day)) : QString();
        if (text.isEmpty()) {
            QToolTip::hideText();
        } else {
            // Names come from the document (a partner can set them): escaped, so that nothing in
            // them is read as markup.
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("<p style='white-space:pre'>") +
                                   text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) + QStringLiteral("</p>"),
                               this);
        }
        return true;
    }
    return QWidget::event(event);
}

QColor billCalendarFadedFill(const QColor& color, double opacity)
{
    const QRgba64 c = color.rgba64();
    // The arithmetic is done in `uint`, as the product outgrows 16 bits. With a level of 128, an
    // alpha of 65535 becomes 65535 * 128 >> 8 = 32767. Red, green and blue stay as they are
    // because the colour is not premultiplied.
    const auto alpha = quint16((uint(c.alpha()) * uint(ui::paint::crossFadeLevel(opacity))) >> 8);
    return QColor(QRgba64::fromRgba64(c.red(), c.green(), c.blue(), alpha));
}

void BillCalendarGrid::paintEvent(QPaintEvent* event)
{
    // A payment marked repaints one day: only the cells (and their overflow counts, which may
    // reach past the cell) under the repainted region are drawn.
    const double reach = kBillCalendarGap + 14;
    const QRect dirty = event->rect();
    const auto needsPaint = [&](const QRectF& r) {
        return dirty.intersects(r.adjusted(-reach, -reach, reach, reach).toAlignedRect());
    };
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double column = (width() - 6 * kBillCalendarGap) / 7;

    // The formatter's initials begin with Sunday; each column takes its weekday's.
    QStringList weekdays = locale::makeDateFormatter(locale::LanguageStore::shared().language()).veryShortWeekdays;
    if (weekdays.size() != 7)
        weekdays = {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("W"),
                    QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("S")};
    const QFont weekdayFont = ui::kitFont(T::bills::calendarWeekdaySize, ui::FontWeight::medium);
    const double weekdayRow = weekdayRowHeight();
    // The initials are skipped when the repainted area starts below their row, as it does for a
    // day further down the grid.
    for (int i = 0; i < 7 && dirty.top() < weekdayRow; ++i) {
        const int col = rtl ? 6 - i : i;
        ui::paint::drawTextLine(p, QRectF(col * (column + kBillCalendarGap), 0, column, weekdayRow - 6),
                                weekdays[model::calendar::monthGridWeekday(i) % 7], weekdayFont,
                                ctx.color(T::inkTertiary()), Qt::AlignCenter);
    }

    const QFont numberFont = ui::kitFont(T::bills::calendarDaySize, ui::FontWeight::medium);
    const QFont strongFont = ui::kitFont(T::bills::calendarDaySize, ui::FontWeight::bold);
    const Qt::Alignment leading = Qt::AlignLeading | Qt::AlignTop;
    for (int i = 0; i < m_state.month.cells.size(); ++i) {
        const BillCalendarCell& cell = m_state.month.cells[i];
        const QRectF r = cellRect(i, weekdayRow);
        if (!needsPaint(r)) continue;
        // The number sits 6 in from the leading edge, so the inset changes sides with the
        // direction.
        const QRectF numberBox = r.adjusted(rtl ? 0 : 6, 5, rtl ? -6 : 0, 0);
        if (!cell.inMonth) {
            ui::paint::drawTextLine(p, numberBox, QString::number(cell.day), numberFont,
                                    ui::withOpacity(ctx.color(T::inkTertiary()), 0.45), leading);
            continue;
        }
        const int d = cell.day;
        const QList<model::bills::BillsCalendarEntry> entries = m_state.entries.value(d);
        const bool isToday = m_state.todayDay == d;
        const bool isSelected = m_state.isCurrentMonth && m_state.selectedDay == d;
        bool anyUnpaid = false;
        for (const auto& e : entries) anyUnpaid = anyUnpaid || !e.isPaid;
        // A past day steps back when nothing on it needs attention. With today on the 15th, the
        // 10th is dimmed if it has no payments or they are all paid; one unpaid payment, or being
        // chosen, keeps it at full strength.
        const bool dimmed = m_state.isCurrentMonth && m_state.todayDay && d < *m_state.todayDay && !isSelected && !anyUnpaid;
        constexpr double kDimmedOpacity = 0.5;
        // Applies to the number, badge, pill and outline below. The fills go through `fillCell`,
        // which lifts the opacity for the fill and puts it back for what follows.
        p.setOpacity(dimmed ? kDimmedOpacity : 1.0);
        // The cell's fills carry the dimming in their colour, as the faded painter would blend them,
        // so that the kit's kept rounded fill serves them: a faded painter fills the shape afresh.
        const auto fillCell = [&](const QColor& color) {
            if (!dimmed) {
                ui::paint::fillRounded(p, r, T::bills::calendarCellRadius, color);
                return;
            }
            p.setOpacity(1.0);
            ui::paint::fillRounded(p, r, T::bills::calendarCellRadius, billCalendarFadedFill(color, kDimmedOpacity));
            p.setOpacity(kDimmedOpacity);
        };
        const double chosen = selectedShare(d);
        // The two fills cross over while the spring runs. At a share of 0.3 the plain fill has 0.7
        // of its strength and the accent 0.18 * 0.3 = 0.054. At rest one of them is skipped.
        if (chosen < 1) fillCell(ui::withOpacity(ctx.color(T::hoverFill()), 1 - chosen));
        if (chosen > 0) fillCell(ui::withOpacity(ctx.accentFill(), 0.18 * chosen));
        ui::paint::drawTextLine(p, numberBox, QString::number(d), isToday || isSelected ? strongFont : numberFont,
                                ctx.color(isToday || isSelected ? T::inkPrimary() : T::inkSecondary()), leading);
        if (!entries.isEmpty()) {
            const double badge = 22;
            const QRectF badgeBox(rtl ? r.left() + 5 : r.right() - 5 - badge, r.bottom() - 5 - badge, badge, badge);
            paintCalendarBadge(p, badgeBox, entries.first(), ctx);
            if (entries.size() >= 2) {
                // In narrow columns the count hangs on the badge, 4 beyond its top corner; in
                // wider ones it sits 3 inside the cell's top corner. The side passed is the
                // trailing one, as `paintOverflowPill` expects.
                const QPointF corner = m_compact ? (rtl ? QPointF(badgeBox.left() - 4, badgeBox.top() - 4)
                                                        : QPointF(badgeBox.right() + 4, badgeBox.top() - 4))
                                                 : (rtl ? QPointF(r.left() + 3, r.top() + 3) : QPointF(r.right() - 3, r.top() + 3));
                // The first entry is already shown by the badge, so the count leaves it out: three
                // payments give "+2".
                paintOverflowPill(p, corner, int(entries.size() - 1), ctx, rtl);
            }
        }
        // Today's outline fades as the chosen one grows, so a day that is both ends with the
        // accent outline alone. The outlines are drawn last, over fills and badge.
        if (isToday && chosen < 1) ui::paint::strokeInside(p, r, T::bills::calendarCellRadius, ui::withOpacity(ctx.color(T::inkSecondary()), 1 - chosen), 1.5);
        if (chosen > 0) ui::paint::strokeInside(p, r, T::bills::calendarCellRadius, ui::withOpacity(ctx.accentFill(), chosen), 2);
        // Needed for the next cell: a neighbouring month's day sets no opacity of its own and
        // would otherwise be drawn with the dimming of the day before it.
        p.setOpacity(1.0);
    }
}

// ---- Calendar

BillCalendar::BillCalendar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("billCalendar"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::l);
    auto* header = new QWidget(content);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(T::spacing::m);
    m_title = new ui::ThemedLabel(QString(), T::typeSize::subtitle, ui::FontWeight::semibold, T::inkPrimary(),
                                  ui::TextLines::single, header);
    m_title->setObjectName(QStringLiteral("billCalendarTitle"));
    row->addWidget(m_title);
    row->addStretch(1);
    auto* capsule = new ui::GlassCapsule(header);
    m_earlier = new ui::CapsuleIconButton(QStringLiteral("chevron.left"), localize(u"mac.billsEarlierPeriod"), capsule);
    m_earlier->setObjectName(QStringLiteral("billCalendarEarlier"));
    m_later = new ui::CapsuleIconButton(QStringLiteral("chevron.right"), localize(u"mac.billsLaterPeriod"), capsule);
    m_later->setObjectName(QStringLiteral("billCalendarLater"));
    capsule->addWidget(m_earlier);
    capsule->addWidget(m_later);
    row->addWidget(capsule);
    column->addWidget(header);
    m_grid = new BillCalendarGrid(content);
    column->addWidget(m_grid);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ui::Tile(content, T::spacing::xl, T::surfaceCard::radius, false, this));
    connect(m_earlier, &QAbstractButton::clicked, this, &BillCalendar::previousRequested);
    connect(m_later, &QAbstractButton::clicked, this, &BillCalendar::nextRequested);
    // Passed on unchanged. The calendar keeps no record of the pick; the chosen look appears when
    // `setMonth` is next called with that day.
    connect(m_grid, &BillCalendarGrid::daySelected, this, &BillCalendar::daySelected);
}

QString BillCalendar::title() const { return m_title->text(); }

void BillCalendar::setMonth(const QString& monthKey, const QString& currentMonthKey, int todayDay,
                            const model::bills::BillsCalendarEntry::Days& entries, std::optional<int> selectedDay,
                            bool canGoBack, bool canGoForward)
{
    BillCalendarGrid::State state;
    state.month = BillCalendarMonth::of(monthKey);
    // The keys are compared as text, so both must be spelt the same way: "2026-5" and "2026-05"
    // parse to the same month but do not match here.
    state.isCurrentMonth = monthKey == currentMonthKey;
    // Left empty for other months, so that no day there is outlined as today just because it has
    // the same number.
    if (state.isCurrentMonth) state.todayDay = todayDay;
    state.entries = entries;
    state.selectedDay = selectedDay;
    m_title->setText(model::bills::billsMonthTitle(state.month.month, state.month.year, locale::LanguageStore::shared().language()));
    m_earlier->setEnabled(canGoBack);
    m_later->setEnabled(canGoForward);
    m_grid->setState(std::move(state));
}

// ---- Summary tile

BillsSummaryTile::BillsSummaryTile(app::DocumentView& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("billsSummaryTile"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(content);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(T::spacing::m);
    m_title = new ui::ThemedLabel(QString(), T::typeSize::subheadline, ui::FontWeight::regular, T::inkTertiary(),
                                  ui::TextLines::single, header);
    row->addWidget(m_title);
    row->addStretch(1);
    m_periodMenu = new QMenu(this);
    m_periodMenu->setObjectName(QStringLiteral("billsSummaryPeriodMenu"));
    m_periodChip = new ui::ChipMenu(QString(), m_periodMenu, header);
    m_periodChip->setObjectName(QStringLiteral("billsSummaryPeriod"));
    m_periodChip->setToolTip(localize(u"bills.monthly") + QStringLiteral(" / ") + localize(u"bills.yearly"));
    row->addWidget(m_periodChip);
    column->addWidget(header);
    m_total = new ui::Figure(QString(), 30, content);
    m_total->setObjectName(QStringLiteral("billsSummaryTotal"));
    column->addSpacing(T::spacing::xxs);
    column->addWidget(m_total);
    column->addSpacing(T::spacing::l);
    column->addWidget(new ui::PNDivider(0, 0, content));
    column->addSpacing(T::spacing::l);
    // The header, total and divider are made once; the rows in here are thrown away and made anew
    // by `rebuildBody`, so keep no pointers to them.
    m_body = new QWidget(content);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(T::bills::overviewSpacing);
    column->addWidget(m_body);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ui::Tile(content, T::spacing::xl, T::surfaceCard::radius, false, this));
}

void BillsSummaryTile::setSummary(const QList<model::bills::BillsHistoryRecord>& records, const QString& monthKey,
                                  model::bills::BillsDonutPeriod period)
{
    const auto language = locale::LanguageStore::shared().language();
    m_period = period;
    // A year's key is the first four characters of the month's, so "2026-05" sums up "2026". This
    // relies on a four-digit year at the start of `monthKey`.
    const QString key = period == model::bills::BillsDonutPeriod::monthly ? monthKey : monthKey.left(4);
    model::bills::BillsPeriodSummary summary = model::bills::billsPeriodSummary(records, key, language);
    // The page redraws for changes the tile does not show; rebuilding it anyway would repaint it.
    struct Shown {
        QString key;
        model::bills::BillsDonutPeriod period;
        model::bills::BillsPeriodSummary summary;
        bool operator==(const Shown&) const = default;
    };
    // `Shown` takes a copy of the summary, so the original can still be moved into `m_summary`
    // below. A new figure the tile is to show has to be part of these inputs, or a change in it
    // would be taken for no change.
    const ViewInputs inputs = viewInputs(this, CurrencyViewContext{nullptr, &m_store}, Shown{key, period, summary});
    if (m_madeFrom == inputs) return;
    m_madeFrom = inputs;
    m_summary = std::move(summary);
    m_title->setText(period == model::bills::BillsDonutPeriod::monthly
                         ? localize(u"bills.totalPaid")
                         : localize(u"bills.totalPaid") + QStringLiteral(" \u00B7 ") + key);
    m_periodChip->setTitle(model::bills::billsDonutPeriodTitle(period, language));
    // The entries are made again each time because their titles depend on the language and the
    // tick on the period.
    m_periodMenu->clear();
    for (const model::bills::BillsDonutPeriod p : model::bills::kAllBillsDonutPeriods) {
        QAction* action = m_periodMenu->addAction(ui::withoutMnemonics(model::bills::billsDonutPeriodTitle(p, language)));
        action->setCheckable(true);
        action->setChecked(p == period);
        connect(action, &QAction::triggered, this, [this, p] {
            // Compared with the period at the time of the click. Choosing another one just tells
            // the owner; the tile turns to it at the next `setSummary`.
            if (p != m_period) Q_EMIT periodChosen(p);
        });
    }
    m_total->setText(currency::formatMoney(m_summary.total));
    // Comes after `m_summary` is assigned, since the rows are built from it.
    rebuildBody();
}

void BillsSummaryTile::rebuildBody()
{
    auto* layout = static_cast<QVBoxLayout*>(m_body->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        // A layout item does not own its widget, so both are deleted. Deleting at once, not later,
        // means that the old rows are gone before new ones with the same object names are added.
        delete item->widget();
        delete item;
    }
    const auto language = locale::LanguageStore::shared().language();
    // Leaving here also keeps the average further down from dividing by zero.
    if (m_summary.count == 0) {
        auto* empty = new ui::ThemedLabel(localize(u"bills.noPaidHistoryYet"), T::typeSize::subheadline,
                                          ui::FontWeight::regular, T::inkTertiary(), ui::TextLines::wrapped, m_body);
        empty->setObjectName(QStringLiteral("billsSummaryEmpty"));
        layout->addWidget(empty);
        return;
    }
    const auto figureRow = [&](const QString& label, const QString& value, const QString& name,
                               const ui::AdaptiveColor& color, const QString& symbol = {}) {
        auto* row = new QWidget(m_body);
        row->setObjectName(name);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(T::spacing::l);
        h->addWidget(new ui::ThemedLabel(label, T::typeSize::body, ui::FontWeight::regular, T::inkTertiary(),
                                         ui::TextLines::single, row));
        h->addStretch(1);
        if (!symbol.isEmpty()) {
            auto* mark = new QLabel(row);
            mark->setObjectName(name + QStringLiteral("Symbol"));
            // The symbol's name is kept beside the picture, because it cannot be read back from a
            // pixmap. The colour is fixed when the pixmap is made and stays until the row is built
            // again.
            mark->setProperty("symbol", symbol);
            mark->setPixmap(ui::symbolIcon(symbol, calendarScaled(11), ui::PaintContext::current(row).color(color),
                                           ui::FontWeight::bold)
                                .pixmap(int(calendarScaled(13))));
            h->addWidget(mark);
        }
        auto* v = new ui::ThemedLabel(value, T::typeSize::body, ui::FontWeight::semibold, color, ui::TextLines::single, row);
        v->setObjectName(name + QStringLiteral("Value"));
        h->addWidget(v);
        layout->addWidget(row);
    };
    if (m_summary.top)
        figureRow(localize(u"bills.biggest"),
                  model::bills::billsCategoryLabel(m_summary.top->key, language, app::currentCategoryLooks()) + QStringLiteral(" \u00B7 ") +
                      currency::formatMoney(m_summary.top->amount),
                  QStringLiteral("billsSummaryBiggest"), T::inkPrimary());
    // The mean over the payments counted, not over days or months: a total of 300 from 4 payments
    // gives 75.
    figureRow(localize(u"bills.avgPerEntry"), currency::formatMoney(m_summary.total / m_summary.count),
              QStringLiteral("billsSummaryAverage"), T::inkPrimary());
    if (m_summary.change) {
        const double pc = m_summary.change->percent;
        // Changes of up to 0.05 either way count as level: 0.04 gets the minus sign and the quiet
        // colour, 12.3 the rising arrow, -8.2 the falling one. The figure is shown without its
        // sign, so the symbol is what tells the direction.
        const bool up = pc > 0.05;
        const bool down = pc < -0.05;
        figureRow(localize(u"bills.versus", {{u"period", m_summary.change->period}}),
                  locale::unsignedPercentText(std::abs(pc)), QStringLiteral("billsSummaryChange"),
                  up ? T::negative() : down ? T::info() : T::inkTertiary(),
                  up ? QStringLiteral("arrow.up.right") : down ? QStringLiteral("arrow.down.right") : QStringLiteral("minus"));
    }
}

}  // namespace pennrook::features::bills

#include "moc_BillsOverview.cpp"
