/*
 * Shows the rewards page as a body of widgets that refresh() throws away and builds again from the
 * document. The body is either an empty notice or a summary row over the list of cards, and the
 * member pointers to its tiles and rows are valid for the current body alone. Clicks leave by two
 * paths: navigation for a card, its editor and its miles programmes, and present() for the page's
 * own sheets. present() keeps at most one such sheet current.
 */
#include "features/rewards/RewardsPage.h"

#include "model/document/KeptResultsOwner.h"
#include "model/document/AppData.h"
#include "ui/PlainText.h"
#include "ui/page/HeldChanges.h"
#include "interface/AppEvents.h"
#include "interface/DocumentView.h"
#include "interface/NotificationRoute.h"
#include "interface/WindowNavigation.h"
#include "interface/DocumentView.h"
#include "interface/NotificationRoute.h"
#include "currency/MoneyText.h"
#include "features/rewards/RewardRows.h"
#include "features/rewards/RewardsSummaryRow.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/cards/CardInspection.h"
#include "model/rewards/KeptRewardFigures.h"
#include "model/rewards/LoyaltyFigures.h"
#include "ui/DesignTokens.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/Tiles.h"
#include "ui/page/SheetHost.h"
#include "ui/page/ShellKit.h"
#include "ui/page/WalletRows.h"
#include "ui/tokens/Rewards.h"

#include <QtGui/QPainter>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <utility>

namespace pennrook::features::rewards {

namespace T = ui::DesignTokens;
namespace overview = model::rewards;
using locale::localize;

namespace {

// The loyalty and history rows on one rounded panel, centred in the height the summary row gives.
class RewardsLoyaltyPanel : public QWidget {
public:
    explicit RewardsLoyaltyPanel(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("rewardsLoyaltyBlock"));
        ui::followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        ui::paintSurface(*this, T::surfaceCard::radius, T::surface());
    }
};

// The colour is resolved for the widget's paint context when the icon is made. Menus are built
// afresh on each request, so their icons follow the theme in force at that time.
QIcon rewardsMenuIcon(const QString& symbol, const QWidget* widget)
{
    return ui::symbolIcon(symbol, 13, ui::PaintContext::current(widget).color(T::inkPrimary()));
}

}  // namespace

// Holds references to the services and the store, so these must outlive the page. The redeem
// button is made before the first refresh(), which dereferences it.
RewardsPage::RewardsPage(app::RewardActions& rewards, app::WindowNavigation& navigation, app::AppEvents& events,
                         app::DocumentView& store, const CardServices* cards, RewardsSheetOpeners openers,
                         QWidget* parent)
    : PageScaffold(localize(u"mac.rewardsFees"), navigation, events, parent), m_rewards(rewards), m_navigation(navigation),
      m_events(events), m_store(store), m_cards(cards), m_openers(std::move(openers))
{
    setObjectName(QStringLiteral("page.rewards"));
    m_redeem = new ui::PNCapsuleButton(localize(u"rewards.redeemToMilesTitle"),
                                       ui::PNCapsuleButtonStyle{ui::PNCapsuleButtonStyle::Kind::primary, true}, this);
    m_redeem->setObjectName(QStringLiteral("rewardsRedeemButton"));
    m_redeem->setSystemImage(QStringLiteral("airplane"));
    // No card is named here, so the sheet opens with an empty id.
    connect(m_redeem, &QAbstractButton::clicked, this, [this] { openRedeem(std::nullopt); });
    addTrailing(m_redeem);
    followWhileShown(this, &store, {&app::DocumentView::stateChanged, &app::DocumentView::fxRevisionChanged},
                     [this] { refresh(); });
    // The body's texts are localised as its widgets are built, so a new language needs a rebuild
    // and not just a repaint.
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, &RewardsPage::refresh);
    refresh();
}

// Replaces the whole body, then lets each new card row roll from the old row of the same card. The
// old body must survive until the end of this method, which deleteLater() ensures.
void RewardsPage::refresh()
{
    // Null means there is no document; the model functions called with it receive that null.
    const model::AppData* data = m_store.state() ? &*m_store.state() : nullptr;
    const QList<model::CreditLine> perks = overview::perkCards(data);
    const bool earning = overview::hasEarningCards(perks);
    // Both conditions are needed: a card that earns, and an opener to call. Without the opener the
    // button would do nothing when clicked.
    m_redeem->setVisible(earning && bool(m_openers.redeemMiles));

    // Every card's figures are asked for at once here (the ones not kept are worked out side by
    // side); the order, the totals and the rows share them.
    const QList<overview::RewardCard> cards = overview::rewardCards(
        perks, m_store.kept().of<model::rewards::KeptRewardFigures>().of(perks, m_store.dayClock()), m_store.dayClock());

    if (m_body) {
        // Out of sight at once: it goes with the next turn of the event loop.
        contentLayout()->removeWidget(m_body);
        m_body->hide();
        // Deferred deletion also matters when a refresh starts from a click inside the old body,
        // since deleting it directly would destroy the widget whose signal is still running.
        m_body->deleteLater();
    }
    // These point into the body being discarded. They stay null when the empty notice is shown,
    // and the two rows also stay null when no card earns, so users of the accessors must allow for
    // null.
    m_fees = m_cashback = nullptr;
    m_loyaltyRow = m_historyRow = nullptr;
    // The rows made a moment ago stay alive until the next turn: the new rows roll from them.
    const QList<RewardCardRow*> before = std::exchange(m_rows, {});
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::xxl);
    m_emptyShown = cards.isEmpty();
    if (m_emptyShown) {
        auto* empty = new EmptyState(QStringLiteral("star.circle"), localize(u"cards.perksEmptyTitle"),
                                     localize(u"cards.perksEmptyBody"), m_body);
        empty->setObjectName(QStringLiteral("rewardsEmpty"));
        empty->setMinimumHeight(T::rewards::emptyMinHeight);
        column->addWidget(empty);
    } else {
        column->addWidget(buildSummary(cards, earning));
        // The summary is taken over the cards as they come; the list gets them in display order.
        column->addWidget(buildCardList(overview::orderedRewardCards(cards)));
    }
    column->addStretch(1);
    addContent(m_body, 1);
    // Rows are paired by card id, not by position, so a card that moved in the order still rolls
    // from its own old row. A card new to the list finds no match and is left as built. In the
    // empty state m_rows is empty and the loop does nothing.
    for (RewardCardRow* row : std::as_const(m_rows))
        for (const RewardCardRow* old : before)
            if (old->line().id == row->line().id) {
                row->rollFrom(*old);
                break;
            }
}

// Makes the fees and cashback tiles, and the loyalty block as a third child when some card earns.
// Needs m_body to be the new body, as it becomes the parent.
QWidget* RewardsPage::buildSummary(const QList<overview::RewardCard>& cards, bool earning)
{
    const overview::RewardsSummary s = overview::rewardsSummary(cards);
    auto* holder = new QWidget(m_body);
    holder->setObjectName(QStringLiteral("rewardsSummary"));
    // The first list has one entry for each child added below: 1, 1 and 1.25 with the loyalty
    // block, or 1 and 1 without it.
    auto* layout = new RewardsSummaryRow(
        RewardsSummaryRowParams{earning ? std::vector<double>{1, 1, 1.25} : std::vector<double>{1, 1}, 12, {180, 180, 360}},
        holder);
    layout->setContentsMargins(0, 0, 0, 0);

    m_fees = new SummaryTileContent;
    m_fees->setObjectName(QStringLiteral("rewardsFeesTile"));
    // Points into the local summary, so it is valid during this call and must not be stored. It is
    // null when no card has a nearest fee.
    const model::CreditLine* nearest = s.nearestFeeCard ? &*s.nearestFeeCard : nullptr;
    m_fees->setContent(localize(u"cards.perksAnnualFees"), currency::formatMoney(s.totalFees),
                       overview::nextFeeSummaryText(nearest, s.nearestFeeDays, s.feeCards),
                       overview::feeIsNear(s.nearestFeeDays) ? T::negative() : T::inkTertiary());
    layout->addWidget(new ui::Tile(m_fees, T::spacing::xl, T::surfaceCard::radius, true, holder));

    m_cashback = new SummaryTileContent;
    m_cashback->setObjectName(QStringLiteral("rewardsCashbackTile"));
    m_cashback->setContent(localize(u"cards.cashbackLabel"), currency::formatMoney(s.totalCashback),
                           s.cashbackCards == 0 ? localize(u"cards.perksNoCashback")
                                                : overview::perksCardCountText(s.cashbackCards),
                           T::inkTertiary());
    layout->addWidget(new ui::Tile(m_cashback, T::spacing::xl, T::surfaceCard::radius, true, holder));

    if (earning) layout->addWidget(buildLoyaltyBlock());
    return holder;
}

// Builds the panel with the loyalty row over the history row and stores both in their members. The
// figures cover the whole document and not one card.
QWidget* RewardsPage::buildLoyaltyBlock()
{
    const model::AppData* data = m_store.state() ? &*m_store.state() : nullptr;
    const auto [miles, hotelPoints] = model::rewards::loyaltyTotals(data);
    const overview::RedemptionsSeen seen = overview::redemptionsSeen(data);
    const QList<ui::AdaptiveColor>& palette = T::chartPalette();

    auto* panel = new RewardsLoyaltyPanel(m_body);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, T::spacing::xs, 0, T::spacing::xs);
    column->setSpacing(0);
    column->addStretch(1);

    WalletDetailRowContent loyalty;
    loyalty.systemImage = QStringLiteral("airplane");
    // QList::value() gives a default colour if the palette is shorter than the index, where at()
    // would assert or read out of range.
    loyalty.color = palette.value(0);
    loyalty.title = localize(u"rewards.loyaltyTitle");
    loyalty.subtitle = localize(u"mac.rewardsHotelPointsCount", {locale::LocalizeArg::figure(u"points", hotelPoints, model::cards::pointsText(hotelPoints))});
    loyalty.subtitleColor = T::inkTertiary();
    loyalty.value = WalletRowValue{localize(u"rewards.milesValue", {locale::LocalizeArg::figure(u"miles", miles, model::cards::pointsText(miles))})};
    // The chevron shows just when there is a sheet to open, and the same flag is passed to the
    // row. A click without an opener is harmless too, as present() returns at once.
    loyalty.chevron = bool(m_openers.loyaltyBalances);
    m_loyaltyRow = new WalletDetailRow(loyalty, loyalty.chevron, panel);
    m_loyaltyRow->setObjectName(QStringLiteral("rewardsLoyaltyRow"));
    connect(m_loyaltyRow, &QAbstractButton::clicked, this, &RewardsPage::openLoyalty);
    column->addWidget(m_loyaltyRow);

    column->addWidget(new ui::PNDivider(T::rewards::summaryDividerInset, T::rewards::summaryDividerInset, panel));

    WalletDetailRowContent history;
    history.systemImage = QStringLiteral("clock.arrow.circlepath");
    history.color = palette.value(4);
    history.title = localize(u"rewards.historyTitle");
    // The date is optional: with no redemption date the row shows the nothing-redeemed text, and
    // the date is dereferenced just when present.
    history.subtitle = seen.latestDate
                           ? localize(u"mac.rewardsLastRedeemed", {{u"date", overview::dayMonthText(*seen.latestDate)}})
                           : localize(u"mac.rewardsNothingRedeemed");
    history.subtitleColor = T::inkTertiary();
    // The count is written without digit grouping or locale, so 1200 reads "1200".
    history.value = WalletRowValue{QString::number(seen.count)};
    history.chevron = bool(m_openers.redemptionHistory);
    m_historyRow = new WalletDetailRow(history, history.chevron, panel);
    m_historyRow->setObjectName(QStringLiteral("rewardsHistoryRow"));
    connect(m_historyRow, &QAbstractButton::clicked, this, &RewardsPage::openHistory);
    column->addWidget(m_historyRow);
    column->addStretch(1);
    return panel;
}

// Makes one row for each card in the order given and appends it to m_rows. refresh() must have
// emptied that list first, or rows of the old body would remain in it.
QWidget* RewardsPage::buildCardList(const QList<overview::RewardCard>& cards)
{
    auto* section = new QWidget(m_body);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, T::spacing::xs, 0, 0);
    column->setSpacing(T::spacing::ml);
    auto* heading = new ui::SectionHeading(localize(u"cards.perksYourCards"), nullptr, section);
    heading->setContentsMargins(T::spacing::xs, 0, 0, 0);
    column->addWidget(heading);
    auto* list = new ui::TileList(T::tile::listDividerInset, section);
    list->setObjectName(QStringLiteral("rewardsCardList"));
    for (const overview::RewardCard& card : cards) {
        auto* row = new RewardCardRow(m_cards, card.line, card.figures, card.daysUntilFee, list);
        // The card id makes the name unique to the row: id "a1" gives "rewardCard-a1".
        row->setObjectName(QStringLiteral("rewardCard-") + card.line.id);
        const QString id = card.line.id;
        // The callbacks capture this pointer and a copy of the id rather than the loop's card
        // reference, which is gone when they run.
        app::WindowNavigation* navigation = &m_navigation;
        row->onOpen = [navigation, id] { navigation->openRoute(app::NotificationRoute{app::NotificationRoute::Kind::card, id}); };
        // Miles programmes are opened through the main window's route, so they do not count as the
        // page's own sheet in present().
        row->onMiles = [navigation, id] { navigation->setSheet(app::SheetRoute::milesPrograms(id)); };
        // The menu works on a copy of the card taken at this refresh; a later change to the
        // document reaches it through the next rebuild.
        row->makeMenu = [this, line = card.line](QWidget* parent) { return makeCardMenu(line, parent); };
        list->addRow(row);
        m_rows.append(row);
    }
    column->addWidget(list);
    return section;
}

// Every card can be shown and edited. Miles programmes need a card that earns, and redeeming also
// needs at least one programme on the card and an opener. A card that earns but has no programme
// thus gets three entries: show, miles programmes and edit.
QMenu* RewardsPage::makeCardMenu(const model::CreditLine& line, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("rewardCardMenu"));
    const QString id = line.id;
    // The application's signals go with it: a menu that outlives it does nothing.
    QPointer<app::AppEvents> alive = &m_events;
    // A raw pointer, used behind the check on the events object. That check covers it as long as
    // the navigation lives at least as long as the events.
    app::WindowNavigation* navigation = &m_navigation;
    QAction* show = menu->addAction(rewardsMenuIcon(QStringLiteral("creditcard"), this), ui::withoutMnemonics(localize(u"mac.rewardsShowInWallet")));
    show->setObjectName(QStringLiteral("rewardShowInWallet"));
    // Passing the page as the context object makes Qt drop the connection when the page is
    // destroyed, even if the menu remains.
    connect(show, &QAction::triggered, this, [alive, navigation, id] {
        if (alive) navigation->openRoute(app::NotificationRoute{app::NotificationRoute::Kind::card, id});
    });
    if (overview::earnsRewards(line)) {
        QAction* miles =
            menu->addAction(rewardsMenuIcon(QStringLiteral("airplane"), this), ui::withoutMnemonics(localize(u"rewards.milesProgramsTitle")));
        miles->setObjectName(QStringLiteral("rewardMilesPrograms"));
        connect(miles, &QAction::triggered, this, [alive, navigation, id] {
            if (alive) navigation->setSheet(app::SheetRoute::milesPrograms(id));
        });
        // The list is optional, so it is tested for presence before it is read; absent and empty
        // are treated alike.
        if (line.milesPrograms && !line.milesPrograms->isEmpty() && m_openers.redeemMiles) {
            QAction* redeem = menu->addAction(rewardsMenuIcon(QStringLiteral("arrow.triangle.2.circlepath"), this),
                                              ui::withoutMnemonics(localize(u"rewards.redeemToMilesTitle")));
            redeem->setObjectName(QStringLiteral("rewardRedeem"));
            connect(redeem, &QAction::triggered, this, [this, id] { openRedeem(id); });
        }
    }
    menu->addSeparator();
    QAction* edit = menu->addAction(rewardsMenuIcon(QStringLiteral("pencil"), this), ui::withoutMnemonics(localize(u"cards.editCard")));
    edit->setObjectName(QStringLiteral("rewardEditCard"));
    // Captures the whole card by value, so the editor is given the card as it was when the menu
    // was made.
    connect(edit, &QAction::triggered, this, [alive, navigation, line] {
        if (alive) navigation->setEditingCard(line);
    });
    return menu;
}

// The identifier tells sheets of different cards apart: id "a1" gives "redeem-a1", and no id gives
// "redeem-" with an empty id for the opener.
void RewardsPage::openRedeem(const std::optional<QString>& lineId)
{
    present(QStringLiteral("redeem-") + lineId.value_or(QString()), m_openers.redeemMiles, lineId.value_or(QString()));
}

void RewardsPage::openLoyalty() { present(QStringLiteral("loyalty"), m_openers.loyaltyBalances, {}); }

void RewardsPage::openHistory() { present(QStringLiteral("history"), m_openers.redemptionHistory, {}); }

// m_sheetIdentifier keeps its last value after a sheet is gone, so the QPointer decides: once the
// dialog is deleted this returns an empty string.
QString RewardsPage::sheetIdentifier() const { return m_sheet ? m_sheetIdentifier : QString(); }

// Opens a sheet of the page's own, replacing another that is still there. While "history" is open,
// asking for it again changes nothing, and asking for "loyalty" closes it first.
void RewardsPage::present(const QString& identifier, const RewardsSheetOpeners::Opener& opener, const QString& lineId)
{
    if (!opener) return;
    if (m_sheet && m_sheetIdentifier == identifier) return;
    if (m_sheet) m_sheet->close();
    // The page is the parent, so a sheet still open is destroyed along with it.
    QDialog* sheet = opener(m_rewards, m_events, m_store, m_cards, lineId, this);
    if (!sheet) return;
    // Deletion on close is what clears m_sheet. A dialog that was merely hidden would leave the
    // pointer set, and the same identifier would then be refused above.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Qt does not pass a widget's layout direction on to child windows, so it is copied to keep a
    // right-to-left page and its sheet alike.
    sheet->setLayoutDirection(layoutDirection());
    // The sheet and its identifier are recorded before presentation, so sheet() and
    // sheetIdentifier() already agree while it is being shown.
    m_sheet = sheet;
    m_sheetIdentifier = identifier;
    presentSheet(sheet);
}

}  // namespace pennrook::features::rewards

#include "moc_RewardsPage.cpp"
