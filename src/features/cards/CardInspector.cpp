/*
 * Shows one card line: summary blocks on top, then its searchable transaction history in a list.
 * The constructor makes the first blocks, adds the history below them and wires clicks, the
 * context menu and document changes. A changed document first renews m_line from the store and
 * then reaches follow, which rebuilds the blocks if the inputs they were made from differ and
 * refreshes the history either way. setLine brings in a line from outside and rebuilds without
 * that comparison. Figures come from results kept with the store, and the balances have a direct
 * calculation to fall back on.
 */
#include "features/cards/CardInspector.h"
#include "ui/CardList.h"
#include "ui/page/CurrentViewInputs.h"

#include "model/document/KeptResultsOwner.h"
#include "ui/PlainText.h"
#include "ui/page/HeldChanges.h"
#include "features/cards/CardInspectorLayout.h"
#include "interface/AreaContext.h"
#include "interface/WindowNavigation.h"
#include "currency/CardCurrency.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "features/cards/CardFace.h"
#include "features/cards/CardLimitSheet.h"
#include "features/cards/DebitTransferSheet.h"
#include "features/cards/CardTotalSheet.h"
#include "features/cards/PayEarlySheet.h"
#include "features/cards/StatementImportSheet.h"
#include "ui/page/WalletRows.h"
#include "model/cards/CardInspection.h"
#include "model/cards/KeptCardFigures.h"
#include "model/cards/KeptLineFigures.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/ListChanges.h"
#include "model/document/AppData.h"
#include "model/calendar/DueDates.h"
#include "model/rewards/HotelLoyaltyProgram.h"
#include "model/categories/CategoryLabels.h"
#include "platform/UserDefaults.h"
#include "interface/DocumentView.h"
#include "ui/Accent.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/History.h"
#include "ui/controls/MenuChoice.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntrySheet.h"
#include "locale/AmountDisplayStore.h"
#include "locale/DateNames.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "locale/FigureTexts.h"
#include "ui/tokens/Cards.h"

#include <QtCore/QMetaMethod>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

using namespace pennrook::ui;
using locale::localize;
using model::CreditLineType;
namespace cards = model::cards;

namespace {

const QString kInspectorFullDetailsKey = QStringLiteral("cards.fullDetailsEnabled");

}  // namespace

CardInspector::CardInspector(CurrencyViewContext context, model::CreditLine line, bool withClose, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_line(std::move(line)), m_withClose(withClose)
{
    setObjectName(QStringLiteral("cardInspector"));
    followTheme(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(DesignTokens::spacing::block);
    m_top = outer;

    m_history = new CardHistoryModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("historyList"));
    m_list->setModel(m_history);
    m_list->setItemDelegate(new CardHistoryDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setMouseTracking(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setMinimumHeight(DesignTokens::cardInspector::historyMinHeight);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Return, Enter or Space on the row with the keys does what a click on it does.
    ui::reachRowsByKeys(*m_list, [list = m_list](const QModelIndex& index) { Q_EMIT list->clicked(index); });
    m_empty = new ui::KitLabel(QString(), 13.5, FontWeight::regular, DesignTokens::inkTertiary(), this);
    m_empty->setObjectName(QStringLiteral("historyEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(DesignTokens::cardInspector::historyEmptyMinHeight);

    // The first blocks go in while the layout is still empty, so the header, search row, tile and
    // list added next end up below them. Later rebuilds put the new blocks in the same place.
    rebuild();
    outer->addWidget(buildHistoryHeader());
    outer->addWidget(m_searchRow);
    outer->addWidget(new Tile(m_empty, DesignTokens::spacing::xl, DesignTokens::surfaceCard::radius, false, this));
    m_empty->parentWidget()->setObjectName(QStringLiteral("historyEmptyTile"));
    outer->addWidget(m_list, 1);
    // Below all of it, what the list leaves when it is hidden: an empty history keeps the blocks
    // above it at their own height when the inspector is given more (its floor beside a tall stack).
    outer->addStretch(0);

    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        switch (m_history->kind(index.row())) {
        case CardHistoryModel::Kind::row: {
            // The pointer from transaction() leads into the model's inputs, which a refresh
            // replaces. The id is copied so that the signal after setSheet still has it, whatever
            // the navigation sets off.
            const QString id = m_history->transaction(index.row())->id;
            if (m_context.app) m_context.app->navigation().setSheet(app::SheetRoute::transaction(model::transactions::TransactionTarget::card(m_line.id, id)));
            Q_EMIT transactionOpened(m_line.id, id);
            break;
        }
        case CardHistoryModel::Kind::showAll: expandGroup(m_history->groupId(index.row())); break;
        case CardHistoryModel::Kind::heading: break;
        }
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = m_list->indexAt(pos);
        if (!index.isValid() || m_history->kind(index.row()) != CardHistoryModel::Kind::row) return;
        // The menu opens with popup(), which returns at once, so the history can be refreshed
        // while it is open. The record is therefore copied, and the actions capture the copy or
        // its id instead of the row or the pointer.
        const model::Transaction tx = *m_history->transaction(index.row());
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(symbolIcon(QStringLiteral("pencil"), 13, palette().text().color()), ui::withoutMnemonics(inspectorLayout::withEllipsis(localize(u"cards.edit"))),
                        this, [this, id = tx.id] {
                            if (m_context.app)
                                m_context.app->navigation().setSheet(app::SheetRoute::editTransaction(model::transactions::TransactionTarget::card(m_line.id, id)));
                            Q_EMIT editTransactionRequested(m_line.id, id);
                        });
        menu->addSeparator();
        menu->addAction(symbolIcon(QStringLiteral("trash"), 13, palette().text().color()), ui::withoutMnemonics(inspectorLayout::withEllipsis(localize(u"bills.delete"))),
                        this, [this, tx] { askDeleteTransaction(tx); });
        menu->popup(m_list->viewport()->mapToGlobal(pos));
    });

    // Connected first, so the newest copy of the line is in place before anything redraws.
    if (m_context.store)
        followWhileShown(this, m_context.store.data(), &app::DocumentView::stateChanged, [this] {
            // The line is found again by its id. If the document no longer has it, m_line keeps
            // the last known copy and the inspector goes on showing that.
            if (const model::AppData* d = document())
                for (const model::CreditLine& l : d->creditLines)
                    if (l.id == m_line.id) {
                        m_line = l;
                        break;
                    }
        });
    followCurrencyInputs(this, m_context, [this] { follow(); });
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, &CardInspector::follow);
    // A change of the colour code just repaints the list; the model keeps its rows, heights and
    // cached facts.
    connect(&locale::AmountDisplayStore::shared(), &locale::AmountDisplayStore::colorCodeAmountsChanged, m_list->viewport(),
            qOverload<>(&QWidget::update));
    refreshHistory();
}

CardInspector::~CardInspector() = default;

// Null without a store or before the store has a state. The pointer leads into the store's own
// state, so use it at once and do not keep it past a change of the document.
const model::AppData* CardInspector::document() const
{
    return m_context.store && m_context.store->state() ? &*m_context.store->state() : nullptr;
}

void CardInspector::setLine(const model::CreditLine& line)
{
    // The ids are compared before m_line is overwritten. The reset comes ahead of the refresh, so
    // another card does not open with the former one's search or month, while a newer copy of the
    // same card keeps them.
    const bool another = line.id != m_line.id;
    m_line = line;
    if (another) resetForAnotherLine();
    rebuild();
    refreshHistory();
}

void CardInspector::resetForAnotherLine()
{
    m_month.reset();
    m_search.clear();
    m_searching = false;
    m_grouping = model::HistoryGrouping::byDate;
    m_sort = model::HistorySort::dateDesc;
    m_sheet.reset();
    if (m_sheetDialog) m_sheetDialog->close();
    if (m_payEarly) m_payEarly->close();
    if (m_confirmation) m_confirmation->close();
    if (m_searchField) m_searchField->clear();
}

// ---- Figures

std::optional<model::CreditLineFigures::Figure> CardInspector::figure() const
{
    // Nothing without a store, and nothing for a line that has no entry in the figures; balance()
    // turns to its own calculation in both cases.
    if (!m_context.store) return std::nullopt;
    const auto figures = m_context.store->kept().of<cards::KeptLineFigures>().figures(
        m_context.store->state(), m_context.context().snapshot(), m_context.store->dayClock());
    const auto it = figures.byID.find(m_line.id);
    if (it == figures.byID.end()) return std::nullopt;
    return *it;
}

// Kept past this inspector with the account's document: the page makes a new one after any change,
// most of which leave the card as it was.
double CardInspector::unbilledAmount() const
{
    const auto rates = m_context.context().snapshot();
    if (!m_context.store) return cards::unbilledAmount(m_line, *rates);
    return m_context.store->kept().of<cards::KeptCardFigures>().unbilledAmount(m_line, rates);
}

double CardInspector::statementBalance() const
{
    const model::AppData* d = document();
    const QList<model::CreditLine> lines = d ? d->creditLines : QList<model::CreditLine>{};
    const auto rates = m_context.context().snapshot();
    if (!m_context.store) return model::statementBalance(m_line, lines, *rates);
    return m_context.store->kept().of<cards::KeptCardFigures>().statementBalance(m_line, lines, rates);
}

cards::DueState CardInspector::dueState() const { return cards::dueState(m_line); }

double CardInspector::balance() const
{
    if (const auto f = figure()) return f->remaining;
    return cards::balanceWithoutFigure(m_line, m_context.rates());
}

QList<model::CreditLine> CardInspector::walletLines() const
{
    const model::AppData* d = document();
    return d ? cards::walletLines(d->creditLines) : QList<model::CreditLine>{};
}

bool CardInspector::canTransfer() const
{
    const model::AppData* d = document();
    // This line is taken out of the wallets first, so it does not count as its own counterpart.
    // Without a document the answer is false.
    return d && cards::canTransfer(cards::otherWalletLines(d->creditLines, m_line.id), d->assets);
}

bool CardInspector::showsRewards() const { return cards::showsRewards(m_line, document()); }

bool CardInspector::showsCardDetails() const
{
    // The setting counts as off until it is stored, and it is read at each call. madeFromNow takes
    // the result into its comparison, so switching it leads to new blocks at the next follow().
    return platform::UserDefaults::standard().boolValue(kInspectorFullDetailsKey, false) && !model::isCashWallet(m_line) &&
           (m_line.type == CreditLineType::creditCard || m_line.type == CreditLineType::debitCard);
}

QString CardInspector::subtitle() const { return cards::inspectorSubtitle(m_line, locale::LanguageStore::shared().language()); }

double CardInspector::lineRate() const { return currency::CardCurrency{m_line.currency}.entryRate(); }

// ---- Layout of the blocks

namespace {

// What the blocks show of the document: all of it but the descriptions of the card's transactions,
// which only the history shows.
struct BlocksShown {
    // A copy, not a pointer: the comparison needs the document as it was when the blocks were
    // made, after the store has moved on to the next one.
    std::optional<model::AppData> document;
    QString lineId;
};

// Decides whether the blocks made for the earlier state can stay. If either document is missing
// the answer is false, even when both are, and so it is for two different lines.
bool sameBlocks(const BlocksShown& before, const BlocksShown& now)
{
    return before.document && now.document && before.lineId == now.lineId
           && model::onlyRecordsDiffer(*before.document, *now.document, now.lineId,
                                       [](const model::Transaction& a, const model::Transaction& b) {
                                           // Takes over the new description and then compares the
                                           // whole record. A purchase of 12 renamed from Lunch to
                                           // Dinner still counts as equal; one changed from 12 to
                                           // 15 does not.
                                           model::Transaction other = a;
                                           other.description = b.description;
                                           return other == b;
                                       });
}

}  // namespace

// What the present blocks were built from. Whatever they read that can change has to be covered
// here, or follow() would leave them standing with old content.
struct CardInspector::MadeFrom {
    ViewInputs inputs;
    bool details = false;
    bool operator==(const MadeFrom&) const = default;
};

CardInspector::MadeFrom CardInspector::madeFromNow()
{
    const model::AppData* now = document();
    BlocksShown shown{now ? std::optional<model::AppData>(*now) : std::nullopt, m_line.id};
    return {viewInputs(this, m_context, std::move(shown), &sameBlocks), showsCardDetails()};
}

// Blocks are rebuilt for a difference in MadeFrom, while the history is refreshed regardless,
// because sameBlocks passes over the descriptions that the rows show. An empty m_madeFrom counts
// as a difference.
void CardInspector::follow()
{
    MadeFrom now = madeFromNow();
    if (!m_madeFrom || *m_madeFrom != now) rebuild(std::move(now));
    refreshHistory();
}

// The unconditional way, used by the constructor and setLine. It still records what the blocks are
// made from, so the next follow() compares against the present state.
void CardInspector::rebuild() { rebuild(madeFromNow()); }

void CardInspector::rebuild(MadeFrom from)
{
    ++m_blocksMade;
    m_madeFrom = std::make_shared<const MadeFrom>(std::move(from));
    QWidget* fresh = inspectorLayout::column(this, DesignTokens::spacing::block);
    auto* l = static_cast<QVBoxLayout*>(fresh->layout());
    l->addWidget(buildHeader());
    l->addWidget(buildKindBlock());
    if (showsRewards()) l->addWidget(buildDetailsCard());
    if (m_blocks) {
        m_top->replaceWidget(m_blocks, fresh);
        // A button of the old blocks may be the one whose click led here: it goes once that is over.
        m_blocks->hide();
        // Detached at once, the old blocks are no longer children of the inspector while they wait
        // for the event loop to delete them, so a search among its children does not come upon
        // them.
        m_blocks->setParent(nullptr);
        m_blocks->deleteLater();
    } else {
        m_top->insertWidget(0, fresh);
    }
    m_blocks = fresh;
}

}  // namespace pennrook::features

#include "moc_CardInspector.cpp"
