/*
 * Shows one month as a fixed grid of six weeks and lets the mouse or the keyboard choose a day in
 * it. Painting and hit testing take their geometry from the same rect methods and their dates from
 * firstShownDay, so a click lands on the day that is drawn there. The chosen day, the keyboard's
 * day and the shown month are separate state: steps and arrow keys move the last two, and only
 * setSelectedDate changes the first after construction. That method emits nothing itself; the
 * mouse and key handlers call it and then emit clicked or activated.
 */
#include "ui/entry/EntryCalendar.h"

#include "ui/KitPainter.h"
#include "ui/KitText.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "locale/DateNames.h"
#include "locale/LanguageStore.h"
#include "model/calendar/MonthGrid.h"

#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <cmath>

namespace pennrook::ui {

namespace T = DesignTokens;
namespace C = DesignTokens::calendar;

namespace {

// A month of 31 days that starts in the last column takes 6 + 31 = 37 cells, more than five weeks
// hold. Six rows are used for shorter months too, so the calendar keeps its height from month to
// month.
constexpr int kCalendarWeeks = 6;
constexpr int kCalendarWeekdays = 7;

// The small subtraction absorbs floating-point noise: 252.0000000001 gives 252 and not 253, while
// 252.3 still gives 253.
int calendarCeil(double v) { return int(std::ceil(v - 1e-6)); }

}  // namespace

EntryCalendar::EntryCalendar(const QDate& selected, QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, and the hover disc would
    // not follow the pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(kitText(QStringLiteral("spending.dateLabel")));
    // From here on m_selected is a valid date: an invalid argument becomes today, and
    // setSelectedDate refuses invalid ones.
    m_selected = selected.isValid() ? selected : QDate::currentDate();
    m_focus = m_selected;
    showMonthOf(m_selected);
    followTheme(this);
    // Passing this as the context ends the connection when the calendar is destroyed.
    connect(&Theme::shared(), &Theme::metricsChanged, this, [this] {
        updateGeometry();
        update();
    });
}

void EntryCalendar::setSelectedDate(const QDate& date)
{
    // A date outside the range is dropped without a sign to the caller, and selection, focus and
    // month all stay as they were.
    if (!date.isValid() || !isAvailable(date)) return;
    m_selected = date;
    // The keyboard's day follows the selection, so arrow keys go on from the day just chosen.
    m_focus = date;
    showMonthOf(date);
}

// An invalid date leaves that end of the range open. The current selection is not checked against
// the new range and stays chosen even if it now lies outside.
void EntryCalendar::setDateRange(const QDate& first, const QDate& last)
{
    m_first = first;
    m_last = last;
    update();
}

bool EntryCalendar::isAvailable(const QDate& date) const
{
    if (!date.isValid()) return false;
    // Both ends belong to the range: from the 10th to the 20th, those two days can be chosen and
    // the 9th and 21st cannot.
    if (m_first.isValid() && date < m_first) return false;
    if (m_last.isValid() && date > m_last) return false;
    return true;
}

void EntryCalendar::showMonthOf(const QDate& date)
{
    // m_month is kept on the first of its month, which lets it step by whole months without its
    // day being shortened.
    m_month = QDate(date.year(), date.month(), 1);
    setAccessibleDescription(locale::formatLongMonthYear(m_month.month(), m_month.year(), locale::LanguageStore::shared().language()));
    update();
}

void EntryCalendar::showPreviousMonth()
{
    showMonthOf(m_month.addMonths(-1));
    // The focus steps along with the month, so it stays in the month shown. addMonths shortens a
    // day that does not exist: 31 January goes to 28 February in a common year, and a further step
    // gives 28 March, not the 31st.
    moveFocus(m_focus.addMonths(-1));
}

void EntryCalendar::showNextMonth()
{
    showMonthOf(m_month.addMonths(1));
    moveFocus(m_focus.addMonths(1));
}

void EntryCalendar::moveFocus(const QDate& date)
{
    if (!date.isValid()) return;
    m_focus = date;
    // Moving past either end of the month turns the page: one day on from 31 March shows April.
    // The range is not checked here, so the focus can cross days that cannot be chosen;
    // keyPressEvent checks before it selects.
    if (date.year() != m_month.year() || date.month() != m_month.month()) showMonthOf(date);
    update();
}

QDate EntryCalendar::firstShownDay() const
{
    // Weeks start on the day the bill calendar's do, so a day keeps its column in both.
    return model::calendar::monthGridStart(m_month);
}

// The column counts from the start of the week, not from the left. Right to left, column 0 is
// drawn in place 6, so callers go through dates in order and leave the mirroring to this method.
QRectF EntryCalendar::cellRect(int row, int column) const
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int visual = rtl ? kCalendarWeekdays - 1 - column : column;
    return {C::padding + visual * C::cellWidth, C::padding + C::headerHeight + C::weekdayHeight + row * C::cellHeight,
            C::cellWidth, C::cellHeight};
}

QRectF EntryCalendar::dayRect(const QDate& date) const
{
    // A day 17 days after the first one shown is in row 2, column 3. Days of the neighbouring
    // months that the grid shows get a rect as well; dates beyond the 42 cells get an empty one.
    const qint64 index = firstShownDay().daysTo(date);
    if (index < 0 || index >= kCalendarWeeks * kCalendarWeekdays) return {};
    return cellRect(int(index / kCalendarWeekdays), int(index % kCalendarWeekdays));
}

QRectF EntryCalendar::previousRect() const
{
    const double y = C::padding + (C::headerHeight - C::stepSide) / 2;
    const double right = width() - C::padding;
    // With a width of 300, padding 12 and steps 28 wide, this one spans 228 to 256 and the next
    // one 260 to 288, 4 apart. Right to left they are mirrored about the widget's middle, to 44 to
    // 72 and 12 to 40.
    const QRectF r(right - 2 * C::stepSide - 4, y, C::stepSide, C::stepSide);
    return layoutDirection() == Qt::RightToLeft ? QRectF(width() - r.right(), y, C::stepSide, C::stepSide) : r;
}

QRectF EntryCalendar::nextRect() const
{
    const double y = C::padding + (C::headerHeight - C::stepSide) / 2;
    const QRectF r(width() - C::padding - C::stepSide, y, C::stepSide, C::stepSide);
    return layoutDirection() == Qt::RightToLeft ? QRectF(width() - r.right(), y, C::stepSide, C::stepSide) : r;
}

QSize EntryCalendar::sizeHint() const
{
    return {calendarCeil(2 * C::padding + kCalendarWeekdays * C::cellWidth),
            calendarCeil(2 * C::padding + C::headerHeight + C::weekdayHeight + kCalendarWeeks * C::cellHeight)};
}

EntryCalendar::Hit EntryCalendar::hitAt(const QPointF& pos) const
{
    if (previousRect().contains(pos)) return {Part::previous, {}};
    if (nextRect().contains(pos)) return {Part::next, {}};
    const QDate start = firstShownDay();
    // QRectF counts its edges as inside, so a point on the border of two cells goes to the one
    // with the lower index. Days outside the range are returned too; whether they may be chosen is
    // decided on release.
    for (int i = 0; i < kCalendarWeeks * kCalendarWeekdays; ++i) {
        const QRectF r = cellRect(i / kCalendarWeekdays, i % kCalendarWeekdays);
        if (r.contains(pos)) return {Part::day, start.addDays(i)};
    }
    return {};
}

void EntryCalendar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const PaintContext ctx = PaintContext::current(this);
    const bool rtl = ctx.rightToLeft();

    // The month's title at the leading edge, its steps at the trailing one.
    const QFont title = kitFont(C::titleSize, FontWeight::semibold);
    // The 4 is the gap previousRect leaves between the two steps and must change together with it,
    // or the title could run under them.
    const double stepsWidth = 2 * C::stepSide + 4;
    const QRectF titleRect(rtl ? C::padding + stepsWidth : C::padding, C::padding,
                           width() - 2 * C::padding - stepsWidth, C::headerHeight);
    paint::drawTextLine(painter, titleRect, locale::formatLongMonthYear(m_month.month(), m_month.year(), locale::LanguageStore::shared().language()),
                        title, ctx.color(T::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
    const auto step = [&](const QRectF& r, const QString& symbol, Part part) {
        if (m_pressed.part == part) paint::fillPath(painter, paint::capsule(r), ctx.color(T::hoverFill()));
        paintSymbolForDirection(painter, r, symbol, scaledSize(C::chevronSize), FontWeight::semibold,
                                ctx.accentFill(), ctx.direction);
    };
    step(previousRect(), QStringLiteral("chevron.left"), Part::previous);
    step(nextRect(), QStringLiteral("chevron.right"), Part::next);

    // The weekdays, in the grid's order.
    const QFont weekday = kitFont(C::weekdaySize, FontWeight::semibold);
    for (int d = 0; d < kCalendarWeekdays; ++d) {
        // Only the column is taken from the grid's cell, which brings the mirroring with it. The
        // top is set before the height because setTop keeps the bottom edge and so changes the
        // height.
        QRectF r = cellRect(0, d);
        r.setTop(C::padding + C::headerHeight);
        r.setHeight(C::weekdayHeight);
        paint::drawTextLine(painter, r, locale::shortWeekdaySymbol(model::calendar::monthGridWeekday(d)).toUpper(), weekday, ctx.color(T::inkTertiary()),
                            Qt::AlignCenter, 0.7);
    }

    // The days.
    const QDate start = firstShownDay();
    const QDate today = QDate::currentDate();
    for (int i = 0; i < kCalendarWeeks * kCalendarWeekdays; ++i) {
        const QDate date = start.addDays(i);
        const QRectF cell = cellRect(i / kCalendarWeekdays, i % kCalendarWeekdays);
        const QRectF disc(cell.center().x() - C::dayDiameter / 2, cell.center().y() - C::dayDiameter / 2, C::dayDiameter,
                          C::dayDiameter);
        // Comparing months without years is enough, as 42 days cannot reach the same month of
        // another year.
        const bool inMonth = date.month() == m_month.month();
        const bool available = isAvailable(date);
        const bool chosen = date == m_selected;
        QColor ink = ctx.color(T::inkPrimary());
        FontWeight weight = FontWeight::regular;
        // The order decides when several states meet: chosen wins over all, then unavailable, then
        // today, then a neighbouring month. Today outside the range is therefore drawn faded, and
        // a chosen day shows no hover disc.
        if (chosen) {
            paint::fillPath(painter, paint::capsule(disc), ctx.accentFill());
            ink = ctx.accentInkColor();
            weight = FontWeight::semibold;
        } else {
            if (available && date == m_hovered) paint::fillPath(painter, paint::capsule(disc), ctx.color(T::hoverFill()));
            if (!available) ink = withOpacity(ctx.color(T::inkTertiary()), C::unavailableOpacity);
            else if (date == today) {
                ink = ctx.accentFill();
                weight = FontWeight::semibold;
            } else if (!inMonth) ink = withOpacity(ctx.color(T::inkTertiary()), C::otherMonthOpacity);
        }
        paint::drawTextLine(painter, cell, QString::number(date.day()), kitFont(C::daySize, weight), ink, Qt::AlignCenter);
        if (showsKeyboardRing() && date == m_focus) paint::drawFocusRing(painter, disc, C::dayDiameter / 2, ctx);
    }
}

bool EntryCalendar::showsKeyboardRing() const { return hasFocus() && m_keyboardSteers; }

void EntryCalendar::focusInEvent(QFocusEvent* event)
{
    // Reached with Tab, the keyboard steers from the start; a click or a popup's opening leaves the
    // ring off until a key moves over the days.
    const Qt::FocusReason reason = event->reason();
    m_keyboardSteers = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    QWidget::focusInEvent(event);
}

void EntryCalendar::focusOutEvent(QFocusEvent* event)
{
    m_keyboardSteers = false;
    QWidget::focusOutEvent(event);
}

void EntryCalendar::mousePressEvent(QMouseEvent* event)
{
    // The ring marks the keyboard's day only while the keyboard steers: after a click on a month's
    // step it would ring the same day of the next month, which reads as today.
    m_keyboardSteers = false;
    // Another button stores an empty hit, so no step is drawn as pressed for it.
    m_pressed = event->button() == Qt::LeftButton ? hitAt(event->position()) : Hit{};
    update();
}

void EntryCalendar::mouseReleaseEvent(QMouseEvent* event)
{
    // The press is copied and cleared before anything acts on it, so the repaint no longer shows a
    // pressed step.
    const Hit pressed = m_pressed;
    m_pressed = {};
    const Hit released = hitAt(event->position());
    update();
    if (event->button() != Qt::LeftButton || released.part != pressed.part) return;
    switch (released.part) {
    case Part::previous: showPreviousMonth(); break;
    case Part::next: showNextMonth(); break;
    case Part::day:
        // Press and release must meet on the same date: pressing on the 12th and letting go on the
        // 13th chooses nothing.
        if (released.date != pressed.date || !isAvailable(released.date)) return;
        // The selection is set before the signal, so a handler that reads the calendar finds the
        // new date. A day of a neighbouring month also turns the page to that month.
        setSelectedDate(released.date);
        Q_EMIT clicked(released.date);
        break;
    case Part::none: break;
    }
}

void EntryCalendar::mouseMoveEvent(QMouseEvent* event)
{
    const Hit hit = hitAt(event->position());
    const QDate hovered = hit.part == Part::day ? hit.date : QDate();
    // The pointer moves many times within one cell, and a repaint is due only when the day
    // changes. Two invalid dates compare equal, so moves outside the days cost nothing either.
    if (hovered == m_hovered) return;
    m_hovered = hovered;
    update();
}

void EntryCalendar::leaveEvent(QEvent*)
{
    m_hovered = {};
    update();
}

void EntryCalendar::keyPressEvent(QKeyEvent* event)
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
    // The arrows follow what is seen: right to left, the later day lies to the left, so Left adds
    // a day. Up and Down are the same in both directions.
    case Qt::Key_Left: moveFocus(m_focus.addDays(rtl ? 1 : -1)); break;
    case Qt::Key_Right: moveFocus(m_focus.addDays(rtl ? -1 : 1)); break;
    case Qt::Key_Up: moveFocus(m_focus.addDays(-7)); break;
    case Qt::Key_Down: moveFocus(m_focus.addDays(7)); break;
    case Qt::Key_PageUp: showPreviousMonth(); break;
    case Qt::Key_PageDown: showNextMonth(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // On a day that cannot be chosen the key selects nothing, yet it still counts as handled
        // and turns the ring on below.
        if (!isAvailable(m_focus)) break;
        setSelectedDate(m_focus);
        Q_EMIT activated(m_focus);
        break;
    // Keys not used here return early, so they neither turn the ring on nor get accepted by this
    // handler.
    default: QWidget::keyPressEvent(event); return;
    }
    m_keyboardSteers = true;
    update();
    event->accept();
}

}  // namespace pennrook::ui

#include "moc_EntryCalendar.cpp"
