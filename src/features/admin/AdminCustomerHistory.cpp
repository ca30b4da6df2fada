/*
 * Shows one customer's purchase history as a card with a filter, a folding list of events, retries
 * and a CSV export, and opens a sheet for a clicked event. The events stay in the users store: its
 * accountsChanged signal, a new filter and the fold switch all lead to refresh, which reads the
 * store again and sets the card's parts from it. One geometry function serves the row heights, the
 * painting and rowGeometry, so rows are drawn as they were measured. The export takes the filtered
 * events, folded ones included, and writes them on a thread pool.
 */
#include "features/admin/AdminCustomerHistory.h"

#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitMarks.h"
#include "features/admin/kit/AdminKitSheet.h"
#include "interface/AdminUsersAccess.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminDisplayCurrency.h"
#include "model/admin/AdminUserFacts.h"
#include "platform/OwnerOnlyFiles.h"
#include "platform/PoolWork.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/MenuChoice.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryRows.h"
#include "ui/entry/EntrySheet.h"
#include "ui/page/ShellKit.h"
#include "ui/tokens/Admin.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtGui/QTextLayout>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;
using ui::FontWeight;

namespace {

QColor historyKindColor(AdminHistoryColor color, const ui::PaintContext& ctx)
{
    // The tertiary case leaves the switch for the return below, which also covers a value outside
    // the listed ones.
    switch (color) {
    case AdminHistoryColor::orange: return ctx.color(consoleOrange());
    case AdminHistoryColor::purple: return ctx.color(consolePurple());
    case AdminHistoryColor::pink: return ctx.color(consolePink());
    case AdminHistoryColor::green: return ctx.color(consoleGreen());
    case AdminHistoryColor::accent: return ctx.accentFill();
    case AdminHistoryColor::tertiary: break;
    }
    return ctx.color(T::inkTertiary());
}

QString historyAmountText(const AdminHistoryEvent& e)
{
    // An empty text means that there is no amount; the row geometry and the event's sheet both
    // test for it and then leave the amount out.
    if (!e.amount) return {};
    // The event's own currency comes first; the general format stands in when formatOriginal gives
    // nothing.
    return AdminCurrencyDisplay{}.formatOriginal(e.amount, e.currency).value_or(AdminCurrencyDisplay{}.format(e.amount, true));
}

// The sizes of a row in each form (compact / full).
struct HistoryRowMetrics {
    QSizeF icon;         // the symbol's frame
    double symbolSize;
    double gap;          // from the icon to the texts
    double titleSize;
    double lineInset;    // the timeline's distance from the leading edge
    double lineTop;      // and from the row's top
    double textsGap;     // between the texts, the amount and the chevron
    double textsBottom;  // under the texts, above the divider
    double rowBottom;    // under the divider (none in the last row)
};
HistoryRowMetrics historyRowMetrics(AdminCustomerHistory::Form form)
{
    // The tokens are copied by position, so a field added to or moved within HistoryRowMetrics
    // needs the same change in the list below.
    const T::admin::HistoryRow& m = form == AdminCustomerHistory::Form::compact ? T::admin::historyRowCompact : T::admin::historyRowRegular;
    return {{m.iconWidth, m.iconHeight}, m.symbolSize, m.gap, m.titleSize, m.lineInset, m.lineTop, m.textsGap, m.textsBottom, m.rowBottom};
}

constexpr double kChevronWidth = T::admin::historyChevronWidth;
constexpr double kSubtitleGap = T::admin::historySubtitleGap;
// The amount keeps one line: it shrinks this far before it is cut.
constexpr double kAmountMinimumScale = T::admin::historyAmountMinimumScale;

// Measuring and painting both call these two functions; a font changed in one place alone would
// cut the texts or leave gaps.
QFont historyAmountFont() { return ui::kitFont(T::typeSize::footnote, FontWeight::medium); }
QFont historySubtitleFont() { return ui::kitFont(T::typeSize::footnote); }

QString historySubtitle(const AdminHistoryEvent& e) { return adminDateTimeText(e.at, true) + QStringLiteral(" \u00b7 ") + e.source; }

// The title laid out at `width` in the row's face, the product's name in it bold; the lines wrap at
// words (or anywhere, for a word wider than the row) and keep to the interface's leading side, each
// read in the text's own direction.
std::unique_ptr<QTextLayout> historyTitleLayout(const AdminHistoryEvent& e, const QFont& font, double width,
                                                Qt::LayoutDirection interface = Qt::LeftToRight)
{
    const AdminHistoryTitle parts = adminHistoryEventTitle(e.label, e.product);
    const QString text = parts.before + parts.bold + parts.after;
    auto layout = std::make_unique<QTextLayout>(text, font);
    const bool rightToLeft = text.isRightToLeft();
    // The alignment is absolute because Qt would otherwise swap left and right for a right-to-left
    // text. An Arabic title in an English interface thus reads right to left but still starts at
    // the row's left side.
    QTextOption option(Qt::AlignAbsolute | (interface == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    layout->setTextOption(option);
    if (!parts.bold.isEmpty()) {
        QTextLayout::FormatRange bold;
        // The range counts characters of the joined text. With the parts "Bought ", "Pro" and "
        // plan" the bold run starts at 7 and is 3 long.
        bold.start = int(parts.before.size());
        bold.length = int(parts.bold.size());
        bold.format.setFontWeight(QFont::Bold);
        layout->setFormats({bold});
    }
    layout->beginLayout();
    double y = 0;
    // An invalid line marks the end of the text. Each line is placed under the one before by the
    // height it really got, as bold parts can change it.
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        // The floor of 1 keeps a row without room from asking for a zero or negative line width.
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

double historyTitleHeight(const AdminHistoryEvent& e, const QFont& font, double width)
{
    // The interface direction is left out, since it only moves the lines sideways and does not
    // change the height. An empty title still counts as one line.
    return std::max(historyTitleLayout(e, font, width)->boundingRect().height(), ui::paint::lineHeight(font));
}

double wrappedHeight(const QFont& font, const QString& text, double width)
{
    // The box is a million high, so in practice the width alone limits the text and the result
    // holds all of its wrapped lines.
    const QRectF box = QFontMetricsF(font).boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6),
                                                        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return std::max(box.height(), ui::paint::lineHeight(font));
}

// Where a row's parts sit, the row's top-left at the origin and `width` wide. The title and the
// subtitle wrap onto as many lines as they need; the amount keeps one line and gives way to the
// title no further than half of the room they share. Right to left the row is mirrored: the icon
// and the timeline at the right, the chevron (pointing left) at the left.
AdminHistoryRowGeometry historyRowGeometry(const AdminHistoryEvent& e, const HistoryRowMetrics& m, double width, bool last,
                                           Qt::LayoutDirection direction = Qt::LeftToRight)
{
    AdminHistoryRowGeometry g;
    g.icon = QRectF(QPointF(0, 0), m.icon);
    g.line = m.lineInset;
    const double left = m.icon.width() + m.gap;
    g.chevron = QRectF(width - kChevronWidth, T::admin::historyChevronTop, kChevronWidth, T::admin::historyChevronHeight);
    // The room that the texts and the amount share: what is left between the icon's gap and the
    // chevron's gap, or 0 in a very narrow row.
    const double room = std::max(0.0, g.chevron.left() - m.textsGap - left);
    const QString amount = historyAmountText(e);
    const QFont amountFont = historyAmountFont();
    double amountWidth = 0;
    if (!amount.isEmpty()) {
        g.naturalAmountSize = ui::pixelSize(amountFont);
        const double natural = std::ceil(ui::paint::textWidth(amountFont, amount));
        // With a room of 300 and a gap of 8, a long amount gets at most 150 - 8 = 142 and the
        // title keeps 300 - 142 - 8 = 150. A short amount takes its natural width and leaves the
        // rest to the title.
        amountWidth = std::min(natural, std::max(0.0, room / 2 - m.textsGap));
        // Records the size that the amount shrinks to; the painter does its own shrinking with the
        // same least scale.
        g.amountSize = ui::pixelSize(ui::fittedFont(amountFont, amount, amountWidth, kAmountMinimumScale));
    }
    // The amount's width has to be settled first, because the title and subtitle wrap in what it
    // leaves.
    const double textWidth = std::max(1.0, room - (amountWidth > 0 ? amountWidth + m.textsGap : 0));
    const QFont titleFont = ui::kitFont(m.titleSize, FontWeight::regular);
    g.title = QRectF(left, 0, textWidth, historyTitleHeight(e, titleFont, textWidth));
    g.subtitle = QRectF(left, g.title.bottom() + kSubtitleGap, textWidth, wrappedHeight(historySubtitleFont(), historySubtitle(e), textWidth));
    // Without an amount the box stays null, which the mirroring below and the painter both rely
    // on.
    if (amountWidth > 0)
        g.amount = QRectF(g.chevron.left() - m.textsGap - amountWidth, 0, amountWidth, ui::paint::lineHeight(titleFont));
    // The tallest part decides: a short text still leaves the icon and the chevron their full
    // height.
    const double content = std::max({m.icon.height(), g.subtitle.bottom(), g.chevron.bottom()});
    // A negative divider stands for none; the painter draws it only from 0 up.
    g.divider = last ? -1 : content + m.textsBottom;
    g.dividerStart = g.title.left();
    g.dividerEnd = width;
    // With content of 40 and margins of 10 under the texts and under the divider, a middle row is
    // 40 + 10 + 1 + 10 = 61 high and the last one 50. Rounding up keeps the later conversion to
    // int from cutting a row.
    g.height = std::ceil(content + m.textsBottom + (last ? 0 : 1 + m.rowBottom));
    if (direction == Qt::RightToLeft) {
        const auto mirrored = [width](const QRectF& box) {
            // A box from 10 to 30 in a row 200 wide moves to 170 to 190. A null box is passed
            // through, or a missing amount would be given a place.
            return box.isNull() ? box : QRectF(width - box.right(), box.top(), box.width(), box.height());
        };
        for (QRectF* box : {&g.icon, &g.title, &g.subtitle, &g.amount, &g.chevron}) *box = mirrored(*box);
        g.line = width - g.line;
        g.dividerStart = 0;
        // Reads the title's box after it was mirrored, so the divider runs from the row's left
        // edge to the side where the texts start. This line must stay below the loop.
        g.dividerEnd = g.title.right();
    }
    g.direction = direction;
    return g;
}

// "Premium" reads "Pro" for such an app, and its "Pro Lifetime" is plain "Lifetime".
QString historyProWords(QString text)
{
    // The order matters: "Premium Lifetime" turns into "Pro Lifetime" here and into "Lifetime" in
    // the next step. The other way round it would stop at "Pro Lifetime".
    text.replace(QStringLiteral("Premium"), QStringLiteral("Pro"));
    text.replace(QStringLiteral("Pro Lifetime"), QStringLiteral("Lifetime"));
    return text;
}

// A row is as high as its wrapped texts need at the list's width.
class HistoryEventDelegate final : public QStyledItemDelegate {
public:
    // The list becomes the delegate's parent and frees it; the cast is there because Qt takes no
    // const parent. The model and the list are kept by reference, so both are read as they are at
    // each call.
    HistoryEventDelegate(const AdminHistoryEventModel& model, HistoryRowMetrics metrics, const QListView& list)
        : QStyledItemDelegate(const_cast<QListView*>(&list)), m_model(model), m_metrics(metrics), m_list(list)
    {
    }
    AdminHistoryRowGeometry geometry(int row, double width) const
    {
        // A row that the model does not have gives an empty geometry of height 0, which also
        // answers rowGeometry for a wrong number.
        if (row < 0 || row >= m_model.events().size()) return {};
        // The last row is the last one in the model, so a folded list ends without a divider or
        // timeline although more events exist.
        return historyRowGeometry(m_model.events()[row], m_metrics, width, row + 1 >= m_model.events().size(),
                                  m_list.layoutDirection());
    }
    double listWidth() const { return std::max(1, m_list.viewport()->width()); }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // The height was already rounded up, so nothing is lost in the conversion.
        return {int(listWidth()), int(geometry(index.row(), listWidth()).height)};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.row() >= m_model.events().size()) return;
        const AdminHistoryEvent& e = m_model.events()[index.row()];
        const bool last = index.row() + 1 >= m_model.events().size();
        const ui::PaintContext ctx = ui::PaintContext::current(option.widget);
        const AdminHistoryKind kind = adminHistoryKind(e.type);
        const QColor color = historyKindColor(kind.color, ctx);
        const QColor tertiary = ctx.color(T::inkTertiary());
        const HistoryRowMetrics& m = m_metrics;
        const QRectF r(option.rect);
        // Computed again from the rectangle and direction that Qt hands over, with the same
        // function as sizeHint, so that the parts fit the height the row was given.
        const AdminHistoryRowGeometry g = historyRowGeometry(e, m, r.width(), last, option.direction);
        const bool rtl = g.direction == Qt::RightToLeft;
        const QPointF at = r.topLeft();
        // The view passes one painter from row to row; the pens, brush, font and hint set here
        // must not reach the next row.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The timeline: from under this row's icon into the next row's.
        if (!last) {
            p->setPen(QPen(ui::withOpacity(tertiary, 0.3), 1));
            const double x = r.left() + g.line;
            p->drawLine(QPointF(x, r.top() + m.lineTop), QPointF(x, r.bottom() + T::admin::historyLineOverlap));
        }
        // The kind's symbol; a recovered payment carries a check.
        const QRectF icon = g.icon.translated(at);
        ui::paintSymbol(*p, icon, kind.symbol, m.symbolSize, FontWeight::regular, color);
        if (kind.checkBadge) {
            // The badge sits off the symbol's centre and changes side with the interface, like the
            // icon itself.
            const QPointF c = icon.center() + QPointF(rtl ? -T::admin::historyBadgeOffsetX : T::admin::historyBadgeOffsetX,
                                                      T::admin::historyBadgeOffsetY);
            const QRectF badge(c.x() - T::admin::historyBadgeSide / 2, c.y() - T::admin::historyBadgeSide / 2, T::admin::historyBadgeSide,
                               T::admin::historyBadgeSide);
            p->setPen(Qt::NoPen);
            // A disc in the card's colour goes under the check first, so the larger symbol does
            // not show through around it.
            p->setBrush(ctx.color(T::cardSurface()));
            p->drawEllipse(badge);
            ui::paintSymbol(*p, badge, QStringLiteral("checkmark.circle.fill"), T::admin::historyBadgeSymbolSize, FontWeight::regular,
                            ctx.color(consoleGreen()));
        }
        // The texts, the amount and a chevron: the row opens the event.
        ui::paintSymbolForDirection(*p, g.chevron.translated(at), QStringLiteral("chevron.right"), T::admin::historyChevronSymbolSize,
                                    FontWeight::semibold, tertiary, g.direction);
        p->setPen(ctx.color(T::inkPrimary()));
        // Laid out a second time with the font and width that the geometry used; any difference
        // would break the lines elsewhere than the measured height expects.
        historyTitleLayout(e, ui::kitFont(m.titleSize, FontWeight::regular), g.title.width(), g.direction)
            ->draw(p, g.title.translated(at).topLeft());
        if (!g.amount.isEmpty())
            ui::paint::drawTextLine(*p, g.amount.translated(at), historyAmountText(e), historyAmountFont(), ctx.color(T::inkSecondary()),
                                    (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter, kAmountMinimumScale);
        p->setFont(historySubtitleFont());
        p->setPen(tertiary);
        // The flags must wrap as wrappedHeight does, because the subtitle's box was measured
        // there.
        ui::paint::drawTextAsWritten(*p, g.subtitle.translated(at),
                                     Qt::TextWordWrap | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignTop,
                                     historySubtitle(e));
        if (g.divider >= 0) {
            const double y = r.top() + g.divider + 0.5;
            p->setPen(QPen(ctx.color(T::divider()), T::dividerLine::thickness));
            p->drawLine(QPointF(r.left() + g.dividerStart, y), QPointF(r.left() + g.dividerEnd, y));
        }
        p->restore();
    }

private:
    const AdminHistoryEventModel& m_model;
    HistoryRowMetrics m_metrics;
    const QListView& m_list;
};

// The events one under another, the list as high as its rows are at the width it is given.
class HistoryEventList final : public QListView {
public:
    explicit HistoryEventList(QWidget* parent) : QListView(parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Layouts call heightForWidth only when the size policy carries this flag.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // The cast holds only once a HistoryEventDelegate is installed. The card sets the model first,
    // but it has no rows then, so heightForWidth does not get here too early.
    HistoryEventDelegate* rows() const { return static_cast<HistoryEventDelegate*>(itemDelegate()); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // The frame is taken off the width before the rows are measured and put back on the height
        // at the end.
        const int inner = std::max(1, width - 2 * frameWidth());
        double height = 0;
        // Adds up the same row heights that the delegate reports, so the list needs no scrolling
        // of its own. Without a model the sum is 0.
        for (int row = 0; model() && row < model()->rowCount(); ++row) height += std::ceil(rows()->geometry(row, inner).height);
        return int(height) + 2 * frameWidth();
    }
    QSize sizeHint() const override { return {QListView::sizeHint().width(), heightForWidth(width())}; }
    // Gives up the view's usual least size, so that a short or empty list can be lower than that.
    QSize minimumSizeHint() const override { return {0, 0}; }
    // The rows changed: the list asks for its new height.
    void rowsChanged() { updateGeometry(); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QListView::resizeEvent(event);
        // Only the width changes how texts wrap. Answering height changes too would make the list
        // react to the very height it has just asked for.
        if (event->size().width() == event->oldSize().width()) return;
        // Makes the view ask the delegate for the row sizes again at the new width; updateGeometry
        // then tells the layout about the new total.
        scheduleDelayedItemsLayout();
        updateGeometry();
    }
};

// The kind's symbol, 22 points on a 52-point tile of its colour, for the event's sheet.
class HistoryKindTile final : public QWidget {
public:
    HistoryKindTile(AdminHistoryKind kind, QWidget* parent) : QWidget(parent), m_kind(std::move(kind)) { setFixedSize(T::admin::kindTileSide, T::admin::kindTileSide); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        const QColor color = historyKindColor(m_kind.color, ctx);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withOpacity(color, 0.15));
        p.drawRoundedRect(QRectF(rect()), T::admin::kindTileRadius, T::admin::kindTileRadius);
        ui::paintSymbol(p, QRectF(rect()), m_kind.symbol, T::admin::kindTileSymbolSize, FontWeight::semibold, color);
    }

private:
    AdminHistoryKind m_kind;
};

// A symbol drawn in one colour beside a line of text.
class HistorySymbolMark final : public QWidget {
public:
    HistorySymbolMark(QString symbol, double size, const ui::AdaptiveColor& color, QWidget* parent)
        : QWidget(parent), m_symbol(std::move(symbol)), m_size(size), m_color(color)
    {
        // Rounded up to whole pixels, so the symbol's box is not cut by the fixed size.
        const int side = int(std::ceil(ui::symbolBoxSize(size)));
        setFixedSize(side, side);
    }
    QString symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        ui::paintSymbol(p, QRectF(rect()), m_symbol, m_size, FontWeight::regular, ui::PaintContext::current(this).color(m_color));
    }

private:
    QString m_symbol;
    double m_size;
    ui::AdaptiveColor m_color;
};

// "Show all N events" / "Show fewer": a plain button, its title alone in the accent colour.
class HistoryShowAllButton final : public ui::KitButton {
public:
    explicit HistoryShowAllButton(QWidget* parent) : ui::KitButton(parent)
    {
        setObjectName(QStringLiteral("admin.history.showAll"));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setTitle(const QString& title)
    {
        // Each refresh sets the title again; an unchanged one costs no new layout or repaint.
        if (title == text()) return;
        setText(title);
        setLabel(title);
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        const QFont font = titleFont();
        // The few pixels added leave some air around the measured text.
        return {ui::ceilInt(ui::paint::textWidth(font, text())) + 2, ui::ceilInt(ui::paint::lineHeight(font, text()) + 4)};
    }

protected:
    double shapeRadius() const override { return T::admin::textLinkRadius; }
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        ui::paint::drawTextLine(painter, QRectF(rect()), text(), titleFont(), ctx.accentFill(), Qt::AlignLeading | Qt::AlignVCenter);
    }

private:
    static QFont titleFont() { return ui::kitFont(T::typeSize::callout, FontWeight::semibold); }
};

// "Try Again": a small secondary capsule as wide as its title.
ui::PNCapsuleButton* historyRetryButton(const char* name, QWidget* parent)
{
    auto* b = new ui::PNCapsuleButton(QStringLiteral("Try Again"), {ui::PNCapsuleButtonStyle::Kind::secondary, true, false}, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QThreadPool& historyExportPool()
{
    // Made at the first export and shared by all history cards from then on.
    static platform::AppLifetimePool pool(1, platform::AppLifetimePool::AtExit::finishAll);
    return pool.get();
}

}  // namespace

void AdminHistoryEventModel::setEvents(QList<AdminHistoryEvent> events)
{
    // The whole list is replaced at once. The change has to happen between the two reset calls,
    // which make attached views drop their indexes and read the rows again.
    beginResetModel();
    m_events = std::move(events);
    endResetModel();
}

// The list is flat: a valid parent is an event, and events have no children.
int AdminHistoryEventModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_events.size()); }

QVariant AdminHistoryEventModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_events.size()) return {};
    // The delegate paints straight from events(), so these roles serve accessibility and other
    // readers of the model, not the drawing.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return m_events[index.row()].label;
    return {};
}

AdminCustomerHistory::AdminCustomerHistory(app::AdminUsersAccess& users, AdminUser user, Form form, bool proApp,
                                           QWidget* parent)
    : QWidget(parent), m_users(users), m_user(std::move(user)), m_key(adminUserRowKey(m_user)), m_form(form), m_pro(proApp)
{
    // The row key is built from m_user and not from the parameter, which has been moved from by
    // then. Later lookups of the history, the failure and the loading state go by this key.
    setObjectName(QStringLiteral("admin.customerHistory"));
    const bool compact = form == Form::compact;
    auto* column = new QVBoxLayout(this);
    const int padding = compact ? 14 : 16;
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(T::spacing::l);

    // The header asks for no more width than its wider part: narrower than both side by side, it
    // stacks them.
    class HistoryHeader final : public QWidget {
    public:
        using QWidget::QWidget;
        QSize minimumSizeHint() const override
        {
            const auto* box = static_cast<QBoxLayout*>(layout());
            int width = 0;
            // Takes the widest item and not the sum: titles of 120 beside a filter of 90 ask for
            // 120. Asking for 210 and the gap would keep the card from getting narrow enough for
            // fitHeader to stack them.
            for (int i = 0; i < box->count(); ++i) width = std::max(width, box->itemAt(i)->minimumSize().width());
            return {width, box->minimumSize().height()};
        }
    };
    auto* headerBox = new HistoryHeader(this);
    headerBox->setObjectName(QStringLiteral("admin.history.header"));
    auto* header = new QBoxLayout(QBoxLayout::LeftToRight, headerBox);
    header->setContentsMargins(0, 0, 0, 0);
    // The layout puts no size limits of its own on the widget, which leaves minimumSizeHint above
    // in charge.
    header->setSizeConstraint(QLayout::SetNoConstraint);
    m_header = header;
    header->setSpacing(T::spacing::l);
    auto* titles = new QVBoxLayout;
    m_titles = titles;
    titles->setSpacing(T::spacing::xxs);
    auto* title = new ui::ThemedLabel(QStringLiteral("Customer history"), compact ? T::typeSize::body : T::typeSize::headline,
                                      FontWeight::semibold, T::inkPrimary(), ui::TextLines::single, this);
    title->setObjectName(QStringLiteral("admin.history.title"));
    titles->addWidget(title);
    m_count = new ui::ThemedLabel({}, T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), ui::TextLines::single, this);
    m_count->setObjectName(QStringLiteral("admin.history.count"));
    titles->addWidget(m_count);
    header->addLayout(titles, 1);
    m_filterHolder = new QWidget(headerBox);
    auto* filterRow = new QHBoxLayout(m_filterHolder);
    filterRow->setContentsMargins(0, 0, 0, 0);
    header->addWidget(m_filterHolder, 0, Qt::AlignLeading | Qt::AlignVCenter);
    column->addWidget(headerBox);

    auto* failureRow = new QHBoxLayout;
    failureRow->setSpacing(T::spacing::s);
    m_failureMark = new HistorySymbolMark(QStringLiteral("exclamationmark.triangle"), T::typeSize::callout, consoleRed(), this);
    m_failureMark->setObjectName(QStringLiteral("admin.history.failureMark"));
    failureRow->addWidget(m_failureMark, 0, Qt::AlignTop);
    m_failure = new ui::ThemedLabel({}, T::typeSize::callout, FontWeight::regular, consoleRed(), ui::TextLines::wrapped, this);
    m_failure->setObjectName(QStringLiteral("admin.history.failure"));
    failureRow->addWidget(m_failure, 1);
    m_retry = historyRetryButton("admin.history.retry", this);
    failureRow->addSpacing(T::spacing::m);
    failureRow->addWidget(m_retry, 0, Qt::AlignTop);
    column->addLayout(failureRow);
    // The card does not wait for the read; it changes when accountsChanged brings it back to
    // refresh.
    connect(m_retry, &QAbstractButton::clicked, this, [this] { (void)m_users.loadHistory(m_user, true); });

    m_state = new ui::ThemedLabel({}, T::typeSize::callout, FontWeight::regular, T::inkTertiary(), ui::TextLines::wrapped, this);
    m_state->setObjectName(QStringLiteral("admin.history.state"));
    // Until a first read ends, a spinner over "Loading history…", centred.
    m_firstRead = new ProgressSpinner(T::admin::smallSpinnerSize, this);
    m_firstRead->setObjectName(QStringLiteral("admin.history.firstRead"));
    column->addWidget(m_firstRead, 0, Qt::AlignHCenter);
    column->addWidget(m_state);
    // A read that ended with neither a history nor a failure is tried again from under its text.
    m_stateRetry = historyRetryButton("admin.history.stateRetry", this);
    column->addWidget(m_stateRetry, 0, Qt::AlignLeft);
    connect(m_stateRetry, &QAbstractButton::clicked, this, [this] { (void)m_users.loadHistory(m_user, true); });

    m_list = new HistoryEventList(this);
    m_list->setObjectName(QStringLiteral("admin.history.events"));
    m_list->setModel(&m_model);
    // The form is fixed for the card's life, so the row sizes are handed over once.
    m_list->setItemDelegate(new HistoryEventDelegate(m_model, historyRowMetrics(form), *m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setResizeMode(QListView::Adjust);
    // The list is as high as its rows, and a scroll bar would take width from them and make the
    // measured heights wrong.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_list->setToolTip(QStringLiteral("View event details"));
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        // The event is looked up in the model as it is at the click, and the row is checked
        // against the rows it holds.
        if (index.row() < m_model.events().size()) openEvent(m_model.events()[index.row()])->present();
    });
    column->addWidget(m_list);

    m_more = new HistoryShowAllButton(this);
    connect(m_more, &QAbstractButton::clicked, this, [this] { setShowAll(!m_showAll); });
    column->addWidget(m_more, 0, Qt::AlignLeft);

    m_export = new AdminChipButton(QStringLiteral("Export history"), QStringLiteral("square.and.arrow.down"), this);
    m_export->setObjectName(QStringLiteral("admin.history.export"));
    connect(m_export, &QAbstractButton::clicked, this, &AdminCustomerHistory::chooseExportFile);
    // The export, and a spinner while the history is read again.
    auto* exportRow = new QHBoxLayout;
    exportRow->addWidget(m_export, 0, Qt::AlignVCenter);
    exportRow->addStretch(1);
    exportRow->addSpacing(T::spacing::m);
    m_reading = new ProgressSpinner(T::admin::smallSpinnerSize, this);
    m_reading->setObjectName(QStringLiteral("admin.history.reading"));
    exportRow->addWidget(m_reading, 0, Qt::AlignVCenter);
    column->addLayout(exportRow);
    m_exportError = new ui::ThemedLabel({}, T::typeSize::callout, FontWeight::regular, consoleRed(), ui::TextLines::wrapped, this);
    m_exportError->setObjectName(QStringLiteral("admin.history.exportError"));
    // The error keeps its own label, which refresh leaves alone: changing the filter does not wipe
    // a message about a failed export.
    m_exportError->hide();
    column->addWidget(m_exportError);
    // Given more height than it needs, the history keeps to the top.
    column->addStretch(1);

    // The slot takes no account from the signal, so the card reads its own customer again by key
    // whenever the store reports a change.
    connect(&m_users, &app::AdminUsersAccess::accountsChanged, this, &AdminCustomerHistory::refresh);
    // A history that the store already holds is shown at once, without waiting for a signal.
    refresh();
}

QList<AdminHistoryEvent> AdminCustomerHistory::filteredEvents() const
{
    const auto history = m_users.history(m_key);
    // No history and a history without matches look the same to the caller; refresh asks the store
    // itself to tell them apart.
    if (!history) return {};
    QList<AdminHistoryEvent> events = adminFilteredHistoryEvents(history->events, m_category);
    if (m_pro)
        for (AdminHistoryEvent& e : events) {
            // Works on the copy, so the store keeps its own wording. Label and product change
            // together because adminHistoryEventTitle later receives both to find the bold part.
            e.label = historyProWords(e.label);
            if (e.product) e.product = historyProWords(*e.product);
        }
    return events;
}

// The rows in the list now: filtered, and cut to the limit while folded.
QList<AdminHistoryEvent> AdminCustomerHistory::shownEvents() const { return m_model.events(); }

AdminHistoryRowGeometry AdminCustomerHistory::rowGeometry(int row) const
{
    // The cast holds because the constructor makes m_list as a HistoryEventList with its own
    // delegate.
    const auto* rows = static_cast<HistoryEventList*>(m_list)->rows();
    return rows->geometry(row, rows->listWidth());
}

void AdminCustomerHistory::setCategory(AdminHistoryCategory category)
{
    // Choosing the current category again changes nothing and leaves an unfolded list unfolded.
    if (m_category == category) return;
    m_category = category;
    m_showAll = false;  // a new filter starts folded
    refresh();
}

void AdminCustomerHistory::setShowAll(bool showAll)
{
    m_showAll = showAll;
    refresh();
}

// Visibility in Qt includes the parents', so this is empty as long as the card's window is not on
// screen, whatever the label holds.
QString AdminCustomerHistory::stateText() const { return m_state->isVisible() ? m_state->text() : QString(); }

QString AdminCustomerHistory::exportError() const { return m_exportError->isVisible() ? m_exportError->text() : QString(); }

void AdminCustomerHistory::refresh()
{
    const auto history = m_users.history(m_key);
    const QList<AdminHistoryEvent> events = filteredEvents();
    m_count->setText(QString::number(events.size()) + (events.size() == 1 ? QStringLiteral(" event") : QStringLiteral(" events")));

    // The filter menu, titled with the chosen category.
    delete m_filter;
    // The title is given in the constructor, so each refresh makes a new button. The old one takes
    // its click connection with it.
    m_filter = new AdminChipButton(rawText(m_category), QStringLiteral("line.3.horizontal.decrease"), m_filterHolder);
    m_filter->setObjectName(QStringLiteral("history-filter"));
    m_filterHolder->layout()->addWidget(m_filter);
    // The chosen category changes the button's width, and with it whether both parts still fit
    // side by side.
    fitHeader();
    connect(m_filter, &QAbstractButton::clicked, this, [this] {
        // The menu belongs to the card and not to the button, so a refresh that replaces the
        // button leaves an open menu alone.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const AdminHistoryCategory c : kAdminHistoryCategories)
            ui::addMenuChoice(menu, rawText(c), c == m_category, [this, c] { setCategory(c); });
        // Returns at once, unlike exec. The button's click is over before a choice leads to
        // refresh and deletes that button.
        menu->popup(m_filter->mapToGlobal(QPoint(0, m_filter->height())));
    });

    const auto failure = m_users.historyFailure(m_key);
    const bool loading = m_users.isLoadingDetail(m_key);
    m_failure->setText(failure.value_or(QString()));
    m_failure->setVisible(failure.has_value());
    m_failureMark->setVisible(failure.has_value());
    QString state;
    bool retryWithState = false;
    // No history has two meanings: the detail has not been loaded yet, or a read ended without
    // one. An empty but present history falls to the last case, where the text depends on whether
    // a filter could be the reason.
    if (!history && !m_users.hasLoadedDetail(m_key)) state = QStringLiteral("Loading history\u2026");
    else if (!history) {
        state = QStringLiteral("Couldn't load the purchase history.");
        // With a failure the red row above already has a button, so the one under the state text
        // shows only without it.
        retryWithState = !failure;
    } else if (events.isEmpty())
        state = m_category == AdminHistoryCategory::all ? QStringLiteral("No purchases or plan changes yet.")
                                                        : QStringLiteral("No events match this filter.");
    m_retry->setVisible(failure.has_value());
    // No second read can be started from either button while one is running.
    m_retry->setEnabled(!loading);
    m_stateRetry->setVisible(retryWithState);
    m_stateRetry->setEnabled(!loading);
    m_state->setText(state);
    m_state->setVisible(!state.isEmpty());
    const bool firstRead = !history && !m_users.hasLoadedDetail(m_key);
    m_firstRead->setVisible(firstRead);
    // The text is centred only under the centred spinner; the other states read from the left like
    // the rest of the card.
    m_state->setAlignment(firstRead ? Qt::AlignHCenter : Qt::AlignLeft);

    // If the limit is 5, then 12 events show 5 rows and "Show all 12 events", while exactly 5
    // events show them all and no button.
    const bool limited = events.size() > limit();
    const QList<AdminHistoryEvent> shown = (m_showAll || !limited) ? events : events.mid(0, limit());
    m_model.setEvents(state.isEmpty() ? shown : QList<AdminHistoryEvent>());
    // The list and the state text exclude each other, since a state is set only when there are no
    // events to show.
    m_list->setVisible(state.isEmpty());
    // Must follow setEvents, because the new height is computed from the rows the model now holds.
    static_cast<HistoryEventList*>(m_list)->rowsChanged();
    m_more->setVisible(limited && state.isEmpty());
    static_cast<HistoryShowAllButton*>(m_more)->setTitle(m_showAll ? QStringLiteral("Show fewer")
                                                                   : QStringLiteral("Show all %1 events").arg(events.size()));
    m_export->setVisible(history.has_value());
    // Only for a repeated read, with the old events still in view; the first read has its own
    // spinner above.
    m_reading->setVisible(history.has_value() && loading);
    // The button stays visible when a filter leaves no events but can't be pressed, so no empty
    // file is offered.
    m_export->setEnabled(!events.isEmpty());
}

void AdminCustomerHistory::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the width decides between the two header forms, so each new size is checked.
    fitHeader();
}

void AdminCustomerHistory::fitHeader()
{
    if (!m_header) return;
    const QMargins m = layout()->contentsMargins();
    // What the header really gets: the card's width without its side margins.
    const int room = width() - m.left() - m.right();
    constexpr int kLeastGap = T::admin::historyHeaderLeastGap;
    // Titles of 140, a gap of 12 and a filter of 100 need 252: they stand side by side in a room
    // of 260 and one above the other in 250.
    const bool wide = m_titles->sizeHint().width() + kLeastGap + m_filterHolder->sizeHint().width() <= room;
    const auto direction = wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Stops here when the form stays the same. Changing the layout at every resize could set off
    // further resizes.
    if (m_header->direction() == direction) return;
    m_header->setDirection(direction);
    m_header->setSpacing(wide ? kLeastGap : T::spacing::m);
    // Side by side, the titles take the spare width and push the filter to the far end. Stacked,
    // the same stretch would work on the height, so it is taken away.
    m_header->setStretchFactor(m_titles, wide ? 1 : 0);
}

ui::DetailSheet* AdminCustomerHistory::openEvent(const AdminHistoryEvent& event)
{
    // The sheet is returned unshown and the caller presents it; on closing it frees itself. It
    // belongs to the window and copies what it shows into its own labels, so a refresh of the card
    // does not disturb it.
    auto* sheet = new ui::DetailSheet(QStringLiteral("History event"), event.source, window(), 540, 700);
    sheet->setObjectName(QStringLiteral("admin.historyEventSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The kind's symbol on its tile over the title.
    const AdminHistoryKind kind = adminHistoryKind(event.type);
    auto* header = new QWidget(sheet);
    header->setObjectName(QStringLiteral("admin.historyEventSheet.header"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, T::spacing::xxs, 0, 0);
    column->setSpacing(T::spacing::ml);
    column->addWidget(new HistoryKindTile(kind, header), 0, Qt::AlignHCenter);
    const AdminHistoryTitle parts = adminHistoryEventTitle(event.label, event.product);
    auto* title = new ui::ThemedLabel(QString(), T::admin::historyTitleSize, FontWeight::medium, T::inkPrimary(), ui::TextLines::wrapped, header);
    // The server's texts escaped, only the product's name marked bold.
    title->setTextFormat(Qt::RichText);
    // Rich text would otherwise fold runs of spaces and line breaks into one space; pre-wrap keeps
    // the title as it was written. Escaping makes a "<" in a label appear as a character and not
    // start a tag.
    title->setText(QStringLiteral("<span style=\"white-space: pre-wrap\">") + parts.before.toHtmlEscaped() +
                   (parts.bold.isEmpty() ? QString() : QStringLiteral("<b>") + parts.bold.toHtmlEscaped() + QStringLiteral("</b>")) +
                   parts.after.toHtmlEscaped() + QStringLiteral("</span>"));
    title->setObjectName(QStringLiteral("admin.historyEventSheet.title"));
    title->setAlignment(Qt::AlignHCenter);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(title);
    sheet->addContent(header);

    auto* rows = new ui::EntryGroup(std::nullopt, sheet);
    rows->setObjectName(QStringLiteral("admin.historyEventSheet.rows"));
    const auto row = [&](const QString& label, const QString& value, bool mono = false) {
        rows->addRow(new AdminSheetRow(label, value, mono, T::inkSecondary(), rows));
    };
    row(QStringLiteral("Date"), adminDateTimeText(event.at, true));
    row(QStringLiteral("Source"), event.source);
    // A missing product or amount leaves its row out and does not show an empty value.
    if (event.product) row(QStringLiteral("Product"), *event.product);
    if (const QString amount = historyAmountText(event); !amount.isEmpty()) row(QStringLiteral("Amount"), amount);
    row(QStringLiteral("Type"), event.type);
    row(QStringLiteral("Event ID"), event.id, true);
    sheet->addContent(rows);
    return sheet;
}

void AdminCustomerHistory::chooseExportFile()
{
    auto* dialog = new QFileDialog(window(), QStringLiteral("Export customer history"));
    dialog->setObjectName(QStringLiteral("admin.history.exportDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("CSV (*.csv)"));
    // A name typed without an ending gets one: "june" is saved as "june.csv".
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    // The customer's number keeps suggested names apart: number 42 gives
    // "customer-history-42.csv".
    dialog->selectFile(QStringLiteral("customer-history-") + QString::number(m_user.id) + QStringLiteral(".csv"));
    QPointer<AdminCustomerHistory> self(this);
    // The dialog belongs to the window and may outlive the card. With the card as the connection's
    // context, nothing is called once the card is gone.
    connect(dialog, &QFileDialog::fileSelected, this, [self](const QString& path) {
        if (self) (void)runExport(self, path);
    });
    // Opens without blocking; the function returns and the path arrives later through the signal.
    dialog->open();
}

// Pointer and path are taken by value, because a coroutine outlives the call that started it and
// the signal's reference to the path would not. The result is dropped here, as the card's error
// label already tells the user of a failure.
QCoro::Task<> AdminCustomerHistory::runExport(QPointer<AdminCustomerHistory> self, QString path)
{
    (void)co_await self->exportTo(std::move(path));
}

QCoro::Task<bool> AdminCustomerHistory::exportTo(QString path)
{
    QPointer<AdminCustomerHistory> self(this);
    // The text is made before the first wait, so a filter changed during the writing does not
    // alter the file. It holds all filtered events, not only the rows shown while the list is
    // folded.
    const QByteArray bytes = adminHistoryCsv(filteredEvents()).toUtf8();
    // Captures copies and not the card, because it runs on another thread and may still be running
    // after the card is deleted.
    auto write = [path, bytes] { return platform::writeOwnerOnlyFile(path, bytes, platform::SaveFolder::asChosen); };
    const std::expected<void, QString> written = co_await platform::runInPool(historyExportPool(), std::move(write));
    // The card can be deleted during the wait. This check has to come before any member is
    // touched; the file may have been written all the same.
    if (!self) co_return false;
    if (!written) {
        m_exportError->setText(QStringLiteral("Couldn't save the history. ") + written.error());
        m_exportError->show();
        co_return false;
    }
    // A message from an earlier failed export goes away only when a later one succeeds.
    m_exportError->hide();
    co_return true;
}

}  // namespace pennrook::features::admin

#include "moc_AdminCustomerHistory.cpp"
