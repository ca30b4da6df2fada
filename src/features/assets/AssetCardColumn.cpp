/*
 * Shows a column of cards in a page's slot and brings it up to date without making the widgets
 * anew. showAssetCardColumn looks in the slot for a live column and hands it the new description;
 * apply() then matches cards by id, reuses or makes them, retires the rest and corrects the stack.
 * The slot must have a layout, and its content is found by object name, which is why a retired
 * widget loses its name. Actions are looked up when a click arrives, so a kept card needs no new
 * connections.
 */
#include "features/assets/AssetCardColumn.h"

#include "locale/Localize.h"
#include "ui/entry/EntryChips.h"
#include "ui/layout/KitLayouts.h"
#include "ui/page/AssetSummary.h"
#include "ui/tokens/Assets.h"

#include <QtCore/QHash>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::assets {

namespace {

namespace assetCardColumnMetrics = ui::DesignTokens::assetCardColumn;

void emptySlot(QWidget* slot)
{
    for (QWidget* old : slot->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) retireAssetWidget(old);
}

}  // namespace

// The deletion is posted, so the widget stays a child of the slot until control is back in the
// event loop. Hiding it takes it out of sight meanwhile, and the cleared name keeps findChild from
// returning it as "slotContent".
void retireAssetWidget(QWidget* old)
{
    old->hide();
    old->setObjectName(QString());
    old->deleteLater();
}

QWidget* freshAssetSlot(QWidget* slot)
{
    emptySlot(slot);
    auto* content = new QWidget(slot);
    content->setObjectName(QStringLiteral("slotContent"));
    slot->layout()->addWidget(content);
    return content;
}

namespace {

// The shown column: the header, the cards by id in their stack, and the add chip, kept across
// redraws.
class AssetColumnView : public QWidget {
public:
    explicit AssetColumnView(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("slotContent"));
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(ui::DesignTokens::spacing::l);
        m_stackHolder = new QWidget(this);
        m_stack = new ui::CardStackLayout(ui::geometry::CardStackParams{assetCardColumnMetrics::strip, ui::kCardAspect, std::nullopt, 0},
                                          m_stackHolder);
        m_stack->setContentsMargins(0, 0, 0, 0);
        m_layout->addWidget(m_stackHolder);
        auto* chipRow = new QHBoxLayout;
        m_add = new ui::EntryExtraChip(locale::localize(u"assets.addAsset"), QStringLiteral("plus"), this);
        connect(m_add, &QAbstractButton::clicked, m_add, [this] {
            // A copy is run, because the action may refresh the column and so replace m_addAction
            // while it is still running.
            if (const auto add = m_addAction) add();
        });
        chipRow->addWidget(m_add);
        chipRow->addStretch(1);
        m_layout->addLayout(chipRow);
    }

    // Cards move from m_cards into kept one id at a time, so what remains in m_cards are the cards
    // whose id went. With a, b, c held and b, d wanted, b is reused, d is made, and a and c are
    // retired. The ids are keys and must be unique within a column.
    void apply(AssetCardColumn column)
    {
        applyHeader(column);
        m_add->setObjectName(column.addName);
        m_addAction = std::move(column.add);

        // The open id becomes the index that the stack needs: b in a, b, c gives 1. No open id, or
        // one not among the cards, leaves it empty.
        std::optional<int> openIndex;
        for (int i = 0; i < column.cards.size(); ++i)
            if (column.cards[i].id == column.openId) openIndex = i;
        const QString lastId = column.cards.isEmpty() ? QString() : column.cards.last().id;
        // A child added to a parent already on screen stays hidden until it is shown, so new cards
        // are shown by hand in that case; in a column not yet shown they appear along with it.
        const bool shown = m_stackHolder->isVisible();
        QHash<QString, Card> kept;
        kept.reserve(column.cards.size());
        QList<AssetValueCard*> order;
        order.reserve(column.cards.size());
        for (AssetColumnCard& c : column.cards) {
            c.fields.showsDetails = c.id == column.openId || c.id == lastId;
            Card entry = m_cards.take(c.id);
            if (entry.card) {
                // Equal details hand the card's own widget back, which setFields leaves in place;
                // otherwise a new widget is made and the card takes it over.
                QWidget* details = entry.details == c.details ? entry.card->details() : detailsWidget(c.details);
                entry.card->setFields(std::move(c.fields), details);
            } else {
                entry.card = newCard(column.cardNamePrefix + c.id, std::move(c.fields), detailsWidget(c.details));
                if (shown) entry.card->show();
            }
            entry.details = std::move(c.details);
            entry.tapped = std::move(c.tapped);
            entry.menu = std::move(c.menu);
            order.append(entry.card);
            kept.insert(c.id, std::move(entry));
        }
        for (const Card& gone : std::as_const(m_cards)) {
            m_stack->removeWidget(gone.card);
            retireAssetWidget(gone.card);
        }
        m_cards = std::move(kept);
        // Widgets are compared, not contents, so new fields alone leave the layout untouched,
        // while a card that came, went or moved causes a restack.
        if (order != m_order) restack(order);

        const ui::geometry::CardStackParams params{assetCardColumnMetrics::strip, ui::kCardAspect, openIndex, column.cardHeight};
        const ui::geometry::CardStackParams& now = m_stack->params();
        // The strip and the aspect are constants here, so comparing these two is enough to spare
        // the stack a needless change.
        if (now.openIndex != params.openIndex || now.cardHeight != params.cardHeight) m_stack->setParams(params);
    }

private:
    struct Card {
        AssetValueCard* card = nullptr;
        AssetColumnDetails details;
        std::function<void()> tapped;
        std::function<void(const QPoint&)> menu;
    };

    struct HeaderTexts {
        QString symbol;
        ui::AdaptiveColor color;
        QString title;
        QString caption;
        QString amount;
        QString name;
        bool operator==(const HeaderTexts&) const = default;
    };

    // Makes a new header when one of its texts or its colour differs and otherwise keeps the old
    // one. The new header goes in at index 0, ahead of the old, so it stands above the stack.
    void applyHeader(const AssetCardColumn& column)
    {
        HeaderTexts texts{column.headerSymbol, column.headerColor, column.title, column.caption, column.amount, column.headerName};
        if (m_header && texts == m_headerTexts) return;
        auto* heading = new AssetColumnHeader(texts.symbol, texts.color, texts.title, texts.caption, texts.amount, this);
        heading->setObjectName(texts.name);
        m_layout->insertWidget(0, heading);
        if (m_header) {
            m_layout->removeWidget(m_header);
            retireAssetWidget(m_header);
        }
        if (isVisible()) heading->show();
        m_header = heading;
        m_headerTexts = std::move(texts);
    }

    // The widget comes back without a parent, and the card that receives it becomes its owner.
    // Empty details give null.
    static QWidget* detailsWidget(const AssetColumnDetails& details)
    {
        if (const auto* stats = std::get_if<QList<AssetCardStats::Item>>(&details)) return new AssetCardStats(*stats);
        if (const auto* note = std::get_if<QString>(&details)) return new AssetCardNote(*note);
        return nullptr;
    }

    AssetValueCard* newCard(const QString& name, AssetValueCard::Fields fields, QWidget* details)
    {
        auto* card = new AssetValueCard(std::move(fields), details, m_stackHolder);
        card->setObjectName(name);
        // The card's actions as the column holds them now, copied: they may redraw the column.
        connect(card, &AssetCardBase::clicked, card, [this, card] {
            if (const auto tapped = actionsOf(card).tapped) tapped();
        });
        connect(card, &AssetCardBase::menuRequested, card, [this, card](const QPoint& at) {
            if (const auto menu = actionsOf(card).menu) menu(at);
        });
        return card;
    }

    // Returns a copy of the whole entry, so a running action outlives a refresh that replaces
    // m_cards. A card no longer held gives empty functions, and its click does nothing.
    Card actionsOf(const AssetValueCard* card) const
    {
        for (const Card& c : m_cards)
            if (c.card == card) return c;
        return {};
    }

    // The stack's items in the new order, the later cards over the earlier ones.
    void restack(const QList<AssetValueCard*>& order)
    {
        while (QLayoutItem* item = m_stack->takeAt(0)) delete item;
        for (AssetValueCard* card : order) {
            m_stack->addWidget(card);
            // raise() moves the card to the end of the holder's children, the order in which
            // AssetCardBase::shownHeight() looks for the cards lying over another.
            card->raise();
        }
        m_order = order;
    }

    QVBoxLayout* m_layout = nullptr;
    AssetColumnHeader* m_header = nullptr;
    HeaderTexts m_headerTexts;
    QWidget* m_stackHolder = nullptr;
    ui::CardStackLayout* m_stack = nullptr;
    QHash<QString, Card> m_cards;
    QList<AssetValueCard*> m_order;
    ui::EntryExtraChip* m_add = nullptr;
    std::function<void()> m_addAction;
};

}  // namespace

void showAssetCardColumn(QWidget* slot, AssetCardColumn column)
{
    // The plain widget made by freshAssetSlot has the same name, so the cast tells it from a
    // column; when the cast fails, the slot is emptied.
    auto* view = dynamic_cast<AssetColumnView*>(slot->findChild<QWidget*>(QStringLiteral("slotContent"), Qt::FindDirectChildrenOnly));
    if (view) {
        view->apply(std::move(column));
        return;
    }
    emptySlot(slot);
    view = new AssetColumnView(slot);
    slot->layout()->addWidget(view);
    // Filled before it is shown, so the header and the cards are in place when the view appears.
    view->apply(std::move(column));
    view->show();
}

}  // namespace pennrook::features::assets
