/*
 * Shows admin records as one self-painted list and supplies what stands around it: a load-more
 * button, a split of list and detail, a figure card and builders that assemble such pieces. The
 * list has no widget per row: setRows() stores the rows and drops the cached layout, and the next
 * size query, hit test or paint rebuilds it for its width through layout(). Row heights are worked
 * out there while paintRow() places the texts, so both must agree on fonts, gaps and text width.
 * Line counts of wrapped bodies sit in a second cache that outlasts setRows(). The button follows
 * the console's loading state through its progressChanged signal.
 */
#include "features/admin/AdminKitInbox.h"

#include "interface/AdminConsoleAccess.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using ui::FontWeight;

namespace {

// The text sizes of a row's title, body and meta line. Measuring and painting both reach them
// through titleFont(), bodyFont() and metaFont(), so a change here moves heights and drawing
// together.
constexpr double kTitleSize = 14.5;
constexpr double kBodySize = 13.5;
constexpr double kMetaSize = 12.5;
// kLineGap stands above the body and above the meta line when they are present; kGap parts the
// symbol tile from the text column. Both enter the height sums in layout() and the positions in
// paintRow().
constexpr double kLineGap = 3;
constexpr double kGap = 12;
constexpr double kCardRadius = 18;

// The lines `text` wraps into at `width`, at most `maxLines` (0: all); a cut last line ends in "…".
QStringList wrappedLines(const QFont& font, const QString& text, double width, int maxLines)
{
    QStringList lines;
    // No text or no width gives no lines, so the loop below never lays out against a width of
    // zero.
    if (text.isEmpty() || width <= 0) return lines;
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks between words where it can and inside a word where it must, so one long address or
    // identifier still stays within the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // True once one line is left to fill. With maxLines 3 it fires when two lines are stored:
        // the third takes everything from its start onward, elided, and the loop ends there. With
        // 1 it fires on the first line.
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

// How many lines `text` takes at `width`, at most `maxLines` (0: all): a text narrower than the
// width is one line, a wider one with room for two at most is two, without laying it out.
qsizetype lineCount(const QFont& font, const QString& text, double width, int maxLines)
{
    if (text.isEmpty()) return 0;
    // A text with a line break is kept out of this shortcut, because its advance as a single run
    // says nothing about the lines it needs.
    if (!text.contains(u'\n') && QFontMetricsF(font).horizontalAdvance(text) <= width) return 1;
    // For a limit of 1 or 2 the answer is known once the text failed to fit on one line: it fills
    // the limit. A limit of 0 or of 3 and more needs the real layout.
    if (maxLines == 1 || maxLines == 2) return maxLines;
    return wrappedLines(font, text, width, maxLines).size();
}

QFont titleFont() { return ui::kitFont(kTitleSize, FontWeight::semibold); }
QFont bodyFont() { return ui::kitFont(kBodySize); }
QFont metaFont() { return ui::kitFont(kMetaSize); }

}  // namespace

// ---- the list ------------------------------------------------------------------------------------

AdminInboxList::AdminInboxList(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ui::followTheme(this);
}

// Dropping the layout is enough to have heights recomputed; m_lineCounts stays, so bodies already
// measured at this width are not wrapped again when a further page is added. The highlight is a
// position and is left as it was, so it may now point at another row.
void AdminInboxList::setRows(QList<AdminInboxRow> rows)
{
    m_rows = std::move(rows);
    // No real width is -1, so the next call of layout() misses the cache.
    m_layout.width = -1;
    updateGeometry();
    update();
}

void AdminInboxList::setHighlighted(std::optional<qsizetype> row)
{
    // Setting the same row again costs no repaint. A position beyond the rows matches none while
    // painting and so draws no highlight.
    if (m_highlighted == row) return;
    m_highlighted = row;
    update();
}

namespace {

// A row's height when it needs no text measured; none when its body wraps.
std::optional<double> fixedRowHeight(const AdminInboxRow& row, double titleHeight, double bodyHeight, double metaHeight)
{
    // A body limited to one line has a known height however long it is; any other limit, 0
    // included, depends on the width and has to be measured.
    if (!row.body.isEmpty() && row.bodyLines != 1) return std::nullopt;
    double h = titleHeight;
    if (!row.body.isEmpty()) h += kLineGap + bodyHeight;
    if (!row.meta.isEmpty()) h += kLineGap + metaHeight;
    // A row is never lower than its symbol tile. With line heights of 18, 17 and 16 a full row's
    // text takes 18 + 3 + 17 + 3 + 16 = 57, and the larger of that and the tile gets the margin
    // above and below.
    return std::max(h, AdminInboxList::kTileSize) + 2 * AdminInboxList::kVerticalMargin;
}

// Rows with the same parts present have the same fixed height, whatever their texts say. It does
// not look at bodyLines, which layout() checks beside it.
bool sameShape(const AdminInboxRow& a, const AdminInboxRow& b)
{
    return a.body.isEmpty() == b.body.isEmpty() && a.meta.isEmpty() == b.meta.isEmpty();
}

}  // namespace

// Finds the row covering a height. An empty list has a uniform height of 0, so callers turn it
// away before this division.
qsizetype AdminInboxList::Layout::rowAtY(double y, qsizetype count) const
{
    // With rows 60 high, y 125 gives row 2; a y past the end is held at the last row.
    if (uniform) return std::min(count - 1, qsizetype(y / *uniform));
    // Finds the first top below y and steps back one. With tops 0, 60, 140 and 200, y 60 belongs
    // to row 1 and y 150 to row 2. A y of 200 or more gives 3, the row count, which rowAt() rules
    // out beforehand and the loop in paintEvent() stops at.
    const auto it = std::upper_bound(tops.cbegin(), tops.cend(), y);
    return std::max<qsizetype>(0, qsizetype(it - tops.cbegin()) - 1);
}

// Returns the cached layout, rebuilt when the width differs. The reference points into m_layout,
// so a call with another width, setRows() or a font change alters what it refers to; use it at
// once and don't keep it.
const AdminInboxList::Layout& AdminInboxList::layout(int width) const
{
    if (m_layout.width == width) return m_layout;
    m_layout = Layout{width, std::nullopt, {}};
    // The fonts are made and measured once per layout, not once per row.
    const QFont body = bodyFont();
    const double titleHeight = ui::paint::lineHeight(titleFont());
    const double bodyHeight = ui::paint::lineHeight(body);
    const double metaHeight = ui::paint::lineHeight(metaFont());
    // Tries for one height shared by all rows, which makes position and hit testing plain
    // arithmetic and needs no list of tops. One wrapping body or one row with other parts gives
    // none and sends the whole list down the measured path.
    const auto oneHeight = [&]() -> std::optional<double> {
        if (m_rows.isEmpty()) return 0.0;
        const auto first = fixedRowHeight(m_rows.front(), titleHeight, bodyHeight, metaHeight);
        if (!first) return std::nullopt;
        for (const AdminInboxRow& row : m_rows)
            if (!sameShape(row, m_rows.front()) || (!row.body.isEmpty() && row.bodyLines != 1)) return std::nullopt;
        return first;
    }();
    if (oneHeight) {
        m_layout.uniform = oneHeight;
        return m_layout;
    }
    // One entry more than the rows: the last holds the full height, so that the last row has an
    // end as well.
    m_layout.tops.reserve(m_rows.size() + 1);
    // Must equal the text width paintRow() derives from its inner rectangle, or the lines counted
    // here would not be the lines drawn there. The floor of 40 keeps a very narrow list from
    // wrapping at zero or less.
    const double textWidth = std::max(40.0, width - 2 * kSideMargin - kTileSize - kGap);
    // What was measured at this width and font is reused; the rest is measured now.
    // Texts of rows that are gone are let go once they outnumber the rows.
    if (m_lineCounts.width != width || m_lineCounts.font != body || m_lineCounts.byBody.size() > 2 * m_rows.size() + 64)
        m_lineCounts = LineCounts{width, body, {}};
    double y = 0;
    for (const AdminInboxRow& row : m_rows) {
        m_layout.tops.append(y);
        if (const auto fixed = fixedRowHeight(row, titleHeight, bodyHeight, metaHeight)) {
            y += *fixed;
            continue;
        }
        // The line limit is part of the key because the same body can take 3 lines under one limit
        // and 5 without one. Rows with equal text and limit share one measurement.
        std::pair<QString, int> key{row.body, row.bodyLines};
        qsizetype lines;
        if (const auto seen = m_lineCounts.byBody.constFind(key); seen != m_lineCounts.byBody.cend()) {
            lines = *seen;
        } else {
            lines = lineCount(body, row.body, textWidth, row.bodyLines);
            m_lineCounts.byBody.insert(std::move(key), lines);
        }
        // The same sum as in fixedRowHeight(), with the measured number of body lines in place of
        // one.
        double h = titleHeight + kLineGap + lines * bodyHeight;
        if (!row.meta.isEmpty()) h += kLineGap + metaHeight;
        y += std::max(h, kTileSize) + 2 * kVerticalMargin;
    }
    m_layout.tops.append(y);
    return m_layout;
}

// Row heights may be fractions, so the total is rounded up; rounding down would cut the last row.
int AdminInboxList::heightForWidth(int width) const
{
    const Layout& l = layout(width);
    return ui::ceilInt(m_rows.isEmpty() ? 0.0 : l.bottom(m_rows.size() - 1));
}

QSize AdminInboxList::sizeHint() const
{
    // A width of 600 stands in while the widget has none, so that wrapped bodies are measured
    // against something plausible.
    const int w = width() > 0 ? width() : 600;
    return {w, heightForWidth(w)};
}

// The row's rectangle in whole pixels, empty for a position outside the list. It is rounded
// outward, so neighbours with fractional heights can overlap by a pixel.
QRect AdminInboxList::rowRect(qsizetype row) const
{
    if (row < 0 || row >= m_rows.size()) return {};
    const Layout& l = layout(width());
    return QRectF(0, l.top(row), width(), l.bottom(row) - l.top(row)).toAlignedRect();
}

// Just the height is tested, not the position across. The end of the last row is exclusive: in a
// list 200 high, y 199 hits the last row and y 200 hits none, even where the widget is taller than
// its rows.
std::optional<qsizetype> AdminInboxList::rowAt(QPoint position) const
{
    if (m_rows.isEmpty() || position.y() < 0) return std::nullopt;
    const Layout& l = layout(width());
    if (position.y() >= l.bottom(m_rows.size() - 1)) return std::nullopt;
    return l.rowAtY(position.y(), m_rows.size());
}

void AdminInboxList::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    // An empty list draws nothing at all, its card included. The return also keeps rowAtY() from
    // dividing by a height of 0.
    if (m_rows.isEmpty()) return;
    ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()), kCardRadius), ctx.color(T::cardSurface()));
    const Layout& l = layout(width());
    const QRect dirty = event->rect();
    // Only the rows in the dirty rectangle are laid out and drawn.
    qsizetype row = l.rowAtY(std::max(0, dirty.top()), m_rows.size());
    painter.save();
    // Keeps whatever the first and last rows paint inside the card's rounded corners. The save and
    // restore around the loop take the clip off again.
    painter.setClipPath(ui::paint::continuousRect(QRectF(rect()), kCardRadius));
    // Rows run downward, so the first one starting below the dirty rectangle ends the loop.
    for (; row < m_rows.size() && l.top(row) <= dirty.bottom(); ++row)
        paintRow(painter, m_rows[row], QRectF(0, l.top(row), width(), l.bottom(row) - l.top(row)), row == 0,
                 m_highlighted && *m_highlighted == row, ctx);
    painter.restore();
}

// Draws one row into the rectangle layout() gave it. The tile leads and the text column follows;
// right to left the sides swap, which is why positions across are worked out twice.
void AdminInboxList::paintRow(QPainter& painter, const AdminInboxRow& row, const QRectF& rect, bool first,
                              bool highlighted, const ui::PaintContext& ctx) const
{
    const bool rtl = ctx.rightToLeft();
    // The selected row: the accent at 18 % behind it, in corners of 14.
    if (highlighted)
        ui::paint::fillPath(painter, ui::paint::continuousRect(rect.adjusted(4, 2, -4, -2), 14),
                            ui::withOpacity(ctx.accentFill(), 0.18));
    const QRectF inner = rect.adjusted(kSideMargin, kVerticalMargin, -kSideMargin, -kVerticalMargin);
    const double textWidth = std::max(40.0, inner.width() - kTileSize - kGap);
    const double textLeft = rtl ? inner.left() : inner.left() + kTileSize + kGap;
    if (!first) {
        // The divider starts where the text column starts and stops short by the side margin.
        const double from = rtl ? rect.left() + kSideMargin : textLeft;
        const double to = rtl ? inner.right() - kTileSize - kGap : rect.right() - kSideMargin;
        painter.fillRect(QRectF(from, rect.top(), to - from, 1), ctx.color(T::divider()));
    }
    // A row's tint is a function of the paint context, so it is asked for at each paint; without
    // one the accent is used.
    const QColor tint = row.tint ? row.tint(ctx) : ctx.accentFill();
    const QRectF tile(rtl ? inner.right() - kTileSize : inner.left(), rect.center().y() - kTileSize / 2, kTileSize,
                      kTileSize);
    ui::IconTile::paintTile(painter, tile, row.symbol, tint, 9, ctx.direction);

    // The title line: the title, the unread dot, the subtitle, and the trailing text at the end.
    const QFont tf = titleFont();
    const double lh = ui::paint::lineHeight(tf);
    double y = inner.top();
    // The text's height is summed again to centre it where the tile is the taller part: with 30
    // for the content and 18 for the text, the title starts 6 down. Where the text is what sets
    // the row's height, the offset is 0.
    const double contentHeight = rect.height() - 2 * kVerticalMargin;
    double textHeight = lh;
    if (!row.body.isEmpty())
        textHeight += kLineGap + lineCount(bodyFont(), row.body, textWidth, row.bodyLines) * ui::paint::lineHeight(bodyFont());
    if (!row.meta.isEmpty()) textHeight += kLineGap + ui::paint::lineHeight(metaFont());
    y += std::max(0.0, (contentHeight - textHeight) / 2);

    const QFont mf = metaFont();
    // The title line is shared out from its end. Take a text width of 300, a trailing text
    // measuring 60 and a long subtitle on an unread row: trailing gets 61, room is 300 - 61 - 8 =
    // 231, the subtitle is held to a third, 77, and the title may take 231 - 14 - 83 = 134.
    const double trailingWidth = row.trailing.isEmpty() ? 0 : std::min(textWidth / 2, ui::paint::textWidth(mf, row.trailing) + 1);
    const QColor trailingColor = row.trailingTint ? row.trailingTint(ctx) : ctx.color(T::inkTertiary());
    if (trailingWidth > 0)
        ui::paint::drawTextLine(painter, QRectF(rtl ? textLeft : textLeft + textWidth - trailingWidth, y, trailingWidth, lh),
                                row.trailing, mf, trailingColor, Qt::AlignTrailing | Qt::AlignVCenter);
    const double room = std::max(0.0, textWidth - trailingWidth - (trailingWidth > 0 ? 8 : 0));
    const double dotRoom = row.unread ? 14 : 0;
    const double subtitleWidth = row.subtitle.isEmpty() ? 0 : std::min(room / 3, ui::paint::textWidth(mf, row.subtitle) + 1);
    const double titleWidth = std::min(ui::paint::textWidth(tf, row.title) + 1,
                                       std::max(0.0, room - dotRoom - (subtitleWidth > 0 ? subtitleWidth + 6 : 0)));
    const double titleX = rtl ? textLeft + textWidth - titleWidth : textLeft;
    ui::paint::drawTextLine(painter, QRectF(titleX, y, titleWidth, lh), row.title, tf, ctx.color(T::inkPrimary()),
                            Qt::AlignLeading | Qt::AlignVCenter);
    // Counts from the title's leading edge to the subtitle. The dot covers 5 to 12 pixels past the
    // title, and with its 14 added the subtitle starts at 19; without a dot it starts at 5.
    double after = titleWidth + 5;
    if (row.unread) {
        const double cx = rtl ? titleX - 5 - 3.5 : titleX + titleWidth + 5 + 3.5;
        painter.setPen(Qt::NoPen);
        painter.setBrush(ctx.accentFill());
        painter.drawEllipse(QPointF(cx, y + lh * 0.35), 3.5, 3.5);
        after += dotRoom;
    }
    if (subtitleWidth > 0) {
        const double sx = rtl ? textLeft + textWidth - after - subtitleWidth : textLeft + after;
        ui::paint::drawTextLine(painter, QRectF(sx, y, subtitleWidth, lh), row.subtitle, mf, ctx.color(T::inkTertiary()),
                                Qt::AlignLeading | Qt::AlignVCenter);
    }
    y += lh;

    if (!row.body.isEmpty()) {
        y += kLineGap;
        const QFont bf = bodyFont();
        const double bh = ui::paint::lineHeight(bf);
        // Takes the same limit as the count used for the height, so the lines drawn fill exactly
        // the space reserved for them.
        for (const QString& line : wrappedLines(bf, row.body, textWidth, row.bodyLines)) {
            ui::paint::drawTextLine(painter, QRectF(textLeft, y, textWidth, bh), line, bf, ctx.color(T::inkSecondary()),
                                    Qt::AlignLeading | Qt::AlignVCenter);
            y += bh;
        }
    }
    if (!row.meta.isEmpty()) {
        y += kLineGap;
        ui::paint::drawTextLine(painter, QRectF(textLeft, y, textWidth, ui::paint::lineHeight(mf)), row.meta, mf,
                                ctx.color(T::inkSecondary()), Qt::AlignLeading | Qt::AlignVCenter);
    }
}

void AdminInboxList::mouseReleaseEvent(QMouseEvent* event)
{
    // Other buttons, and clicks on a list not made clickable, go to the base class, which leaves
    // the event for the parent.
    if (!m_clickable || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // The row is the one under the pointer at release. A release below the last row or above the
    // first emits nothing.
    if (const auto row = rowAt(event->position().toPoint())) Q_EMIT rowClicked(*row);
}

// Works whether or not the list is clickable. The position is sent in global coordinates, as a
// popup menu needs it.
void AdminInboxList::contextMenuEvent(QContextMenuEvent* event)
{
    if (const auto row = rowAt(event->pos())) Q_EMIT rowMenuRequested(*row, event->globalPos());
}

void AdminInboxList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The hinted height depends on the width, so a new width must make the parent's layout ask
    // again.
    updateGeometry();
}

void AdminInboxList::changeEvent(QEvent* event)
{
    // A new text size or language changes every row's height.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange) {
        // Both caches go before updateGeometry(), since the size query it leads to would otherwise
        // be answered from old measurements.
        m_layout.width = -1;
        m_lineCounts = {};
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
    // The loading state is asked again at the moment of the click, so a second page is not
    // requested while one is under way, even if the button has not yet been disabled.
    connect(this, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        if (!m_console.isLoadingMore()) action();
    });
    // The button keeps a reference to the console, which therefore has to outlive it. The
    // connection itself ends with the button.
    connect(&console, &app::AdminConsoleAccess::progressChanged, this, &AdminLoadMoreButton::follow);
    // Called once by hand, because a load may already be running when the button is made and no
    // signal would tell of it.
    follow();
}

QString AdminLoadMoreButton::shownTitle() const
{
    return m_console.isLoadingMore() ? QStringLiteral("Loading\u2026") : m_title;
}

// Brings the enabled state and the label in line with the console. The label is set besides the
// painted text so that both say the same.
void AdminLoadMoreButton::follow()
{
    setEnabled(!m_console.isLoadingMore());
    setLabel(shownTitle());
    update();
}

QSize AdminLoadMoreButton::sizeHint() const
{
    // The 24 leaves 12 on either side of the title. The width follows the title currently shown,
    // the loading text included.
    return {ui::ceilInt(ui::paint::textWidth(ui::kitFont(13.5, FontWeight::semibold), shownTitle())) + 24, 40};
}

void AdminLoadMoreButton::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QColor ink = isEnabled() ? ctx.accentFill() : ui::withOpacity(ctx.accentFill(), 0.5);
    ui::paint::drawTextLine(painter, QRectF(rect()), shownTitle(), ui::kitFont(13.5, FontWeight::semibold), ink,
                            Qt::AlignCenter);
}

// ---- list and detail -----------------------------------------------------------------------------

double adminDetailPaneWidth(double width, double lowest, double highest, double share)
{
    // The pane gets its share of what the gap leaves, held between the bounds. With 900 left and a
    // share of 0.4 it would be 360; bounds of 300 and 340 make it 340. The upper bound is applied
    // last and wins if the two ever cross.
    return std::min(std::max((width - AdminListDetail::kGap) * share, lowest), highest);
}

AdminListDetail::AdminListDetail(double lowest, double highest, double share, QWidget* list, QWidget* parent)
    : QWidget(parent), m_lowest(lowest), m_highest(highest), m_share(share)
{
    setMinimumHeight(240);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(kGap);
    // The list takes the spare width but keeps its own height at the top, while the pane beside it
    // fills the height.
    m_row->addWidget(list, 1, Qt::AlignTop);
    m_pane = new QScrollArea(this);
    m_pane->setObjectName(QStringLiteral("admin.detailPane"));
    m_pane->setWidgetResizable(true);
    m_pane->setFrameShape(QFrame::NoFrame);
    m_pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The pane has no visible bar but still scrolls by wheel when the detail is taller than it.
    m_pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pane->viewport()->setAutoFillBackground(false);
    m_pane->setAutoFillBackground(false);
    m_pane->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_row->addWidget(m_pane, 0);
    // Hidden until setDetail() brings a widget, so the list has the full width meanwhile.
    m_pane->hide();
    fitPane();
}

// Takes over the widget and shows it; null empties and hides the pane. The previous detail is
// deleted, so callers must not show it a second time.
void AdminListDetail::setDetail(QWidget* detail)
{
    if (m_detail == detail) return;
    // The old holder goes, with the detail inside it, once control is back in the event loop. A
    // call made from one of the old detail's own buttons thus does not destroy that button while
    // its signal is still running.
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
    m_pane->setVisible(detail != nullptr);
}

void AdminListDetail::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitPane();
}

// The pane's width is fixed, not negotiated by the layout, so it has to be set again after each
// resize. The fraction is dropped.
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

// Texts and colour do not affect the hinted size, which comes from font heights alone, so a
// repaint is enough. Without a value colour the primary ink is used.
void AdminStatCard::setFigure(const QString& value, const QString& caption, std::optional<ui::AdaptiveColor> valueColor)
{
    m_value = value;
    m_caption = caption;
    m_valueColor = std::move(valueColor);
    update();
}

QSize AdminStatCard::sizeHint() const
{
    // The same steps as in paintEvent(), top to bottom: margin, tile, gap, value, gap, caption,
    // margin. With line heights of 29 and 15 that is 16 + 26 + 8 + 29 + 2 + 15 + 16 = 112. A
    // change on one side needs the other.
    const double h = 16 + 26 + 8 + ui::paint::lineHeight(ui::kitFont(24, FontWeight::bold)) + 2 +
                     ui::paint::lineHeight(ui::kitFont(12.5)) + 16;
    return {200, ui::ceilInt(h)};
}

QSize AdminStatCard::minimumSizeHint() const { return {140, sizeHint().height()}; }

void AdminStatCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()), 18), ctx.color(T::cardSurface()));
    const QRectF r = QRectF(rect()).adjusted(16, 16, -16, -16);
    const bool rtl = ctx.rightToLeft();
    ui::IconTile::paintTile(painter, QRectF(rtl ? r.right() - 26 : r.left(), r.top(), 26, 26), m_systemImage,
                            ctx.color(m_color), 8, ctx.direction);
    const QFont titleFont = ui::kitFont(12.5, FontWeight::semibold);
    // The 34 is the tile's 26 and a gap of 8. Right to left the tile sits at the right, so the
    // title starts at the left edge and gives up the same width.
    ui::paint::drawTextLine(painter, QRectF(rtl ? r.left() : r.left() + 34, r.top(), r.width() - 34, 26), m_title, titleFont,
                            ctx.color(T::inkSecondary()), Qt::AlignLeading | Qt::AlignVCenter);
    const QFont valueFont = ui::kitFont(24, FontWeight::bold);
    double y = r.top() + 26 + 8;
    const double vh = ui::paint::lineHeight(valueFont);
    ui::paint::drawTextLine(painter, QRectF(r.left(), y, r.width(), vh), m_value, valueFont,
                            ctx.color(m_valueColor.value_or(T::inkPrimary())), Qt::AlignLeading | Qt::AlignVCenter, 0.7);
    y += vh + 2;
    const QFont captionFont = ui::kitFont(12.5);
    ui::paint::drawTextLine(painter, QRectF(r.left(), y, r.width(), ui::paint::lineHeight(captionFont)), m_caption, captionFont,
                            ctx.color(T::inkTertiary()), Qt::AlignLeading | Qt::AlignVCenter);
}

QWidget* adminSecondaryText(const QString& text, QWidget* parent)
{
    return new ui::ThemedLabel(text, 13.5, FontWeight::regular, T::inkSecondary(), ui::TextLines::wrapped, parent);
}

}  // namespace pennrook::features::admin

namespace pennrook::features::admin {

QWidget* adminDetailHead(const QList<QWidget*>& marks, const QString& message, double messageSize, QWidget* parent)
{
    // Built without a parent and handed to the tile at the end; the tile is what the caller gets
    // back.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    for (QWidget* mark : marks) {
        // The line belongs to no widget until addLayout() below, so the marks are given their
        // parent here. They belong to the content from then on.
        mark->setParent(content);
        line->addWidget(mark, 0, Qt::AlignVCenter);
    }
    line->addStretch(1);
    column->addLayout(line);
    auto* text = new ui::ThemedLabel(message, messageSize, ui::FontWeight::medium, ui::DesignTokens::inkPrimary(),
                                     ui::TextLines::wrapped, content);
    text->setObjectName(QStringLiteral("admin.detailMessage"));
    // Lets the message be selected and copied without making it editable.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(text);
    auto* tile = new ui::Tile(content, 16, 20, false, parent);
    return tile;
}

QWidget* adminButtonRow(const QList<QWidget*>& buttons, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    for (QWidget* button : buttons) {
        button->setParent(row);
        // An equal stretch gives the buttons equal shares of the row, as far as their minimum
        // widths allow.
        line->addWidget(button, 1);
    }
    return row;
}

}  // namespace pennrook::features::admin

namespace pennrook::features::admin {

// Builds the card and returns pointers to its parts, which belong to the card and die with it.
// Empty text, rows and button are all left unhidden; choosing which of them to show is up to the
// holder of the parts.
AdminListCard makeAdminListCard(const QString& name, const QString& emptyText, const QString& loadMoreTitle,
                                app::AdminConsoleAccess& console, std::function<void()> loadMore, QWidget* parent)
{
    AdminListCard parts;
    parts.card = new QWidget(parent);
    parts.card->setObjectName(name);
    auto* column = new QVBoxLayout(parts.card);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(parts.card);
    scroll->setFrameShape(QFrame::NoFrame);
    // The inner widget follows the viewport's width, so bodies wrap to it and no sideways
    // scrolling is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget;
    inner->setAutoFillBackground(false);
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, 0, 0, 0);
    innerColumn->setSpacing(8);
    parts.emptyText = new ui::ThemedLabel(emptyText, 13.5, ui::FontWeight::regular, ui::DesignTokens::inkSecondary(),
                                          ui::TextLines::single, inner);
    // Parts are named after the card: "queue" gives "queue.empty", "queue.rows" and
    // "queue.loadMore".
    parts.emptyText->setObjectName(name + QStringLiteral(".empty"));
    parts.emptyText->setAlignment(Qt::AlignCenter);
    parts.emptyText->setMinimumHeight(100);
    innerColumn->addWidget(parts.emptyText);
    parts.list = new AdminInboxList(inner);
    parts.list->setObjectName(name + QStringLiteral(".rows"));
    // Without this the list would ignore left clicks and never emit rowClicked.
    parts.list->setClickable(true);
    innerColumn->addWidget(parts.list);
    parts.loadMore = new AdminLoadMoreButton(loadMoreTitle, console, std::move(loadMore), inner);
    parts.loadMore->setObjectName(name + QStringLiteral(".loadMore"));
    innerColumn->addWidget(parts.loadMore);
    // Takes the spare height when the rows are shorter than the viewport, keeping list and button
    // together at the top.
    innerColumn->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll);
    return parts;
}

}  // namespace pennrook::features::admin
