#include "features/cards/CardInspector.h"

#include "app/AppModel.h"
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
#include "model/cards/CreditLineOperations.h"
#include "model/cards/HotelLoyaltyProgram.h"
#include "model/categories/CategoryLabels.h"
#include "platform/UserDefaults.h"
#include "store/AppDataStore.h"
#include "model/cards/DueDates.h"
#include "ui/Accent.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/History.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntrySheet.h"
#include "ui/entry/EntryFields.h"
#include "locale/AmountDisplayStore.h"
#include "locale/DateNames.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "locale/MacFigures.h"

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

const QString kFullDetailsKey = QStringLiteral("cards.fullDetailsEnabled");

QString ellipsis(const QString& text) { return text + QChar(0x2026); }

QString trimmedPlaceholder()
{
    QString t = localize(u"cards.searchTransactionsPlaceholder");
    auto strip = [](QChar c) { return c == u'.' || c == QChar(0x2026); };
    while (!t.isEmpty() && strip(t.front())) t.remove(0, 1);
    while (!t.isEmpty() && strip(t.back())) t.chop(1);
    return t;
}

QWidget* column(QWidget* parent, int spacing = 0)
{
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return w;
}

QHBoxLayout* row(int spacing)
{
    auto* l = new QHBoxLayout;
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return l;
}

// A confirmed operation runs to its end even when the inspector goes away meanwhile.
QCoro::Task<> awaitOperation(QCoro::Task<bool> operation) { co_await std::move(operation); }

ui::AdaptiveColor series(int index) { return DesignTokens::chartPalette().value(index, DesignTokens::inkSecondary()); }

// A field that reports Escape instead of leaving it to the dialog around it.
class SearchField : public BareLineEdit {
public:
    SearchField(std::function<void()> onEscape, QWidget* parent)
        : BareLineEdit(14.5, FontWeight::regular, parent), m_onEscape(std::move(onEscape))
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            m_onEscape();
            event->accept();
            return;
        }
        BareLineEdit::keyPressEvent(event);
    }

private:
    std::function<void()> m_onEscape;
};

}  // namespace

CardInspector::CardInspector(CurrencyViewContext context, model::CreditLine line, bool withClose, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_line(std::move(line)), m_withClose(withClose)
{
    setObjectName(QStringLiteral("cardInspector"));
    followTheme(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(14);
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
    m_list->setMinimumHeight(200);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_empty = new ui::KitLabel(QString(), 13.5, FontWeight::regular, DesignTokens::inkTertiary(), this);
    m_empty->setObjectName(QStringLiteral("historyEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(60);

    rebuild();
    outer->addWidget(buildHistoryHeader());
    outer->addWidget(m_searchRow);
    outer->addWidget(new Tile(m_empty, 16, 20, false, this));
    m_empty->parentWidget()->setObjectName(QStringLiteral("historyEmptyTile"));
    outer->addWidget(m_list, 1);

    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        switch (m_history->kind(index.row())) {
        case CardHistoryModel::Kind::row: {
            const QString id = m_history->transaction(index.row())->id;
            if (m_context.model) m_context.model->setSheet(app::MacSheet::transaction(app::TransactionTarget::card(m_line.id, id)));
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
        const model::Transaction tx = *m_history->transaction(index.row());
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(symbolIcon(QStringLiteral("pencil"), 13, palette().text().color()), ellipsis(localize(u"cards.edit")),
                        this, [this, id = tx.id] {
                            if (m_context.model)
                                m_context.model->setSheet(app::MacSheet::editTransaction(app::TransactionTarget::card(m_line.id, id)));
                            Q_EMIT editTransactionRequested(m_line.id, id);
                        });
        menu->addSeparator();
        menu->addAction(symbolIcon(QStringLiteral("trash"), 13, palette().text().color()), ellipsis(localize(u"bills.delete")),
                        this, [this, tx] { askDeleteTransaction(tx); });
        menu->popup(m_list->viewport()->mapToGlobal(pos));
    });

    // Connected first, so the newest copy of the line is in place before anything redraws.
    if (m_context.store)
        connect(m_context.store, &store::AppDataStore::stateChanged, this, [this] {
            if (const model::AppData* d = document())
                for (const model::CreditLine& l : d->creditLines)
                    if (l.id == m_line.id) {
                        m_line = l;
                        break;
                    }
        });
    auto again = [this] {
        rebuild();
        refreshHistory();
    };
    followCurrencyInputs(this, m_context, again);
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, again);
    connect(&locale::AmountDisplayStore::shared(), &locale::AmountDisplayStore::colorCodeAmountsChanged, m_list->viewport(),
            qOverload<>(&QWidget::update));
    refreshHistory();
}

CardInspector::~CardInspector() = default;

const model::AppData* CardInspector::document() const
{
    return m_context.store && m_context.store->state() ? &*m_context.store->state() : nullptr;
}

void CardInspector::setLine(const model::CreditLine& line)
{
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
    m_grouping = cards::HistoryGrouping::byDate;
    m_sort = cards::HistorySort::dateDesc;
    m_sheet.reset();
    if (m_sheetDialog) m_sheetDialog->close();
    if (m_payEarly) m_payEarly->close();
    if (m_confirmation) m_confirmation->close();
    if (m_searchField) m_searchField->clear();
}

// ---- Figures

std::optional<model::CreditLineFigures::Figure> CardInspector::figure() const
{
    if (!m_context.store) return std::nullopt;
    const auto figures = m_context.store->creditLineFigures();
    const auto it = figures.byID.find(m_line.id);
    if (it == figures.byID.end()) return std::nullopt;
    return *it;
}

double CardInspector::unbilledAmount() const { return cards::unbilledAmount(m_line, m_context.rates()); }

double CardInspector::statementBalance() const
{
    const model::AppData* d = document();
    return model::statementBalance(m_line, d ? d->creditLines : QList<model::CreditLine>{}, m_context.rates());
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
    return d && cards::canTransfer(cards::otherWalletLines(d->creditLines, m_line.id), d->assets);
}

bool CardInspector::showsRewards() const { return cards::showsRewards(m_line, document()); }

bool CardInspector::showsCardDetails() const
{
    return platform::UserDefaults::standard().boolValue(kFullDetailsKey, false) && !model::isCashWallet(m_line) &&
           (m_line.type == CreditLineType::creditCard || m_line.type == CreditLineType::debitCard);
}

QString CardInspector::subtitle() const { return cards::inspectorSubtitle(m_line); }

double CardInspector::lineRate() const { return currency::CardCurrency{m_line.currency}.entryRate(); }

// ---- Layout of the blocks

void CardInspector::rebuild()
{
    QWidget* fresh = column(this, 14);
    auto* l = static_cast<QVBoxLayout*>(fresh->layout());
    l->addWidget(buildHeader());
    l->addWidget(buildKindBlock());
    if (showsRewards()) l->addWidget(buildDetailsCard());
    if (m_blocks) {
        m_top->replaceWidget(m_blocks, fresh);
        // A button of the old blocks may be the one whose click led here: it goes once that is over.
        m_blocks->hide();
        m_blocks->setParent(nullptr);
        m_blocks->deleteLater();
    } else {
        m_top->insertWidget(0, fresh);
    }
    m_blocks = fresh;
}

QWidget* CardInspector::buildHeader()
{
    auto* header = new QWidget(this);
    auto* h = row(12);
    header->setLayout(h);
    if (m_withClose) {
        auto* close = new SheetCloseButton(localize(u"common.close"), header);
        close->setObjectName(QStringLiteral("inspectorClose"));
        connect(close, &QAbstractButton::clicked, this, &CardInspector::closeRequested);
        h->addWidget(close);
    }
    h->addWidget(new CardFaceView(m_line, QSize(54, 34), 6, header));
    auto* titles = column(header, 1);
    auto* name = new ui::KitLabel(model::displayName(m_line), 19, FontWeight::semibold, DesignTokens::inkPrimary(), titles);
    name->setObjectName(QStringLiteral("inspectorTitle"));
    name->setMinimumScale(0.85);
    auto* sub = new ui::KitLabel(subtitle(), 13.5, FontWeight::regular, DesignTokens::inkTertiary(), titles);
    sub->setObjectName(QStringLiteral("inspectorSubtitle"));
    titles->layout()->addWidget(name);
    titles->layout()->addWidget(sub);
    titles->setAccessibleName(name->text() + QStringLiteral(", ") + sub->text());
    h->addWidget(titles, 1);

    auto* search = new GlassCircleButton(QStringLiteral("magnifyingglass"), trimmedPlaceholder(), 34, header);
    search->setObjectName(QStringLiteral("searchButton"));
    connect(search, &QAbstractButton::clicked, this, &CardInspector::toggleSearch);
    h->addWidget(search);
    if (showsCardDetails()) {
        auto* details = new GlassCircleButton(QStringLiteral("creditcard"), localize(u"cardDetails.title"), 34, header);
        details->setObjectName(QStringLiteral("cardDetailsButton"));
        details->setEnabled(m_context.model && m_context.model->canEdit());
        connect(details, &QAbstractButton::clicked, this, [this] { Q_EMIT cardDetailsRequested(m_line); });
        h->addWidget(details);
    }
    auto* more = new GlassCircleButton(QStringLiteral("ellipsis"), localize(u"mac.more"), 34, header);
    more->setObjectName(QStringLiteral("moreButton"));
    auto* menu = new QMenu(more);
    menu->setObjectName(QStringLiteral("moreMenu"));
    const QColor ink = palette().text().color();
    const bool cash = model::isCashWallet(m_line);
    if (!cash)
        menu->addAction(symbolIcon(QStringLiteral("square.and.arrow.down"), 13, ink), ellipsis(localize(u"cards.importStatement")),
                        this, [this] { showSheet(InspectorSheet::importStatement); });
    menu->addAction(symbolIcon(QStringLiteral("pencil"), 13, ink), ellipsis(localize(cash ? u"cards.editCash" : u"cards.editCard")),
                    this, &CardInspector::editCard);
    menu->addSeparator();
    menu->addAction(symbolIcon(QStringLiteral("trash"), 13, ink),
                    cash ? ellipsis(localize(u"cards.delete")) : localize(u"mac.deleteCard2"), this, &CardInspector::askDeleteCard);
    connect(more, &QAbstractButton::clicked, this, [more, menu] { popUpMenuBelow(menu, more); });
    h->addWidget(more);
    return header;
}

QWidget* CardInspector::sectionHeading(const QString& title, const QString& editLabel, std::function<void()> action)
{
    auto* w = new QWidget(this);
    auto* h = row(0);
    w->setLayout(h);
    w->setFixedHeight(28);
    h->addWidget(new ui::KitLabel(title, 13.5, FontWeight::regular, DesignTokens::inkTertiary(), w), 1);
    if (!editLabel.isEmpty() && action) {
        auto* edit = new WalletEditButton(editLabel, w);
        edit->setObjectName(QStringLiteral("editButton"));
        connect(edit, &QAbstractButton::clicked, this, std::move(action));
        h->addWidget(edit);
    }
    return w;
}

QWidget* CardInspector::buildKindBlock()
{
    if (m_line.type == CreditLineType::debitCard) {
        QWidget* block = column(this, 12);
        block->layout()->addWidget(new Tile(buildBalanceSection(), 16, 20, false, block));
        if (!model::isCashWallet(m_line) && canTransfer()) block->layout()->addWidget(buildWalletActions());
        return block;
    }
    const auto f = figure();
    const double limit = f ? f->limit : m_line.totalLimit;
    const double fraction = cards::usedFraction(f ? f->blocked : 0, limit);
    auto* block = new QWidget(this);
    auto* h = row(12);
    block->setLayout(h);
    auto* limitTile = new Tile(buildLimitSection(limit, fraction, unbilledAmount()), 16, 20, false, block);
    limitTile->setMinimumWidth(300);
    auto* dueTile = new Tile(buildPaymentDueSection(), 16, 20, false, block);
    dueTile->setFixedWidth(256);
    h->addWidget(limitTile, 1);
    h->addWidget(dueTile);
    return block;
}

QWidget* CardInspector::buildLimitSection(double limit, double fraction, double unbilled)
{
    const auto f = figure();
    const double remaining = f ? f->remaining : 0;
    const double used = f ? f->blocked : 0;
    const currency::CardCurrency cc{m_line.currency};
    QWidget* section = column(this);
    auto* l = section->layout();
    l->addWidget(sectionHeading(localize(u"cards.remainingLimit"), localize(u"cards.editLimitTitle"),
                                [this] { showSheet(InspectorSheet::limit); }));
    auto* figureText = new Figure(cc.formatAmount(remaining), 24, section);
    figureText->setObjectName(QStringLiteral("wallet-inspector-remaining"));
    l->addWidget(figureText);
    if (const auto note = cards::conversionNote(m_line, remaining, m_context.rates())) {
        auto* n = new ui::KitLabel(*note, 13.5, FontWeight::regular, DesignTokens::inkTertiary(), section);
        n->setObjectName(QStringLiteral("conversionNote"));
        l->addWidget(n);
    }
    l->addItem(new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::Fixed));
    l->addWidget(new LineBar(fraction, DesignTokens::inkPrimary(), 6, section));
    l->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto* usage = new QWidget(section);
    auto* u = row(8);
    usage->setLayout(u);
    auto* usedText = new ui::KitLabel(localize(u"cards.usedOfLimit", {{u"used", cc.formatAmount(used)}, {u"limit", cc.formatAmount(limit)}}),
                                    13.5, FontWeight::regular, DesignTokens::inkTertiary(), usage);
    usedText->setMinimumScale(0.8);
    u->addWidget(usedText, 1);
    auto* percent = new ui::KitLabel(localize(u"cards.percentUsed", {{u"percent", QString::number(cards::percentOf(fraction))}}),
                                   13.5, FontWeight::regular, DesignTokens::inkTertiary(), usage);
    percent->setObjectName(QStringLiteral("limitPercent"));
    u->addWidget(percent);
    l->addWidget(usage);
    if (unbilled > 0) {
        auto* text = new ui::KitLabel(localize(u"cards.unbilled") + QStringLiteral(" · ") + cc.formatAmount(unbilled), 13.5,
                                    FontWeight::regular, DesignTokens::inkTertiary(), section);
        text->setObjectName(QStringLiteral("unbilledLine"));
        l->addItem(new QSpacerItem(0, 6, QSizePolicy::Minimum, QSizePolicy::Fixed));
        l->addWidget(text);
    }
    static_cast<QVBoxLayout*>(l)->addStretch(1);
    section->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return section;
}

QWidget* CardInspector::buildPaymentDueSection()
{
    const cards::DueState due = dueState();
    const currency::CardCurrency cc{m_line.currency};
    QWidget* section = column(this);
    auto* l = section->layout();
    l->addWidget(sectionHeading(localize(u"cards.paymentDue")));
    auto* line = new QWidget(section);
    auto* h = row(8);
    line->setLayout(h);
    h->addWidget(new Figure(locale::formatDayMonth(due.dueDate.isValid() ? due.dueDate.month() : 1,
                                                   due.dueDate.isValid() ? due.dueDate.day() : 1),
                            24, line));
    const bool credit = m_line.type == CreditLineType::creditCard;
    if (due.paid) {
        auto* pill = new StatusPill(localize(u"cards.paidThisMonth"), DesignTokens::positive(), line);
        pill->setObjectName(QStringLiteral("paidPill"));
        if (credit) {
            // The paid pill of a credit card asks whether to take the mark back.
            pill->setToolTip(localize(u"mac.markUnpaid"));
            pill->setCursor(Qt::PointingHandCursor);
            pill->installEventFilter(this);
        }
        h->addWidget(pill);
    } else {
        auto* pill = new StatusPill(cards::dueBadgeText(due), DesignTokens::warning(), line);
        pill->setObjectName(QStringLiteral("duePill"));
        h->addWidget(pill);
    }
    h->addStretch(1);
    l->addWidget(line);
    auto* statement = new ui::KitLabel(localize(u"mac.statement", {{u"amount", cc.formatAmount(statementBalance())}}), 13.5,
                                     FontWeight::regular, DesignTokens::inkTertiary(), section);
    statement->setObjectName(QStringLiteral("statementLine"));
    statement->setMinimumScale(0.75);
    l->addItem(new QSpacerItem(0, 6, QSizePolicy::Minimum, QSizePolicy::Fixed));
    l->addWidget(statement);
    if (credit && !due.paid) {
        auto* mark = new PNCapsuleButton(localize(u"cards.markPaidThisMonth"),
                                         PNCapsuleButtonStyle{PNCapsuleButtonStyle::Kind::secondary, true, false}, section);
        mark->setObjectName(QStringLiteral("markPaidButton"));
        connect(mark, &QAbstractButton::clicked, this, &CardInspector::markPaidThisMonth);
        l->addItem(new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::Fixed));
        auto* holder = new QHBoxLayout;
        holder->addWidget(mark);
        holder->addStretch(1);
        static_cast<QVBoxLayout*>(l)->addLayout(holder);
    }
    static_cast<QVBoxLayout*>(l)->addStretch(1);
    section->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return section;
}

QWidget* CardInspector::buildBalanceSection()
{
    const auto f = figure();
    const double value = balance();
    const double monthStart = f ? f->debitMonthStart : 0;
    const double monthUsed = f ? f->debitMonthUsed : 0;
    const double fraction = cards::usedFraction(monthUsed, monthStart);
    const currency::CardCurrency cc{m_line.currency};
    QWidget* section = column(this);
    auto* l = static_cast<QVBoxLayout*>(section->layout());
    l->addWidget(sectionHeading(localize(u"cards.balance"), localize(u"cards.editBalanceTitle"),
                                [this] { showSheet(InspectorSheet::balance); }));
    auto* figureText = new Figure(cc.formatAmount(value), 24, section);
    figureText->setObjectName(QStringLiteral("wallet-inspector-balance"));
    figureText->setColor(value < 0 ? DesignTokens::negative() : DesignTokens::inkPrimary());
    l->addWidget(figureText);
    if (const auto note = cards::conversionNote(m_line, value, m_context.rates()))
        l->addWidget(new ui::KitLabel(*note, 13.5, FontWeight::regular, DesignTokens::inkTertiary(), section));
    l->addSpacing(12);
    l->addWidget(new LineBar(fraction, DesignTokens::inkPrimary(), 6, section));
    l->addSpacing(8);
    auto* usage = row(8);
    auto* usedText = new ui::KitLabel(
        localize(u"cards.usedThisMonth", {{u"used", cc.formatAmount(monthUsed)}, {u"limit", cc.formatAmount(monthStart)}}), 13.5,
        FontWeight::regular, DesignTokens::inkTertiary(), section);
    usedText->setMinimumScale(0.8);
    usage->addWidget(usedText, 1);
    usage->addWidget(new ui::KitLabel(localize(u"cards.percentUsed", {{u"percent", QString::number(cards::percentOf(fraction))}}),
                                    13.5, FontWeight::regular, DesignTokens::inkTertiary(), section));
    l->addLayout(usage);
    if (!model::isCashWallet(m_line)) return section;

    l->addSpacing(14);
    l->addWidget(new PNDivider(0, 0, section));
    l->addSpacing(14);
    auto* topUp = row(12);
    auto* tile = new IconTile(QStringLiteral("arrow.down.left"), DesignTokens::info(), 32, 9, section);
    topUp->addWidget(tile);
    QWidget* texts = column(section, 1);
    texts->layout()->addWidget(new ui::KitLabel(localize(u"cards.lastTopUp"), 13.5, FontWeight::regular, DesignTokens::inkTertiary(), texts));
    const auto last = cards::lastTopUpDate(m_line);
    auto* lastText = new ui::KitLabel(last ? locale::relativeDayLabel(*last) : QStringLiteral("–"), 17, FontWeight::semibold,
                                    DesignTokens::inkPrimary(), texts);
    lastText->setObjectName(QStringLiteral("lastTopUp"));
    texts->layout()->addWidget(lastText);
    topUp->addWidget(texts, 1);
    if (canTransfer()) {
        auto* button = new PNCapsuleButton(localize(u"cards.topUp"), PNCapsuleButtonStyle{PNCapsuleButtonStyle::Kind::primary, true, false},
                                           section);
        button->setObjectName(QStringLiteral("topUpButton"));
        button->setSystemImage(QStringLiteral("arrow.down"));
        connect(button, &QAbstractButton::clicked, this, [this] { showSheet(InspectorSheet::topUp); });
        topUp->addWidget(button);
    }
    l->addLayout(topUp);
    return section;
}

QWidget* CardInspector::buildWalletActions()
{
    auto* actions = new QWidget(this);
    auto* h = row(12);
    actions->setLayout(h);
    const model::AppData* d = document();
    const bool exchange = d && cards::hasOtherCurrencyWallet(m_line, cards::otherWalletLines(d->creditLines, m_line.id),
                                                             currency::displayCurrencyCode());
    if (exchange) {
        auto* b = new PNCapsuleButton(localize(u"cards.exchange"), PNCapsuleButtonStyle{PNCapsuleButtonStyle::Kind::primary, false, true},
                                      actions);
        b->setObjectName(QStringLiteral("exchangeButton"));
        b->setSystemImage(QStringLiteral("arrow.left.arrow.right"));
        connect(b, &QAbstractButton::clicked, this, [this] { showSheet(InspectorSheet::exchange); });
        h->addWidget(b, 1);
    }
    auto* t = new PNCapsuleButton(localize(u"cards.transferButton"),
                                  PNCapsuleButtonStyle{exchange ? PNCapsuleButtonStyle::Kind::secondary : PNCapsuleButtonStyle::Kind::primary,
                                                       false, true},
                                  actions);
    t->setObjectName(QStringLiteral("transferButton"));
    t->setSystemImage(QStringLiteral("arrow.right"));
    connect(t, &QAbstractButton::clicked, this, [this] { showSheet(InspectorSheet::transfer); });
    h->addWidget(t, 1);
    return actions;
}

QWidget* CardInspector::buildDetailsCard()
{
    const model::AppData* d = document();
    const model::Rewards::Figures rewards = m_context.store ? m_context.store->rewardFigures(m_line) : model::Rewards::Figures{};
    QList<QWidget*> rows;
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("detailsCard"));

    if (const auto group = cards::sharedGroup(d, m_line.sharedLimitGroupId)) {
        const auto members = cards::groupMembers(d, m_line);
        const auto f = figure();
        const double used = m_line.type == CreditLineType::debitCard || !f ? 0 : f->blocked;
        WalletDetailRowContent c;
        c.systemImage = QStringLiteral("person.3.fill");
        c.color = accentColor(AccentStore::shared().choice());
        c.title = group->name;
        c.subtitle = localize(members.size() == 1 ? u"cards.sharedGroupDescOne" : u"cards.sharedGroupDescOther",
                              {{u"count", QString::number(members.size())},
                               {u"limit", currency::formatMoney(group->totalLimit)},
                               {u"used", currency::formatMoney(used)}});
        c.trailingText = localize(u"cards.thisCardUsed",
                                  {{u"amount", currency::formatMoney(model::usedWithInstallments(
                                                   m_line, d ? d->installments : QList<model::Installment>{}, m_context.rates()))}});
        rows.append(new WalletDetailRow(c, false, card));
    }
    for (const model::Installment& plan : cards::linkedInstallments(d, m_line.id)) {
        WalletDetailRowContent c;
        c.systemImage = QStringLiteral("calendar.badge.clock");
        c.color = series(6);
        c.title = plan.name;
        c.subtitle = localize(u"loans.installment");
        c.value = WalletRowValue{currency::formatMoney(plan.remainingBalance)};
        c.chevron = true;
        auto* r = new WalletDetailRow(c, true, card);
        r->setLabel(localize(u"mac.walletOpenInstallment"));
        connect(r, &QAbstractButton::clicked, this, [this, id = plan.id] {
            if (m_context.model) {
                m_context.model->setFocusLoanID(id);
                m_context.model->showPage(app::Page::installments);
            }
            Q_EMIT installmentOpened(id);
        });
        rows.append(r);
    }
    const bool points = m_line.pointsProgram && m_line.pointsProgram->enabled;
    const bool cashback = m_line.cashbackProgram && m_line.cashbackProgram->enabled;
    if (points) {
        const model::PointsProgram& p = *m_line.pointsProgram;
        WalletDetailRowContent c;
        c.systemImage = QStringLiteral("star.fill");
        c.color = series(3);
        c.title = localize(u"cards.pointsLabel");
        if (p.manualExpiryDate) {
            c.subtitle = localize(u"cards.pointsExpiryHint",
                                  {{u"amount", cards::pointsText(p.manualExpiryAmount.value_or(rewards.totalPoints))},
                                   {u"date", model::DueDates::dayKeyLabel(*p.manualExpiryDate)}});
            c.subtitleColor = DesignTokens::negative();
        } else {
            c.subtitle = localize(u"cards.pointsHint", {{u"pt", cards::pointsText(p.pointsAwarded.value_or(1))},
                                                        {u"amount", currency::formatMoney(p.pointsPerAmount)}});
            if (p.rupiahPerPoint && *p.rupiahPerPoint > 0)
                c.subtitle += QStringLiteral(" · ") +
                              localize(u"mac.pointsWorth", {{u"amount", currency::formatMoney(*p.rupiahPerPoint * rewards.totalPoints)}});
        }
        WalletRowValue v{cards::pointsText(rewards.totalPoints)};
        if (rewards.pendingPoints > 0)
            v.pending = localize(u"cards.rewardPending",
                                 {{u"amount", localize(u"cards.ptsSuffix", {{u"points", cards::pointsText(rewards.pendingPoints)}})}});
        c.value = v;
        c.chevron = true;
        auto* r = new WalletDetailRow(c, true, card);
        r->setObjectName(QStringLiteral("pointsRow"));
        r->setLabel(localize(u"cards.editPointsTitle"));
        connect(r, &QAbstractButton::clicked, this, [this] { showSheet(InspectorSheet::points); });
        rows.append(r);
    }
    if (cashback) {
        WalletDetailRowContent c;
        c.systemImage = QStringLiteral("percent");
        c.color = series(2);
        c.title = localize(u"cards.cashbackLabel");
        c.subtitle = localize(u"cards.cashbackHint", {{u"percent", locale::trimmedNumberText(m_line.cashbackProgram->ratePercent)}});
        WalletRowValue v{currency::formatMoney(rewards.totalCashback)};
        if (rewards.pendingCashback > 0)
            v.pending = localize(u"cards.rewardPending", {{u"amount", QStringLiteral("+") + currency::formatMoney(rewards.pendingCashback)}});
        c.value = v;
        c.chevron = true;
        auto* r = new WalletDetailRow(c, true, card);
        r->setObjectName(QStringLiteral("cashbackRow"));
        r->setLabel(localize(u"cards.editCashbackTitle"));
        connect(r, &QAbstractButton::clicked, this, [this] { showSheet(InspectorSheet::cashback); });
        rows.append(r);
    }
    if (points || cashback) {
        QStringList names;
        for (const model::CardMilesProgram& m : m_line.milesPrograms.value_or(QList<model::CardMilesProgram>{}))
            names.append(cards::milesProgramName(m.catalogId));
        WalletDetailRowContent c;
        c.systemImage = QStringLiteral("airplane");
        c.color = series(0);
        c.title = localize(u"rewards.milesProgramsTitle");
        c.trailingText = names.isEmpty() ? localize(u"rewards.milesProgramsEmptyHint") : names.join(QStringLiteral(", "));
        c.trailingColor = names.isEmpty() ? DesignTokens::inkTertiary() : DesignTokens::inkSecondary();
        c.chevron = true;
        auto* r = new WalletDetailRow(c, true, card);
        connect(r, &QAbstractButton::clicked, this, [this] {
            if (m_context.model) m_context.model->setSheet(app::MacSheet::milesPrograms(m_line.id));
            Q_EMIT milesProgramsRequested(m_line.id);
        });
        rows.append(r);
    }
    if (m_line.type == CreditLineType::creditCard && m_line.annualFee && *m_line.annualFee > 0) {
        WalletDetailRowContent c;
        c.systemImage = QStringLiteral("calendar");
        c.color = series(6);
        c.title = localize(u"cards.annualFeeRp");
        if (m_line.annualFeeDueMonth && m_line.annualFeeDueDay)
            c.subtitle = localize(u"mac.walletFeeChargedOn",
                                  {{u"date", locale::formatDayMonth(int(*m_line.annualFeeDueMonth), int(*m_line.annualFeeDueDay))}});
        c.value = WalletRowValue{currency::formatMoney(*m_line.annualFee)};
        c.chevron = true;
        auto* r = new WalletDetailRow(c, true, card);
        r->setObjectName(QStringLiteral("annualFeeRow"));
        r->setLabel(localize(u"cards.editCard"));
        connect(r, &QAbstractButton::clicked, this, &CardInspector::editCard);
        rows.append(r);
    }
    if (m_line.type != CreditLineType::debitCard)
        if (const auto waiver = model::annualFeeWaiverProgress(m_line, m_context.rates())) {
            WalletDetailRowContent c;
            c.systemImage = QStringLiteral("checkmark.seal");
            c.color = DesignTokens::positive();
            c.title = localize(u"cards.annualFeeWaiverProgress");
            c.subtitle = waiver->percent >= 1
                             ? localize(u"cards.annualFeeWaiverMet")
                             : localize(u"cards.annualFeeWaiverRemaining",
                                        {{u"amount", currency::formatMoney(std::max(0.0, waiver->threshold - waiver->spent))}});
            c.value = WalletRowValue{cards::waiverPercentText(waiver->percent),
                                     localize(u"cards.annualFeeWaiverOf", {{u"threshold", currency::formatMoney(waiver->threshold)}}),
                                     true};
            auto* r = new WalletDetailRow(c, false, card);
            r->setObjectName(QStringLiteral("waiverRow"));
            rows.append(r);
        }

    auto* list = new TileList(14, card);
    for (QWidget* r : rows) list->addRow(r);
    auto* l = new QVBoxLayout(card);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(list);
    return card;
}

QWidget* CardInspector::buildHistoryHeader()
{
    auto* trailing = new QWidget(this);
    auto* h = row(8);
    trailing->setLayout(h);
    auto* capsule = new GlassCapsule(trailing);
    m_back = new CapsuleIconButton(QStringLiteral("chevron.left"), localize(u"mac.previousPeriod"), capsule);
    m_back->setObjectName(QStringLiteral("previousPeriod"));
    m_periodMenu = new QMenu(this);
    m_period = new ChipMenu(QString(), m_periodMenu, capsule);
    m_period->setObjectName(QStringLiteral("periodMenu"));
    m_forward = new CapsuleIconButton(QStringLiteral("chevron.right"), localize(u"mac.nextPeriod"), capsule);
    m_forward->setObjectName(QStringLiteral("nextPeriod"));
    capsule->addWidget(m_back);
    capsule->addWidget(m_period);
    capsule->addWidget(m_forward);
    connect(m_back, &QAbstractButton::clicked, this, &CardInspector::stepBack);
    connect(m_forward, &QAbstractButton::clicked, this, &CardInspector::stepForward);
    h->addWidget(capsule);

    m_optionsMenu = new QMenu(this);
    m_options = new ChipMenu(localize(u"spending.viewOptions"), m_optionsMenu, trailing);
    m_options->setObjectName(QStringLiteral("viewOptions"));
    h->addWidget(m_options);
    auto* add = new GlassCircleButton(QStringLiteral("plus"), localize(u"cards.addTransaction"), 34, trailing);
    add->setObjectName(QStringLiteral("addTransaction"));
    connect(add, &QAbstractButton::clicked, this, [this] {
        if (m_context.model) {
            app::NewTransactionRequest request;
            request.lineID = m_line.id;
            request.type = model::SpendingType::expense;
            request.isCardPayment = false;
            m_context.model->setSheet(app::MacSheet::newTransaction(request));
        }
        Q_EMIT newTransactionRequested(m_line.id);
    });
    h->addWidget(add);

    auto* heading = new SectionHeading(localize(u"spending.history"), trailing, this);

    m_searchRow = new QWidget(this);
    m_searchRow->setObjectName(QStringLiteral("searchRow"));
    auto* s = row(8);
    s->setContentsMargins(14, 0, 14, 0);
    m_searchRow->setLayout(s);
    m_searchRow->setFixedHeight(38);
    auto* glass = new IconTile(QStringLiteral("magnifyingglass"), DesignTokens::inkTertiary(), 20, 6, m_searchRow);
    s->addWidget(glass);
    m_searchField = new SearchField([this] { escapeSearch(); }, m_searchRow);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(localize(u"cards.searchTransactionsPlaceholder"));
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& t) { setSearch(t); });
    s->addWidget(m_searchField, 1);
    auto* clear = new CapsuleIconButton(QStringLiteral("xmark.circle.fill"), localize(u"mac.walletClearSearch"), m_searchRow);
    clear->setObjectName(QStringLiteral("clearSearch"));
    connect(clear, &QAbstractButton::clicked, this, &CardInspector::clearSearch);
    s->addWidget(clear);
    return heading;
}

// ---- History

QStringList CardInspector::historyMonths() const
{
    // Read by the period text, the steps and the menu on every refresh: worked out once per list
    // of transactions (a new or changed line brings a new list).
    if (!m_months || !m_monthsOf.isSharedWith(m_line.transactions)) {
        m_months = cards::historyMonths(m_line);
        m_monthsOf = m_line.transactions;
    }
    return *m_months;
}

QString CardInspector::selectedHistoryMonth() const { return cards::selectedHistoryMonth(m_month, historyMonths()); }

QString CardInspector::periodText() const
{
    const QString p = selectedHistoryMonth();
    return p == cards::kAllTime ? localize(u"common.allTime") : locale::monthYearLabel(p);
}

bool CardInspector::canStepBack() const { return cards::periodSteps(selectedHistoryMonth(), historyMonths()).previous.has_value(); }
bool CardInspector::canStepForward() const { return cards::periodSteps(selectedHistoryMonth(), historyMonths()).next.has_value(); }

void CardInspector::stepBack()
{
    if (const auto to = cards::periodSteps(selectedHistoryMonth(), historyMonths()).previous) setMonth(*to);
}

void CardInspector::stepForward()
{
    if (const auto to = cards::periodSteps(selectedHistoryMonth(), historyMonths()).next) setMonth(*to);
}

void CardInspector::setMonth(const std::optional<QString>& month)
{
    m_month = month;
    refreshHistory();
}

void CardInspector::setSearch(const QString& search)
{
    if (search == m_search) return;
    m_search = search;
    if (m_searchField && m_searchField->text() != search) m_searchField->setText(search);
    refreshHistory();
}

void CardInspector::toggleSearch()
{
    m_searching = !m_searching;
    if (!m_searching) setSearch(QString());
    refreshHistory();
    if (m_searching && m_searchField) m_searchField->setFocus();
}

void CardInspector::clearSearch()
{
    if (m_search.isEmpty()) {
        m_searching = false;
        refreshHistory();
    } else {
        setSearch(QString());
    }
}

void CardInspector::escapeSearch()
{
    m_searching = false;
    setSearch(QString());
    refreshHistory();
}

void CardInspector::setGrouping(cards::HistoryGrouping grouping)
{
    m_grouping = grouping;
    refreshHistory();
}

void CardInspector::setSort(cards::HistorySort sort)
{
    m_sort = sort;
    refreshHistory();
}

void CardInspector::expandGroup(const QString& id)
{
    m_expanded.insert(id);
    refreshHistory();
}

bool CardInspector::viewOptionsMarked() const
{
    return m_grouping != cards::HistoryGrouping::byDate || m_sort != cards::HistorySort::dateDesc;
}

QString CardInspector::emptyText() const
{
    if (m_history->rowCount() > 0) return QString();
    return localize(m_line.transactions.isEmpty() ? u"cards.noTransactionsYet" : u"cards.noTransactionMatch");
}

void CardInspector::refreshHistory()
{
    const QString period = selectedHistoryMonth();
    CardHistoryModel::Inputs in;
    in.line = m_line;
    in.view = cards::historyView(m_line, period, m_search, m_sort, m_grouping);
    in.grouping = m_grouping;
    in.expanded = m_expanded;
    if (m_context.store) {
        in.rows.rewards = m_context.store->rewardFigures(m_line);
        if (const auto& state = m_context.store->state()) in.document = std::make_shared<const model::AppData>(*state);
    }
    in.rates = m_context.context().snapshot();
    m_history->setInputs(std::move(in));
    refreshHistoryHeader();
}

void CardInspector::refreshHistoryHeader()
{
    if (!m_period) return;
    m_period->setTitle(periodText());
    m_back->setEnabled(canStepBack());
    m_forward->setEnabled(canStepForward());
    m_periodMenu->clear();
    const QString period = selectedHistoryMonth();
    QAction* all = m_periodMenu->addAction(localize(u"common.allTime"));
    all->setCheckable(true);
    all->setChecked(period == cards::kAllTime);
    connect(all, &QAction::triggered, this, [this](bool on) {
        if (on) setMonth(cards::kAllTime);
    });
    m_periodMenu->addSeparator();
    for (const QString& m : historyMonths()) {
        QAction* a = m_periodMenu->addAction(locale::monthYearLabel(m));
        a->setCheckable(true);
        a->setChecked(m == period);
        connect(a, &QAction::triggered, this, [this, m](bool on) {
            if (on) setMonth(m);
        });
    }
    m_optionsMenu->clear();
    m_optionsMenu->addSection(localize(u"spending.groupByLabel"));
    for (const ui::HistoryGrouping g : ui::allHistoryGroupings()) {
        QAction* a = m_optionsMenu->addAction(historyGroupingTitle(g));
        a->setCheckable(true);
        a->setChecked(int(g) == int(m_grouping));
        connect(a, &QAction::triggered, this, [this, g](bool on) {
            if (on) setGrouping(cards::HistoryGrouping(int(g)));
        });
    }
    m_optionsMenu->addSection(localize(u"spending.sortByLabel"));
    for (const ui::HistorySort s : ui::allHistorySorts()) {
        QAction* a = m_optionsMenu->addAction(historySortTitle(s));
        a->setCheckable(true);
        a->setChecked(int(s) == int(m_sort));
        connect(a, &QAction::triggered, this, [this, s](bool on) {
            if (on) setSort(cards::HistorySort(int(s)));
        });
    }
    m_options->setAccessibleDescription(historyGroupingTitle(ui::HistoryGrouping(int(m_grouping))) + QStringLiteral(", ") +
                                        historySortTitle(ui::HistorySort(int(m_sort))));
    m_options->setProperty("marked", viewOptionsMarked());
    m_options->setTitle(viewOptionsMarked() ? QStringLiteral("● ") + localize(u"spending.viewOptions") : localize(u"spending.viewOptions"));
    m_searchRow->setVisible(m_searching || !m_search.isEmpty());
    const bool empty = m_history->rowCount() == 0;
    m_empty->setText(emptyText());
    m_empty->parentWidget()->setVisible(empty);
    m_list->setVisible(!empty);
}

// ---- Actions, sheets and confirmations

bool CardInspector::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->objectName() == QStringLiteral("paidPill") && event->type() == QEvent::MouseButtonRelease) {
        askMarkUnpaid();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CardInspector::markPaidThisMonth()
{
    if (statementBalance() > 0) {
        const model::AppData* d = document();
        QList<model::CreditLine> debit;
        if (d)
            for (const model::CreditLine& l : d->creditLines)
                if (l.type == CreditLineType::debitCard) debit.append(l);
        const auto f = figure();
        auto* sheet = new PayEarlySheet(m_context, m_line, statementBalance(), unbilledAmount(), f ? f->remaining : 0, debit, this);
        m_payEarly = sheet;
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->present();
        return;
    }
    if (m_context.model) awaitOperation(m_context.model->setStatementPaid(m_line, true));
}

void CardInspector::askMarkUnpaid()
{
    confirm(localize(u"mac.markMonthAsNotPaid"), localize(u"mac.onlyPaidBadgeChangesPayment"), localize(u"mac.markUnpaid"),
            [model = m_context.model, line = m_line] {
                if (model) awaitOperation(model->setStatementPaid(line, false));
            });
}

void CardInspector::askDeleteTransaction(const model::Transaction& transaction)
{
    confirm(localize(u"spending.deleteTransactionConfirm"), localize(u"mac.removedHereYourIphoneLinked"), localize(u"bills.delete"),
            [model = m_context.model, id = transaction.id, lineId = m_line.id] {
                if (model) awaitOperation(model->deleteCardTransaction(id, lineId));
            });
}

void CardInspector::askDeleteCard()
{
    const bool cash = model::isCashWallet(m_line);
    const QString name = model::displayName(m_line);
    confirm(cash ? localize(u"cards.deleteCashConfirmTitle", {{u"name", name}}) : localize(u"mac.delete4", {{u"displayName", name}}),
            localize(cash ? u"cards.deleteCashConfirmMessage" : u"mac.cardAllItsTransactionsAre2"),
            localize(cash ? u"cards.delete" : u"cards.deleteCard"), [model = m_context.model, line = m_line] {
                if (model) awaitOperation(model->deleteCard(line));
            });
}

void CardInspector::confirm(const QString& title, const QString& message, const QString& button, std::function<void()> action)
{
    if (m_confirmation) m_confirmation->close();
    auto* box = new QMessageBox(QMessageBox::Warning, title, message, QMessageBox::Cancel, this);
    box->setObjectName(QStringLiteral("inspectorConfirmation"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* destructive = box->addButton(button, QMessageBox::DestructiveRole);
    destructive->setObjectName(QStringLiteral("confirmButton"));
    connect(destructive, &QAbstractButton::clicked, this, std::move(action));
    m_confirmation = box;
    box->open();
}

void CardInspector::editCard()
{
    // A detail sheet that opens its own card form says so; otherwise the shell opens it.
    if (isSignalConnected(QMetaMethod::fromSignal(&CardInspector::editCardRequested)))
        Q_EMIT editCardRequested(m_line);
    else if (m_context.model)
        m_context.model->setEditingCard(m_line);
}

QDialog* CardInspector::presentedSheet() const { return m_sheetDialog ? m_sheetDialog.data() : m_payEarly.data(); }

void CardInspector::presentSheet(QDialog* dialog)
{
    if (m_sheetDialog) m_sheetDialog->close();
    m_sheetDialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QObject::destroyed, this, [this] { m_sheet.reset(); });
    if (auto* entry = qobject_cast<EntrySheet*>(dialog))
        entry->present();
    else if (auto* detail = qobject_cast<DetailSheet*>(dialog))
        detail->present();
    else
        dialog->open();
}

void CardInspector::showSheet(InspectorSheet sheet)
{
    m_sheet = sheet;
    const model::AppData* d = document();
    const auto f = figure();
    const QString name = model::displayName(m_line);
    const model::Rewards::Figures rewards = m_context.store ? m_context.store->rewardFigures(m_line) : model::Rewards::Figures{};
    QPointer<app::AppModel> model = m_context.model;
    const QString id = m_line.id;
    switch (sheet) {
    case InspectorSheet::limit: {
        const bool debit = m_line.type == CreditLineType::debitCard;
        presentSheet(new CardLimitSheet(
            m_context, m_line, !debit && f ? f->blocked : 0, f ? f->limit : m_line.totalLimit,
            cards::sharedGroup(d, m_line.sharedLimitGroupId), int(cards::groupMembers(d, m_line).size()),
            m_line.pointsProgram && m_line.pointsProgram->enabled ? std::optional(rewards.totalPoints) : std::nullopt,
            m_line.cashbackProgram && m_line.cashbackProgram->enabled ? std::optional(rewards.totalCashback) : std::nullopt, this));
        return;
    }
    case InspectorSheet::balance:
        presentSheet(new CardTotalSheet(
            localize(u"cards.editBalanceTitle"), name, localize(u"cards.balanceField"),
            localize(model::isCashWallet(m_line) ? u"cards.cashBalanceHint" : u"cards.balanceAdjustHint"), balance(),
            cards::TotalKind::signedMoney, lineRate(), m_line,
            [model, id](double value) -> QCoro::Task<bool> {
                if (!model) co_return false;
                auto setting = model->setCardBalance(id, value);
                co_return co_await std::move(setting);
            },
            this));
        return;
    case InspectorSheet::points:
        presentSheet(new CardTotalSheet(
            localize(u"cards.editPointsTitle"), name, localize(u"cards.totalPointsField"), localize(u"cards.pointsAdjustHint"),
            rewards.totalPoints, cards::TotalKind::points, std::nullopt, std::nullopt,
            [model, id](double value) -> QCoro::Task<bool> {
                if (!model) co_return false;
                auto adjusting = model->adjustPoints(id, value);
                co_return co_await std::move(adjusting);
            },
            this));
        return;
    case InspectorSheet::cashback:
        presentSheet(new CardTotalSheet(
            localize(u"cards.editCashbackTitle"), name, localize(u"cards.totalCashbackRp"), localize(u"cards.cashbackAdjustHint"),
            rewards.totalCashback, cards::TotalKind::money, std::nullopt, std::nullopt,
            [model, id](double value) -> QCoro::Task<bool> {
                if (!model) co_return false;
                auto adjusting = model->adjustCashback(id, value);
                co_return co_await std::move(adjusting);
            },
            this));
        return;
    case InspectorSheet::importStatement:
        presentSheet(new StatementImportSheet(m_line, this));
        Q_EMIT importStatementRequested(m_line);
        return;
    case InspectorSheet::exchange:
    case InspectorSheet::transfer:
    case InspectorSheet::topUp: {
        const auto preset = [&](InspectorSheet kind) { return sheet == kind ? std::optional<QString>(id) : std::nullopt; };
        presentSheet(new DebitTransferSheet(m_context, walletLines(), preset(InspectorSheet::transfer),
                                            preset(InspectorSheet::exchange), preset(InspectorSheet::topUp), this));
        Q_EMIT moveMoneyRequested(sheet, m_line.id);
        return;
    }
    }
}

}  // namespace pennrook::features
