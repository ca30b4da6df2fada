/*
 * Shows the transaction history as one flat list of rows, grouped by day or by category. The model
 * stores a prepared view whose items name a row kind, a group and an index, and resolves these
 * into entries and groups; the delegate draws them, and the view reports clicks as row numbers.
 * Row heights come from itemHeight alone, both for the delegate's size hint and for the total that
 * fitToItems sets as the view's height, so fitToItems has to follow a change of items. The
 * delegate lays rows out from the left and mirrors the rectangles for right-to-left.
 */
#include "features/transactions/TransactionsHistoryList.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "ui/PlainText.h"
#include "ui/page/WalletRows.h"
#include "ui/page/TransactionFormParts.h"
#include "model/categories/CategoryStyle.h"
#include "model/currency/CurrencyHoldings.h"
#include "model/transactions/TransactionTexts.h"
#include "model/transactions/TransactionsPeriods.h"
#include "ui/CardList.h"
#include "ui/Lane.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/History.h"
#include "ui/controls/Tiles.h"
#include "locale/AmountDisplayStore.h"
#include "locale/FigureTexts.h"
#include "locale/Localize.h"
#include "ui/tokens/Transactions.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmapCache>

#include <cmath>

namespace pennrook::features::transactions {

namespace T = ui::DesignTokens;

using namespace pennrook::ui;
using locale::localize;
using model::spending::SpendingDisplayEntry;
using model::SpendingType;
namespace TP = model::transactions;

namespace {

namespace transactionsHistoryListMetrics = T::transactionsHistoryList;

// The cast is unchecked: the delegate works only on an index that comes straight from a
// TransactionsHistoryModel. A proxy model between the two would make this pointer invalid.
const TransactionsHistoryModel* modelOf(const QModelIndex& index)
{
    return static_cast<const TransactionsHistoryModel*>(index.model());
}

QString styleLabel(SpendingType type, const QString& key) { return model::categories::categoryStyle(type, key, locale::LanguageStore::shared().language(), app::currentCategoryLooks()).label; }

}  // namespace

// ---- Texts

HistoryRowTexts historyRowTexts(const SpendingDisplayEntry& entry, bool inCategoryGroup,
                                const TransactionsHistoryModel::Context& context)
{
    // Gathers everything a row says, for the painter and for the accessible text alike. Take an
    // expense "Lunch" in the category "Food", paid with a card named "Gold": in a day group the
    // subtitle is "Food · Gold", while in a category group the category is left out and the day
    // leads, as in "<day> · Gold".
    HistoryRowTexts t;
    const model::categories::CategoryStyle style = model::categories::categoryStyle(entry.type, entry.category(), locale::LanguageStore::shared().language(), app::currentCategoryLooks());
    t.systemImage = style.systemImage;
    t.color = style.color;
    const std::optional<QString> description = entry.description();
    // An empty description counts as none, so the row still gets a title, the category's label.
    t.title = description && !description->isEmpty() ? *description : style.label;

    QStringList parts;
    if (!inCategoryGroup) parts.append(style.label);
    const SpendingDisplayEntry::Source source = entry.source();
    if (source.isCard && !source.name.isEmpty()) parts.append(source.name);
    if (const auto note = model::transactions::entryAmountNote(entry); note && !note->isEmpty()) parts.append(*note);
    if (entry.reimbursedPending) parts.append(localize(u"spending.awaitingPayback"));
    const QString dot = QStringLiteral(" \u00B7 ");
    QString subtitle = parts.join(dot);
    if (inCategoryGroup) {
        // The first ten characters are the day part of the date text, which relativeDayLabel turns
        // into the label.
        const QString day = locale::relativeDayLabel(entry.date().left(10));
        subtitle = subtitle.isEmpty() ? day : day + dot + subtitle;
    }
    t.subtitle = subtitle;
    // The callback is optional and is tested before the call. Entries that do not come from a card
    // are never asked about.
    t.unbilled = source.isCard && context.isUnbilled && context.isUnbilled(source.lineId, source.transactionId);

    const bool income = entry.type == SpendingType::income;
    if (entry.nativeCurrency() && entry.nativeAmount()) {
        // The sign is put in front by hand, so the amount is made absolute first; a stored -20
        // would otherwise end up with two signs. Both the native currency and the native amount
        // are needed, and with one missing the row falls back to the plain amount below.
        const QString native = currency::formatNativeMoney(*entry.nativeCurrency(), std::abs(*entry.nativeAmount()));
        t.amount = TP::directionIsolated((income ? QStringLiteral("+") : QStringLiteral("-")) + native);
        if (locale::AmountDisplayStore::shared().showsMainUnderAmounts())
            t.mainAmount = QStringLiteral("\u2248 ") + currency::formatMoney(entry.amount);
    } else {
        // The direction comes from the type: an expense of 12.50 is passed as -12.50, an income of
        // 12.50 as it is.
        t.amount = TP::signedMoneyText(income ? entry.amount : -entry.amount);
    }
    return t;
}

// ---- Model

TransactionsHistoryModel::TransactionsHistoryModel(QObject* parent) : QAbstractListModel(parent) {}

// Replaces the groups, the items and the context together. The heights are summed only after
// m_view is in place, because itemHeight reads the kinds from it, and all of this happens inside
// the reset, so that views do not see new rows with an old total.
void TransactionsHistoryModel::setHistory(TP::HistoryView view, Context context)
{
    beginResetModel();
    m_view = std::move(view);
    m_context = std::move(context);
    m_totalHeight = 0;
    for (int r = 0; r < m_view.items.size(); ++r) m_totalHeight += itemHeight(r);
    endResetModel();
}

// Changes which rows are listed, for example when a group opens or closes, and keeps the groups
// and the context. The items must therefore refer to groups and entries of the view set last;
// indices made for another view would lead entry() to the wrong entry or out of range.
void TransactionsHistoryModel::setItems(QList<TP::HistoryItem> items)
{
    beginResetModel();
    m_view.items = std::move(items);
    m_totalHeight = 0;
    for (int r = 0; r < m_view.items.size(); ++r) m_totalHeight += itemHeight(r);
    endResetModel();
}

int TransactionsHistoryModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent reports none.
    return parent.isValid() ? 0 : int(m_view.items.size());
}

// Returns null for rows that are not transactions, such as headings and show-all rows. The pointer
// goes into m_view and lasts only until the next setHistory, so it must not be kept. The row
// itself has to be in range, since it is not checked here.
const SpendingDisplayEntry* TransactionsHistoryModel::entry(int row) const
{
    const TP::HistoryItem& it = m_view.items.at(row);
    if (it.kind == Kind::dayRow) return &m_view.days.at(it.group).entries.at(it.index);
    if (it.kind == Kind::categoryRow) return &m_view.categories.groups.at(it.group).entries.at(it.index);
    return nullptr;
}

// The kind is tested as well as the range because days and categories are numbered separately:
// group 2 of a category row would otherwise be read as the third day. Callers that have already
// switched on a day kind use the result without a null check.
const TP::DayGroup* TransactionsHistoryModel::dayGroup(int row) const
{
    const TP::HistoryItem& it = m_view.items.at(row);
    return it.group >= 0 && it.group < m_view.days.size() &&
                   (it.kind == Kind::dayHeading || it.kind == Kind::dayRow || it.kind == Kind::dayShowAll)
               ? &m_view.days.at(it.group)
               : nullptr;
}

// The counterpart of dayGroup for the category kinds, with the same null result for other kinds
// and for a group out of range.
const TP::CategoryGroup* TransactionsHistoryModel::categoryGroup(int row) const
{
    const TP::HistoryItem& it = m_view.items.at(row);
    return it.group >= 0 && it.group < m_view.categories.groups.size() &&
                   (it.kind == Kind::categoryHeader || it.kind == Kind::categoryRow || it.kind == Kind::categoryShowAll)
               ? &m_view.categories.groups.at(it.group)
               : nullptr;
}

bool TransactionsHistoryModel::isCounted(SpendingType type, const QString& category) const
{
    return !TP::excludedList(m_context.excluded, type).contains(category);
}

// A category counts as open if the user expanded it or if it is the selected one, so removing its
// key from expanded does not close a selected category.
bool TransactionsHistoryModel::isOpen(const QString& key) const
{
    return m_context.expanded.contains(key) || m_context.selectedCategory == key;
}

// The single source of row heights. A new row kind needs its height here, or it takes the day
// row's height from the line after the switch.
int TransactionsHistoryModel::itemHeight(int row) const
{
    switch (kind(row)) {
    case Kind::empty: return transactionsHistoryListMetrics::emptyHeight;
    // The gap above a day belongs to the heading's own height and is left out for the first row.
    // The delegate takes the same gap off again before it draws the text, so the two conditions
    // have to stay alike.
    case Kind::dayHeading: return transactionsHistoryListMetrics::headingHeight + (row > 0 ? T::spacing::block : 0);
    case Kind::dayRow: return transactionsHistoryListMetrics::dayRowHeight;
    case Kind::dayShowAll: return transactionsHistoryListMetrics::dayShowAllHeight;
    case Kind::showAllDays: return transactionsHistoryListMetrics::showAllDaysHeight;
    case Kind::categoryHeader: return transactionsHistoryListMetrics::headerHeight;
    case Kind::categoryRow: return transactionsHistoryListMetrics::categoryRowHeight;
    case Kind::categoryShowAll: return transactionsHistoryListMetrics::categoryShowAllHeight;
    }
    return transactionsHistoryListMetrics::dayRowHeight;
}

int TransactionsHistoryModel::totalHeight() const { return m_totalHeight; }

// Together with closesCard this decides where the rounded corners go. Each day's transactions form
// a card of their own, whereas all categories share one card that starts with the header in row 0.
bool TransactionsHistoryModel::opensCard(int row) const
{
    const Kind k = kind(row);
    if (k == Kind::dayRow) return m_view.items.at(row).index == 0;
    return k == Kind::categoryHeader && row == 0;
}

bool TransactionsHistoryModel::closesCard(int row) const
{
    const Kind k = kind(row);
    const bool last = row + 1 == m_view.items.size();
    // A day's card ends where the next row is something else. With a heading, two transactions and
    // a show-all row in rows 0 to 3, row 1 opens the card and row 2 closes it, and the show-all
    // row stands below the card. The test for the last row comes first, so that kind(row + 1) is
    // not asked past the end.
    if (k == Kind::dayRow) return last || kind(row + 1) != Kind::dayRow;
    return (k == Kind::categoryHeader || k == Kind::categoryRow || k == Kind::categoryShowAll) && last;
}

// Besides the display text this serves the item kind and the ids, so that users of the list can
// act on a row without knowing the groups. Roles and kinds without a value return an empty
// QVariant.
QVariant TransactionsHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_view.items.size()) return {};
    const int row = index.row();
    switch (role) {
    case KindRole: return int(kind(row));
    case EntryIdRole: return entry(row) ? QVariant(entry(row)->id()) : QVariant();
    case GroupIdRole:
        // For a day row this is the key of the day, for a category row the id of the category; the
        // rows that belong to no group give nothing.
        if (const auto* d = dayGroup(row)) return d->key;
        if (const auto* c = categoryGroup(row)) return c->id;
        return {};
    case Qt::ToolTipRole:
        // An expense group's tile opens the category's budget.
        if (kind(row) == Kind::categoryHeader && m_context.type == SpendingType::expense)
            return ui::plainToolTip(localize(u"mac.transactionsCategoryDetails",
                                             {{u"category", styleLabel(m_context.type, categoryGroup(row)->id)}}));
        return {};
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (kind(row)) {
        case Kind::empty: return m_context.emptyText;
        case Kind::dayHeading: return historyGroupTitle(dayGroup(row)->key);
        case Kind::dayRow:
        case Kind::categoryRow: {
            // Read out as title and amount only, for example "Lunch, -12.50"; the subtitle is not
            // part of it.
            const HistoryRowTexts t = historyRowTexts(*entry(row), kind(row) == Kind::categoryRow, m_context);
            return QString(t.title + QStringLiteral(", ") + t.amount);
        }
        case Kind::dayShowAll:
            // The count is that of the whole group, including the entries already listed: a day
            // with 12 entries of which 5 are shown says 12, not 7.
            return localize(u"mac.showAll", {{u"count", qint64(dayGroup(row)->entries.size())}});
        case Kind::showAllDays:
            return localize(u"mac.showAll", {{u"count", qint64(m_view.days.size())}});
        case Kind::categoryHeader: return styleLabel(m_context.type, categoryGroup(row)->id);
        case Kind::categoryShowAll:
            return localize(u"mac.showAll", {{u"count", qint64(categoryGroup(row)->entries.size())}});
        }
    }
    return {};
}

// ---- Painting

namespace {

// Mirrors a rectangle laid out from the left within `outer` for a right-to-left context.
QRectF placed(const QRectF& r, const QRectF& outer, const PaintContext& ctx) { return mirroredIn(r, outer, ctx.rightToLeft()); }

void paintOwnerAvatar(QPainter& p, const QRectF& r, const SpendingDisplayEntry& e,
                      const TransactionsHistoryModel::Context& c, const PaintContext& ctx)
{
    // An entry counts as the partner's only if both ids are known and equal. An entry without an
    // owner account is therefore drawn with the user's own initial.
    const bool partners = c.partnerId && e.ownerAccountId() && *e.ownerAccountId() == *c.partnerId;
    QPainterPath circle;
    circle.addEllipse(r);
    paint::fillPath(p, circle, partners ? ctx.color(DesignTokens::chartPalette().at(6)) : ctx.color(DesignTokens::mutedFill()));
    paint::drawTextLine(p, r, partners ? c.partnerInitial : c.youInitial, kitFont(T::transactionsHistoryList::ownerInitialSize, FontWeight::bold),
                        partners ? QColor(Qt::white) : ctx.color(DesignTokens::inkPrimary()), Qt::AlignCenter);
}

// One line of plain text as the kit draws it at full size (elided when too wide), shaped once for
// the measure and once for the drawing; `width` when the caller has measured it already. A list
// of thousands of rows is painted while scrolling, where each shaping counts.
void drawLine(QPainter& p, const QRectF& r, const QString& text, const QFont& font, const QColor& color,
              Qt::Alignment alignment, double width = -1)
{
    if (text.isEmpty()) return;
    // Measured through the kit's kept widths: a row's title is measured on every paint of the row.
    const double natural = width >= 0 ? width : paint::textWidth(font, text);
    // The small tolerance is for columns that are exactly as wide as their text, as in
    // paintAmount: a rounding difference of 0.004 must not shorten an amount that fits.
    const QString shown = natural > r.width() + 0.01 ? QFontMetricsF(font).elidedText(text, Qt::ElideRight, r.width()) : text;
    p.save();
    p.setFont(font);
    p.setPen(color);
    paint::drawTextAsWritten(p, r, int(paint::visualAlignment(p, alignment)) | Qt::TextSingleLine, shown);
    p.restore();
}

// A row's category tile, drawn once per symbol, colour, size and text scale and then copied: the
// rows of a long list share a handful of categories.
void paintCachedIconTile(QPainter& p, const QRectF& tile, const QString& symbol, const AdaptiveColor& color,
                         const PaintContext& ctx)
{
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // Joined rather than formatted: every row painted looks its tile up.
    const QChar bar(u'|');
    // The key holds whatever changes the picture, with the colour as resolved for the current
    // appearance, so that light and dark get separate tiles. Only the width is in it because the
    // tiles passed here are square; tiles of differing heights would need the height as well.
    const QString key = QStringLiteral("pennrook.historyTile|") + symbol + bar + QString::number(ctx.color(color).rgba(), 16) +
                        bar + QString::number(tile.width(), 'g', QLocale::FloatingPointShortest) +
                        bar + QString::number(dpr, 'g', QLocale::FloatingPointShortest) +
                        bar + QString::number(scaledSize(100), 'g', QLocale::FloatingPointShortest) +
                        bar + QString::number(int(ctx.direction));
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // Rounded up to whole device pixels so that the tile is not cut off: 30 units at a ratio
        // of 1.25 are 37.5 pixels and become 38.
        pixmap = QPixmap(QSize(int(std::ceil(tile.width() * dpr)), int(std::ceil(tile.height() * dpr))));
        // With the ratio set, the painter below works in the same logical units as the list.
        pixmap.setDevicePixelRatio(dpr);
        // A new pixmap's contents are undefined, so the area around the tile's shape has to be
        // cleared.
        pixmap.fill(Qt::transparent);
        QPainter q(&pixmap);
        q.setRenderHint(QPainter::Antialiasing);
        paintIconTile(q, QRectF(QPointF(0, 0), tile.size()), symbol, color, ctx);
        q.end();
        // The cache may refuse or later drop the pixmap. This paint still draws from the local
        // copy, and a later one makes the tile again.
        QPixmapCache::insert(key, pixmap);
    }
    p.drawPixmap(tile.topLeft(), pixmap);
}

// The amount column: the signed amount and, under a native amount, its value in the display
// currency. Returns the width it took.
double paintAmount(QPainter& p, const QRectF& r, const HistoryRowTexts& t, SpendingType type, const PaintContext& ctx)
{
    const QFont f = kitFont(T::typeSize::body, FontWeight::semibold);
    const QFont small = kitFont(T::typeSize::caption);
    const double amountWidth = paint::textWidth(f, t.amount);
    const double mainWidth = t.mainAmount ? paint::textWidth(small, *t.mainAmount) : 0.0;
    const double w = std::max(amountWidth, mainWidth);
    // The column sits at the trailing end of r and is mirrored within r, not within the row. A
    // caller may therefore pass a rectangle that has already been mirrored.
    const QRectF column = placed(QRectF(r.right() - w, r.top(), w, r.height()), r, ctx);
    QColor color = ctx.color(DesignTokens::inkPrimary());
    if (locale::AmountDisplayStore::shared().colorCodeAmounts())
        color = ctx.color(type == SpendingType::income ? DesignTokens::info() : DesignTokens::negative());
    if (t.mainAmount) {
        const double lh = paint::lineHeight(f);
        const double sh = paint::lineHeight(small);
        const double top = r.center().y() - (lh + sh + 1) / 2;
        drawLine(p, QRectF(column.left(), top, w, lh), t.amount, f, color, Qt::AlignTrailing | Qt::AlignVCenter, amountWidth);
        drawLine(p, QRectF(column.left(), top + lh + 1, w, sh), *t.mainAmount, small, ctx.color(DesignTokens::inkSecondary()),
                 Qt::AlignTrailing | Qt::AlignVCenter, mainWidth);
    } else {
        drawLine(p, column, t.amount, f, color, Qt::AlignTrailing | Qt::AlignVCenter, amountWidth);
    }
    return w;
}

// Title over the subtitle (and the unbilled tag) in `r`.
void paintTexts(QPainter& p, const QRectF& r, const HistoryRowTexts& t, const PaintContext& ctx)
{
    const QFont title = kitFont(T::typeSize::body);
    const QFont sub = kitFont(T::typeSize::footnote);
    const double th = paint::lineHeight(title);
    const bool second = !t.subtitle.isEmpty() || t.unbilled;
    const double sh = second ? 18 : 0;
    const double top = r.center().y() - (th + (second ? sh + 1 : 0)) / 2;
    drawLine(p, QRectF(r.left(), top, r.width(), th), t.title, title, ctx.color(DesignTokens::inkPrimary()),
             Qt::AlignLeading | Qt::AlignVCenter);
    if (!second) return;
    QRectF line(r.left(), top + th + 1, r.width(), sh);
    double tagWidth = 0;
    const QFont tagFont = kitFont(T::typeSize::caption);
    const QString tag = localize(u"cards.unbilled");
    if (t.unbilled) tagWidth = paint::textWidth(tagFont, tag) + 12;
    const double subtitleWidth = t.subtitle.isEmpty() ? 0 : paint::textWidth(sub, t.subtitle);
    // The tag keeps its full width and the subtitle gives way. On a line of 200 with a tag of 62,
    // a subtitle of 180 is held to 200 - 68 = 132; the tag then starts at 138 and ends exactly at
    // 200.
    const double textWidth = t.subtitle.isEmpty() ? 0 : std::min(subtitleWidth, line.width() - (t.unbilled ? tagWidth + 6 : 0));
    if (!t.subtitle.isEmpty())
        drawLine(p, placed(QRectF(line.left(), line.top(), textWidth, sh), line, ctx), t.subtitle, sub,
                 ctx.color(DesignTokens::inkSecondary()), Qt::AlignLeading | Qt::AlignVCenter, subtitleWidth);
    if (t.unbilled) {
        const double x = line.left() + (t.subtitle.isEmpty() ? 0 : textWidth + 6);
        QRectF pill(x, line.top(), tagWidth, 18);
        // The same distance measured from the other side: a tag starting 138 from the left edge
        // gets its right edge 138 from the right edge.
        if (ctx.rightToLeft()) pill.moveRight(r.right() - (x - r.left()));
        paint::fillPath(p, paint::capsule(pill), ctx.color(DesignTokens::chipFill()));
        paint::drawTextLine(p, pill, tag, tagFont, ctx.color(DesignTokens::inkSecondary()), Qt::AlignCenter);
    }
}

}  // namespace

QSize TransactionsHistoryDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The width is left at 0 because only the height is decided here.
    return QSize(0, modelOf(index)->itemHeight(index.row()));
}

void TransactionsHistoryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const TransactionsHistoryModel* m = modelOf(index);
    const auto& c = m->context();
    const int row = index.row();
    const auto kind = m->kind(row);
    const PaintContext ctx = PaintContext::current(option.widget);
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(option.rect);
    using Kind = TransactionsHistoryModel::Kind;

    // The other kinds, namely the empty text, the day headings, a day's show-all row and the pill
    // for all days, are drawn straight on the background.
    const bool inCard = kind == Kind::dayRow || kind == Kind::categoryHeader || kind == Kind::categoryRow ||
                        kind == Kind::categoryShowAll;
    if (inCard) {
        const bool top = m->opensCard(row);
        const bool bottom = m->closesCard(row);
        // Needed for the stretched card below, whose hidden corners would otherwise be painted
        // over the neighbouring rows.
        p.setClipRect(r);
        QColor fill = ctx.color(DesignTokens::surface());
        if ((option.state & QStyle::State_MouseOver) && kind != Kind::categoryShowAll)
            fill = ctx.color(DesignTokens::hoverFill());
        if (top || bottom) {
            // Each row paints only its slice of a rounded card. On a side where the card goes on,
            // the shape is stretched by the corner radius, so its round corners fall outside the
            // clip. With a radius of 10, a first row 56 high draws a shape 66 high: the upper
            // corners show and the lower ones are cut off. A row that both opens and closes the
            // card is not stretched at all.
            const QRectF card = r.adjusted(0, top ? 0 : -T::surfaceCard::radius, 0, bottom ? 0 : T::surfaceCard::radius);
            paint::fillContinuousRect(p, card, T::surfaceCard::radius, fill);
        } else {
            // A row inside the card: its piece of the card is the whole row.
            p.fillRect(option.rect, fill);
        }
        // A rule between neighbouring rows, drawn at the top of the lower one, so the first row of
        // a card has none. Category rows draw their own indented rule further down.
        if (!top && kind != Kind::categoryRow && kind != Kind::categoryShowAll)
            p.fillRect(QRectF(r.left() + transactionsHistoryListMetrics::inset, r.top(), r.width() - 2 * transactionsHistoryListMetrics::inset, 1), ctx.color(DesignTokens::divider()));
        p.setClipping(false);
    }
    const QRectF content = r.adjusted(transactionsHistoryListMetrics::inset, 0, -transactionsHistoryListMetrics::inset, 0);

    switch (kind) {
    case Kind::empty:
        paint::drawTextLine(p, r, c.emptyText, kitFont(T::typeSize::body), ctx.color(DesignTokens::inkSecondary()), Qt::AlignCenter);
        break;
    case Kind::dayHeading: {
        const auto* day = m->dayGroup(row);
        const QRectF line = r.adjusted(4, row > 0 ? T::spacing::block : 0, -4, 0);
        const QFont f = kitFont(T::typeSize::callout, FontWeight::semibold);
        // Taken over all entries of the day, so the total stays the same whether the day is shown
        // in full or cut short by a show-all row.
        const QString total = TP::signedMoneyText(TP::dayNet(day->entries));
        const double tw = paint::textWidth(f, total);
        // The title gives up the width of the total and 8 more, so a long title cannot run into
        // it.
        paint::drawTextLine(p, placed(line.adjusted(0, 0, -tw - 8, 0), line, ctx), historyGroupTitle(day->key), f,
                            ctx.color(DesignTokens::inkSecondary()), Qt::AlignLeading | Qt::AlignVCenter);
        paint::drawTextLine(p, line, total, f, ctx.color(DesignTokens::inkSecondary()), Qt::AlignTrailing | Qt::AlignVCenter);
        break;
    }
    case Kind::dayShowAll:
    case Kind::categoryShowAll:
        // A day's row starts 4 in, like the text of the day heading, and a category's row is
        // indented like the texts of its transactions. The label is asked from the model, so what
        // is painted and what is read out stay the same.
        paint::drawTextLine(p, kind == Kind::dayShowAll ? r.adjusted(4, 0, 0, 0) : content.adjusted(transactionsHistoryListMetrics::rowIndent, 0, 0, 0),
                            index.data(Qt::DisplayRole).toString(), kitFont(T::typeSize::callout, FontWeight::semibold), ctx.accentFill(),
                            Qt::AlignLeading | Qt::AlignVCenter);
        break;
    case Kind::showAllDays: {
        const QString text = index.data(Qt::DisplayRole).toString();
        const QFont f = kitFont(T::typeSize::callout, FontWeight::semibold);
        // Leaves 13 on either side of the text, so a text of 60 gives a pill 86 wide.
        const double w = paint::textWidth(f, text) + 26;
        const QRectF pill(r.center().x() - w / 2, r.center().y() - 15, w, 30);
        paint::fillPath(p, paint::capsule(pill), ctx.color(DesignTokens::controlFill()));
        paint::drawTextLine(p, pill, text, f, ctx.color(DesignTokens::inkPrimary()), Qt::AlignCenter);
        break;
    }
    case Kind::dayRow: {
        const SpendingDisplayEntry& e = *m->entry(row);
        const HistoryRowTexts t = historyRowTexts(e, false, c);
        const QRectF tile = placed(QRectF(content.left(), r.center().y() - transactionsHistoryListMetrics::tile / 2, transactionsHistoryListMetrics::tile, transactionsHistoryListMetrics::tile), content, ctx);
        // The tile goes first because the avatar lies over its corner, standing out by 5 to the
        // right and below.
        paintCachedIconTile(p, tile, t.systemImage, adaptive(t.color), ctx);
        if (c.hasPartner)
            paintOwnerAvatar(p, QRectF(tile.right() - transactionsHistoryListMetrics::avatar + 5, tile.bottom() - transactionsHistoryListMetrics::avatar + 5, transactionsHistoryListMetrics::avatar, transactionsHistoryListMetrics::avatar), e, c, ctx);
        // The amount is drawn at full width and the texts take the rest. With a content width of
        // 600, a tile of 32, a spacing of 12 and an amount of 80, the texts start at 44 and are
        // 600 - 32 - 24 - 80 - 8 = 456 wide, so they end at 500, which is 20 before the amount.
        const double aw = paintAmount(p, content, t, e.type, ctx);
        paintTexts(p,
                   placed(QRectF(content.left() + transactionsHistoryListMetrics::tile + transactionsHistoryListMetrics::spacing, r.top(),
                                 content.width() - transactionsHistoryListMetrics::tile - 2 * transactionsHistoryListMetrics::spacing - aw - 8, r.height()),
                          content, ctx),
                   t, ctx);
        break;
    }
    case Kind::categoryRow: {
        const SpendingDisplayEntry& e = *m->entry(row);
        const HistoryRowTexts t = historyRowTexts(e, true, c);
        // Every row of a group, the first too, stands below an indented rule.
        p.fillRect(placed(QRectF(content.left() + transactionsHistoryListMetrics::rowIndent, r.top(), content.width() - transactionsHistoryListMetrics::rowIndent, 1), content, ctx),
                   ctx.color(DesignTokens::divider()));
        // Keeps the chevron's column free although these rows have no chevron, so that their
        // amounts end at the same edge as the amount in the header above.
        const QRectF inner = content.adjusted(0, 0, -(transactionsHistoryListMetrics::chevronWidth + transactionsHistoryListMetrics::spacing), 0);
        const double aw = paintAmount(p, placed(inner, content, ctx), t, e.type, ctx);
        // Grows with each thing placed at the trailing end. With an amount of 80, a spacing of 12
        // and an avatar of 20 it is 92 without a partner and 124 with one, and the texts lose that
        // much plus 8.
        double trailing = aw + transactionsHistoryListMetrics::spacing;
        if (c.hasPartner) {
            const QRectF av(inner.right() - aw - transactionsHistoryListMetrics::spacing - transactionsHistoryListMetrics::avatar, r.center().y() - transactionsHistoryListMetrics::avatar / 2, transactionsHistoryListMetrics::avatar, transactionsHistoryListMetrics::avatar);
            paintOwnerAvatar(p, placed(av, content, ctx), e, c, ctx);
            trailing += transactionsHistoryListMetrics::avatar + transactionsHistoryListMetrics::spacing;
        }
        paintTexts(p,
                   placed(QRectF(content.left() + transactionsHistoryListMetrics::rowIndent, r.top(), inner.width() - transactionsHistoryListMetrics::rowIndent - trailing - 8, r.height()),
                          content, ctx),
                   t, ctx);
        break;
    }
    case Kind::categoryHeader: {
        const auto* g = m->categoryGroup(row);
        const model::categories::CategoryStyle style = model::categories::categoryStyle(c.type, g->id, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
        // Read from the context's uncounted list, while isCounted goes by the excluded lists; the
        // context has to keep the two in step.
        const bool counted = !c.uncounted.contains(g->id);
        const bool open = m->isOpen(g->id);
        // Set after the card's background has been painted, so only the contents of a category
        // that is not counted fade, not the card itself.
        p.setOpacity(counted ? 1.0 : transactionsHistoryListMetrics::notCountedOpacity);
        const QRectF tile = placed(QRectF(content.left(), r.center().y() - transactionsHistoryListMetrics::tile / 2, transactionsHistoryListMetrics::tile, transactionsHistoryListMetrics::tile), content, ctx);
        paintCachedIconTile(p, tile, style.systemImage, adaptive(style.color), ctx);
        // Chevron, amount column, bar, then the name in what is left.
        const QRectF chevron = placed(QRectF(content.right() - transactionsHistoryListMetrics::chevronWidth, r.top(), transactionsHistoryListMetrics::chevronWidth, r.height()), content, ctx);
        p.save();
        // The origin moves to the middle of the chevron so that the half turn for an open group
        // happens in place.
        p.translate(chevron.center());
        if (open) p.rotate(180);
        paintSymbol(p, QRectF(-6, -6, 12, 12), QStringLiteral("chevron.down"), 11, FontWeight::semibold,
                    ctx.color(DesignTokens::inkSecondary()));
        p.restore();
        const QString amount = currency::formatMoney(g->total);
        const QString share = counted ? model::currency::holdingSharePercentText(g->total, c.total) : localize(u"spending.notCounted");
        const QFont af = kitFont(T::typeSize::body, FontWeight::semibold);
        const QFont sf = kitFont(T::typeSize::caption);
        // The minimum width lets headers with short amounts share one column width, so their bars
        // line up; a longer amount or share text widens the column of its own row only.
        const double aw = std::max({transactionsHistoryListMetrics::amountMin, paint::textWidth(af, amount), paint::textWidth(sf, share)});
        const double right = content.right() - transactionsHistoryListMetrics::chevronWidth - transactionsHistoryListMetrics::spacing;
        const QRectF column(right - aw, r.top(), aw, r.height());
        const double ah = paint::lineHeight(af);
        const double sh = paint::lineHeight(sf);
        const double top = r.center().y() - (ah + sh + 1) / 2;
        paint::drawTextLine(p, placed(QRectF(column.left(), top, aw, ah), content, ctx), amount, af,
                            ctx.color(DesignTokens::inkPrimary()), Qt::AlignTrailing | Qt::AlignVCenter);
        paint::drawTextLine(p, placed(QRectF(column.left(), top + ah + 1, aw, sh), content, ctx), share, sf,
                            ctx.color(DesignTokens::inkSecondary()), Qt::AlignTrailing | Qt::AlignVCenter);
        const double labelsLeft = content.left() + transactionsHistoryListMetrics::tile + transactionsHistoryListMetrics::spacing;
        const double space = column.left() - transactionsHistoryListMetrics::spacing - labelsLeft;
        // The bar takes 35 percent of the space between the labels' left edge and the amount
        // column, within its limits: a space of 400 asks for 140 before the clamp.
        const double barWidth = std::clamp(space * 0.35, transactionsHistoryListMetrics::barMin, transactionsHistoryListMetrics::barMax);
        const QRectF bar(column.left() - transactionsHistoryListMetrics::spacing - barWidth, r.center().y() - 3, barWidth, 6);
        const QRectF barPlaced = placed(bar, content, ctx);
        paint::fillPath(p, paint::capsule(barPlaced), ctx.color(DesignTokens::trackFill()));
        const double share01 = TP::groupShare(g->total, c.total, counted);
        if (share01 > 0) {
            // The fill is relative to the view's maxShare, not to the whole: with a maxShare of
            // 0.4, a share of 0.2 asks for half of the bar. A share of zero leaves the empty track
            // and skips the division.
            const double filled = LineBar::filledWidth(share01 / m->view().categories.maxShare, barWidth, 6);
            QRectF f(bar.left(), bar.top(), filled, 6);
            paint::fillPath(p, paint::capsule(placed(f, content, ctx)), ctx.color(adaptive(style.color)));
        }
        const QFont lf = kitFont(T::typeSize::body);
        const double lh = paint::lineHeight(lf);
        const double top2 = r.center().y() - (lh + sh + 1) / 2;
        // The name gets what is left between the tile and the bar, so this has to come after the
        // bar's width is known.
        const double lw = bar.left() - transactionsHistoryListMetrics::spacing - labelsLeft;
        paint::drawTextLine(p, placed(QRectF(labelsLeft, top2, lw, lh), content, ctx), style.label, lf,
                            ctx.color(DesignTokens::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
        // One entry has a text of its own; other counts are put into the general one.
        const QString count = g->entries.size() == 1
                                  ? localize(u"spending.groupCountOne")
                                  : localize(u"spending.groupCountOther", {{u"count", qint64(g->entries.size())}});
        paint::drawTextLine(p, placed(QRectF(labelsLeft, top2 + lh + 1, lw, sh), content, ctx), count, kitFont(T::typeSize::footnote),
                            ctx.color(DesignTokens::inkSecondary()), Qt::AlignLeading | Qt::AlignVCenter);
        // Ends the fading set for categories that are not counted, before the painter's state is
        // restored below.
        p.setOpacity(1);
        break;
    }
    }
    p.restore();
}

// ---- View

TransactionsHistoryView::TransactionsHistoryView(QWidget* parent) : QListView(parent)
{
    setObjectName(QStringLiteral("transactionsHistory"));
    // Return, Enter or Space on the row with the keys opens it, as a click on it does.
    ui::setUpCardList(*this, {.activate = [this](const QModelIndex& index) { Q_EMIT itemClicked(index.row(), false); }});
    // Row heights differ by kind; with uniform sizes Qt would give every row the height of the
    // first.
    setUniformItemSizes(false);
    // With this policy the view shows no menu itself but emits customContextMenuRequested, which
    // its user has to connect to.
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAutoFillBackground(false);
}

// Makes the view as tall as all its rows, so that it has no need to scroll by itself. A reset of
// the model does not change a fixed height, so call this after setHistory or setItems. Without a
// TransactionsHistoryModel, or with no height, it becomes 1 high.
void TransactionsHistoryView::fitToItems()
{
    const auto* m = qobject_cast<const TransactionsHistoryModel*>(model());
    setFixedHeight(m ? std::max(m->totalHeight(), 1) : 1);
}

// The base class handles the event first, so selection works as usual. After that only a left
// click on a row is reported; other buttons and the space beside the rows are ignored.
void TransactionsHistoryView::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) return;
    const double x = event->position().x();
    // The tile is at the leading edge, so for right-to-left the distance counts from the right: in
    // a viewport 600 wide and with a kTileWidth of 50, clicks beyond 550 are on it. Only the
    // position is tested, so the flag can be true for rows without a tile, and the receiver has to
    // look at the kind.
    const bool onTile = isRightToLeft() ? x > viewport()->width() - kTileWidth : x < kTileWidth;
    Q_EMIT itemClicked(index.row(), onTile);
}

}  // namespace pennrook::features::transactions

#include "moc_TransactionsHistoryList.cpp"
