/*
 * Lays a card's transactions, already searched, sorted and grouped, out as one flat list of
 * headings, rows and "show all" lines, and paints it. New data enters through setInputs, which
 * first asks changedRecords whether the layout stays as it was, then either swaps the data under
 * the existing items or resets the model and builds them anew. Items hold positions in the groups,
 * and the groups hold positions in the record list, so items, totals and caches belong to the
 * inputs they were built from. The delegate reads heights, titles and facts straight from the
 * model while it measures and paints.
 */
#include "features/cards/CardHistoryList.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "currency/FxRates.h"
#include "model/categories/CategoryLabels.h"
#include "model/document/AppData.h"
#include "model/document/ListChanges.h"
#include "ui/Theme.h"
#include "ui/controls/History.h"
#include "locale/AmountDisplayStore.h"
#include "locale/Localize.h"
#include "ui/tokens/Cards.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <utility>

namespace pennrook::features {

namespace T = ui::DesignTokens;

using namespace pennrook::ui;
using model::HistoryGrouping;
using locale::localize;

namespace {

namespace cardHistoryListMetrics = ui::DesignTokens::cardHistoryList;

const CardHistoryModel* historyModelOf(const QModelIndex& index) { return static_cast<const CardHistoryModel*>(index.model()); }

// What the rows and headings read of a record beside itself: where it is listed, and what the
// heading's total and an exchange's other leg add up.
bool totalledAlike(const model::Transaction& before, const model::Transaction& now)
{
    // The in-place update keeps the heading totals, so a record whose currencyAmount went from 20
    // to 25 must not pass as alike: its heading would go on showing the old sum.
    return model::cards::listedAlike(before, now) && before.currencyAmount == now.currencyAmount;
}

}  // namespace

CardHistoryModel::CardHistoryModel(QObject* parent) : QAbstractListModel(parent) {}

// Works by ruling out: each check returns nullopt once something beyond the content of single rows
// may have moved, and what remains is a list of record positions. An empty list differs from
// nullopt: it means that nothing needs redrawing. This has to run while m_in still holds the
// former inputs, as it compares against them and heightOf reads them.
std::optional<std::vector<qsizetype>> CardHistoryModel::changedRecords(const Inputs& now) const
{
    const Inputs& was = m_in;
    // The rates are shared pointers compared by address, so a new snapshot with equal figures
    // still lists the history anew. Demanding a document on both sides or on neither lets the next
    // check dereference the two.
    if (!m_filled || now.grouping != was.grouping || now.expanded != was.expanded || now.rates != was.rates ||
        !(now.settings == was.settings) || !(now.looks == was.looks) || !(now.rows.rewards == was.rows.rewards) ||
        now.rows.unbilled != was.rows.unbilled || bool(now.document) != bool(was.document) || !now.rates)
        return std::nullopt;
    const auto alike = [&](const model::Transaction& a, const model::Transaction& b) {
        return totalledAlike(a, b) && heightOf(a) == heightOf(b);
    };
    if (now.document && !model::onlyRecordsDiffer(*was.document, *now.document, alike)) return std::nullopt;
    // The old line with the new transactions put in equals the new line when no other field
    // differs, so a changed currency is caught here without naming fields one by one. The
    // transactions themselves are judged by placesAlike.
    model::CreditLine fields = was.line;
    fields.transactions = now.line.transactions;
    if (!(fields == now.line) || !model::placesAlike(was.line.transactions, now.line.transactions, alike)) return std::nullopt;

    const auto& groups = now.view.groups;
    if (groups.size() != was.view.groups.size()) return std::nullopt;
    // A group's rows are positions in view.records, so equal ids and rows mean the existing items
    // still point at the right places. Titles are not compared, since setInputs carries the old
    // ones over.
    for (qsizetype g = 0; g < groups.size(); ++g)
        if (groups[g].id != was.view.groups[g].id || groups[g].rows != was.view.groups[g].rows) return std::nullopt;
    const model::TransactionList& records = now.view.records;
    const model::TransactionList& before = was.view.records;
    if (records.size() != before.size()) return std::nullopt;
    std::vector<qsizetype> changed;
    // The ends both lists share are skipped: with 10 records, front 3 and back 4, the loop looks
    // at positions 3, 4 and 5. As p rises, the result comes out sorted, which the binary search in
    // setInputs depends on.
    const auto [front, back] = records.sharedEnds(before);
    for (qsizetype p = front, end = records.size() - back; p < end; ++p) {
        if (records.sameRecord(p, before, p)) continue;
        if (!alike(before.at(p), records.at(p))) return std::nullopt;
        if (!(before.at(p) == records.at(p))) changed.push_back(p);
    }
    return changed;
}

void CardHistoryModel::setInputs(Inputs inputs)
{
    inputs.rows.showDate = inputs.grouping == HistoryGrouping::category;
    if (const auto changed = changedRecords(inputs)) {
        // The headings keep their words and totals, the rows their places.
        for (qsizetype g = 0; g < inputs.view.groups.size(); ++g) inputs.view.groups[g].title = m_in.view.groups[g].title;
        m_in = std::move(inputs);
        // The rows' inputs hold plain pointers beside the shared ones. They are pointed at what
        // m_in owns now, since the former document may be gone after the move.
        m_in.rows.document = m_in.document.get();
        m_in.rows.rates = m_in.rates.get();
        if (changed->empty()) return;
        for (int row = 0; row < m_items.size(); ++row) {
            const Item& it = m_items[row];
            if (it.kind != Kind::row) continue;
            const qsizetype record = m_in.view.groups[it.group].rows[size_t(it.index)];
            if (!std::binary_search(changed->begin(), changed->end(), record)) continue;
            // The cached facts go before the signal, or a view that reads the row in answer to it
            // would get the old text.
            m_facts.remove(row);
            Q_EMIT dataChanged(index(row), index(row));
        }
        return;
    }
    ++m_listings;
    m_filled = true;
    beginResetModel();
    m_in = std::move(inputs);
    m_in.rows.showDate = m_in.grouping == HistoryGrouping::category;
    m_in.rows.document = m_in.document.get();
    m_in.rows.rates = m_in.rates.get();
    m_items.clear();
    m_totals.clear();
    m_facts.clear();
    m_titles.clear();
    auto& groups = m_in.view.groups;
    for (int g = 0; g < groups.size(); ++g) {
        model::cards::CardHistoryView::Group& group = groups[g];
        // A day's title reads the clock and the calendar: it is written when its heading is first
        // shown, as a long history has a heading for every day.
        if (m_in.grouping == HistoryGrouping::category)
            group.title = model::cards::historyCategoryLabel(group.id, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
        m_totals.append(model::cards::signedAmountText(m_in.view.records, group.rows, m_in.line, *m_in.rates));
        m_items.append({Kind::heading, g, -1});
        const qsizetype all = qsizetype(group.rows.size());
        // A group of exactly kGroupRowLimit rows shows them all. With three more it gets
        // kGroupRowLimit row items and one showAll item, until its id is in the expanded set.
        const qsizetype shown = m_in.expanded.contains(group.id) ? all : std::min(all, model::cards::kGroupRowLimit);
        for (int i = 0; i < shown; ++i) m_items.append({Kind::row, g, i});
        if (shown < all) m_items.append({Kind::showAll, g, -1});
    }
    endResetModel();
}

int CardHistoryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_items.size()); }

CardHistoryModel::Kind CardHistoryModel::kind(int row) const { return m_items[row].kind; }

// Null for headings and "show all" lines, so facts and rowHeight, which dereference the result,
// may be called for Kind::row alone. The pointer leads into m_in and must not be kept past the
// next setInputs.
const model::Transaction* CardHistoryModel::transaction(int row) const
{
    const Item& it = m_items[row];
    return it.kind == Kind::row ? &m_in.view.records.at(m_in.view.groups[it.group].rows[size_t(it.index)]) : nullptr;
}

const TransactionRowFacts& CardHistoryModel::facts(int row) const
{
    auto it = m_facts.find(row);
    if (it == m_facts.end()) it = m_facts.insert(row, transactionRowFacts(*transaction(row), m_in.line, m_in.rows));
    return *it;
}

int CardHistoryModel::rowHeight(int row) const { return heightOf(*transaction(row)); }

// The height follows from which optional lines the row shows, without building its facts. The tall
// height needs both the main-currency line and a note: a foreign amount, points above zero or
// cashback that counts. In a tall row a larger capsule changes nothing until kRowHeight + capsule
// exceeds kTallRowHeight.
int CardHistoryModel::heightOf(const model::Transaction& t) const
{
    const model::CreditLine& line = m_in.line;
    // A capsule taller than the Latin one (its language's marks) grows the rows that show it; the
    // question is asked only then, the rows of most languages never need it.
    const double growth = unbilledRowGrowth();
    const int capsule = growth > 0 && showsUnbilled(t, line, m_in.rows) ? int(growth) : 0;
    const bool mainLine = locale::AmountDisplayStore::shared().showsMainUnderAmounts() && line.currency &&
                          line.currency->toUpper() != m_in.rates->main.toUpper();
    if (!mainLine) return kRowHeight + capsule;
    const bool notes = (t.foreignCurrency && t.foreignAmount) ||
                       model::rewards::transactionPoints(t, line.pointsProgram).points > 0 ||
                       model::cards::rowCashback(t, line, m_in.rows.rewards).value_or(model::cards::RowCashback{}).counts;
    return notes ? std::max(kTallRowHeight, kRowHeight + capsule) : kRowHeight + capsule;
}

QString CardHistoryModel::headingTitle(int row) const
{
    const auto& group = m_in.view.groups[m_items[row].group];
    if (m_in.grouping == HistoryGrouping::category) return group.title;
    auto it = m_titles.find(m_items[row].group);
    // Keyed by group number, not by row. An in-place update may keep these titles because the
    // group ids are unchanged; a full listing clears them.
    if (it == m_titles.end()) it = m_titles.insert(m_items[row].group, historyGroupTitle(group.id));
    return *it;
}
QString CardHistoryModel::headingTotal(int row) const { return m_totals[m_items[row].group]; }
QString CardHistoryModel::groupId(int row) const { return m_in.view.groups[m_items[row].group].id; }

bool CardHistoryModel::opensTile(int row) const { return m_items[row].kind == Kind::row && m_items[row].index == 0; }

bool CardHistoryModel::closesTile(int row) const
{
    // In a shortened group the last visible row is followed by the showAll item, so that row
    // closes the tile and the "show all" line stands below it.
    return m_items[row].kind == Kind::row && (row + 1 == m_items.size() || m_items[row + 1].kind != Kind::row);
}

QVariant CardHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size()) return {};
    const int row = index.row();
    const Item& it = m_items[row];
    switch (role) {
    case KindRole: return int(it.kind);
    case GroupIdRole: return groupId(row);
    case TransactionIdRole: return it.kind == Kind::row ? transaction(row)->id : QVariant();
    case TotalRole: return it.kind == Kind::heading ? headingTotal(row) : QVariant();
    case CountRole: return int(m_in.view.groups[it.group].rows.size());
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (it.kind) {
        case Kind::heading: return headingTitle(row);
        case Kind::row: return QString(facts(row).title + QStringLiteral(", ") + facts(row).amount);
        case Kind::showAll:
            return localize(u"mac.showAll", {{u"count", qint64(m_in.view.groups[it.group].rows.size())}});
        }
    }
    return {};
}

CardHistoryDelegate::CardHistoryDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QSize CardHistoryDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const CardHistoryModel* m = historyModelOf(index);
    const int w = 0;  // rows take the list's width
    switch (m->kind(index.row())) {
    // The gap above a heading is part of its height, except for the first one. The paint method
    // skips the same gap before it draws, so the two have to change together.
    case CardHistoryModel::Kind::heading: return QSize(w, int(cardHistoryListMetrics::headingHeight + (index.row() > 0 ? cardHistoryListMetrics::groupGap : 0)));
    case CardHistoryModel::Kind::showAll: return QSize(w, int(cardHistoryListMetrics::showAllHeight));
    case CardHistoryModel::Kind::row: return QSize(w, m->rowHeight(index.row()));
    }
    return QSize(w, 54);
}

void CardHistoryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CardHistoryModel* m = historyModelOf(index);
    const int row = index.row();
    const PaintContext ctx = PaintContext::current(option.widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r(option.rect);
    switch (m->kind(row)) {
    case CardHistoryModel::Kind::heading: {
        const QRectF line = r.adjusted(4, row > 0 ? cardHistoryListMetrics::groupGap : 0, -4, 0);
        const QFont f = kitFont(cardHistoryListMetrics::headingSize, FontWeight::semibold);
        const QString total = m->headingTotal(row);
        const double tw = paint::textWidth(f, total);
        // The day's title takes the leading side, the total the trailing one.
        QRectF title = line.adjusted(0, 0, -tw - 8, 0);
        if (ctx.rightToLeft()) title.moveRight(line.right());
        paint::drawTextLine(*painter, title, m->headingTitle(row), f, ctx.color(DesignTokens::inkSecondary()),
                            Qt::AlignLeading | Qt::AlignVCenter);
        paint::drawTextLine(*painter, line, total, f, ctx.color(DesignTokens::inkSecondary()), Qt::AlignTrailing | Qt::AlignVCenter);
        break;
    }
    case CardHistoryModel::Kind::showAll: {
        const QString text = index.data(Qt::DisplayRole).toString();
        paint::drawTextLine(*painter, r.adjusted(4, 0, 0, 0), text, kitFont(T::typeSize::callout, FontWeight::semibold), ctx.accentFill(),
                            Qt::AlignLeading | Qt::AlignVCenter);
        break;
    }
    case CardHistoryModel::Kind::row: {
        // The group's tile: rounded at its first and last row, a divider between rows.
        const bool top = m->opensTile(row);
        const bool bottom = m->closesTile(row);
        // Where the row is not an end of its group, the tile reaches one radius past it and the
        // clip cuts the rounding off. With a radius of 10, a middle row 50 high draws a tile from
        // -10 to 60 and shows straight sides.
        const QRectF tile = r.adjusted(0, top ? 0 : -T::surfaceCard::radius, 0, bottom ? 0 : T::surfaceCard::radius);
        painter->setClipRect(r);
        QColor fill = ctx.color(DesignTokens::surface());
        if (option.state & QStyle::State_MouseOver) fill = ctx.color(DesignTokens::hoverFill());
        paint::fillContinuousRect(*painter, tile, T::surfaceCard::radius, fill);
        if (!top) painter->fillRect(QRectF(r.left() + cardHistoryListMetrics::inset, r.top(), r.width() - 2 * cardHistoryListMetrics::inset, 1), ctx.color(DesignTokens::divider()));
        paintTransactionRow(*painter, r, m->facts(row), ctx);
        break;
    }
    }
    painter->restore();
}

}  // namespace pennrook::features

#include "moc_CardHistoryList.cpp"
