#include "features/bills/BillsCards.h"

#include "features/bills/BillsInView.h"
#include "locale/TextSizeStore.h"
#include "ui/DesignTokens.h"
#include "ui/layout/KitLayouts.h"
#include "ui/tokens/Bills.h"

#include <QtGui/QAccessible>

#include <optional>

namespace pennrook::features::bills {

namespace T = ui::DesignTokens;

// The stack's layout, telling the stack when it has placed the cards.
class BillsPaymentCardStack::Layout final : public ui::CardStackLayout {
public:
    Layout(const ui::geometry::CardStackParams& params, BillsPaymentCardStack* stack)
        : ui::CardStackLayout(params, stack), m_stack(stack)
    {
    }
    void setGeometry(const QRect& rect) override
    {
        ui::CardStackLayout::setGeometry(rect);
        for (const BillsPaymentCard* card : m_stack->m_cards) m_stack->m_placed.insert(card);
        m_stack->buildCardsInView();
    }

private:
    BillsPaymentCardStack* m_stack;
};

BillsPaymentCardStack::BillsPaymentCardStack(const QList<BillsPaymentCardEntry>& cards, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("billsCardStack"));
    m_layout = new Layout({billsCardScaled(T::bills::cardStrip), ui::kCardAspect, std::nullopt, billsCardScaled(210)}, this);
    // A redraw may bring cards not yet made at any time: the stack always watches.
    m_ancestors = new AncestorMoves(this, [this] { buildCardsInView(); }, [] { return true; }, [this] {
        for (BillsPaymentCard* card : std::as_const(m_cards)) card->build();
    });
    setCards(cards);
    m_ancestors->follow();
}

bool BillsPaymentCardStack::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        m_ancestors->follow();
        break;
    case QEvent::Show:
    case QEvent::Move:
        buildCardsInView();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void BillsPaymentCardStack::buildCardsInView()
{
    // An assistive client reads every card, in view or not.
    if (QAccessible::isActive()) {
        for (BillsPaymentCard* card : std::as_const(m_cards)) card->build();
        return;
    }
    // The part of the stack inside every widget around it up to the window: the scroll area's
    // view cuts it, so does the window.
    QRect view = rect();
    QPoint offset;
    for (const QWidget* w = this; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        view &= w->parentWidget()->rect().translated(-offset);
    }
    if (view.isEmpty()) return;
    for (BillsPaymentCard* card : std::as_const(m_cards)) {
        if (card->isBuilt() || !m_placed.contains(card)) continue;
        QRect shown = card->geometry();
        if (card->visibleHeight() >= 0) shown.setHeight(int(std::ceil(card->visibleHeight())));
        if (shown.intersects(view)) card->build();
    }
}

BillsPaymentCard* BillsPaymentCardStack::makeCard(const BillsPaymentCardEntry& entry)
{
    auto* card = new BillsPaymentCard(entry, this);
    const QString id = entry.id();
    const model::bills::BillsPayableRow row = entry.row;
    connect(card, &BillsPaymentCard::selectRequested, this, [this, id] { select(id); });
    connect(card, &BillsPaymentCard::openRequested, this, [this, row] { Q_EMIT openRequested(row); });
    connect(card, &BillsPaymentCard::togglePaidRequested, this, [this, row] { Q_EMIT togglePaidRequested(row); });
    connect(card, &BillsPaymentCard::editRequested, this, [this, row] {
        if (row.bill()) Q_EMIT editRequested(*row.bill());
    });
    connect(card, &BillsPaymentCard::deleteRequested, this, [this, row] {
        if (row.bill()) Q_EMIT deleteRequested(*row.bill());
    });
    return card;
}

void BillsPaymentCardStack::setCards(const QList<BillsPaymentCardEntry>& cards)
{
    QHash<QString, BillsPaymentCard*> previous;
    for (BillsPaymentCard* c : m_cards) previous.insert(c->entry().id(), c);
    QList<BillsPaymentCard*> next;
    QList<BillsPaymentCard*> made;
    for (const BillsPaymentCardEntry& entry : cards) {
        BillsPaymentCard* card = previous.take(entry.id());
        // A card that only turned busy (or idle) keeps its widgets: its pay button follows.
        if (card && !(card->entry() == entry) && !card->setEntryInPlace(entry)) {
            card->hide();
            card->deleteLater();
            m_placed.remove(card);
            card = nullptr;
        }
        if (!card) {
            card = makeCard(entry);
            made.append(card);
        }
        next.append(card);
    }
    for (BillsPaymentCard* gone : previous) {
        gone->hide();
        gone->deleteLater();
        m_placed.remove(gone);
    }
    // The layout is refilled whole before any new card shows: showing a widget lays out its
    // parents at once, and a half-filled stack would shrink the page under it for that moment.
    if (next != m_cards) {
        while (QLayoutItem* item = m_layout->takeAt(0)) delete item;
        for (BillsPaymentCard* card : next) m_layout->addWidget(card);
    }
    m_cards = next;
    // The new cards show into the stack as it will stand (the open card known), and only then
    // does any card open or close. A stack not shown yet shows its cards with it: shown now, each
    // would lay itself out at a size it never has and again at its place in the stack.
    placeOpenCard();
    if (isVisible())
        for (BillsPaymentCard* card : made) card->show();
    place();
}

void BillsPaymentCardStack::clearSelection()
{
    m_selection.reset();
    place();
}

BillsPaymentCard* BillsPaymentCardStack::card(const QString& rowId) const
{
    for (BillsPaymentCard* c : m_cards)
        if (c->entry().id() == rowId) return c;
    return nullptr;
}

void BillsPaymentCardStack::select(const QString& rowId)
{
    m_selection = m_selection == rowId ? std::nullopt : std::optional<QString>(rowId);
    place();
}

std::optional<int> BillsPaymentCardStack::placeOpenCard()
{
    std::optional<int> open;
    for (int i = 0; i < m_cards.size(); ++i)
        if (m_selection && m_cards[i]->entry().id() == *m_selection) open = i;
    ui::geometry::CardStackParams params = m_layout->params();
    if (params.openIndex != open) {
        params.openIndex = open;
        m_layout->setParams(params);
    }
    return open;
}

void BillsPaymentCardStack::place()
{
    const std::optional<int> open = placeOpenCard();
    const double strip = billsCardScaled(T::bills::cardStrip);
    for (int i = 0; i < m_cards.size(); ++i) {
        const bool whole = i == open || i == m_cards.size() - 1;
        m_cards[i]->setShowsDetails(whole);
        // The next card starts a strip lower and has rounded corners of 20 at its top.
        m_cards[i]->setVisibleHeight(whole ? -1 : strip + 24);
    }
    // Each card lies over the one before. Moving a card in the stacking order repaints it whole,
    // even where it was already in place, so only a card lying over the one after it (a card just
    // made, or one the order moved) goes under that one; the cards after it are already in order.
    for (qsizetype i = m_cards.size() - 2; i >= 0; --i)
        if (children().indexOf(m_cards[i]) > children().indexOf(m_cards[i + 1])) m_cards[i]->stackUnder(m_cards[i + 1]);
}

}  // namespace pennrook::features::bills
