/*
 * Shows net worth for a chosen period: the figure with its change, a trend chart and three cards
 * that can be expanded. The selected keys, the period and the expanded sections live in members;
 * select, setPeriod and toggle change one of them and call refresh, which reads the store and
 * fills the widgets again. The widgets are made once by buildBody, which therefore has to run
 * before the first refresh. Changes of the document, exchange rates, language and accent colour
 * lead to the same refresh.
 */
#include "features/networth/NetWorthPage.h"

#include "interface/CurrentChoices.h"
#include "interface/DocumentView.h"
#include "model/document/KeptResultsOwner.h"
#include "ui/page/HeldChanges.h"
#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "features/networth/NetWorthSectionCard.h"
#include "features/networth/NetWorthTrendChart.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/assets/KeptNetWorthParts.h"
#include "model/cards/KeptLineFigures.h"
#include "model/assets/NetWorth.h"
#include "model/document/CreditLineFigures.h"
#include "model/document/AppData.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/Figures.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "ui/page/AssetFaces.h"
#include "ui/page/AssetSummary.h"
#include "ui/page/HistoryPeriodControls.h"
#include "ui/page/TransactionFormParts.h"
#include "ui/tokens/NetWorth.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::features::networth {

namespace T = ui::DesignTokens;
using locale::localize;
using model::assets::HistoryPeriod;
using model::assets::NetWorthOverview;
using ui::FontWeight;

namespace {

// A widget around the columns whose height follows its width.
class NetWorthColumnsHost : public QWidget {
public:
    using QWidget::QWidget;
    // The height is what the layout needs at the present width, so narrower columns with more
    // wrapped lines ask for more. If the layout needs 700 at a width of 900, the least height is
    // 700. Without a layout or a width yet, the ordinary hint is used.
    QSize minimumSizeHint() const override
    {
        const QSize least = QWidget::minimumSizeHint();
        return {least.width(), layout() && width() > 0 ? layout()->heightForWidth(width()) : least.height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The minimum height depends on the width, so the surrounding layout has to ask again
        // after a resize or it would keep the height of the old width.
        updateGeometry();
    }
};

}  // namespace

// The change of the chosen period: an arrow and the magnitude, tinted by the direction.
// The header's change: up, down or flat, as a tinted pill.
static void showNetWorthChange(AssetPill& pill, std::optional<double> percent)
{
    // Without a percentage the pill is only hidden and keeps its old text, which is why changeText
    // checks for hiding first.
    pill.setVisible(percent.has_value());
    if (!percent) return;
    // Colour and symbol are both chosen from this one result, so the arrow cannot point one way
    // while the tint says the other.
    const NetWorthOverview::Direction direction = NetWorthOverview::changeDirection(*percent);
    const ui::AdaptiveColor& tone = direction == NetWorthOverview::Direction::up     ? T::info()
                                    : direction == NetWorthOverview::Direction::down ? T::negative()
                                                                                     : T::inkSecondary();
    const QString symbol = direction == NetWorthOverview::Direction::up     ? QStringLiteral("arrow.up.right")
                           : direction == NetWorthOverview::Direction::down ? QStringLiteral("arrow.down.right")
                                                                            : QStringLiteral("minus");
    pill.setContent(NetWorthOverview::changePercentText(*percent), tone, symbol);
}

NetWorthPage::NetWorthPage(app::WindowNavigation& navigation, app::AppEvents& events, app::DocumentView& store,
                           QWidget* parent)
    : PageScaffold(localize(u"assets.netWorth"), navigation, events, parent), m_store(store),
      m_controls(new ui::HistoryPeriodControls(this))
{
    setObjectName(QStringLiteral("page.netWorth"));
    addTrailing(m_controls);
    connect(m_controls, &ui::HistoryPeriodControls::keySelected, this, &NetWorthPage::select);
    connect(m_controls, &ui::HistoryPeriodControls::periodSelected, this, &NetWorthPage::setPeriod);
    // Comes before the connections and the first refresh, because refresh writes to the widgets
    // made here.
    buildBody();
    // Both signals matter: the same document gives other figures once the exchange rates change.
    followWhileShown(this, &store, {&app::DocumentView::stateChanged, &app::DocumentView::fxRevisionChanged},
                     [this] { refresh(); });
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, &NetWorthPage::refresh);
    connect(&ui::AccentStore::shared(), &ui::AccentStore::choiceChanged, this, &NetWorthPage::refresh);
    refresh();
}

// Worked out at each call and not stored, since it depends on the day clock as well as on the
// period and the selected keys.
QString NetWorthPage::activeKey() const
{
    return NetWorthOverview::activeKey(m_period, m_selectedMonth, m_selectedYear, m_store.dayClock());
}

// Serves both the period menu and a click in the chart. Month and year are remembered separately,
// so picking a month, looking at the years and returning brings the same month back.
void NetWorthPage::select(const QString& key)
{
    (m_period == HistoryPeriod::yearly ? m_selectedYear : m_selectedMonth) = key;
    refresh();
}

// Leaves both selected keys as they are; activeKey uses them with the new period.
void NetWorthPage::setPeriod(HistoryPeriod period)
{
    m_period = period;
    refresh();
}

// remove reports whether the section was in the set. The first call finds nothing to remove and
// inserts it, which expands the card; the second removes it and inserts nothing.
void NetWorthPage::toggle(Classification section)
{
    if (!m_expanded.remove(section)) m_expanded.insert(section);
    refresh();
}

// Uses the enum value as the position in the list, so the cards have to be appended in the order
// of those values. A position outside the list gives null.
NetWorthSectionCard* NetWorthPage::section(Classification section) const { return m_sections.value(int(section)); }

QString NetWorthPage::figureText() const { return m_figure->text(); }

// Tests isHidden and not isVisible, because isVisible is also false whenever the page itself is
// not on screen, and the text would then be lost.
QString NetWorthPage::changeText() const { return m_pill->isHidden() ? QString() : m_pill->text(); }

// The label keeps its last text while hidden, so the hidden state decides here and not the text.
QString NetWorthPage::sinceText() const { return m_since->isHidden() ? QString() : m_since->text(); }

// Makes the widgets and their layout once; apart from fixed titles and symbols they stay empty
// until refresh fills them.
void NetWorthPage::buildBody()
{
    m_body = new NetWorthColumnsHost(this);
    m_body->setObjectName(QStringLiteral("netWorthBody"));
    auto* columns = new ui::Columns(T::networth::pageRow, m_body);
    columns->setContentsMargins(0, 0, 0, 0);

    // Main column: the figure of the chosen period, then the trend.
    auto* main = new QWidget(m_body);
    auto* mainColumn = new QVBoxLayout(main);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(T::spacing::block);

    auto* headerContent = new QWidget(main);
    auto* headerColumn = new QVBoxLayout(headerContent);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(T::spacing::xxs);
    headerColumn->addWidget(new AssetSummaryLabel(localize(u"assets.netWorth"), headerContent));
    auto* figureRow = new QHBoxLayout;
    figureRow->setSpacing(T::spacing::ml);
    m_figure = new ui::Figure(QString(), 30, headerContent);
    m_figure->setObjectName(QStringLiteral("netWorthFigure"));
    figureRow->addWidget(m_figure, 0, Qt::AlignVCenter);
    m_pill = new AssetPill(QString(), T::info(), QString(), headerContent);
    m_pill->setObjectName(QStringLiteral("netWorthChangePill"));
    figureRow->addWidget(m_pill, 0, Qt::AlignVCenter);
    figureRow->addStretch(1);
    headerColumn->addLayout(figureRow);
    m_since = new ui::AnimatedNumber(QString(), headerContent);
    m_since->setObjectName(QStringLiteral("netWorthSince"));
    m_since->setTextFont(ui::kitFont(T::typeSize::subheadline));
    m_since->setColor(T::inkSecondary());
    m_since->setContentsMargins(0, T::networth::sinceTopPadding, 0, 0);
    headerColumn->addWidget(m_since);
    mainColumn->addWidget(new ui::Tile(headerContent, T::spacing::xl, T::surfaceCard::radius, false, main));

    auto* trendContent = new QWidget(main);
    auto* trendColumn = new QVBoxLayout(trendContent);
    trendColumn->setContentsMargins(0, 0, 0, 0);
    trendColumn->setSpacing(T::spacing::block);
    trendColumn->addWidget(new ui::KitLabel(localize(u"assets.netWorthTrend"), 15, FontWeight::semibold, T::inkPrimary(),
                                            trendContent));
    m_chart = new NetWorthTrendChart(trendContent);
    connect(m_chart, &NetWorthTrendChart::keyClicked, this, &NetWorthPage::select);
    // The chart and the note below have the same stretch in one column. refresh shows exactly one
    // of them, and that one takes the free height.
    trendColumn->addWidget(m_chart, 1);
    m_notEnoughHistory = new ui::ThemedLabel(localize(u"assets.notEnoughHistory"), 14.5, FontWeight::regular,
                                             T::inkSecondary(), ui::TextLines::wrapped, trendContent);
    m_notEnoughHistory->setObjectName(QStringLiteral("netWorthNotEnoughHistory"));
    m_notEnoughHistory->setAlignment(Qt::AlignCenter);
    m_notEnoughHistory->setMinimumHeight(T::networth::notEnoughHistoryMinHeight);
    trendColumn->addWidget(m_notEnoughHistory, 1);
    // The tile takes the height the column gives it and its content the whole of it.
    auto* trendTile = new ui::Tile(trendContent, T::spacing::xl, T::surfaceCard::radius, false, main);
    trendTile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    trendTile->setObjectName(QStringLiteral("netWorthTrendTile"));
    // The stretch gives spare height to the trend, so the header tile above keeps its natural
    // height.
    mainColumn->addWidget(trendTile, 1);
    columns->addWidget(main);

    // Side column: the three classes.
    auto* side = new QWidget(m_body);
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(T::spacing::block);
    // The order of these rows is the order of m_sections. refresh addresses the cards by the
    // positions 0, 1 and 2 and section() by enum value, so a row moved or inserted here has to be
    // followed in both.
    const struct {
        Classification kind;
        const char16_t* title;
        const char* icon;
        ui::AdaptiveColor color;
    } sections[] = {
        {Classification::liquid, u"assets.liquidAssets", "drop.fill", T::positive()},
        {Classification::nonLiquid, u"assets.nonLiquidAssets", "house.fill",
         transactions::adaptive(model::categories::categoryPalette().value(4))},
        {Classification::liabilities, u"assets.liabilities", "creditcard.fill", T::negative()},
    };
    for (const auto& s : sections) {
        auto* card = new NetWorthSectionCard(localize(s.title), QString::fromLatin1(s.icon), s.color, side);
        card->setObjectName(QStringLiteral("netWorthSection%1").arg(int(s.kind)));
        // Copied for the connection below, as the table is a local that is gone by the time a card
        // is clicked.
        const Classification kind = s.kind;
        connect(card, &NetWorthSectionCard::toggleRequested, this, [this, kind] { toggle(kind); });
        sideColumn->addWidget(card);
        m_sections.append(card);
    }
    // Keeps the cards at the top when the side column is taller than they are.
    sideColumn->addStretch(1);
    columns->addWidget(side);
    addContent(m_body, 1);
}

// Rebuilds what is shown from the store and the page's choices, in one pass: controls, header,
// trend, then the cards. It changes no choice itself, so it can follow any signal.
void NetWorthPage::refresh()
{
    const QString active = activeKey();
    const std::optional<model::AppData>& state = m_store.state();
    m_body->setVisible(state.has_value());
    if (!state) {
        // Without a document there is no history, so the old points are dropped and the menu
        // offers the current period only. The cards and the figure keep their content, but the
        // whole body is hidden.
        m_points.clear();
        const QString current = model::assets::currentPeriodKey(m_period, m_store.dayClock());
        m_controls->setState({current}, active, m_period);
        return;
    }
    const model::AppData& data = *state;
    // One snapshot serves the whole pass. If the rates were fetched anew for each part, a change
    // in between could make the listed items disagree with their totals.
    const auto rates = currency::FxContext::shared().snapshot();
    // The figure and the class totals are made of the same sums: each is worked out once.
    const model::assets::NetWorthParts& parts = m_store.kept().of<model::assets::KeptNetWorthParts>().of(data, rates);
    const double live = NetWorthOverview::liveNetWorth(parts);
    const QString current = model::assets::currentPeriodKey(m_period, m_store.dayClock());
    m_points = NetWorthOverview::points(data, m_period, current, live);
    // The menu offers every period with snapshots, also one whose figure cannot be read back.
    QStringList dates;
    for (const model::NetWorthSnapshot& s : data.netWorthHistory) dates.append(s.date);
    m_controls->setState(model::assets::historyPeriodKeys(dates, m_period, current), active, m_period);

    // The header: the chosen period's figure, its change and the period before.
    m_header = NetWorthOverview::headerFigure(m_points, active, live);
    // The header was worked out from the same points the chart receives below, so both speak of
    // the same history.
    m_figure->setText(currency::formatMoney(m_header.figure));
    showNetWorthChange(*m_pill, m_header.changePercent);
    // The difference needs an earlier period to compare with. A figure of 1200 after 1000 gives an
    // amount of 200, shown with its sign beside the label of that earlier period.
    if (m_header.previousKey) {
        const QString before = model::assets::historyKeyLabel(*m_header.previousKey, m_period);
        m_since->setText(localize(u"mac.since",
                                  {{u"value", QString()},
                                   {u"amount", NetWorthOverview::signedMoneyText(m_header.figure - m_header.previousValue, true)},
                                   {u"value2", before}}));
    }
    m_since->setVisible(m_header.previousKey.has_value());

    // The trend, once there is more than the current period.
    const bool enough = m_points.size() >= 2;
    // One point gives the note and two give the chart.
    m_chart->setVisible(enough);
    m_notEnoughHistory->setVisible(!enough);
    // A hidden chart is not given the short list; it receives its data in the same refresh that
    // shows it.
    if (enough) m_chart->setData(m_points, active, m_period);

    // The classes always show the present.
    const NetWorthOverview::Totals totals = NetWorthOverview::totals(parts);
    // The expanded state is passed along with the content, which is how the refresh at the end of
    // toggle opens or closes a card.
    m_sections[0]->setContent(totals.liquid, NetWorthOverview::liquidItems(data, parts, *rates, locale::LanguageStore::shared().language(), app::currentCategoryLooks()),
                              m_expanded.contains(Classification::liquid));
    m_sections[1]->setContent(totals.nonLiquid, NetWorthOverview::nonLiquidItems(data, locale::LanguageStore::shared().language(), app::currentCategoryLooks()),
                              m_expanded.contains(Classification::nonLiquid));
    // Held in a local because it is used twice below: as the rows of the card and to find what the
    // total contains beyond them.
    const QList<NetWorthOverview::LineItem> liabilities = NetWorthOverview::liabilityItems(
        data, m_store.kept().of<model::cards::KeptLineFigures>().figures(state, rates, m_store.dayClock()), locale::LanguageStore::shared().language(), app::currentCategoryLooks());
    // The card gets the total with its sign turned, so 500 owed is passed as -500.
    // unlistedLiabilities takes the same total unturned, as 500, to set it against the listed
    // items.
    m_sections[2]->setContent(-totals.liabilities, liabilities, m_expanded.contains(Classification::liabilities),
                              NetWorthOverview::unlistedLiabilities(totals.liabilities, liabilities));
}

}  // namespace pennrook::features::networth

#include "moc_NetWorthPage.cpp"
