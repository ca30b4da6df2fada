/*
 * Draws and measures the capsule-shaped buttons of an entry form, and opens a month calendar in a
 * popup card below a control. Each capsule describes its content as a list of row pieces, which
 * the size hint measures and the paint routine draws, so fonts, gaps and side padding have to
 * agree in both. Setters store state, ask for a new layout where the width may change, and
 * repaint. The date token ties the two halves together: a click opens the card, a pick in the
 * calendar comes back through the token's setter, and that setter rebuilds the title and reports
 * the change.
 */
#include "ui/entry/EntryChips.h"

#include "ui/KitText.h"
#include "ui/PlainText.h"
#include "ui/RowContent.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryCalendar.h"
#include "ui/entry/SheetPlacement.h"
#include "ui/layout/KitLayouts.h"
#include "locale/DateNames.h"
#include "locale/LanguageStore.h"
#include "ui/tokens/Kit.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::ui {

namespace T = DesignTokens;
using Kind = RowPiece::Kind;

namespace {

// Between a date control and the calendar card that drops from it.
constexpr int kCalendarGap = 6;

// The card under a calendar: the sheet's colour with a hairline edge, as the kit's menus are drawn.
// It closes on a pick, on Escape and on a click outside it. That click closes the card and still reaches what it was aimed at, so one
// click on Save after a date saves; only a click on the card's own opener just closes it, or the
// opener would open it again at once.
class CalendarCard : public QWidget {
public:
    // The focused field is read here, before the card is shown, because showing the card and
    // focusing its calendar may move the keyboard away. The anchor is also the card's parent, so
    // the card cannot outlive it.
    explicit CalendarCard(QWidget* anchor)
        : QWidget(anchor, Qt::Popup), m_anchor(anchor), m_returnFocus(anchor->window()->focusWidget())
    {
        // The toolkit's own replay of that click depends on the desktop's pointer grab; the card
        // hands it on itself, so it is handed on exactly once everywhere.
        setAttribute(Qt::WA_NoMouseReplay);
        followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A pen is centred on its path, so the rectangle is pulled in by half the edge width. With
        // an edge of 1 it moves in 0.5 on each side and the whole line stays inside the card;
        // drawn on the plain rectangle, half of it would be cut off.
        QPainter painter(this);
        const PaintContext ctx = PaintContext::current(this);
        painter.fillRect(rect(), ctx.color(T::sheetBackground()));
        const double edge = T::calendar::borderWidth;
        painter.setPen(QPen(ctx.color(T::divider()), edge));
        painter.drawRect(QRectF(rect()).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2));
    }

    // While a popup is open, Qt sends it the presses that land outside it too, so this handler
    // sees both kinds and tells them apart by position.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (rect().contains(event->position().toPoint())) return QWidget::mousePressEvent(event);
        event->accept();
        const QPointF global = event->globalPosition();
        const QPointer<QWidget> anchor = m_anchor;
        // Closing comes before the press is passed on. Closing hides the card, so hideEvent gives
        // the keyboard back first and the clicked widget can then take it; and while a popup is
        // still active, Qt would route the new press back to it.
        close();
        QWidget* target = QApplication::widgetAt(global.toPoint());
        // No target means the click fell outside the application's own widgets. A child of the
        // anchor counts as the anchor, so in both cases the press ends here and the opener does
        // not get it.
        if (!target || target == anchor || (anchor && anchor->isAncestorOf(target))) return;
        QWindow* handle = target->window()->windowHandle();
        if (!handle) return;
        // Delivered at once, before the release that follows it, through the window as the desktop's
        // own press is, so that a window a sheet holds modal still refuses it.
        const QPointF local = handle->mapFromGlobal(global);
        // The receiver is the window itself, so its local position and its scene position are the
        // same point and `local` is passed twice. Button, modifiers and device are copied from the
        // real press, so the target sees the same click.
        QMouseEvent press(QEvent::MouseButtonPress, local, local, global, event->button(), event->buttons(),
                          event->modifiers(), event->pointingDevice());
        // sendEvent delivers before it returns and does not take ownership, which is why the event
        // can live on the stack.
        QCoreApplication::sendEvent(handle, &press);
    }

    // The keyboard goes back to the field of the form that had it, whichever way the card closed
    // (the desktop may have moved it to the card while it showed); a click outside then still moves
    // it on to what was clicked.
    void hideEvent(QHideEvent* event) override
    {
        QWidget::hideEvent(event);
        // The field may have been deleted or hidden while the card was open; the guarded pointer
        // is then null or the field is not visible, and the focus is left where it is.
        if (!m_returnFocus || !m_returnFocus->isVisible()) return;
        QWidget* form = m_returnFocus->window();
        // A field in an inactive window is only remembered as that window's focus widget and gets
        // no keys until the window is active, so the window is activated as well.
        if (!form->isActiveWindow()) form->activateWindow();
        m_returnFocus->setFocus(Qt::PopupFocusReason);
    }

private:
    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_returnFocus;
};

}  // namespace

EntryCalendar* openCalendarPopup(QWidget* anchor, const QDate& selected, const QString& objectName, const QDate& first,
                                 const QDate& last)
{
    auto* popup = new CalendarCard(anchor);
    // The card deletes itself after closing, and the calendar goes with it as its child. A caller
    // that keeps either pointer past that moment needs a guarded one.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    // Qt does not pass an explicitly set layout direction down to a child that is a window, so the
    // card copies it from the anchor.
    popup->setLayoutDirection(anchor->layoutDirection());
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(0, 0, 0, 0);
    auto* calendar = new EntryCalendar(selected, popup);
    calendar->setObjectName(objectName);
    calendar->setDateRange(first, last);
    column->addWidget(calendar);
    // The card takes its size before it is placed, since centring it and checking whether it fits
    // on the screen both depend on that size.
    popup->adjustSize();
    // Under its control, or above it where the screen ends first: the whole month stays in reach.
    placeDropDown(popup, anchor, kCalendarGap, DropDownAlignment::centred);
    // A pick closes the card at once; the keyboard goes back to the field of the form it was on. The
    // card itself is deleted later, so the caller's handlers of the same pick still find it.
    QObject::connect(calendar, &EntryCalendar::clicked, popup, &QWidget::close);
    // Keyboard picks arrive through a signal of their own, so both signals have to close the card.
    QObject::connect(calendar, &EntryCalendar::activated, popup, &QWidget::close);
    popup->show();
    // Focus is set after show, because a hidden widget cannot take the keyboard yet.
    calendar->setFocus(Qt::PopupFocusReason);
    return calendar;
}

// ---- EntryToken

EntryToken::EntryToken(const QString& title, const QString& systemImage, QWidget* parent)
    : KitButton(parent), m_systemImage(systemImage)
{
    setTitle(title);
    setFixedHeight(T::entrySheet::tokenHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void EntryToken::setTitle(const QString& title)
{
    setPlainText(title);
    setLabel(title);
    updateGeometry();
    update();
}

void EntryToken::setDetail(const QString& detail)
{
    m_detail = detail;
    updateGeometry();
    update();
}

// A warning changes colours only, not the pieces or their fonts, so a repaint is enough and the
// layout is left alone.
void EntryToken::setWarning(bool warning)
{
    m_warning = warning;
    update();
}

void EntryToken::setShowsChevron(bool shows)
{
    m_chevron = shows;
    updateGeometry();
    update();
}

namespace {

// Builds the row for both sizeHint and paintButton, so the width asked for is the width drawn. Any
// change to a piece belongs here, not in one of the two callers.
QList<RowPiece> tokenPieces(const QList<RowPiece>& leading, const QString& symbol, const QString& title,
                            const QString& detail, bool chevron, const QColor& ink, const QColor& tertiary)
{
    QList<RowPiece> pieces = leading;
    // Leading pieces replace the symbol rather than join it; the symbol shows only when the
    // leading list is empty, including when a leading function is set but returns nothing.
    if (leading.isEmpty() && !symbol.isEmpty())
        pieces.append({Kind::symbol, symbol, 12.5, FontWeight::medium, withOpacity(ink, 0.8)});
    pieces.append({Kind::text, title, 14.5, FontWeight::regular, ink, true});
    // The detail keeps its room; the title gives way first.
    if (!detail.isEmpty()) pieces.append({Kind::text, detail, 12.5, FontWeight::semibold, tertiary});
    if (chevron) pieces.append({Kind::symbol, QStringLiteral("chevron.down"), 9.5, FontWeight::bold, withOpacity(ink, 0.55)});
    return pieces;
}

}  // namespace

// An empty function is allowed and brings the symbol back. The function is run for each size hint
// as well as each paint, so it should be cheap and free of side effects.
void EntryToken::setLeading(Leading leading)
{
    m_leading = std::move(leading);
    updateGeometry();
    update();
}

QSize EntryToken::sizeHint() const
{
    const QList<RowPiece> leading = m_leading ? m_leading(PaintContext::current(this)) : QList<RowPiece>();
    const auto pieces = tokenPieces(leading, m_systemImage, text(), m_detail, m_chevron, Qt::black, Qt::black);
    // The 28 is the 14 of padding that paintButton takes off at each end, and the 8 is the same
    // gap between pieces. Content 90.4 wide gives 118.4, rounded up to 119 so the title is not
    // squeezed by a fraction. The black passed above is a placeholder, as colour does not affect
    // width.
    return {ceilInt(rowContentWidth(pieces, 8) + 28), 38};
}

// A long token may shrink to 80 while a short one keeps its natural width: a hint of 120 gives 80,
// a hint of 64 stays 64.
QSize EntryToken::minimumSizeHint() const { return {std::min(sizeHint().width(), 80), 38}; }

void EntryToken::paintButton(QPainter& painter, const PaintContext& ctx)
{
    const QRectF r = shapeRect();
    const QColor warning = ctx.color(T::warning());
    paint::fillPath(painter, paint::capsule(r), m_warning ? withOpacity(warning, 0.14) : ctx.color(T::cardSurface()));
    if (m_warning) paint::strokeInside(painter, r, r.height() / 2, withOpacity(warning, 0.5), 1);
    // The pressed wash goes over the fill and under the text, so the title keeps its full
    // contrast.
    if (isDown()) paint::fillPath(painter, paint::capsule(r), ctx.color(T::hoverFill()));
    // Symbol, title and chevron all derive from this ink and turn to the warning colour together;
    // the detail keeps its tertiary colour.
    const QColor ink = m_warning ? warning : ctx.color(T::inkPrimary());
    const QList<RowPiece> leading = m_leading ? m_leading(ctx) : QList<RowPiece>();
    paintRowContent(painter, r.adjusted(14, 0, -14, 0),
                    tokenPieces(leading, m_systemImage, text(), m_detail, m_chevron, ink, ctx.color(T::inkTertiary())), 8,
                    ctx);
}

// ---- EntryMenuToken

EntryMenuToken::EntryMenuToken(const QString& title, QMenu* menu, const QString& systemImage, QWidget* parent)
    : EntryToken(title, systemImage, parent), m_menu(menu)
{
    setShowsChevron(true);
    connect(this, &QAbstractButton::clicked, this, [this] { popUpMenuBelow(m_menu, this); });
}

// ---- entryDateText and EntryDateToken

QString entryDateText(const QDateTime& date, const QDateTime& now)
{
    // Both moments are turned into local days before comparing, so "today" follows the user's
    // calendar and not the zone a date was stored in.
    const QDate day = date.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (day == today) return kitText(QStringLiteral("spending.today"));
    // The calendar year decides, not the distance. With today at 2 January 2025, 31 December 2024
    // is shown with its year, while 30 November 2025 gets the weekday form.
    if (day.year() != today.year()) return locale::formatDate(day.month(), day.day(), day.year());
    return locale::formatWeekdayDayMonth(day, locale::LanguageStore::shared().language());
}

EntryDateToken::EntryDateToken(const QDate& date, QWidget* parent) : EntryToken({}, QStringLiteral("calendar"), parent)
{
    setShowsChevron(true);
    m_date = date;
    refresh();
    connect(this, &QAbstractButton::clicked, this, &EntryDateToken::toggle);
    connect(&Theme::shared(), &Theme::metricsChanged, this, &EntryDateToken::refresh);
}

void EntryDateToken::refresh()
{
    // Noon stands in for the missing time of day. In some zones a clock change skips midnight, and
    // noon keeps the moment firmly within the intended day.
    const QString text = entryDateText(QDateTime(m_date, QTime(12, 0)));
    setTitle(text);
    setAccessibleName(kitText(QStringLiteral("spending.dateLabel")));
    setAccessibleDescription(text);
    setPlainToolTip(this, text);
}

void EntryDateToken::setDate(const QDate& date)
{
    // Setting the same day again does nothing and emits nothing, so picking the day already chosen
    // closes the card without a dateChanged.
    if (date == m_date) return;
    m_date = date;
    refresh();
    // Keeps a calendar that is still alive in step when the date is set from code. Its
    // setSelectedDate does not report back, so a pick that arrives here does not loop.
    if (m_popup)
        if (auto* calendar = m_popup->template findChild<EntryCalendar*>()) calendar->setSelectedDate(date);
    Q_EMIT dateChanged(date);
}

// The range is only stored and reaches a calendar the next time one is opened; a calendar already
// open and the current date stay as they are.
void EntryDateToken::setRange(const QDate& first, const QDate& last)
{
    m_first = first;
    m_last = last;
}

// Both tests are needed: a closed card lives on until its deferred deletion, so for a while the
// pointer is set though nothing is shown.
bool EntryDateToken::isOpen() const { return m_popup && m_popup->isVisible(); }

void EntryDateToken::toggle()
{
    if (isOpen()) {
        m_popup->close();
        return;
    }
    auto* calendar = openCalendarPopup(this, m_date, QStringLiteral("dateTokenCalendar"), m_first, m_last);
    connect(calendar, &EntryCalendar::clicked, this, &EntryDateToken::setDate);
    connect(calendar, &EntryCalendar::activated, this, &EntryDateToken::setDate);
    // The calendar's window is the card around it, and that is what toggle closes and isOpen asks
    // about.
    m_popup = calendar->window();
}

// ---- EntryTokens

EntryTokens::EntryTokens(bool centered, QWidget* parent)
    : QWidget(parent), m_flow(new EntryFlowLayout({.spacing = 8, .lineSpacing = 8, .centersRows = centered}, this))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Narrower widths wrap into more lines, so the height depends on the width; without this flag
    // a parent layout would not ask for it.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void EntryTokens::addWidget(QWidget* widget) { m_flow->addWidget(widget); }

// ---- EntrySelectChip

EntrySelectChip::EntrySelectChip(const QString& title, const AdaptiveColor& color, bool selected, bool compact,
                                 QWidget* parent)
    : KitButton(parent), m_color(color), m_selected(selected), m_compact(compact)
{
    setPlainText(title);
    setLabel(title);
    // The button does not hold the choice itself. A click only emits its signal, and the chip
    // changes when its owner calls setSelected.
    setCheckable(false);
    setFixedHeight(compact ? T::entrySheet::compactTokenHeight : T::entrySheet::tokenHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setSelected(selected);
    connect(&Theme::shared(), &Theme::metricsChanged, this, [this] { setSelected(m_selected); });
}

void EntrySelectChip::setSelected(bool selected)
{
    m_selected = selected;
    // The choice is otherwise shown only by colour and weight, so it is also put into words for
    // screen readers, and cleared when the chip is not selected.
    setAccessibleDescription(selected ? kitText(QStringLiteral("mac.selected")) : QString());
    update();
}

void EntrySelectChip::setSystemImage(const QString& systemImage)
{
    m_systemImage = systemImage;
    updateGeometry();
    update();
}

void EntrySelectChip::setBadge(const QString& badge)
{
    m_badge = badge;
    updateGeometry();
    update();
}

namespace {

QList<RowPiece> selectPieces(const QString& symbol, const QString& title, const QString& badge, bool selected,
                             bool compact, const QColor& tint, const QColor& ink, const QColor& secondary,
                             const QColor& warning)
{
    QList<RowPiece> pieces;
    if (!symbol.isEmpty())
        pieces.append({Kind::symbol, symbol, compact ? 12.0 : 13.5, selected ? FontWeight::semibold : FontWeight::regular,
                       selected ? tint : secondary});
    pieces.append({Kind::text, title, compact ? 13.5 : 14.5, FontWeight::regular, selected ? ink : secondary, true});
    if (!badge.isEmpty()) pieces.append({Kind::text, badge, 12, FontWeight::regular, warning});
    return pieces;
}

}  // namespace

QSize EntrySelectChip::sizeHint() const
{
    const auto pieces = selectPieces(m_systemImage, text(), m_badge, m_selected, m_compact, {}, {}, {}, {});
    // A compact chip has 12 at each end and gaps of 6, a regular one 14 and 7. Compact content
    // 70.5 wide gives 94.5, rounded up to 95. The paint routine repeats these numbers, so change
    // them together. The height is only a hint, as the constructor fixes the real one.
    return {ceilInt(rowContentWidth(pieces, m_compact ? 6 : 7) + 2 * (m_compact ? 12 : 14)), m_compact ? 32 : 38};
}

void EntrySelectChip::paintButton(QPainter& painter, const PaintContext& ctx)
{
    const QRectF r = shapeRect();
    const QColor tint = ctx.color(m_color);
    paint::fillPath(painter, paint::capsule(r), m_selected ? withOpacity(tint, 0.22) : ctx.color(T::cardSurface()));
    if (m_selected) paint::strokeInside(painter, r, r.height() / 2, tint, 1.5);
    const double pad = m_compact ? 12 : 14;
    paintRowContent(painter, r.adjusted(pad, 0, -pad, 0),
                    selectPieces(m_systemImage, text(), m_badge, m_selected, m_compact, tint, ctx.color(T::inkPrimary()),
                                 ctx.color(T::inkSecondary()), ctx.color(T::warning())),
                    m_compact ? 6 : 7, ctx);
}

// ---- EntryExtraChip

EntryExtraChip::EntryExtraChip(const QString& title, const QString& systemImage, QWidget* parent)
    : KitButton(parent), m_systemImage(systemImage)
{
    setPlainText(title);
    setLabel(title);
    setFixedHeight(T::entrySheet::hintButtonHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize EntryExtraChip::sizeHint() const
{
    // The colours are left empty because only widths are measured; sizes, weights and order mirror
    // the list in paintButton.
    const QList<RowPiece> pieces{{Kind::symbol, m_systemImage, 11, FontWeight::bold, {}},
                                 {Kind::text, text(), 14, FontWeight::regular, {}, true}};
    return {ceilInt(rowContentWidth(pieces, 6) + 28), 34};
}

void EntryExtraChip::paintButton(QPainter& painter, const PaintContext& ctx)
{
    const QRectF r = shapeRect();
    if (isDown()) paint::fillPath(painter, paint::capsule(r), ctx.color(T::hoverFill()));
    paint::strokeInside(painter, r, r.height() / 2, withOpacity(ctx.color(T::inkTertiary()), 0.55), 1, {4, 3});
    const QColor ink = ctx.color(T::inkSecondary());
    paintRowContent(painter, r.adjusted(14, 0, -14, 0),
                    {{Kind::symbol, m_systemImage, 11, FontWeight::bold, ink},
                     {Kind::text, text(), 14, FontWeight::regular, ink, true}},
                    6, ctx);
}

// ---- EntryOnChip

EntryOnChip::EntryOnChip(const QString& title, const QString& systemImage, QWidget* parent)
    : KitButton(parent), m_systemImage(systemImage)
{
    setPlainText(title);
    setLabel(title);
    // This chip has no off state, so the description is constant and is only fetched again when
    // the theme signals a change.
    setAccessibleDescription(kitText(QStringLiteral("mac.selected")));
    connect(&Theme::shared(), &Theme::metricsChanged, this,
            [this] { setAccessibleDescription(kitText(QStringLiteral("mac.selected"))); });
    setFixedHeight(T::entrySheet::tokenHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize EntryOnChip::sizeHint() const
{
    const QList<RowPiece> pieces{{Kind::symbol, m_systemImage, 12.5, FontWeight::semibold, {}},
                                 {Kind::text, text(), 14.5, FontWeight::regular, {}, true},
                                 {Kind::symbol, QStringLiteral("xmark"), 9, FontWeight::bold, {}}};
    return {ceilInt(rowContentWidth(pieces, 7) + 28), 38};
}

// The cross is just the last piece of the row and has no hit area here: a click on it and a click
// on the title give the same signal, and the owner decides what to remove.
void EntryOnChip::paintButton(QPainter& painter, const PaintContext& ctx)
{
    const QRectF r = shapeRect();
    const QColor accent = ctx.accentFill();
    paint::fillPath(painter, paint::capsule(r), withOpacity(accent, 0.2));
    paint::strokeInside(painter, r, r.height() / 2, accent, 1.5);
    const QColor ink = ctx.color(T::inkPrimary());
    paintRowContent(painter, r.adjusted(14, 0, -14, 0),
                    {{Kind::symbol, m_systemImage, 12.5, FontWeight::semibold, accent},
                     {Kind::text, text(), 14.5, FontWeight::regular, ink, true},
                     {Kind::symbol, QStringLiteral("xmark"), 9, FontWeight::bold, withOpacity(ink, 0.5)}},
                    7, ctx);
}

}  // namespace pennrook::ui

#include "moc_EntryChips.cpp"
