/*
 * Paints a list of rows of differing heights in a single widget and supplies the pieces placed
 * around it: a load-more button, a list beside a detail pane, figure cards and a ready-made list
 * card. Row heights start as estimates and become exact as rows come near the view: layout() sets
 * the running tops, measureBetween() corrects them, and painting, hit testing and scrolling read
 * the result. Two caches carry this, m_layout for positions at one width and m_lines for wrapped
 * texts, both filled on demand from const methods. New rows drop the first; a font or language
 * change drops both.
 */
#include "features/admin/kit/AdminKitInbox.h"

#include "features/admin/kit/AdminKitCard.h"
#include "interface/AdminConsoleAccess.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/tokens/Admin.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>
#include <QtCore/QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using ui::FontWeight;

namespace {

constexpr double kTitleSize = T::typeSize::body;
constexpr double kBodySize = T::typeSize::callout;
constexpr double kMetaSize = T::typeSize::footnote;
constexpr double kLineGap = T::admin::inboxLineGap;
constexpr double kInboxGap = T::admin::inboxGap;
constexpr double kCardRadius = T::admin::inboxCardRadius;
// A figure card's title beside its symbol tile, and its figure under both.
constexpr double kStatTitleIndent = T::admin::statTileSide + T::admin::statTileGap;

// The lines `text` wraps into at `width`, at most `maxLines` (0: all); a cut last line ends in "…".
QStringList wrappedLines(const QFont& font, const QString& text, double width, int maxLines)
{
    // Empty text or a width of zero or less gives no lines at all, so a caller that needs room for
    // an empty title adds its own floor of one line.
    QStringList lines;
    if (text.isEmpty() || width <= 0) return lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // With a limit of 3 this holds once two lines are stored; the rest of the text then
        // becomes the third, its line breaks folded into spaces by simplified(). With a limit of 0
        // it never holds and the text is wrapped to its end.
        if (maxLines > 0 && lines.size() == maxLines - 1) {
            // The last line allowed takes the rest of the text, cut to fit.
            const QString rest = text.mid(line.textStart()).simplified();
            lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QFont titleFont(FontWeight weight = FontWeight::semibold) { return ui::kitFont(kTitleSize, weight); }
QFont bodyFont() { return ui::kitFont(kBodySize); }
QFont metaFont() { return ui::kitFont(kMetaSize); }

}  // namespace

// ---- the list ------------------------------------------------------------------------------------

AdminInboxList::AdminInboxList(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ui::followTheme(this);
}

void AdminInboxList::setRows(QList<AdminInboxRow> rows)
{
    m_rows = std::move(rows);
    m_layout.width = -1;
    updateGeometry();
    update();
}

void AdminInboxList::setHighlighted(std::optional<qsizetype> row)
{
    if (m_highlighted == row) return;
    m_highlighted = row;
    update();
}

namespace {

// Only a limit of 1 avoids wrapping: 0 means any number of lines, and 2 or more still needs the
// text laid out. Empty text never counts as wrapping, so it does not cost a row its fixed height.
bool titleWraps(const AdminInboxRow& row) { return !row.title.isEmpty() && row.titleLines != 1; }
bool bodyWraps(const AdminInboxRow& row) { return !row.body.isEmpty() && row.bodyLines != 1; }

// A row's height from its line counts.
double rowHeight(const AdminInboxRow& row, qsizetype titleLines, qsizetype bodyLines, double titleHeight,
                 double bodyHeight, double metaHeight)
{
    // The title takes one line even when it is empty, while an empty body or meta text takes
    // neither a line nor the gap above it.
    double h = std::max<qsizetype>(1, titleLines) * titleHeight;
    if (!row.body.isEmpty()) h += kLineGap + bodyLines * bodyHeight;
    if (!row.meta.isEmpty()) h += kLineGap + metaHeight;
    // The icon tile sets the least height. If the tile were 32 and each margin 10, text 20 high
    // would give a row of 52 and text 50 high a row of 70.
    return std::max(h, AdminInboxList::kTileSize) + 2 * AdminInboxList::kVerticalMargin;
}

// Rows alike in this sense and without wrapping texts come out equally tall, because line heights
// come from fonts shared by the whole list. layout() uses this to keep one height instead of an
// array per row.
bool sameShape(const AdminInboxRow& a, const AdminInboxRow& b)
{
    return a.body.isEmpty() == b.body.isEmpty() && a.meta.isEmpty() == b.meta.isEmpty() &&
           a.titleWeight == b.titleWeight;
}

}  // namespace

qsizetype AdminInboxList::Layout::rowAtY(double y, qsizetype count) const
{
    // Needs at least one row, since the clamp's upper end is count - 1. Positions outside the list
    // give the nearest row, so callers that care about the difference test the bounds themselves.
    if (uniform) return std::clamp<qsizetype>(qsizetype(y / *uniform), 0, count - 1);
    // The row is the one before the first top beyond y. With tops 0, 60, 140 and an end of 200, y
    // = 60 finds 140 at index 2 and gives row 1, so a shared edge belongs to the lower row; y =
    // 200 runs off the end and is clamped to row 2.
    const auto it = std::upper_bound(tops.cbegin(), tops.cend(), y);
    return std::clamp<qsizetype>(qsizetype(it - tops.cbegin()) - 1, 0, count - 1);
}

double AdminInboxList::titleRoom(const AdminInboxRow& row, double textWidth) const
{
    if (row.trailing.isEmpty()) return textWidth;
    // The trailing texts repeat ("Open", a source's label): each is measured once.
    auto known = m_lines.trailingWidths.constFind(row.trailing);
    if (known == m_lines.trailingWidths.cend())
        known = m_lines.trailingWidths.insert(row.trailing, ui::paint::textWidth(m_lines.meta, row.trailing));
    // The trailing text takes at most half the column, and 8 is kept between it and the title. In
    // a column of 400, a trailing text measuring 59 leaves 400 - 60 - 8 = 332 for the title; one
    // of 300 is held to 200 and leaves 192.
    const double trailing = std::min(textWidth / 2, *known + 1);
    return std::max(0.0, textWidth - trailing - 8);
}

const QStringList& AdminInboxList::lines(const QString& text, int maxLines, double width,
                                         std::optional<ui::FontWeight> title) const
{
    // The key holds all that decides the wrapping: text, limit, whole-number width and font. A
    // title's weight is stored plus one, which leaves 0 for the body font. The width is floored
    // for the wrapping too, so 312.2 and 312.9 share one entry and one result.
    TextKey key{text, maxLines, int(width), title ? int(*title) + 1 : 0};
    if (const auto seen = m_lines.byText.constFind(key); seen != m_lines.byText.cend()) return *seen;
    QStringList wrapped = wrappedLines(title ? m_lines.titles[size_t(*title)] : m_lines.body, text, std::floor(width), maxLines);
    // Every line but the last is full: they teach how many characters a line holds.
    for (qsizetype i = 0; i + 1 < wrapped.size(); ++i) {
        // These totals give estimatedHeight() its average line length. A text that fits on one
        // line adds nothing, because a short line does not show how much a full one would hold.
        m_lines.fullLineChars += wrapped[i].size();
        m_lines.fullLines += 1;
    }
    return *m_lines.byText.insert(std::move(key), std::move(wrapped));
}

// Guesses a height without laying out any text, so a long list can be placed cheaply until
// measureRow() replaces the guess. Both end in rowHeight(), so they can differ only in their line
// counts.
double AdminInboxList::estimatedHeight(const AdminInboxRow& row) const
{
    const TextLines& lh = m_lines;
    // The text column is what the margins, the tile and the gap leave, and at least 40, so later
    // divisions and wrapping get a positive width. measureRow(), layout() and paintRow() repeat
    // this sum; if one of them differed, it would look up cached lines under another width.
    const double textWidth = std::max(40.0, m_layout.width - 2 * kSideMargin - kTileSize - kInboxGap);
    // Characters per line: learned from the lines laid out so far, else from the font's average
    // character; a title's semibold letters are taken as a tenth wider.
    const double perLine = m_lines.fullLines > 0
                               ? m_lines.fullLineChars / m_lines.fullLines
                               : textWidth / m_lines.averageChar;
    const auto estimate = [&](const QString& text, int maxLines, double room) -> qsizetype {
        if (text.isEmpty()) return 0;
        if (maxLines == 1) return 1;
        // At 40 characters a line, a body of 95 gives ceil(2.375) = 3 lines; a title, with nine
        // tenths of the column, gives ceil(95 / 36) = 3. Each newline adds one more. A limit of 2
        // would cut either count to 2, while a limit of 0 leaves it alone.
        const qsizetype n = qsizetype(std::ceil(text.size() / std::max(1.0, perLine * room / textWidth))) + text.count(u'\n');
        return std::clamp<qsizetype>(n, 1, maxLines > 0 ? maxLines : n);
    };
    const qsizetype titleLines = titleWraps(row) ? estimate(row.title, row.titleLines, textWidth * 0.9) : 1;
    return rowHeight(row, titleLines, estimate(row.body, row.bodyLines, textWidth), lh.titleHeight, lh.bodyHeight, lh.metaHeight);
}

// Gets the exact height by wrapping the texts through lines(), which also leaves them cached for
// paintRow(). It reads the width in m_layout and the fonts in m_lines, so layout() must have run
// first.
double AdminInboxList::measureRow(qsizetype index) const
{
    const AdminInboxRow& row = m_rows[index];
    const TextLines& lh = m_lines;
    const double textWidth = std::max(40.0, m_layout.width - 2 * kSideMargin - kTileSize - kInboxGap);
    const qsizetype titleLines =
        titleWraps(row) ? lines(row.title, row.titleLines, titleRoom(row, textWidth), row.titleWeight).size() : 1;
    const qsizetype bodyLines =
        row.body.isEmpty() ? 0 : row.bodyLines == 1 ? 1 : lines(row.body, row.bodyLines, textWidth, std::nullopt).size();
    return rowHeight(row, titleLines, bodyLines, lh.titleHeight, lh.bodyHeight, lh.metaHeight);
}

const AdminInboxList::Layout& AdminInboxList::layout(int width) const
{
    // Positions are kept for one width at a time; the -1 that setRows() and changeEvent() store
    // matches no real width and forces a rebuild. The reference returned is to the shared
    // m_layout, so later measuring shows through it, and a call with another width replaces its
    // contents.
    if (m_layout.width == width) return m_layout;
    m_layout = Layout{width, std::nullopt, {}, {}, {}};
    const QFont body = bodyFont();
    // What was laid out at this width and font is reused; the rest is estimated now and laid out
    // when it comes near the view. Texts of rows that are gone are let go once they outnumber the rows.
    if (m_lines.width != width || m_lines.body != body || m_lines.byText.size() > 2 * m_rows.size() + 64) {
        // With 10 rows the cache is emptied once it holds more than 84 texts, a check made only
        // when positions are rebuilt. The learned line length goes with it, so the next estimates
        // start again from the font's average character.
        m_lines = TextLines{};
        m_lines.width = width;
        m_lines.body = body;
        m_lines.meta = metaFont();
        for (const FontWeight weight : {FontWeight::regular, FontWeight::medium, FontWeight::semibold, FontWeight::bold})
            m_lines.titles[size_t(weight)] = titleFont(weight);
        m_lines.titleHeight = ui::paint::lineHeight(titleFont());
        m_lines.bodyHeight = ui::paint::lineHeight(body);
        m_lines.metaHeight = ui::paint::lineHeight(m_lines.meta);
        m_lines.averageChar = std::max(1.0, QFontMetricsF(body).averageCharWidth());
    }
    const TextLines& lh = m_lines;
    // Gives the height of a row that needs no wrapping, and nothing for one that does.
    const auto fixed = [&](const AdminInboxRow& row) -> std::optional<double> {
        if (titleWraps(row) || bodyWraps(row)) return std::nullopt;
        return rowHeight(row, 1, row.body.isEmpty() ? 0 : 1, lh.titleHeight, lh.bodyHeight, lh.metaHeight);
    };
    const bool oneHeight = m_rows.isEmpty() || std::all_of(m_rows.cbegin(), m_rows.cend(), [&](const AdminInboxRow& row) {
                               return sameShape(row, m_rows.front()) && !titleWraps(row) && !bodyWraps(row);
                           });
    if (oneHeight) {
        // One height stands for all rows and the arrays stay empty, so code must test `uniform`
        // before it reads tops, heights or measured. An empty list gets 0, which rowAtY() would
        // divide by; that is why callers turn an empty list away first.
        m_layout.uniform = m_rows.isEmpty() ? 0.0 : *fixed(m_rows.front());
        return m_layout;
    }
    const double textWidth = std::max(40.0, width - 2 * kSideMargin - kTileSize - kInboxGap);
    m_layout.heights.reserve(m_rows.size());
    m_layout.measured.assign(m_rows.size(), false);
    // One entry more than there are rows: the last is the end of the list and so its whole height.
    m_layout.tops.reserve(m_rows.size() + 1);
    double y = 0;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const AdminInboxRow& row = m_rows[i];
        double h;
        if (const auto f = fixed(row)) {
            h = *f;
            m_layout.measured[i] = true;
        } else {
            // A row whose texts were all laid out before is measured already.
            const bool titleSeen = !titleWraps(row) ||
                                   m_lines.byText.contains(TextKey{row.title, row.titleLines,
                                                                   int(titleRoom(row, textWidth)), int(row.titleWeight) + 1});
            // These keys must match the ones lines() makes, down to the cast of the width and the
            // 0 for the body font, or known texts would be taken for new ones.
            const bool bodySeen = !bodyWraps(row) || m_lines.byText.contains(TextKey{row.body, row.bodyLines, int(textWidth), 0});
            m_layout.measured[i] = titleSeen && bodySeen;
            // Only a row with all its wrapped texts in the cache is measured here, so a rebuild
            // wraps nothing new. If one text is unknown, the whole row is estimated.
            h = m_layout.measured[i] ? measureRow(i) : estimatedHeight(row);
        }
        m_layout.tops.append(y);
        m_layout.heights.append(h);
        y += h;
    }
    m_layout.tops.append(y);
    return m_layout;
}

double AdminInboxList::measureBetween(double from, double to, bool fromAnchor) const
{
    // Rows of one height are exact from the start, so there is nothing to measure and nothing
    // moves.
    if (m_layout.uniform || m_rows.isEmpty()) return 0;
    Layout& l = m_layout;
    const qsizetype count = m_rows.size();
    // The anchor is the row at `from`, and the result is how far its top moved. With rows at 0,
    // 60, 120 and 180 and `from` at 120, a second row that measures 84 instead of 60 moves the
    // anchor to 144 and gives 24. With `fromAnchor` measuring starts at the anchor itself, which
    // keeps its top, so the result is 0.
    const qsizetype anchor = l.rowAtY(std::max(0.0, from), count);
    const double anchorTop = l.tops[anchor];
    qsizetype row = fromAnchor ? anchor : l.rowAtY(std::max(0.0, from - kMeasureAhead), count);
    qsizetype firstChanged = -1;
    double y = l.tops[row];
    // The rows are measured one by one from the first, each top following the heights above it,
    // until the rows reach past `to`.
    for (; row < count && y <= to + kMeasureAhead; ++row) {
        l.tops[row] = y;
        if (!l.measured[row]) {
            l.measured[row] = true;
            const double h = measureRow(row);
            // A measured height equal to the estimate leaves later tops valid. Only a real
            // difference is noted, so a pass over well-guessed rows ends without touching the rest
            // of the list.
            if (h != l.heights[row] && firstChanged < 0) firstChanged = row;
            l.heights[row] = h;
        }
        y += l.heights[row];
    }
    if (firstChanged < 0) return 0;
    // Rows past the measured stretch keep their heights, estimated or not, and only slide to
    // follow the rows above. This runs through to the end of the list, hence the early return when
    // nothing changed.
    for (; row < count; ++row) {
        l.tops[row] = y;
        y += l.heights[row];
    }
    l.tops[count] = y;
    return l.tops[anchor] - anchorTop;
}

bool AdminInboxList::isMeasured(qsizetype row) const
{
    if (row < 0 || row >= m_rows.size()) return false;
    // layout() comes before the look at `measured` because, after setRows(), the old array still
    // describes the previous rows.
    const Layout& l = layout(width());
    return l.uniform || l.measured[row];
}

QScrollArea* AdminInboxList::enclosingScrollArea() const
{
    // A scroll area counts only if this list lies inside the widget it scrolls; being somewhere
    // below the area, as its scroll bars are, is not enough. The nearest such area wins.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget() && area->widget()->isAncestorOf(this))
            return area;
    return nullptr;
}

std::optional<QRect> AdminInboxList::viewedRect() const
{
    if (!m_view) return std::nullopt;
    const QWidget* viewport = m_view->viewport();
    // The visible part in the list's own coordinates. If the list starts 300 above the viewport's
    // top edge, the rectangle's top is 300; if something else is shown above the list, the top is
    // negative, so callers raise it to 0.
    return QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size());
}

int AdminInboxList::heightForWidth(int width) const
{
    // The answer is partly an estimate until the rows have been near the view, so it can change at
    // the same width. viewMoved() and paintEvent() call updateGeometry() when the total differs,
    // which makes the enclosing layout ask again.
    const Layout& l = layout(width);
    if (m_rows.isEmpty()) return 0;
    // The rows in view (or the first screens of a list without one) are laid out; the rows above
    // them are left for when they are scrolled to, so that what is shown does not move.
    const QRect viewed = viewedRect().value_or(QRect(0, 0, width, int(kUnviewedWindow)));
    measureBetween(std::max(0, viewed.top()), viewed.bottom(), true);
    return ui::ceilInt(l.bottom(m_rows.size() - 1));
}

QSize AdminInboxList::sizeHint() const
{
    // Before the list has a width, 600 stands in for it, since a height can only be worked out for
    // some width.
    const int w = width() > 0 ? width() : 600;
    return {w, heightForWidth(w)};
}

QRect AdminInboxList::rowRect(qsizetype row) const
{
    if (row < 0 || row >= m_rows.size()) return {};
    const Layout& l = layout(width());
    // An estimated row is measured before its rectangle is given out, so the height is exact. It
    // is its own anchor here: its top stays put and only the rows below it can move.
    if (!l.uniform && !l.measured[row]) measureBetween(l.top(row), l.top(row), true);
    return QRectF(0, l.top(row), width(), l.bottom(row) - l.top(row)).toAlignedRect();
}

std::optional<qsizetype> AdminInboxList::rowAt(QPoint position) const
{
    if (m_rows.isEmpty() || position.y() < 0) return std::nullopt;
    const Layout& l = layout(width());
    // Points below the last row must be refused here, because rowAtY() would clamp them onto that
    // row.
    if (position.y() >= l.bottom(m_rows.size() - 1)) return std::nullopt;
    return l.rowAtY(position.y(), m_rows.size());
}

void AdminInboxList::followView()
{
    QScrollArea* area = enclosingScrollArea();
    // Safe to call repeatedly: the same area changes nothing, so the scroll bar is not connected
    // twice. For a different area, the old bar's connections and the viewport's filter are removed
    // before the new ones are set.
    if (area == m_view) return;
    if (m_view) {
        m_view->verticalScrollBar()->disconnect(this);
        m_view->viewport()->removeEventFilter(this);
    }
    m_view = area;
    if (!area) return;
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &AdminInboxList::viewMoved);
    connect(area, &QObject::destroyed, this, [this] { m_view = nullptr; });
    area->viewport()->installEventFilter(this);
}

void AdminInboxList::viewMoved()
{
    const auto viewed = viewedRect();
    // Setting the scroll bar below emits valueChanged and comes back here; m_settling stops that
    // inner call, so one correction does not start another.
    if (!viewed || m_settling || m_rows.isEmpty()) return;
    layout(width());
    const double before = m_layout.uniform ? 0 : m_layout.tops.back();
    // Measuring starts above the view here, unlike in painting, so rows about to be scrolled to
    // are exact before they appear. The result is the shift those rows give to the one at the top
    // of the view.
    const double moved = measureBetween(std::max(0, viewed->top()), viewed->bottom(), false);
    if (m_layout.uniform || m_layout.tops.back() == before) return;
    // Rows above the view measured taller or shorter than estimated: the view follows them, so the
    // row at its top stays where it was on the screen.
    if (const int by = int(std::lround(moved)); by != 0) {
        QScrollBar* bar = m_view->verticalScrollBar();
        const QScopedValueRollback settling(m_settling, true);
        // The maximum is raised first because setValue() is held to it, and the list has not yet
        // been given its new height. If the rows above measure 24 taller at a scroll value of
        // 1000, the value becomes 1024 and the same row stays at the top.
        bar->setMaximum(std::max(bar->maximum(), bar->value() + by));
        bar->setValue(bar->value() + by);
    }
    updateGeometry();
    update();
}

bool AdminInboxList::event(QEvent* event)
{
    // ParentChange reaches only the widget that was moved, not its children. When a container
    // already holding the list is put into a scroll area, as in makeAdminListCard(), it is the
    // Show event that finds the area.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) followView();
    return QWidget::event(event);
}

bool AdminInboxList::eventFilter(QObject* watched, QEvent* event)
{
    // A viewport of a new size can reveal rows without any scrolling. The call is queued because
    // the filter runs before the viewport has handled its own resize. The event is passed on, not
    // swallowed.
    if (m_view && watched == m_view->viewport() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &AdminInboxList::viewMoved, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void AdminInboxList::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    if (m_rows.isEmpty()) return;
    const QRect dirty = event->rect();
    const QRectF card(rect());
    // The card's corners lie at its ends: a repaint away from them is a plain rectangle. Near them,
    // the outline is the card's only around what is repainted (its cut ends well outside), so a
    // card as tall as ten thousand rows costs what one screen of it costs.
    const bool nearCorners = dirty.top() < kCardRadius || dirty.bottom() > height() - kCardRadius;
    const double reach = 2 * kCardRadius;
    // The 1 is there because QRect::bottom() is the last row of pixels, not the edge below it.
    // With a radius of 16, a repaint of 0 to 99 in a very tall list gives an outline from 0 to
    // 132, so the rounding at its lower end falls outside what is repainted.
    const QRectF shown(card.left(), std::max(card.top(), dirty.top() - reach), card.width(),
                       std::min(card.bottom(), dirty.bottom() + 1 + reach) - std::max(card.top(), dirty.top() - reach));
    const QPainterPath outline = nearCorners ? ui::paint::continuousRect(shown, kCardRadius) : QPainterPath();
    if (nearCorners) ui::paint::fillPath(painter, outline, ctx.color(T::cardSurface()));
    else painter.fillRect(QRectF(dirty).intersected(card), ctx.color(T::cardSurface()));
    const Layout& l = layout(width());
    // The rows in the dirty rectangle are laid out (any not yet) and drawn; rows under them that
    // moved are drawn again, and the list takes its new height.
    const double before = l.uniform ? 0 : l.tops.back();
    // Measuring from the row at the top of the repaint keeps that row in place, so what is already
    // on screen above it stays right. `l` refers to the same m_layout and shows the corrected tops
    // at once.
    measureBetween(std::max(0, dirty.top()), dirty.bottom(), true);
    if (!l.uniform && l.tops.back() != before) {
        updateGeometry();
        update(QRect(0, dirty.bottom(), width(), height() - dirty.bottom()));
    }
    qsizetype row = l.rowAtY(std::max(0, dirty.top()), m_rows.size());
    painter.save();
    // Near the ends a row is clipped to the rounded outline; elsewhere the card's edges are
    // straight and the clip is spared.
    if (nearCorners) painter.setClipPath(outline);
    for (; row < m_rows.size() && l.top(row) <= dirty.bottom(); ++row)
        paintRow(painter, row, QRectF(0, l.top(row), width(), l.bottom(row) - l.top(row)), row == 0,
                 m_highlighted && *m_highlighted == row, ctx);
    painter.restore();
}

void AdminInboxList::paintRow(QPainter& painter, qsizetype index, const QRectF& rect, bool first, bool highlighted,
                              const ui::PaintContext& ctx) const
{
    const AdminInboxRow& row = m_rows[index];
    const bool rtl = ctx.rightToLeft();
    // The selected row: the accent at 18 % behind it, in corners of 14.
    if (highlighted)
        ui::paint::fillPath(painter,
                            ui::paint::continuousRect(rect.adjusted(T::admin::inboxHighlightInset, T::admin::inboxHighlightTopInset,
                                                                    -T::admin::inboxHighlightInset, -T::admin::inboxHighlightTopInset),
                                                      T::admin::inboxHighlightRadius),
                            ui::withOpacity(ctx.accentFill(), 0.18));
    // Rows are laid out for both directions by hand: left to right the tile is at the left and the
    // text after it, right to left the tile is at the right and the text begins at the inner left
    // edge.
    const QRectF inner = rect.adjusted(kSideMargin, kVerticalMargin, -kSideMargin, -kVerticalMargin);
    const double textWidth = std::max(40.0, m_layout.width - 2 * kSideMargin - kTileSize - kInboxGap);
    const double textLeft = rtl ? inner.left() : inner.left() + kTileSize + kInboxGap;
    if (!first) {
        // The divider starts where the text column starts and stops short by the side margin.
        const double from = rtl ? rect.left() + kSideMargin : textLeft;
        const double to = rtl ? inner.right() - kTileSize - kInboxGap : rect.right() - kSideMargin;
        painter.fillRect(QRectF(from, rect.top(), to - from, T::dividerLine::thickness), ctx.color(T::divider()));
    }
    // A row without a tint function of its own gets the accent colour.
    const QColor tint = row.tint ? row.tint(ctx) : ctx.accentFill();
    const QRectF tile(rtl ? inner.right() - kTileSize : inner.left(), rect.center().y() - kTileSize / 2, kTileSize,
                      kTileSize);
    ui::IconTile::paintTile(painter, tile, row.symbol, tint, T::admin::inboxTileRadius, ctx.direction);

    // The lines laid out when the row was measured.
    const QStringList noLines;
    const QStringList& titleLines =
        titleWraps(row) ? lines(row.title, row.titleLines, titleRoom(row, textWidth), row.titleWeight) : noLines;
    const QStringList& bodyLines = bodyWraps(row) ? lines(row.body, row.bodyLines, textWidth, std::nullopt) : noLines;

    // The title line: the title, the unread dot, the subtitle, and the trailing text at the end.
    const QFont& tf = m_lines.titles[size_t(row.titleWeight)];
    const double lh = m_lines.titleHeight;
    const QFont& bf = m_lines.body;
    const double bh = m_lines.bodyHeight;
    const QFont& mf = m_lines.meta;
    double y = inner.top();
    const double contentHeight = rect.height() - 2 * kVerticalMargin;
    double textHeight = std::max<qsizetype>(1, titleLines.size()) * lh;
    if (!row.body.isEmpty()) textHeight += kLineGap + (row.bodyLines == 1 ? 1 : bodyLines.size()) * bh;
    if (!row.meta.isEmpty()) textHeight += kLineGap + m_lines.metaHeight;
    // The text block is centred when the tile is taller than it: a block of 20 beside a tile of 32
    // starts 6 lower. textHeight adds up the same parts as rowHeight(), so taller text gets no
    // offset.
    y += std::max(0.0, (contentHeight - textHeight) / 2);

    // The same half-column cap and extra 1 as in titleRoom(); the two must agree, or a wrapped
    // title could run into the trailing text.
    const double trailingWidth = row.trailing.isEmpty() ? 0 : std::min(textWidth / 2, ui::paint::textWidth(mf, row.trailing) + 1);
    const QColor trailingColor = row.trailingTint ? row.trailingTint(ctx) : ctx.color(T::inkTertiary());
    if (trailingWidth > 0)
        ui::paint::drawTextLine(painter, QRectF(rtl ? textLeft : textLeft + textWidth - trailingWidth, y, trailingWidth, lh),
                                row.trailing, mf, trailingColor, Qt::AlignTrailing | Qt::AlignVCenter);
    // A wrapped title takes its lines alone; the unread dot and the subtitle are drawn only beside
    // a title limited to one line or an empty one.
    if (titleWraps(row)) {
        const double room = titleRoom(row, textWidth);
        const double x = rtl ? textLeft + textWidth - room : textLeft;
        for (const QString& line : titleLines) {
            ui::paint::drawTextLine(painter, QRectF(x, y, room, lh), line, tf, ctx.color(T::inkPrimary()),
                                    Qt::AlignLeading | Qt::AlignVCenter);
            y += lh;
        }
    } else {
        const double room = std::max(0.0, textWidth - trailingWidth - (trailingWidth > 0 ? 8 : 0));
        const double dotRoom = row.unread ? T::admin::inboxDotRoom : 0;
        // The subtitle may take up to a third of the room and the title is held to the rest. With
        // room for 300, no dot and a subtitle of 140, the subtitle gets 100 and the title at most
        // 300 - 100 - 6 = 194. A shorter title keeps its own width, so the subtitle follows it
        // closely.
        const double subtitleWidth = row.subtitle.isEmpty() ? 0 : std::min(room / 3, ui::paint::textWidth(mf, row.subtitle) + 1);
        const double titleWidth = std::min(ui::paint::textWidth(tf, row.title) + 1,
                                           std::max(0.0, room - dotRoom - (subtitleWidth > 0 ? subtitleWidth + 6 : 0)));
        const double titleX = rtl ? textLeft + textWidth - titleWidth : textLeft;
        ui::paint::drawTextLine(painter, QRectF(titleX, y, titleWidth, lh), row.title, tf, ctx.color(T::inkPrimary()),
                                Qt::AlignLeading | Qt::AlignVCenter);
        // `after` is the distance from the start of the title to the subtitle. It grows by the
        // dot's room only when the dot is drawn, and in right-to-left rows it is counted from the
        // right edge.
        double after = titleWidth + T::admin::inboxDotGap;
        if (row.unread) {
            constexpr double gap = T::admin::inboxDotGap, radius = T::admin::inboxDotRadius;
            const double cx = rtl ? titleX - gap - radius : titleX + titleWidth + gap + radius;
            painter.setPen(Qt::NoPen);
            painter.setBrush(ctx.accentFill());
            painter.drawEllipse(QPointF(cx, y + lh * 0.35), radius, radius);
            after += dotRoom;
        }
        if (subtitleWidth > 0) {
            const double sx = rtl ? textLeft + textWidth - after - subtitleWidth : textLeft + after;
            ui::paint::drawTextLine(painter, QRectF(sx, y, subtitleWidth, lh), row.subtitle, mf, ctx.color(T::inkTertiary()),
                                    Qt::AlignLeading | Qt::AlignVCenter);
        }
        y += lh;
    }

    if (!row.body.isEmpty()) {
        y += kLineGap;
        const auto drawBody = [&](const QString& line) {
            ui::paint::drawTextLine(painter, QRectF(textLeft, y, textWidth, bh), line, bf, ctx.color(T::inkSecondary()),
                                    Qt::AlignLeading | Qt::AlignVCenter);
            y += bh;
        };
        // A body limited to one line was never wrapped, so its whole text is handed over as one
        // line; otherwise the cached lines are drawn, each moving y down by one line height.
        if (row.bodyLines == 1) drawBody(row.body);
        else for (const QString& line : bodyLines) drawBody(line);
    }
    if (!row.meta.isEmpty()) {
        y += kLineGap;
        ui::paint::drawTextLine(painter, QRectF(textLeft, y, textWidth, m_lines.metaHeight), row.meta, mf,
                                ctx.color(T::inkSecondary()), Qt::AlignLeading | Qt::AlignVCenter);
    }
}

void AdminInboxList::mouseReleaseEvent(QMouseEvent* event)
{
    // The row is the one under the pointer at release. With clicking off, or for another button,
    // the event goes to the base class.
    if (!m_clickable || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    if (const auto row = rowAt(event->position().toPoint())) Q_EMIT rowClicked(*row);
}

void AdminInboxList::contextMenuEvent(QContextMenuEvent* event)
{
    // Works whether or not rows are clickable, and does nothing below the last row. The global
    // position is passed along so that a menu can be opened at the pointer.
    if (const auto row = rowAt(event->pos())) Q_EMIT rowMenuRequested(*row, event->globalPos());
}

void AdminInboxList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The height depends on the width, so the parent layout has to ask again. The positions need
    // no reset: layout() sees the new width by itself.
    updateGeometry();
}

void AdminInboxList::changeEvent(QEvent* event)
{
    // A new text size or language changes every row's height.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange) {
        // The wrapped texts must go as well as the positions, because lines measured in the old
        // font would no longer fit. setRows() keeps them, so texts that stay in the list are not
        // wrapped again.
        m_layout.width = -1;
        m_lines = {};
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

// ---- load more -----------------------------------------------------------------------------------

AdminLoadMoreButton::AdminLoadMoreButton(const QString& title, app::AdminConsoleAccess& console,
                                         std::function<void()> action, QWidget* parent)
    : KitButton(parent), m_title(title), m_console(console)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The state is checked again on the click, in case loading has begun and follow() has not yet
    // disabled the button. The console is held by reference and must outlive the button, and
    // `action` must hold a function, as it is called without a test.
    connect(this, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        if (!m_console.isLoadingMore()) action();
    });
    connect(&console, &app::AdminConsoleAccess::progressChanged, this, &AdminLoadMoreButton::follow);
    follow();
}

QString AdminLoadMoreButton::shownTitle() const
{
    return m_console.isLoadingMore() ? QStringLiteral("Loading\u2026") : m_title;
}

void AdminLoadMoreButton::follow()
{
    // The button follows the console alone: each progress signal sets whether it is enabled, its
    // label and its look, so callers need not reset it when loading ends. The constructor calls
    // this once for a console that is already loading.
    setEnabled(!m_console.isLoadingMore());
    setLabel(shownTitle());
    update();
}

QSize AdminLoadMoreButton::sizeHint() const
{
    return {ui::ceilInt(ui::paint::textWidth(ui::kitFont(T::typeSize::callout, FontWeight::semibold), shownTitle())) + 2 * T::admin::loadMorePadding, T::admin::loadMoreHeight};
}

void AdminLoadMoreButton::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QColor ink = isEnabled() ? ctx.accentFill() : ui::withOpacity(ctx.accentFill(), 0.5);
    ui::paint::drawTextLine(painter, QRectF(rect()), shownTitle(), ui::kitFont(T::typeSize::callout, FontWeight::semibold), ink,
                            Qt::AlignCenter);
}

// ---- list and detail -----------------------------------------------------------------------------

double adminDetailPaneWidth(double width, double lowest, double highest, double share)
{
    // The share is raised to `lowest` first and cut to `highest` last, so `highest` wins if the
    // two conflict. With a share of 0.4 and limits of 320 and 380, 600 left after the gap gives
    // 240, raised to 320, and 1000 gives 400, cut to 380.
    return std::min(std::max((width - AdminListDetail::kGap) * share, lowest), highest);
}

AdminListDetail::AdminListDetail(const T::admin::ListDetail& widths, QWidget* list, QWidget* parent)
    : QWidget(parent), m_lowest(widths.lowest), m_highest(widths.highest), m_share(widths.share)
{
    setMinimumHeight(T::admin::inboxMinHeight);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(kGap);
    // The list card takes the frame's height (it scrolls inside itself), as the pane does.
    m_row->addWidget(list, 1);
    m_pane = new QScrollArea(this);
    ui::scrollToContentStops(m_pane);
    m_pane->setObjectName(QStringLiteral("admin.detailPane"));
    m_pane->setWidgetResizable(true);
    m_pane->setFrameShape(QFrame::NoFrame);
    m_pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pane->viewport()->setAutoFillBackground(false);
    m_pane->setAutoFillBackground(false);
    m_pane->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // With no stretch and the fixed width from fitPane(), the pane keeps its size and the list
    // takes the remaining width. While the pane is hidden the layout gives it no room, so the list
    // has the whole row.
    m_row->addWidget(m_pane, 0);
    m_pane->hide();
    fitPane();
}

void AdminListDetail::setDetail(QWidget* detail)
{
    // Setting the detail already shown changes nothing, which keeps its scroll position and avoids
    // deleting a widget that is about to be shown again.
    if (m_detail == detail) return;
    // The pane's widget is the holder made below, and deleting it deletes the old detail too, so a
    // caller must not use a detail after replacing it. The deletion is deferred, which lets a
    // handler inside the old detail ask for the change and still finish.
    if (QWidget* old = m_pane->takeWidget()) old->deleteLater();
    m_detail = detail;
    if (detail) {
        // The detail sits at the top of the pane and only scrolls when it is taller.
        auto* holder = new QWidget;
        holder->setAutoFillBackground(false);
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(detail);
        column->addStretch(1);
        m_pane->setWidget(holder);
    }
    // A null detail closes the pane.
    m_pane->setVisible(detail != nullptr);
}

void AdminListDetail::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitPane();
}

void AdminListDetail::fitPane()
{
    m_pane->setFixedWidth(int(adminDetailPaneWidth(width(), m_lowest, m_highest, m_share)));
}

// ---- statistic card ------------------------------------------------------------------------------

AdminStatCard::AdminStatCard(const QString& title, const QString& systemImage, const ui::AdaptiveColor& color,
                             QWidget* parent)
    : QWidget(parent), m_title(title), m_systemImage(systemImage), m_color(color)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::followTheme(this);
}

void AdminStatCard::setFigure(const QString& value, const QString& caption, std::optional<ui::AdaptiveColor> valueColor)
{
    // The card's size hint depends on line heights alone and not on these texts, so a repaint is
    // enough. Without a value colour the figure is drawn in the primary ink.
    m_value = value;
    m_caption = caption;
    m_valueColor = std::move(valueColor);
    update();
}

QSize AdminStatCard::sizeHint() const
{
    // The sum follows the order in paintEvent(): padding, title tile with its gap, value, caption
    // gap, caption, padding. A change to one has to be made in the other, or the caption would be
    // cut off or leave a gap.
    const double h = T::admin::statCardPadding + kStatTitleIndent + ui::paint::lineHeight(ui::kitFont(T::admin::figureValueTextSize, FontWeight::bold)) +
                     T::admin::statCaptionGap + ui::paint::lineHeight(ui::kitFont(T::typeSize::footnote)) + T::admin::statCardPadding;
    return {200, ui::ceilInt(h)};
}

QSize AdminStatCard::minimumSizeHint() const { return {140, sizeHint().height()}; }

void AdminStatCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    paintAdminCardSurface(painter, *this, T::admin::cardRadius);
    const QRectF r = QRectF(rect()).adjusted(T::admin::statCardPadding, T::admin::statCardPadding, -T::admin::statCardPadding,
                                             -T::admin::statCardPadding);
    const bool rtl = ctx.rightToLeft();
    constexpr double tileSide = T::admin::statTileSide;
    ui::IconTile::paintTile(painter, QRectF(rtl ? r.right() - tileSide : r.left(), r.top(), tileSide, tileSide), m_systemImage,
                            ctx.color(m_color), T::admin::statTileRadius, ctx.direction);
    const QFont titleFont = ui::kitFont(T::typeSize::footnote, FontWeight::semibold);
    ui::paint::drawTextLine(painter, QRectF(rtl ? r.left() : r.left() + kStatTitleIndent, r.top(), r.width() - kStatTitleIndent, tileSide), m_title,
                            titleFont, ctx.color(T::inkSecondary()), Qt::AlignLeading | Qt::AlignVCenter);
    const QFont valueFont = ui::kitFont(T::admin::figureValueTextSize, FontWeight::bold);
    // The title's indent serves here as a vertical offset: the tile is square, so its side plus
    // the gap clears it downwards just as it does sideways.
    double y = r.top() + kStatTitleIndent;
    const double vh = ui::paint::lineHeight(valueFont);
    ui::paint::drawTextLine(painter, QRectF(r.left(), y, r.width(), vh), m_value, valueFont,
                            ctx.color(m_valueColor.value_or(T::inkPrimary())), Qt::AlignLeading | Qt::AlignVCenter, 0.7);
    y += vh + T::admin::statCaptionGap;
    const QFont captionFont = ui::kitFont(T::typeSize::footnote);
    ui::paint::drawTextLine(painter, QRectF(r.left(), y, r.width(), ui::paint::lineHeight(captionFont)), m_caption, captionFont,
                            ctx.color(T::inkTertiary()), Qt::AlignLeading | Qt::AlignVCenter);
}

QWidget* adminSecondaryText(const QString& text, QWidget* parent)
{
    return new ui::ThemedLabel(text, T::typeSize::callout, FontWeight::regular, T::inkSecondary(), ui::TextLines::wrapped, parent);
}

}  // namespace pennrook::features::admin

namespace pennrook::features::admin {

QWidget* adminDetailHead(const QList<QWidget*>& marks, const QString& message, double messageSize, QWidget* parent)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::ml);
    auto* line = new QHBoxLayout;
    line->setSpacing(T::spacing::s);
    for (QWidget* mark : marks) {
        // The marks pass to the content widget, which then owns them, so they must not be null or
        // be deleted elsewhere while the head exists. The stretch added after them keeps them at
        // the leading edge.
        mark->setParent(content);
        line->addWidget(mark, 0, Qt::AlignVCenter);
    }
    line->addStretch(1);
    column->addLayout(line);
    auto* text = new ui::ThemedLabel(message, messageSize, ui::FontWeight::medium, ui::DesignTokens::inkPrimary(),
                                     ui::TextLines::wrapped, content);
    text->setObjectName(QStringLiteral("admin.detailMessage"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(text);
    auto* tile = new ui::Tile(content, T::tile::padding, T::tile::radius, false, parent);
    return tile;
}

QWidget* adminButtonRow(const QList<QWidget*>& buttons, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(T::spacing::ml);
    for (QWidget* button : buttons) {
        button->setParent(row);
        // Equal stretch shares the width evenly between the buttons, and each button becomes a
        // child of the row.
        line->addWidget(button, 1);
    }
    return row;
}

}  // namespace pennrook::features::admin

namespace pennrook::features::admin {

AdminListCard makeAdminListCard(const QString& name, const QString& emptyText, const QString& loadMoreTitle,
                                app::AdminConsoleAccess& console, std::function<void()> loadMore, QWidget* parent)
{
    // The returned pointers only give access to the parts: all of them are children of the card
    // and go with it. The empty text, the list and the button are all added here and none is
    // hidden, so which of them shows is left to the caller.
    AdminListCard parts;
    parts.card = new QWidget(parent);
    parts.card->setObjectName(name);
    auto* column = new QVBoxLayout(parts.card);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(parts.card);
    ui::scrollToContentStops(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    // The inner widget follows the viewport's width, so the list is given a new width, and wraps
    // its rows anew, when the card is resized.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget;
    inner->setAutoFillBackground(false);
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, 0, 0, 0);
    innerColumn->setSpacing(T::spacing::m);
    parts.emptyText = new ui::ThemedLabel(emptyText, T::typeSize::callout, ui::FontWeight::regular, ui::DesignTokens::inkSecondary(),
                                          ui::TextLines::single, inner);
    parts.emptyText->setObjectName(name + QStringLiteral(".empty"));
    parts.emptyText->setAlignment(Qt::AlignCenter);
    parts.emptyText->setMinimumHeight(T::admin::inboxEmptyMinHeight);
    innerColumn->addWidget(parts.emptyText);
    // The list is made before its container enters the scroll area, so it finds that area when it
    // is shown. From then on it measures rows as they are scrolled near.
    parts.list = new AdminInboxList(inner);
    parts.list->setObjectName(name + QStringLiteral(".rows"));
    parts.list->setClickable(true);
    innerColumn->addWidget(parts.list);
    parts.loadMore = new AdminLoadMoreButton(loadMoreTitle, console, std::move(loadMore), inner);
    parts.loadMore->setObjectName(name + QStringLiteral(".loadMore"));
    innerColumn->addWidget(parts.loadMore);
    // The stretch takes up spare height, so a short list stays at the top with the button directly
    // below it.
    innerColumn->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll);
    return parts;
}

}  // namespace pennrook::features::admin

#include "moc_AdminKitInbox.cpp"
