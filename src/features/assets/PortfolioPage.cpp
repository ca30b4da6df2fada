/*
 * Shows the holdings that follow a price, with a header, a summary, a stack of kind cards and one
 * column of holdings. The constructor builds the lasting widgets and connects the sources of
 * change, then refresh() takes new figures from the document and refills three slots: the share
 * breakdown, the kind cards and the holdings column. refreshHeader(), rebuildSide() and
 * rebuildMain() read m_figures, so it has to be assigned before they run. The picked kind and the
 * opened holding are kept as wishes, which activeKind() and openCardId() check against the figures
 * in force. A price refresh is started from here, but its progress and failure come back through
 * the signals of m_prices.
 */
#include "features/assets/PortfolioPage.h"

#include "ui/PlainText.h"
#include "ui/page/HeldChanges.h"
#include "features/assets/AssetCardColumn.h"
#include "features/assets/AssetFormSheet.h"
#include "features/assets/AssetPageParts.h"

#include "interface/AreaContext.h"
#include "interface/WindowNavigation.h"
#include "interface/SessionState.h"
#include "interface/AssetActions.h"
#include "interface/AppEvents.h"
#include "interface/DocumentView.h"
#include "interface/PriceQuotes.h"
#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "locale/AmountDisplayStore.h"
#include "locale/AssetPhrases.h"
#include "locale/Localize.h"
#include "model/assets/AssetTexts.h"
#include "model/assets/LotReplay.h"
#include "model/categories/ShareColors.h"
#include "model/document/AppData.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassSpinButton.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryChips.h"
#include "ui/layout/KitLayouts.h"
#include "ui/page/AssetSummary.h"
#include "ui/page/CurrencyViewContext.h"
#include "ui/page/ShellKit.h"
#include "ui/tokens/Assets.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::assets {

using locale::localize;
using model::InstrumentKind;
using namespace pennrook::ui;

namespace {

namespace portfolioPageMetrics = ui::DesignTokens::portfolioPage;

// The index wraps around the palette, so a kind numbered past its end still gets a colour: with
// eight colours, index 9 takes the one at 1. The column header uses this plain colour, while the
// share bar in refresh() may move a kind to another one to keep neighbours apart.
const AdaptiveColor& portfolioKindColor(InstrumentKind kind)
{
    const auto& palette = DesignTokens::chartPalette();
    return palette.at(model::assets::instrumentKindPaletteIndex(kind) % palette.size());
}

}  // namespace

// Order matters here: refresh() and refreshHeader() write through the widget pointers without a
// null check, so the header widgets and buildFrame() come before the connections and the first
// refresh.
PortfolioPage::PortfolioPage(app::AreaContext& app, app::DocumentView& store, app::PriceQuotes& prices, QWidget* parent)
    : PageScaffold(localize(u"price.portfolio"), app.navigation(), app.events(), parent), m_app(app), m_store(store), m_prices(prices)
{
    using namespace portfolioPageMetrics;
    setObjectName(QStringLiteral("portfolioPage"));
    m_updated = new ThemedLabel(QString(), headerText, FontWeight::regular, DesignTokens::inkTertiary(), TextLines::single, this);
    m_updated->setObjectName(QStringLiteral("portfolioUpdated"));
    addTrailing(m_updated);
    m_refresh = new GlassSpinButton(QStringLiteral("arrow.clockwise"), localize(u"price.refreshNow"), refreshSize, this);
    m_refresh->setObjectName(QStringLiteral("portfolioRefresh"));
    // The result is dropped on purpose of the call: what the refresh does becomes visible through
    // m_prices, whose signals are connected below.
    connect(m_refresh, &QAbstractButton::clicked, this, [this] { (void)m_app.assets().refreshPrices(true); });
    addTrailing(m_refresh);
    buildFrame();
    // The braced list needs signals of one and the same signature. A single fetch may raise
    // several of them, and refresh() then runs once for each; it rebuilds from the current state,
    // so a repeat changes nothing.
    for (auto signal : {&app::PriceQuotes::quotesChanged, &app::PriceQuotes::fetchedAtChanged,
                        &app::PriceQuotes::isRefreshingChanged, &app::PriceQuotes::lastErrorChanged})
        connect(&m_prices, signal, this, &PortfolioPage::refresh);
    // Demo mode touches the button, its label and the failure line but none of the figures, so the
    // cards need no rebuild.
    connect(&app.events(), &app::AppEvents::isDemoChanged, this, &PortfolioPage::refreshHeader);
    // The document among them: the page refreshes once for each change of it.
    followCurrencyInputs(this, CurrencyViewContext{&app, &store}, [this] { refresh(); });
    refresh();
}

// Qt drops the connections of a QObject in its base destructor, when m_figures and the other
// members are already gone. A signal arriving in between would run refresh() on a half-destroyed
// page, so the links from these sources are cut first. The null signal and null slot match
// whatever connection leads from the source to this page, lambdas with the page as context
// included.
PortfolioPage::~PortfolioPage()
{
    for (QObject* source : std::initializer_list<QObject*>{&m_store, &m_prices, &currency::FxContext::shared(),
                                                          &locale::AmountDisplayStore::shared(), &ui::Theme::shared()})
        QObject::disconnect(source, nullptr, this, nullptr);
}

// Runs once, from the constructor. What it creates stays for the life of the page; refresh()
// shows, hides and fills these widgets, and replaces just the contents of m_breakdown, m_side and
// m_main.
void PortfolioPage::buildFrame()
{
    using namespace portfolioPageMetrics;
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ui::DesignTokens::spacing::block);
    addContent(body, 1);

    // A failed refresh says so where the figures are read; the figures stay as they were.
    m_failure = new ThemedLabel(QString(), headerText, FontWeight::regular, DesignTokens::negative(), TextLines::wrapped, body);
    m_failure->setObjectName(QStringLiteral("portfolioRefreshFailed"));
    // The text carries a reason that comes from the price source, and plain format shows any angle
    // brackets in it as typed instead of reading them as markup.
    m_failure->setTextFormat(Qt::PlainText);
    layout->addWidget(m_failure);

    const AssetPageEmpty empty = makeAssetPageEmpty(body, emptyMinHeight, QStringLiteral("chart.line.uptrend.xyaxis"),
                                                    localize(u"mac.noAutomaticPricesYet"), localize(u"price.noAutoAssets"),
                                                    QStringLiteral("noHoldings"));
    m_empty = empty.view;
    // No kind is known on an empty page, so this asks the navigation for the general asset form;
    // addHolding() opens one preset to a kind.
    connect(empty.add, &QAbstractButton::clicked, this, [this] { m_app.navigation().setAddForm(app::AddForm::asset); });
    layout->addWidget(m_empty);

    m_summaryCard = new AssetSummaryCard(body);
    m_summaryCard->setObjectName(QStringLiteral("portfolioSummary"));
    m_summaryCard->leading()->addWidget(new AssetSummaryLabel(localize(u"price.portfolioTotal"), m_summaryCard));
    m_total = new Figure(QString(), summaryFigure, m_summaryCard);
    m_total->setObjectName(QStringLiteral("portfolioTotal"));
    m_summaryCard->leading()->addWidget(m_total);
    const AssetSummaryChangeRow gainRow = makeAssetSummaryChangeRow(m_summaryCard, localize(u"price.unrealized"), summaryText, gainGap);
    m_gainRow = gainRow.view;
    m_gain = gainRow.change;
    m_gain->setObjectName(QStringLiteral("portfolioGain"));
    m_summaryCard->leading()->addWidget(m_gainRow);
    m_breakdown = new QWidget(m_summaryCard);
    auto* breakdown = new QVBoxLayout(m_breakdown);
    breakdown->setContentsMargins(0, 0, 0, 0);
    m_summaryCard->trailing()->addWidget(m_breakdown);
    layout->addWidget(m_summaryCard);

    const AssetPageColumns columns = makeAssetPageColumns(body);
    m_columns = columns.view;
    m_side = columns.side;
    m_main = columns.main;
    layout->addWidget(m_columns);

    m_disclaimer = new ThemedLabel(localize(u"price.disclaimer"), headerText, FontWeight::regular, DesignTokens::inkTertiary(),
                                   TextLines::wrapped, body);
    m_disclaimer->setObjectName(QStringLiteral("portfolioDisclaimer"));
    layout->addWidget(m_disclaimer);
    // The stretch takes the spare height, so the blocks stay together at the top of a tall window.
    layout->addStretch(1);
}

// m_selectedKind is the last pick and not the answer: it may be unset, or name a kind whose
// holdings have since gone. Callers ask here again after each change of m_figures and have to
// handle null.
std::optional<InstrumentKind> PortfolioPage::activeKind() const { return m_figures.activeKind(m_selectedKind); }

// With rows A, B and C and m_openCard set to C, the result is C; once C has left the rows it is A.
// m_openCard itself is not cleared by that, so C counts as open again if it comes back. Null means
// there is no active kind or it has no holdings.
std::optional<QString> PortfolioPage::openCardId() const
{
    const auto kind = activeKind();
    if (!kind) return std::nullopt;
    const QList<model::Asset> rows = m_figures.holdingsOf(*kind);
    if (rows.isEmpty()) return std::nullopt;
    if (m_openCard)
        for (const model::Asset& a : rows)
            if (a.id == *m_openCard) return a.id;
    return rows.first().id;
}

// isVisibleTo() asks whether a card would show if m_side did, so the list is right even before the
// page is on screen.
QList<AssetPickCard*> PortfolioPage::kindCards() const
{
    QList<AssetPickCard*> out;
    // Cards of a replaced stack wait hidden for their deletion.
    for (AssetPickCard* card : m_side->findChildren<AssetPickCard*>())
        if (card->isVisibleTo(m_side)) out.append(card);
    return out;
}

QList<AssetValueCard*> PortfolioPage::holdingCards() const
{
    QList<AssetValueCard*> out;
    for (AssetValueCard* card : m_main->findChildren<AssetValueCard*>())
        if (card->isVisibleTo(m_main)) out.append(card);
    return out;
}

// isHidden() reads the label's own flag and not whether the window is on screen. The check is
// needed because refreshHeader() hides the label without clearing it, so an old text may still be
// inside.
QString PortfolioPage::updatedText() const { return m_updated->isHidden() ? QString() : m_updated->text(); }
QString PortfolioPage::failureText() const { return m_failure->isHidden() ? QString() : m_failure->text(); }
QString PortfolioPage::totalText() const { return m_total->text(); }
QString PortfolioPage::gainText() const { return m_gainRow->isHidden() ? QString() : m_gain->text(); }

void PortfolioPage::selectKind(InstrumentKind kind)
{
    m_selectedKind = kind;
    // The opened holding belongs to the kind being left; without it the new kind starts on its
    // first holding.
    m_openCard.reset();
    refresh();
}

// A tap on a closed card opens it in the column, and a tap on the open one goes on to the detail
// sheet. The first holding counts as open without having been tapped, so one tap is enough there.
void PortfolioPage::tapHolding(const model::Asset& asset)
{
    if (openCardId() == asset.id) {
        m_app.navigation().setSheet(app::SheetRoute::asset(asset.id));
        return;
    }
    m_openCard = asset.id;
    // The kind cards do not depend on the open holding, so the column alone is rebuilt. That
    // replaces the cards whose callbacks hold the tapped asset, which is why asset is not read
    // after this point.
    if (const auto kind = activeKind()) rebuildMain(*kind);
}

void PortfolioPage::askToDelete(const model::Asset& asset)
{
    // The callback holds its own copy of the asset, because a refresh may replace the cards while
    // the question is still open. m_deleteConfirmation is a QPointer and turns null when the box
    // is destroyed.
    m_deleteConfirmation = askToDeleteAsset(this, asset.name, [this, asset] { (void)m_app.assets().deleteAsset(asset); });
}

void PortfolioPage::showHoldingMenu(const model::Asset& asset, const QPoint& globalPos)
{
    showAssetMenu(this, globalPos, {[this, id = asset.id] { m_app.navigation().setSheet(app::SheetRoute::asset(id)); },
                                    [this, asset] { m_app.navigation().setEditingAsset(asset); }, [this, asset] { askToDelete(asset); }});
}

// Recomputes everything from the stored document, whatever set it off. Between refreshes the page
// trusts m_figures and does not look at the document's holdings again.
void PortfolioPage::refresh()
{
    using namespace portfolioPageMetrics;
    const auto& doc = m_store.state();
    m_figures = model::assets::portfolioFigures(doc ? &*doc : nullptr);
    const bool empty = m_figures.holdings.isEmpty();
    m_empty->setVisible(empty);
    m_summaryCard->setVisible(!empty);
    m_columns->setVisible(!empty);
    m_disclaimer->setVisible(!empty);
    // Comes before the early return, so the price time, the button and a failure stay current on a
    // page without holdings too.
    refreshHeader();
    // Hiding the columns would not be enough. kindCards() and holdingCards() judge visibility
    // relative to their slot, so cards left in a hidden slot would still be listed.
    if (empty) {
        freshAssetSlot(m_breakdown);
        freshAssetSlot(m_side);
        freshAssetSlot(m_main);
        return;
    }

    // One display setting is read here for the total and the gain; rebuildSide() and rebuildMain()
    // take their own when they run.
    const currency::MoneyDisplay money = currency::MoneyDisplay::current();
    m_total->setText(currency::formatMoney(m_figures.totalValue, money));
    m_gainRow->setVisible(m_figures.showsUnrealized());
    if (m_figures.showsUnrealized()) {
        m_gain->setText(model::assets::portfolioGainText(m_figures.unrealized, m_figures.totalCost, money));
        // A gain of exactly zero takes the positive colour.
        m_gain->setColor(m_figures.unrealized >= 0 ? DesignTokens::positive() : DesignTokens::negative());
    }

    QWidget* content = freshAssetSlot(m_breakdown);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QList<AssetShare> parts;
    QList<AssetLegend::Item> legend;
    const double sum = m_figures.allocationTotal();
    // Two kinds of one colour (the two stock markets) are told apart in the bar: an earlier share's
    // colour is not shown again.
    const auto& palette = DesignTokens::chartPalette();
    QList<int> ownColors;
    // ownColors follows the allocations by position and colors is read with the same index below,
    // so leaving out or reordering an entry here would shift the colours of the kinds after it.
    for (const model::assets::PortfolioAllocation& a : m_figures.allocations)
        ownColors.append(model::assets::instrumentKindPaletteIndex(a.kind) % int(palette.size()));
    const QList<int> colors = model::categories::distinctShareColorIndices(ownColors, int(palette.size()));
    for (qsizetype i = 0; i < m_figures.allocations.size(); ++i) {
        const model::assets::PortfolioAllocation& a = m_figures.allocations[i];
        const AdaptiveColor& color = palette.at(colors[i]);
        parts.append({a.value, color});
        legend.append({model::assets::instrumentKindTitle(a.kind), model::assets::sharePercentText(a.value, sum), color});
    }
    addAssetShareBreakdown(column, content, parts, legend, QStringLiteral("portfolio"));
    // Qt keeps a child added to an already visible parent hidden until it is shown, so without
    // this call later refreshes would leave the slot blank.
    content->show();

    const auto kind = activeKind();
    rebuildSide(kind);
    if (kind) rebuildMain(*kind);
}

// Works from m_figures and m_prices alone, so it can run without a rebuild of the cards. The label
// goes by rank: demo first, then a running refresh, then the idle text.
void PortfolioPage::refreshHeader()
{
    const model::calendar::Clock& clock = m_store.dayClock();
    const auto latest = model::assets::portfolioLatestPriceTime(m_figures, m_prices.lastFetch());
    m_updated->setVisible(latest.has_value());
    if (latest)
        m_updated->setText(localize(u"mac.updated", {{u"value", model::assets::priceUpdatedText(latest, locale::assetPhrases(),
                                                                                                 clock.now(), clock.timeZone())}}));
    const bool demo = m_app.session().isDemo();
    // A running refresh disables the button, so a second one cannot be started from it meanwhile.
    m_refresh->setEnabled(!m_prices.isRefreshing() && !demo);
    m_refresh->setSpinning(m_prices.isRefreshing());
    m_refresh->setLabel(localize(demo ? u"mac.assetsDemoNoPrices" : m_prices.isRefreshing() ? u"price.refreshing" : u"price.refreshNow"));
    // Demo mode suppresses a failure left over from before it was switched on.
    const auto failure = demo ? std::nullopt : m_prices.lastFailure();
    m_failure->setVisible(failure.has_value());
    if (failure) m_failure->setText(localize(u"mac.pricesRefreshFailed", {{u"reason", *failure}}));
}

// Lays out one card for each allocation, in the order of m_figures. A null active kind leaves them
// all unmarked.
void PortfolioPage::rebuildSide(std::optional<InstrumentKind> active)
{
    using namespace portfolioPageMetrics;
    QWidget* content = freshAssetSlot(m_side);
    auto* stack = new CardStackLayout(geometry::CardStackParams{sideStrip, kCardAspect, std::nullopt, sideCardHeight}, content);
    stack->setContentsMargins(0, 0, 0, 0);
    const currency::MoneyDisplay money = currency::MoneyDisplay::current();
    const double sum = m_figures.allocationTotal();
    for (qsizetype i = 0; i < m_figures.allocations.size(); ++i) {
        const model::assets::PortfolioAllocation& a = m_figures.allocations[i];
        QList<AssetPickRows::Row> rows;
        // mid() gives what there is when a kind has fewer holdings than topRows, so short lists
        // need no check.
        for (const model::Asset& h : m_figures.holdingsOf(a.kind).mid(0, topRows))
            rows.append({h.name, currency::formatMoney(h.value, money)});
        AssetPickCard::Fields f;
        f.hex = model::assets::instrumentKindCardHex(a.kind);
        f.mark = AssetCardMark{};
        f.systemImage = model::assets::instrumentKindSymbol(a.kind);
        f.name = model::assets::instrumentKindTitle(a.kind);
        f.subtitle = model::assets::portfolioKindSubtitle(m_figures, a.kind);
        f.amount = currency::formatMoney(a.value, money);
        f.badge = model::assets::sharePercentText(a.value, sum);
        // The last card of the stack is the one shown in full: with three kinds that is index 2,
        // and indices 0 and 1 are not whole.
        f.isWhole = i == m_figures.allocations.size() - 1;
        auto* card = new AssetPickCard(f, new AssetPickRows(rows), content);
        card->setObjectName(QStringLiteral("kindCard-") + platform::rawQString(a.kind));
        card->setAccessibleName(f.name);
        card->setAccessibleDescription(f.amount + QStringLiteral(", ") + model::assets::assetGroupCountText(a.count));
        if (active == a.kind) card->setProperty("selected", true);
        // The kind is captured by value, since a refers into m_figures and selectKind() replaces
        // those through refresh().
        connect(card, &AssetCardBase::clicked, this, [this, kind = a.kind] { selectKind(kind); });
        stack->addWidget(card);
    }
    content->show();
}

// The kind passed in has to be the active one, because column.openId comes from openCardId(),
// which searches the holdings of the active kind. Both callers pass what activeKind() gave them.
void PortfolioPage::rebuildMain(InstrumentKind kind)
{
    using namespace portfolioPageMetrics;
    const currency::MoneyDisplay money = currency::MoneyDisplay::current();
    const QList<model::Asset> rows = m_figures.holdingsOf(kind);
    double sum = 0;
    for (const model::Asset& a : rows) sum += a.value;
    AssetCardColumn column;
    column.headerSymbol = model::assets::instrumentKindSymbol(kind);
    column.headerColor = portfolioKindColor(kind);
    column.title = model::assets::instrumentKindTitle(kind);
    // Two bases are in use. The caption sets the kind against the whole portfolio, the card badges
    // set a holding against its kind: if the kind holds 400 of 1000 and one holding is worth 100,
    // the caption is at 40 percent and that badge at 25.
    column.caption = localize(u"assets.autoCount", {{u"count", qint64(rows.size())}}) + QStringLiteral(" · ")
                     + model::assets::sharePercentText(sum, m_figures.totalValue);
    column.amount = currency::formatMoney(sum, money);
    column.headerName = QStringLiteral("portfolioColumnHeader");
    column.openId = openCardId();
    column.cardHeight = mainCardHeight;
    column.cardNamePrefix = QStringLiteral("holdingCard-");
    column.addName = QStringLiteral("addHoldingChip");
    column.add = [this, kind] { addHolding(kind); };

    const auto& quotes = m_prices.quotes();
    const auto words = locale::assetPhrases();
    const model::calendar::Clock& clock = m_store.dayClock();
    // One snapshot of the rates serves the whole loop, so the cards agree with each other.
    const auto rates = currency::FxContext::shared().snapshot();
    const QString hex = model::assets::instrumentKindCardHex(kind);
    for (int i = 0; i < rows.size(); ++i) {
        const model::Asset& asset = rows[i];
        AssetColumnCard card;
        card.id = asset.id;
        AssetValueCard::Fields& f = card.fields;
        f.face.hex = model::assets::shadedHex(hex, i, int(rows.size()));
        f.face.mark = AssetCardMark{};
        f.tile.systemImage = model::assets::instrumentKindSymbol(kind);
        // The instrument is dereferenced unchecked, which relies on holdingsOf() giving assets
        // that have one.
        if (model::assets::instrumentKindShowsTicker(kind)) f.tile.ticker = model::assets::instrumentTicker(*asset.instrument);
        f.name = asset.name;
        f.subtitle = model::assets::portfolioHoldingSubtitle(
            asset, kind, model::assets::assetCardSubtitle(asset, *rates, words, clock, money), money);
        f.amount = currency::formatMoney(asset.value, money);
        f.badge = model::assets::sharePercentText(asset.value, sum);
        // The same cost feeds the change mark and the stats below, so the two cannot disagree.
        const double lotCost = model::assets::holdingSummary(asset).cost;
        if (const auto change = model::assets::assetCardChange(asset, model::assets::quoteForAsset(asset, quotes), lotCost))
            f.change = AssetValueCard::Change{change->text, change->up};
        f.primary = AssetCardAction{localize(u"bills.viewDetails"), [this, id = asset.id] { m_app.navigation().setSheet(app::SheetRoute::asset(id)); }};
        f.secondary = AssetCardAction{localize(u"assets.edit"), [this, asset] { m_app.navigation().setEditingAsset(asset); }};
        QList<AssetCardStats::Item> stats;
        for (const auto& s : model::assets::assetCardStats(asset, lotCost, words, clock, money)) stats.append({s.label, s.value});
        card.details = std::move(stats);
        // The callbacks run long after this method has returned and rows is gone, so they hold
        // copies of the asset.
        card.tapped = [this, asset] { tapHolding(asset); };
        card.menu = [this, asset](const QPoint& at) { showHoldingMenu(asset, at); };
        column.cards.append(std::move(card));
    }
    showAssetCardColumn(m_main, std::move(column));
}

// open() returns at once, and the form deletes itself when closed. The returned pointer is good
// until then; addForm() reads a QPointer and gives null afterwards.
AssetFormSheet* PortfolioPage::addHolding(InstrumentKind kind)
{
    // The form opens in market mode with the kind's category, and its search starts on the kind.
    const model::assets::AssetAddTarget target{model::assets::instrumentKindAddCategory(kind), true, kind};
    auto* form = new AssetFormSheet(m_app, m_store, std::nullopt, target, false, this, &m_prices);
    form->setAttribute(Qt::WA_DeleteOnClose);
    m_addForm = form;
    form->open();
    return form;
}

AssetFormSheet* PortfolioPage::addForm() const { return m_addForm; }

}  // namespace pennrook::features::assets

#include "moc_PortfolioPage.cpp"
