/*
 * Shows the cards of one kind as a stack beside an inspector, as a grid, or as one of two empty
 * states. Changes to the document, the currency inputs, the preferences and the selection end in
 * refresh(), which compares a snapshot of what the page would show with the one it was last made
 * from and rebuilds header and body when they differ. A rebuild deletes the old body at once, so
 * choices that lead to one from a control inside the body are put off until its handler has
 * returned. The setters change m_prefs first and then go through keepChoices(), which stores the
 * choice and refreshes.
 */
#include "features/cards/WalletPage.h"

#include "interface/CurrentChoices.h"
#include "ui/page/CurrentViewInputs.h"

#include "model/document/KeptResultsOwner.h"
#include "ui/PlainText.h"
#include "ui/page/HeldChanges.h"
#include "interface/AppEvents.h"
#include "interface/AreaContext.h"
#include "interface/CardActions.h"
#include "interface/SessionState.h"
#include "interface/WindowNavigation.h"
#include "features/cards/CardFormSheet.h"
#include "features/cards/CardInspector.h"
#include "features/cards/DebitTransferSheet.h"
#include "features/cards/WalletGrid.h"
#include "features/cards/WalletPanels.h"
#include "ui/page/WalletRows.h"
#include "features/cards/WalletStacks.h"
#include "ui/page/ShellKit.h"
#include "currency/FxContext.h"
#include "model/cards/KeptLineFigures.h"
#include "model/cards/WalletCardFigures.h"
#include "model/currency/CurrencyLists.h"
#include "platform/ColorScheme.h"
#include "interface/LocalAccountData.h"
#include "interface/DocumentView.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/layout/KitLayouts.h"
#include "locale/AmountDisplayStore.h"
#include "locale/Localize.h"
#include "ui/tokens/Cards.h"

#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

namespace pennrook::features {

namespace T = ui::DesignTokens;
using model::cards::CardStackStyle;
using model::CreditLine;
using model::cards::WalletDisplay;
using model::cards::WalletKind;
using model::cards::WalletSort;
using locale::localize;

namespace {

constexpr int kDormantThreshold = 30;

// The kit's row of a vertical stack with a fixed spacing, leading-aligned.
QVBoxLayout* walletColumn(QWidget* host, int spacing)
{
    // The constructor installs the layout on the host, so the host must not have a layout yet.
    // Margins are zeroed because the style's defaults would otherwise inset each nested column
    // once more.
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace

// Used for the title, the object name and the jump to another kind's page, so the three agree on
// which page a kind belongs to. The last kind leaves the switch and takes the return at the end,
// which keeps a return on each path.
app::Page WalletPage::pageOf(WalletKind kind)
{
    switch (kind) {
    case WalletKind::credit: return app::Page::creditCards;
    case WalletKind::debit: return app::Page::debitCards;
    case WalletKind::other: break;
    }
    return app::Page::otherCards;
}

// The header controls and the body layout must exist before the refresh() at the end, since that
// first call fills the menu and puts a body into m_bodyLayout. The amount memory is made once here
// and handed to each new tile, stack and grid, so it outlasts the widgets that a rebuild deletes.
WalletPage::WalletPage(app::DocumentView& store, WalletKind kind, app::AreaContext& app, QWidget* parent)
    : PageScaffold(app::Pages::title(pageOf(kind)), app.navigation(), app.events(), parent), m_store(store), m_kind(kind), m_app(app),
      m_prefs(app.cards().walletPreferences()), m_amounts(std::make_shared<WalletAmountMemory>(this)),
      m_bodyHost(new QWidget(this)), m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("page.") + app::Pages::rawValue(pageOf(kind)));
    m_bodyLayout = walletColumn(m_bodyHost, 0);
    addContent(m_bodyHost, 1);

    m_sortMenu = new WalletGlassMenu(QStringLiteral("arrow.up.arrow.down"), localize(u"spending.sortByLabel"), m_menu, this);
    m_sortMenu->setObjectName(QStringLiteral("walletSortMenu"));
    addTrailing(m_sortMenu);
    // The kind `other` gets no layout switch, so m_layoutSwitch must be checked before use, as
    // rebuildHeader() does.
    if (kind != WalletKind::other) {
        QStringList titles;
        for (WalletDisplay d : model::cards::allWalletDisplays()) titles.append(model::cards::walletTitle(d));
        // The icons are matched to the titles by position: the stack's comes first, then the
        // grid's. A change in the order of allWalletDisplays() has to be made here too, or a
        // segment would carry the other's icon.
        m_layoutSwitch = new ui::GlassSegmented(titles, {QStringLiteral("rectangle.stack"), QStringLiteral("square.grid.2x2")}, this);
        m_layoutSwitch->setObjectName(QStringLiteral("wallet-view"));
        m_layoutSwitch->setAccessibleName(localize(u"mac.walletLayout"));
        connect(m_layoutSwitch, &ui::GlassSegmented::activated, this, [this](int index) {
            // The index is a position in allWalletDisplays(); one outside the list is ignored
            // rather than used to read past its end.
            if (index >= 0 && index < model::cards::allWalletDisplays().size()) setDisplay(model::cards::allWalletDisplays()[index]);
        });
        addTrailing(m_layoutSwitch);
    }

    connect(&app.events(), &app::AppEvents::focusCardIDChanged, this, &WalletPage::applyFocus);
    // The document among them: the page refreshes once for each change of it.
    followCurrencyInputs(this, context(), [this] { refresh(); });
    // Motion reduced while something moves: it jumps to where it was going.
    connect(&locale::AmountDisplayStore::shared(), &locale::AmountDisplayStore::reduceMotionChanged, this,
            &WalletPage::finishMotionIfReduced);
    connect(&platform::ColorScheme::shared(), &platform::ColorScheme::animationsEnabledChanged, this,
            &WalletPage::finishMotionIfReduced);
    refresh();
}

CurrencyViewContext WalletPage::context() const
{
    CurrencyViewContext c;
    c.app = &m_app;
    c.store = &m_store;
    return c;
}

// Worked out from the document, a snapshot of the exchange rates and the day clock, so the result
// can change with the rates or the day while the document stays the same.
model::CreditLineFigures WalletPage::figures() const
{
    return m_store.kept().of<model::cards::KeptLineFigures>().figures(m_store.state(), currency::FxContext::shared().snapshot(),
                                                                       m_store.dayClock());
}

QList<model::cards::DormantCardAlert> WalletPage::dormantAlerts() const
{
    return m_store.kept().of<model::cards::KeptLineFigures>().dormantAlerts(
        m_store.state(), currency::FxContext::shared().snapshot(), kDormantThreshold, m_store.dayClock());
}

// The cards in the page's order, which takes the sort preference and the figures into account.
// Without a document a null pointer is passed on. The list is asked for anew at each call, so
// nothing here holds on to an old order.
QList<CreditLine> WalletPage::lines() const
{
    const auto& state = m_store.state();
    return model::cards::pageLines(state ? &*state : nullptr, m_kind, m_prefs.sort, figures().byID);
}

// Looks the card up by id in the document and returns its present state. If there is no document,
// or the card has left it, the copy passed in comes back unchanged, so callers get a line in
// either case.
CreditLine WalletPage::currentLine(const CreditLine& line) const
{
    const auto& state = m_store.state();
    if (state)
        for (const CreditLine& l : state->creditLines)
            if (l.id == line.id) return l;
    return line;
}

// Resolves the stored selection against the lines on show. m_selectedID itself stays as it was
// chosen, so it may be unset or name a card that is not among them; drawing code uses this result
// instead.
std::optional<CreditLine> WalletPage::selectedLine() const
{
    return model::cards::currentLine(lines(), m_selectedID, m_prefs.style, m_kind, m_store.dayClock());
}

bool WalletPage::canTransfer() const
{
    const auto& state = m_store.state();
    return model::cards::pageOffersTransfer(state ? &*state : nullptr);
}

QList<CreditLine> WalletPage::transferCards() const
{
    const auto& state = m_store.state();
    return model::cards::transferCards(state ? &*state : nullptr);
}

WalletDisplay WalletPage::display() const { return model::cards::displayInForce(m_kind, m_prefs.display); }

// As in the other setters, the old preferences are copied before the change, because keepChoices()
// hands both the old and the new ones to the card actions.
void WalletPage::setDisplay(WalletDisplay display)
{
    const model::cards::WalletPreferences before = m_prefs;
    m_prefs.display = display;
    keepChoices(before);
}

void WalletPage::setSort(WalletSort sort)
{
    const model::cards::WalletPreferences before = m_prefs;
    m_prefs.sort = sort;
    keepChoices(before);
}

void WalletPage::setStyle(CardStackStyle style)
{
    // A style is a way of drawing the stack: choosing one from the grid brings the stack back.
    const model::cards::WalletPreferences before = m_prefs;
    m_prefs.style = style;
    m_prefs.display = WalletDisplay::stack;
    keepChoices(before);
}

void WalletPage::setStatsHidden(bool hidden)
{
    const model::cards::WalletPreferences before = m_prefs;
    m_prefs.statsHidden = hidden;
    keepChoices(before);
}

// Stores the choice first and refreshes after. If storing it already led to a refresh, the second
// one finds an equal snapshot and makes nothing again.
void WalletPage::keepChoices(const model::cards::WalletPreferences& before)
{
    m_app.cards().setWalletPreferences(before, m_prefs);
    refresh();
}

void WalletPage::toggleStats(bool hidden)
{
    // The preference changes at once; only the side column's drawing follows with a spring. The
    // grid's statistics come and go without one. This spring is the page's own answer to a button
    // the user has just pressed, so it runs whatever the reduce-motion settings say.
    m_statsLeaving.reset();
    // Both marks are cleared before and after the change, so they hold for this one rebuild. Left
    // set, they would make each later refresh() rebuild the body and play the spring again.
    m_statsEntering = false;
    if (isVisible() && state() == State::stack && hidden != m_prefs.statsHidden) {
        // The picture has to be taken before setStatsHidden(), whose refresh deletes the tile. For
        // example, hiding from the stack grabs the tile, rebuilds with statsHidden set, and
        // buildSideColumn() then plays the picture out above the row that brings the statistics
        // back.
        if (hidden && m_stats) m_statsLeaving = m_stats->grab();
        m_statsEntering = !hidden;
    }
    setStatsHidden(hidden);
    m_statsLeaving.reset();
    m_statsEntering = false;
}

void WalletPage::finishMotionIfReduced()
{
    // Both settings signals arrive here whichever way the setting went, so nothing is touched
    // unless motion is now reduced.
    if (!ui::Theme::shared().reduceMotion()) return;
    QList<QVariantAnimation*> running;
    if (m_stack && m_stack->spotlight()) {
        running.append(m_stack->spotlight()->selectionBlend());
        running.append(m_stack->spotlight()->carousel()->glide());
    }
    // Setting the time to the total duration applies the end value and lets the animation finish
    // as it would by itself. Stopping it instead would leave the drawing halfway. Animations that
    // are not running are left alone, so their values do not jump.
    for (QVariantAnimation* animation : running)
        if (animation->state() == QAbstractAnimation::Running) animation->setCurrentTime(animation->totalDuration());
}

WalletPage::State WalletPage::state() const { return stateWith(lines()); }

// The order of the tests matters. No document or no cards at all gives firstCard; cards in the
// document but none for this page gives noCardOfKind. With two cards in the document and an empty
// `shown`, the first test passes over and the second answers. The list is a parameter so that
// shownNow() can use the one it already has.
WalletPage::State WalletPage::stateWith(const QList<CreditLine>& shown) const
{
    const auto& doc = m_store.state();
    if (!doc || doc->creditLines.isEmpty()) return State::firstCard;
    if (shown.isEmpty()) return State::noCardOfKind;
    return display() == WalletDisplay::grid ? State::grid : State::stack;
}

void WalletPage::select(const QString& id)
{
    // The selection changes at once; only the drawings blend (and not at all with reduced motion).
    m_selectedID = id;
    // The sheet reads m_selectedID when it is made, so the selection has to be set before this
    // call.
    if (m_kind != WalletKind::other && m_prefs.display == WalletDisplay::grid) showSheet(Sheet::gridDetail);
    refresh();
}

void WalletPage::applyFocus()
{
    const auto& doc = m_store.state();
    const QList<CreditLine> shown = lines();
    const auto step = model::cards::focusStep(doc ? &*doc : nullptr, m_kind, shown, m_app.navigation().focusCardID());
    switch (step.action) {
    case model::cards::FocusStep::Action::none: return;
    case model::cards::FocusStep::Action::select: {
        // The id is copied before the request is cleared. Clearing comes last, so the same request
        // does not select the card again the next time the page is shown.
        const QString id = *m_app.navigation().focusCardID();
        select(id);
        m_app.navigation().setFocusCardID(std::nullopt);
        return;
    }
    case model::cards::FocusStep::Action::showPage:
        // The page of the card's kind takes the request over when it comes into view.
        m_app.navigation().showPage(pageOf(step.kind));
        return;
    }
}

void WalletPage::showEvent(QShowEvent* event)
{
    PageScaffold::showEvent(event);
    // Picks up a request that was left standing by the page that switched here. It waits for the
    // event loop so that the show is finished before a selection rebuilds the body or opens a
    // sheet.
    QTimer::singleShot(0, this, &WalletPage::applyFocus);
}

QDialog* WalletPage::sheet(Sheet which) const { return m_sheets[int(which)]; }

// Each kind of sheet has one slot, so opening one again closes its predecessor first, while sheets
// of other kinds stay. The dialog deletes itself on closing, and the slot's QPointer then turns
// null, so sheet() does not return a dangling pointer.
void WalletPage::showSheet(Sheet which)
{
    QPointer<QDialog>& slot = m_sheets[int(which)];
    if (slot) slot->close();
    QDialog* dialog = nullptr;
    switch (which) {
    case Sheet::transfer:
        dialog = new DebitTransferSheet(context(), transferCards(), std::nullopt, std::nullopt, std::nullopt, window());
        break;
    case Sheet::addCard: {
        // The form starts with the type that fits the page: a credit card, a debit card, or
        // pay-later on the page for the other kinds.
        const model::CreditLineType type = m_kind == WalletKind::credit  ? model::CreditLineType::creditCard
                                           : m_kind == WalletKind::debit ? model::CreditLineType::debitCard
                                                                         : model::CreditLineType::paylater;
        dialog = new CardFormSheet(m_app, std::nullopt, type, window());
        break;
    }
    case Sheet::addCash: dialog = new CashFormSheet(m_app, std::nullopt, window()); break;
    case Sheet::gridDetail: dialog = new WalletGridDetail(m_selectedID.value_or(QString()), context(), window()); break;
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    slot = dialog;
    dialog->open();
}

// Everything drawn from the document, in a form that can be compared. Something new that the page
// shows has to be added here or to MadeFrom, or a change to it alone would not rebuild the page.
struct WalletPage::Shown {
    State state = State::firstCard;
    model::cards::WalletPreferences prefs;
    std::optional<QString> selectedID;
    QList<CreditLine> lines;  // in the page's order, without their transactions
    model::CreditLineFigures figures;
    QStringList currencies;
    bool transfer = false;
    QList<model::cards::DormantCardAlert> alerts;
    bool operator==(const Shown&) const = default;
};

// What the page was made from: its inputs and the view's own choices.
struct WalletPage::MadeFrom {
    ViewInputs inputs;
    model::cards::WalletPreferences prefs;
    // The selection as chosen, beside the resolved one in Shown. A choice that resolves to the
    // same card still counts as a difference here.
    std::optional<QString> selectedID;
    bool operator==(const MadeFrom&) const = default;
};

WalletPage::Shown WalletPage::shownNow() const
{
    Shown now;
    now.prefs = m_prefs;
    now.figures = figures();
    const auto& doc = m_store.state();
    now.lines = model::cards::pageLines(doc ? &*doc : nullptr, m_kind, m_prefs.sort, now.figures.byID);
    now.state = stateWith(now.lines);
    if (const auto current = model::cards::currentLine(now.lines, m_selectedID, m_prefs.style, m_kind, m_store.dayClock()))
        now.selectedID = current->id;
    // Done last, once the state and the selection have been worked out from the full lines.
    // Without it each edit to a transaction would make the snapshots differ, even where the
    // figures stay the same.
    for (CreditLine& line : now.lines) line.transactions = {};
    // The currency list serves the statistics tile alone. Left empty while the tile is hidden, it
    // keeps a newly added currency from rebuilding a page that does not show it.
    if (!m_prefs.statsHidden)
        now.currencies = m_store.kept().of<model::currency::KeptCurrencyLists>().available(doc, app::currentDisplayCodes(),
                                                                                           app::loadAddedCurrencyCodes());
    // Transfer is looked at for the debit page and alerts for the credit page, matching the rows
    // buildSideColumn() adds. On other pages they keep their defaults and cannot cause a rebuild.
    now.transfer = m_kind == WalletKind::debit && canTransfer();
    if (m_kind == WalletKind::credit) now.alerts = dormantAlerts();
    return now;
}

void WalletPage::refresh()
{
    // A call that comes in while the page is being rebuilt returns at once; otherwise it could
    // delete the body that the outer call is still filling.
    if (m_refreshing) return;
    m_refreshing = true;
    // A change that leaves all the page shows as it was (a transaction's description, a note)
    // makes nothing again: the stack, its faces and the figures stay, and the shown card's
    // inspector follows the document by itself. A stats tile coming or going always moves.
    MadeFrom now{viewInputs(this, context(), shownNow()), m_prefs, m_selectedID};
    if (!m_madeFrom || *m_madeFrom != now || m_statsLeaving || m_statsEntering) {
        // Counts actual rebuilds, not calls: a refresh that finds nothing changed leaves it as it
        // was.
        ++m_refreshes;
        rebuildHeader();
        rebuildBody();
    }
    // Kept from before the rebuild, so it describes the inputs the widgets were made for. If
    // something changed meanwhile, the next refresh() still sees the difference.
    m_madeFrom = std::make_shared<const MadeFrom>(std::move(now));
    m_refreshing = false;
}

void WalletPage::rebuildHeader()
{
    const bool hasLines = !lines().isEmpty();
    m_sortMenu->setVisible(hasLines);
    // The button is marked while the order is anything other than mostUsed, which counts as the
    // plain one.
    m_sortMenu->setMarked(m_prefs.sort != WalletSort::mostUsed);
    m_sortMenu->setAccessibleDescription(model::cards::walletTitle(m_prefs.sort));
    m_menu->clear();
    m_menu->addSection(localize(u"spending.sortByLabel"));
    for (WalletSort sort : model::cards::allWalletSorts()) {
        QAction* action = m_menu->addAction(ui::withoutMnemonics(model::cards::walletTitle(sort)));
        action->setObjectName(QStringLiteral("sort.") + model::cards::walletRawValue(sort));
        action->setCheckable(true);
        action->setChecked(sort == m_prefs.sort);
        // Turning the chosen order off leaves it chosen: one order is always on.
        connect(action, &QAction::triggered, this, [this, sort] { QTimer::singleShot(0, this, [this, sort] { setSort(sort); }); });
    }
    m_menu->addSection(localize(u"cards.stackStyleLabel"));
    for (CardStackStyle style : model::cards::allStackStyles()) {
        QAction* action = m_menu->addAction(ui::withoutMnemonics(model::cards::stackStyleTitle(style)));
        action->setObjectName(QStringLiteral("style.") + model::cards::stackStyleRawValue(style));
        action->setCheckable(true);
        // In the grid no style is ticked, even though m_prefs.style keeps the last one for the
        // return to the stack.
        action->setChecked(display() == WalletDisplay::stack && style == m_prefs.style);
        // Put off until the menu is done with the click: the change leads back to rebuildHeader(),
        // whose clear() deletes the menu's own actions, among them the one that is just reporting.
        connect(action, &QAction::triggered, this, [this, style] { QTimer::singleShot(0, this, [this, style] { setStyle(style); }); });
    }
    if (m_layoutSwitch) {
        // The enum value serves as the segment's index, so the order of WalletDisplay must match
        // that of allWalletDisplays().
        m_layoutSwitch->setSelection(int(display()));
        m_layoutSwitch->setAccessibleDescription(model::cards::walletTitle(m_prefs.display));
    }
}

QWidget* WalletPage::buildFirstCard(QWidget* parent)
{
    auto* host = new QWidget(parent);
    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(0, T::wallet::emptyTopPadding, 0, 0);
    auto* stack = new QWidget(host);
    stack->setMaximumWidth(T::wallet::emptyMaxWidth);
    auto* inner = walletColumn(stack, T::spacing::block);
    auto* placeholder = new FirstCardPlaceholder(stack);
    connect(placeholder, &QAbstractButton::clicked, this, [this] { showSheet(Sheet::addCard); });
    inner->addWidget(placeholder);
    auto* message = new QLabel(localize(model::cards::emptyTexts(m_kind).messageKey), stack);
    message->setObjectName(QStringLiteral("emptyMessage"));
    // Plain text keeps the label from reading markup into the message, which automatic detection
    // could do.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    message->setFont(ui::kitFont(T::typeSize::callout));
    QPalette p = message->palette();
    p.setColor(QPalette::WindowText, ui::Theme::shared().color(T::inkTertiary()));
    message->setPalette(p);
    inner->addWidget(message);
    outer->addWidget(stack, 0, Qt::AlignHCenter | Qt::AlignTop);
    outer->addStretch(1);
    return host;
}

QWidget* WalletPage::buildNoCardOfKind(QWidget* parent)
{
    const auto texts = model::cards::emptyTexts(m_kind);
    auto* host = new QWidget(parent);
    host->setMinimumHeight(T::wallet::emptyMinHeight);
    auto* layout = walletColumn(host, T::spacing::block);
    layout->addStretch(1);
    auto* empty = new EmptyState(texts.systemImage, localize(texts.titleKey), localize(texts.messageKey), host);
    layout->addWidget(empty);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(T::spacing::ml);
    buttons->addStretch(1);
    // 0x2026 is the ellipsis character, the usual sign that a button opens a dialog before
    // anything happens.
    auto* add = new ui::PNCapsuleButton(localize(u"cards.addCard") + QChar(0x2026), {ui::PNCapsuleButtonStyle::Kind::primary}, host);
    add->setObjectName(QStringLiteral("addCard"));
    connect(add, &QAbstractButton::clicked, this, [this] { showSheet(Sheet::addCard); });
    buttons->addWidget(add);
    if (m_kind == WalletKind::other) {
        auto* cash = new ui::PNCapsuleButton(localize(u"cards.addCash") + QChar(0x2026),
                                             {ui::PNCapsuleButtonStyle::Kind::secondary}, host);
        cash->setObjectName(QStringLiteral("addCash"));
        connect(cash, &QAbstractButton::clicked, this, [this] { showSheet(Sheet::addCash); });
        buttons->addWidget(cash);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return host;
}

// Builds the column from top to bottom: statistics or the row that brings them back, then the
// kind's own extra, then the cards. `grid` selects the card drawing and leaves out the spring.
// Pieces are stored in members only when made, so those not shown stay null after rebuildBody()
// has cleared them.
QWidget* WalletPage::buildSideColumn(QWidget* parent, bool grid)
{
    const auto& doc = m_store.state();
    const QList<CreditLine> shown = lines();
    const model::CreditLineFigures figs = figures();
    auto* side = new QWidget(parent);
    auto* layout = walletColumn(side, T::spacing::block);

    if (m_prefs.statsHidden) {
        m_showStatsRow = new WalletRowButton(QStringLiteral("eye"), localize(u"cards.showStats"), std::nullopt,
                                             QStringLiteral("chevron.down"), side);
        m_showStatsRow->setObjectName(QStringLiteral("showStats"));
        connect(m_showStatsRow, &QAbstractButton::clicked, this, [this] {
            QTimer::singleShot(0, this, [this] { toggleStats(false); });
        });
        if (m_statsLeaving && !grid) {
            m_statsTransition = new WalletStatsTransition(WalletStatsTransition::picture(*m_statsLeaving), false, side);
            layout->addWidget(m_statsTransition);
            m_statsTransition->start();
        }
        layout->addWidget(m_showStatsRow);
    } else {
        const QStringList yours = model::currency::availableCurrencyCodes(doc, app::currentDisplayCodes(),
                                                                           app::loadAddedCurrencyCodes());
        m_stats = new WalletStatsTile(m_kind, shown, figs, yours, grid, side, m_amounts);
        connect(m_stats, &WalletStatsTile::hideRequested, this, [this] {
            QTimer::singleShot(0, this, [this] { toggleStats(true); });
        });
        if (m_statsEntering && !grid) {
            // The tile is handed to the transition, which goes into the layout in its place;
            // adding the tile as well would take it away from the transition.
            m_statsTransition = new WalletStatsTransition(m_stats, true, side);
            layout->addWidget(m_statsTransition);
            m_statsTransition->start();
        } else {
            layout->addWidget(m_stats);
        }
    }

    switch (m_kind) {
    case WalletKind::debit:
        if (canTransfer()) {
            m_transferRow = new WalletRowButton(QStringLiteral("arrow.left.arrow.right"), localize(u"cards.transfer"),
                                                std::nullopt, QStringLiteral("chevron.right"), side);
            m_transferRow->setObjectName(QStringLiteral("transfer"));
            connect(m_transferRow, &QAbstractButton::clicked, this, [this] { showSheet(Sheet::transfer); });
            layout->addWidget(m_transferRow);
        }
        break;
    case WalletKind::credit: {
        const auto alerts = dormantAlerts();
        if (!alerts.isEmpty()) {
            m_banner = new DormantCardsBanner(alerts, side);
            connect(m_banner, &DormantCardsBanner::selected, this, [this](const QString& id) {
                QTimer::singleShot(0, this, [this, id] { select(id); });
            });
            layout->addWidget(m_banner);
        }
        break;
    }
    case WalletKind::other: break;
    }

    WalletStackInputs inputs;
    inputs.store = &m_store;
    inputs.lines = shown;
    const auto current = selectedLine();
    if (current) inputs.selectedID = current->id;
    inputs.figures = figs;
    // One preference does both: hiding the statistics also hides the amounts on the cards, in the
    // stack and in the grid.
    inputs.hideAmounts = m_prefs.statsHidden;
    inputs.amounts = m_amounts;
    // While the page is not visible, as in the constructor's first refresh, the stack takes its
    // new inputs without motion.
    inputs.motion = isVisible() && !ui::Theme::shared().reduceMotion();
    QPointer<WalletPage> self(this);
    // Drawings report a choice from inside their own click handlers: the page rebuilds them, so it
    // applies the choice once the handler has returned.
    inputs.onSelect = [self](const QString& id) {
        if (self) QTimer::singleShot(0, self, [self, id] { if (self) self->select(id); });
    };
    // The drawings keep the lines they were made with, which a change that made nothing again has
    // since moved past: the card's form opens on the card as it is now.
    inputs.onEdit = [self](const CreditLine& line) {
        if (self) self->m_app.navigation().setEditingCard(self->currentLine(line));
    };
    if (grid) {
        m_grid = new WalletCardGrid(m_store, shown, figs, m_prefs.statsHidden, side, m_amounts);
        connect(m_grid, &WalletCardGrid::selected, this, [this](const QString& id) {
            QTimer::singleShot(0, this, [this, id] { select(id); });
        });
        connect(m_grid, &WalletCardGrid::editRequested, this,
                [this](const CreditLine& line) { m_app.navigation().setEditingCard(currentLine(line)); });
        layout->addSpacing(T::spacing::xs);
        layout->addWidget(m_grid);
    } else {
        // The stack is made once and then moved from body to body. setParent() hides a widget, so
        // it must be shown again after it has been placed.
        if (!m_stack) m_stack = new WalletCardStack(side);
        m_stack->setParent(side);
        m_stack->setInputs(inputs, m_prefs.style);
        layout->addWidget(m_stack);
        m_stack->show();
    }
    layout->addStretch(1);
    return side;
}

void WalletPage::rebuildBody()
{
    // The stack and the inspector outlive a rebuild: the spotlight keeps its scroll position and
    // the inspector its search, months and sheets.
    if (m_stack) {
        m_stack->hide();
        m_stack->setParent(m_bodyHost);
    }
    if (m_inspector) {
        m_inspector->hide();
        m_inspector->setParent(m_bodyHost);
    }
    if (m_body) {
        m_bodyLayout->removeWidget(m_body);
        delete m_body;
    }
    m_grid.clear();
    m_stats.clear();
    m_banner.clear();
    m_transferRow.clear();
    m_showStatsRow.clear();
    m_statsTransition.clear();

    const State now = state();
    QWidget* body = nullptr;
    switch (now) {
    case State::firstCard: body = buildFirstCard(m_bodyHost); break;
    case State::noCardOfKind: body = buildNoCardOfKind(m_bodyHost); break;
    case State::grid: {
        body = new QWidget(m_bodyHost);
        auto* layout = walletColumn(body, 0);
        layout->addWidget(buildSideColumn(body, true));
        break;
    }
    case State::stack: {
        body = new QWidget(m_bodyHost);
        auto* columns = new ui::Columns(T::wallet::pageRow, body);
        columns->setContentsMargins(0, 0, 0, 0);
        columns->addWidget(buildSideColumn(body, false));
        const auto current = selectedLine();
        if (current) {
            // The same card's inspector follows the document itself, after the page: given the line
            // here as well, it made its history twice for each change.
            if (!m_inspector || m_inspector->line().id != current->id) {
                if (m_inspector) m_inspector->setLine(*current);
                else {
                    m_inspector = new CardInspector(context(), *current, false, body);
                    // The page scrolls as a whole: without a floor the history list would get only
                    // its own small minimum beside a tall stack.
                    m_inspector->setMinimumHeight(T::wallet::inspectorMinHeight);
                    openCardDetailsFrom(m_inspector, &m_app.session(), &m_app.events(), this);
                }
            }
            m_inspector->setParent(body);
            columns->addWidget(m_inspector);
            m_inspector->show();
        }
        break;
    }
    }
    // Outside the stack state neither widget has a place. Both are deleted, so the next return to
    // the stack makes new ones, and the scroll position and the inspector's search start afresh.
    if (now != State::stack && m_inspector) {
        delete m_inspector;
    }
    if (now != State::stack && m_stack) delete m_stack;
    m_body = body;
    m_bodyLayout->addWidget(body);
    body->show();
}

}  // namespace pennrook::features

#include "moc_WalletPage.cpp"
