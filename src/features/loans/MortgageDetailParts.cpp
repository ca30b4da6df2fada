/*
 * Paints and hit-tests two custom lists: mortgage months with a paid pill, and interest periods
 * with an add row at the bottom. The schedule turns its rows into ready strings when they are set,
 * so painting and tooltips work from stored state, and a click hands the matching row back through
 * a signal. The period list draws the lines it is given and blends the dot between the line that
 * stops being active and the one that becomes so. Painting and mouse handling take their geometry
 * from the same row measures, so a change to a height must go through those helpers. Neither list
 * changes a mortgage itself.
 */
#include "features/loans/MortgageDetailParts.h"

#include "features/loans/LoanRowPill.h"

#include "currency/MoneyText.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/loans/LoanTexts.h"
#include "ui/DesignTokens.h"
#include "ui/Motion.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/controls/Tiles.h"
#include "ui/tokens/Loans.h"

#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QToolTip>

#include <algorithm>

namespace pennrook::features::loans {

using ui::DesignTokens::inkPrimary;
using ui::DesignTokens::inkSecondary;
using ui::DesignTokens::inkTertiary;
using ui::FontWeight;
using ui::kitFont;
namespace paint = ui::paint;

namespace {

constexpr double kScheduleBadgeSide = ui::DesignTokens::loans::scheduleBadgeSide;
constexpr double kScheduleBadgeRadius = ui::DesignTokens::loans::scheduleBadgeRadius;
// Held as double like the other measures, but lineHeight and addRect cut the heights to int, so
// period lines start on whole pixels and click areas match what is drawn.
constexpr double kPeriodRowHeight = ui::DesignTokens::loans::periodRowHeight;
constexpr double kPeriodNoteRowHeight = ui::DesignTokens::loans::periodNoteRowHeight;
constexpr double kPeriodAddHeight = ui::DesignTokens::loans::periodAddHeight;
constexpr double kPeriodSidePadding = ui::DesignTokens::loans::periodSidePadding;
constexpr double kPeriodDot = ui::DesignTokens::loans::periodDot;

}  // namespace

// ---- The payment schedule --------------------------------------------------------------------------

MortgageScheduleList::MortgageScheduleList(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and the hover fill and
    // cursor would not follow the pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Replaces the rows and everything shown for them. Texts are formatted here with the language,
// money display and clock of this moment, so a change in any of them shows only after another
// call. m_rows and m_shown are filled in the same order and share an index, which painting, clicks
// and tooltips rely on. Ids in `updating` give dimmed rows that refuse clicks until a later call
// leaves them out.
void MortgageScheduleList::setRows(const QList<Row>& rows, const std::optional<QString>& nextId,
                                   const QSet<QString>& updating, const model::calendar::Clock& clock)
{
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    const currency::MoneyDisplay money = currency::MoneyDisplay::current();
    const QString principalWord = locale::localize(u"loans.colPrincipal") + u' ';
    const QString interestWord = locale::localize(u"loans.colInterest") + u' ';
    m_rows = rows;
    m_shown.clear();
    m_shown.reserve(rows.size());
    for (const Row& r : rows) {
        Shown s;
        s.month = model::loans::formatDayKey(r.date, QStringLiteral("MMM"), language).toUpper();
        s.day = model::loans::formatDayKey(r.date, QStringLiteral("dd"), language);
        s.principal = principalWord + currency::formatMoney(r.principal, money);
        s.interest = interestWord + currency::formatMoney(r.interest, money);
        s.amount = currency::formatMoney(r.amount, money);
        // With no nextId no row is marked as next. This must be set before the pill is made, since
        // the pill depends on it.
        s.next = nextId && *nextId == r.id;
        s.enabled = !updating.contains(r.id);
        s.pill = model::loans::loanRowPill(r.paid, r.date, s.next, false, language, clock);
        m_shown.append(std::move(s));
    }
    // The vertical policy is Fixed, so the size hint decides the height; the layout has to ask for
    // it again when the number of rows changes.
    updateGeometry();
    update();
}

QString MortgageScheduleList::pillText(qsizetype index) const
{
    // An index outside the list and a row without a pill both give an empty string.
    if (index < 0 || index >= m_shown.size() || !m_shown[index].pill) return {};
    return m_shown[index].pill->text;
}

// Does not check the index; callers pass one that rowAt has accepted or that they know to be in
// range.
QRect MortgageScheduleList::rowRect(qsizetype index) const { return {0, int(index) * kRowHeight, width(), kRowHeight}; }

bool MortgageScheduleList::isRowEnabled(qsizetype index) const
{
    return index >= 0 && index < m_shown.size() && m_shown[index].enabled;
}

QSize MortgageScheduleList::sizeHint() const { return {360, int(m_rows.size()) * kRowHeight}; }
QSize MortgageScheduleList::minimumSizeHint() const { return {240, int(m_rows.size()) * kRowHeight}; }
int MortgageScheduleList::heightForWidth(int) const { return int(m_rows.size()) * kRowHeight; }

// Returns -1 for a point outside the rows. The test for a negative y is needed because integer
// division rounds towards zero: y = -1 would otherwise land on row 0.
qsizetype MortgageScheduleList::rowAt(const QPoint& pos) const
{
    if (pos.y() < 0 || pos.x() < 0 || pos.x() >= width()) return -1;
    const qsizetype i = pos.y() / kRowHeight;
    return i < m_rows.size() ? i : -1;
}

void MortgageScheduleList::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const QFont monthFont = kitFont(ui::DesignTokens::loans::scheduleMonthSize, FontWeight::bold);
    const QFont dayFont = kitFont(ui::DesignTokens::loans::scheduleDaySize, FontWeight::bold);
    const QFont lead = kitFont(ui::DesignTokens::typeSize::body);
    const QFont leadNext = kitFont(ui::DesignTokens::typeSize::body, FontWeight::semibold);
    const QFont sub = kitFont(ui::DesignTokens::typeSize::footnote);
    const QColor ink = ctx.color(inkPrimary());
    const QColor muted = ctx.color(inkTertiary());
    const QColor fill = ctx.color(ui::DesignTokens::mutedFill());
    const bool rtl = ctx.rightToLeft();
    const double w = width();
    // Only rows touched by the exposed area are painted. With an empty list `last` is -1, so the
    // loop does not run.
    const qsizetype first = std::max<qsizetype>(0, event->rect().top() / kRowHeight);
    const qsizetype last = std::min<qsizetype>(m_shown.size() - 1, event->rect().bottom() / kRowHeight);
    for (qsizetype i = first; i <= last; ++i) {
        const Shown& s = m_shown[i];
        const double top = double(i) * kRowHeight;
        // Set anew for each row, so the dimming of an updating row does not carry over to the one
        // below it.
        painter.setOpacity(s.enabled ? 1.0 : 0.5);
        if (i == m_hover && s.enabled)
            paint::fillPath(painter, paint::continuousRect(QRectF(0, top + 2, w, kRowHeight - 4), ui::DesignTokens::radius::l),
                            ctx.color(ui::DesignTokens::hoverFill()));
        // The divider leaves 60 free on the leading side, where the badge stands, and the first
        // row has none above it.
        if (i > 0) painter.fillRect(QRectF(rtl ? 0 : 60, top, w - 60, 1), ctx.color(ui::DesignTokens::divider()));
        const double badgeX = rtl ? w - 4 - kScheduleBadgeSide : 4;
        const QRectF badge(badgeX, top + (kRowHeight - kScheduleBadgeSide) / 2, kScheduleBadgeSide, kScheduleBadgeSide);
        paint::fillPath(painter, paint::continuousRect(badge, kScheduleBadgeRadius), fill);
        paint::drawTextLine(painter, QRectF(badge.left(), badge.top() + 6, badge.width(), 13), s.month, monthFont, muted,
                            Qt::AlignCenter);
        paint::drawTextLine(painter, QRectF(badge.left(), badge.top() + 19, badge.width(), 20), s.day, dayFont, ink,
                            Qt::AlignCenter);

        // Measured in the semibold font because the amount is drawn in it on each row, next or
        // not. The minimum of 80 keeps the texts of rows with short amounts equally wide.
        const double amountWidth = std::max(paint::textWidth(leadNext, s.amount), 80.0);
        const double textStart = 4 + kScheduleBadgeSide + 12;
        // The 16 is the 4 margin at the trailing edge plus a gap of 12 before the amount. In a row
        // 360 wide with an 80 wide amount, the text gets 248 less the badge side. On a very narrow
        // row the width stops at 0 instead of going negative.
        const double textWidth = std::max(0.0, w - textStart - amountWidth - 16);
        const QRectF leadRect(rtl ? w - textStart - textWidth : textStart, top + 11, textWidth, 21);
        paint::drawTextLine(painter, leadRect, s.principal, s.next ? leadNext : lead, ink, Qt::AlignLeading | Qt::AlignVCenter, 0.85);
        paint::drawTextLine(painter, leadRect.translated(0, 21), s.interest, sub, muted, Qt::AlignLeading | Qt::AlignVCenter, 0.85);

        const QRectF amountRect(rtl ? 4 : w - 4 - amountWidth, top + 9, amountWidth, 21);
        paint::drawTextLine(painter, amountRect, s.amount, leadNext, ink, Qt::AlignTrailing | Qt::AlignVCenter);
        if (s.pill) {
            // Under the amount, 3 points below it, trailing edges aligned.
            const QSizeF pill = LoanPill::pillSize(s.pill->text);
            // The amount spans 9 to 30 below the row's top, so the pill starts at 33.
            // QRectF::bottom() is the true edge, without the one pixel offset of QRect.
            const QPointF origin(rtl ? 4 : w - 4 - pill.width(), amountRect.bottom() + 3);
            LoanPill::paintPill(painter, origin, s.pill->text, loanPillColor(s.pill->tone, ctx), ctx);
        }
    }
    painter.setOpacity(1.0);
}

void MortgageScheduleList::mouseMoveEvent(QMouseEvent* event)
{
    const qsizetype at = rowAt(event->position().toPoint());
    // Moves within one row change nothing, so the repaint happens only when the pointer crosses
    // into another row or off the rows.
    if (at != m_hover) {
        m_hover = at;
        setCursor(at >= 0 && isRowEnabled(at) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void MortgageScheduleList::leaveEvent(QEvent*)
{
    m_hover = -1;
    update();
}

// The row under the pointer at release counts, so dragging off the list before letting go sends
// nothing. A row still updating is skipped, which keeps a second click from asking for the same
// change again.
void MortgageScheduleList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const qsizetype at = rowAt(event->position().toPoint());
    if (at < 0 || !isRowEnabled(at)) return;
    Q_EMIT rowClicked(m_rows[at]);
}

// Tooltips are handled here because the hint depends on the row: a paid one offers to mark it
// unpaid, an unpaid one the reverse. Passing the row's rectangle makes Qt hide the tip once the
// pointer leaves that row.
bool MortgageScheduleList::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const qsizetype at = rowAt(help->pos());
        if (at >= 0)
            QToolTip::showText(help->globalPos(),
                               locale::localize(m_rows[at].paid ? u"loans.markUnpaidHint" : u"loans.markPaidHint"), this,
                               rowRect(at));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

// ---- The interest periods ----------------------------------------------------------------------

MortgagePeriodList::MortgagePeriodList(QWidget* parent)
    : QWidget(parent), m_selection(new ui::Motion(this, ui::DesignTokens::selectionSpring()))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // One cursor serves the whole widget, since the lines and the add row all take clicks.
    setCursor(Qt::PointingHandCursor);
}

// Lines with a note are taller, so the height can change even when the number of lines does not.
void MortgagePeriodList::setLines(const QList<Line>& lines)
{
    m_lines = lines;
    updateGeometry();
    update();
}

// Starts the dot's blend from the line at `left` to the one marked active in the current lines.
// Empty means no line gives up the accent. The value is a position in the list, so it must fit the
// lines being shown.
void MortgagePeriodList::springFrom(std::optional<qsizetype> left)
{
    m_leftLine = left;
    m_selection->startWhenShown();
}

// How much accent the line's dot carries, from 0 to 1. At progress 0.3 the active line has 0.3 and
// the line left behind 0.7; other lines have 0, as has the left one once the motion stops. The
// clamp keeps a spring that overshoots 1 from giving a negative share.
double MortgagePeriodList::activeShare(qsizetype index) const
{
    const double t = std::clamp(m_selection->progress(), 0.0, 1.0);
    if (m_lines[index].active) return t;
    return m_selection->isRunning() && m_leftLine == index ? 1 - t : 0;
}

int MortgagePeriodList::lineHeight(qsizetype index) const
{
    return int(m_lines[index].note.isEmpty() ? kPeriodRowHeight : kPeriodNoteRowHeight);
}

// Heights differ from line to line, so the top is the sum of the lines before it. The index must
// be valid, as its own height is read too.
QRect MortgagePeriodList::lineRect(qsizetype index) const
{
    int top = 0;
    for (qsizetype i = 0; i < index; ++i) top += lineHeight(i);
    return {0, top, width(), lineHeight(index)};
}

// Sits straight under the last line, or at the top when there are no lines.
QRect MortgagePeriodList::addRect() const
{
    int top = 0;
    for (qsizetype i = 0; i < m_lines.size(); ++i) top += lineHeight(i);
    return {0, top, width(), int(kPeriodAddHeight)};
}

// QRect::bottom() is the last pixel inside, one less than top plus height: an add row at 100 that
// is 40 high has bottom 139, and the hint must be 140.
QSize MortgagePeriodList::sizeHint() const { return {360, addRect().bottom() + 1}; }
QSize MortgagePeriodList::minimumSizeHint() const { return {240, addRect().bottom() + 1}; }

void MortgagePeriodList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    paint::drawSurface(painter, QRectF(rect()), ui::DesignTokens::surfaceCard::radius, ctx.color(ui::DesignTokens::surface()));
    const QColor ink = ctx.color(inkPrimary());
    const QColor muted = ctx.color(inkTertiary());
    const QFont sub = kitFont(ui::DesignTokens::typeSize::footnote);
    const QFont rateFont = kitFont(ui::DesignTokens::typeSize::body, FontWeight::semibold);
    const bool rtl = ctx.rightToLeft();
    const double w = width();
    const double inner = w - 2 * kPeriodSidePadding;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        const QRectF r = QRectF(lineRect(i));
        if (i > 0) painter.fillRect(QRectF(kPeriodSidePadding, r.top(), inner, 1), ctx.color(ui::DesignTokens::divider()));
        const double dotX = rtl ? w - kPeriodSidePadding - kPeriodDot : kPeriodSidePadding;
        painter.setPen(Qt::NoPen);
        // The dot takes the accent as the period becomes active and gives it back as it stops.
        const double activeShare = this->activeShare(i);
        const QRectF dot(dotX, r.center().y() - kPeriodDot / 2, kPeriodDot, kPeriodDot);
        // During the blend both dots are drawn on the same spot, the fading grey first and the
        // accent over it. At either end only one is drawn, at full strength.
        if (activeShare < 1) {
            painter.setBrush(activeShare > 0 ? ui::withOpacity(muted, 1 - activeShare) : muted);
            painter.drawEllipse(dot);
        }
        if (activeShare > 0) {
            painter.setBrush(activeShare < 1 ? ui::withOpacity(ctx.accentFill(), activeShare) : ctx.accentFill());
            painter.drawEllipse(dot);
        }
        const double rateWidth = paint::textWidth(rateFont, line.rate) + 4;
        const double textStart = kPeriodSidePadding + kPeriodDot + 12;
        const double textWidth = std::max(0.0, w - textStart - kPeriodSidePadding - rateWidth - 12);
        const double x = rtl ? w - textStart - textWidth : textStart;
        // From the line's top the title takes 9 to 29, the progress 29 to 46 and the note, if
        // there is one, 46 to 63. The note row height has to leave room for that last part.
        double y = r.top() + 9;
        const QFont titleFont = kitFont(ui::DesignTokens::typeSize::body, line.active ? FontWeight::semibold : FontWeight::regular);
        paint::drawTextLine(painter, QRectF(x, y, textWidth, 20), line.title, titleFont, ink, Qt::AlignLeading | Qt::AlignVCenter, 0.85);
        y += 20;
        paint::drawTextLine(painter, QRectF(x, y, textWidth, 17), line.progress, sub, muted, Qt::AlignLeading | Qt::AlignVCenter, 0.85);
        y += 17;
        if (!line.note.isEmpty())
            paint::drawTextLine(painter, QRectF(x, y, textWidth, 17), line.note, sub, muted, Qt::AlignLeading | Qt::AlignVCenter, 0.7);
        // Spans the full line height, so the rate stays vertically centred whether or not the line
        // has a note.
        const QRectF rateRect(rtl ? kPeriodSidePadding : w - kPeriodSidePadding - rateWidth, r.top(), rateWidth, r.height());
        paint::drawTextLine(painter, rateRect, line.rate, rateFont, line.projection ? ctx.color(inkSecondary()) : ink,
                            Qt::AlignTrailing | Qt::AlignVCenter);
    }
    const QRectF add = QRectF(addRect());
    // With no lines the add row is at the top of the card and needs nothing to separate it.
    if (!m_lines.isEmpty()) painter.fillRect(QRectF(kPeriodSidePadding, add.top(), inner, 1), ctx.color(ui::DesignTokens::divider()));
    const double plusX = rtl ? w - kPeriodSidePadding - kPeriodDot : kPeriodSidePadding;
    namespace L = ui::DesignTokens::loans;
    ui::paintSymbol(painter, QRectF(plusX - L::addPlusOutdent, add.center().y() - L::addPlusBox / 2, L::addPlusBox, L::addPlusBox),
                    QStringLiteral("plus"), ui::scaledSize(L::addPlusSize),
                    FontWeight::bold, ctx.accentFill());
    const double textStart = kPeriodSidePadding + kPeriodDot + L::addTextGap;
    // The width left after dot and gap makes the text end at the side padding when reading left to
    // right; right to left it starts from that padding instead.
    const QRectF addText(rtl ? kPeriodSidePadding : textStart, add.top(), inner - kPeriodDot - L::addTextGap, add.height());
    paint::drawTextLine(painter, addText, locale::localize(u"loans.recordRateChange"), kitFont(ui::DesignTokens::typeSize::body, FontWeight::semibold),
                        ctx.accentFill(), Qt::AlignLeading | Qt::AlignVCenter);
}

void MortgagePeriodList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    if (addRect().contains(p)) {
        Q_EMIT addClicked();
        return;
    }
    // Lines meet without overlapping, so at most one contains the point.
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (lineRect(i).contains(p)) {
            // The number sent is the line's position in the list last set. Returning right after
            // matters, since a slot may call setLines and replace the list this loop walks over.
            Q_EMIT periodClicked(qint64(i));
            return;
        }
}

}  // namespace pennrook::features::loans

#include "moc_MortgageDetailParts.cpp"
