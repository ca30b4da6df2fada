/*
 * Shows the income, expenses and related figures of one period and lets the user move between
 * periods. The kind switcher, the arrows and the period menu change either the remembered kind or
 * m_offset, and each change ends in refresh(), which takes new figures into m_figures and writes
 * them to the widgets. Most widgets are built once by the constructor; the share bar and the lower
 * tiles are replaced whenever a period with entries is shown. m_offset is 0 for the current period
 * and negative for earlier ones, never positive.
 */
#include "features/statistics/StatisticsPage.h"

#include "model/document/KeptResultsOwner.h"
#include "ui/page/HeldChanges.h"
#include "interface/WindowNavigation.h"
#include "interface/DocumentView.h"
#include "currency/MoneyText.h"
#include "features/statistics/StatisticsPageData.h"
#include "features/statistics/StatisticsSections.h"
#include "features/statistics/StatsTrendChart.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/statistics/StatsViewValues.h"
#include "ui/Symbols.h"
#include "ui/controls/CurrencyTiles.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/MenuChoice.h"
#include "ui/controls/PeriodNavigator.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "ui/tokens/Statistics.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::features::statistics {

namespace {

namespace T = ui::DesignTokens;
using locale::localize;
using model::statistics::StatsPeriodKind;

constexpr double kStatsPageTilePadding = T::statistics::statsPageTilePadding;
constexpr int kStatsEmptyHeight = T::statistics::statsEmptyHeight;
constexpr double kStatsTopRowMinFirst = T::statistics::statsTopRowMinFirst;
constexpr double kStatsSavingsWidth = T::statistics::statsSavingsWidth;
constexpr double kStatsSavingsNarrowWidth = T::statistics::statsSavingsNarrowWidth;
constexpr double kStatsAdminWidth = T::statistics::statsAdminWidth;

// Unicode's left-to-right isolate and its closing mark. Around a signed amount or a percentage
// they keep the sign and the digits in order inside right-to-left text.
const QChar kStatsIsolateStart(0x2066);
const QChar kStatsIsolateEnd(0x2069);

QWidget* statsFilledTile(QWidget* content, QWidget* parent = nullptr)
{
    return new ui::Tile(content, kStatsPageTilePadding, T::surfaceCard::radius, false, parent);
}

// Installs the layout on the host, so the host must not have one yet. The margins are cleared
// because Qt's default ones would add to the padding of the tile around it.
QVBoxLayout* statsColumn(QWidget* host, int spacing)
{
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

ui::ThemedLabel* statsLine(const QString& text, double size, ui::FontWeight weight, const ui::AdaptiveColor& color,
                           ui::TextLines lines = ui::TextLines::single)
{
    auto* label = new ui::ThemedLabel(text, size, weight, color, lines);
    // QLabel otherwise guesses whether a text is rich text, and one that looks like markup would
    // be rendered instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// One side of the summary: the arrow and the series' name in its colour, and its amount.
QWidget* statsSummaryColumn(bool income, ui::AnimatedNumber*& amount)
{
    auto* host = new QWidget;
    host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = statsColumn(host, T::spacing::xxs);
    const ui::AdaptiveColor& colour = income ? T::info() : T::negative();
    auto* caption = new QHBoxLayout;
    caption->setSpacing(T::spacing::xs);
    caption->addWidget(new StatsSymbol(income ? QStringLiteral("arrow.up") : QStringLiteral("arrow.down"), colour, 11));
    caption->addWidget(statsLine(localize(income ? u"spending.incomeLabel" : u"spending.expensesLabel"),
                                 T::typeSize::subheadline, ui::FontWeight::semibold, colour));
    caption->addStretch(1);
    column->addLayout(caption);
    // The caller's pointer is set here. This is how m_income and m_expense get their widgets,
    // which refreshTopRow later fills.
    amount = new ui::AnimatedNumber;
    amount->setTextFont(ui::kitFont(T::statistics::amountSize, ui::FontWeight::semibold));
    amount->setMinimumScale(0.7);
    amount->setObjectName(income ? QStringLiteral("statistics.income") : QStringLiteral("statistics.expense"));
    column->addWidget(amount);
    return host;
}

// The kind switcher's segments, in the order of the kinds, in the language of the moment.
QStringList statsKindTitles()
{
    // The position of a title is the index of its kind: the switcher's handler and showFigures
    // both translate between the two through the same list, so the order here must not differ from
    // it.
    QStringList titles;
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    for (const StatsPeriodKind k : model::statistics::allStatsPeriodKinds()) titles << model::statistics::statsPeriodKindTitle(k, language);
    return titles;
}

// The page's sections, whose height follows their width. Their minimum (every row stacked, as in a
// narrow window) is no floor for the scrolling area: it lays them out by their height at the width
// they get, so a wide page does not scroll past its end.
class StatsPageBody : public QWidget {
public:
    using QWidget::QWidget;
    QSize minimumSizeHint() const override { return {QWidget::minimumSizeHint().width(), 0}; }
};

}  // namespace

StatisticsPage::StatisticsPage(app::WindowNavigation& navigation, app::AppEvents& events, app::DocumentView& store,
                               QWidget* parent)
    : PageScaffold(localize(u"spending.statistics"), navigation, events, parent), m_navigation(navigation), m_store(store)
{
    setObjectName(QStringLiteral("page.statistics"));
    // The building calls come before the first refresh, which writes to the widgets they create
    // without checking for null.
    buildControls();
    buildContent();
    followWhileShown(this, &store, {&app::DocumentView::stateChanged, &app::DocumentView::fxRevisionChanged},
                     [this] { refresh(); });
    // This connection is made directly, so a language change refreshes the page even while it is
    // hidden. The segment titles are plain strings held by the switcher and have to be set again;
    // the period's texts come anew with the figures.
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, [this] {
        m_kindSwitch->setLabels(statsKindTitles());
        refresh();
    });
    refresh();
}

// ---- State and actions

StatsPeriodKind StatisticsPage::kind() const { return rememberedStatsKind(); }

void StatisticsPage::setKind(StatsPeriodKind kind)
{
    rememberStatsKind(kind);
    // An offset counts periods of one kind, so it cannot be carried over: -5 means five months
    // back for months but five years back for years. It is set directly because setOffset returns
    // early when the offset is already 0 and would then miss the change of kind.
    m_offset = 0;
    refresh();
}

void StatisticsPage::goPrevious() { setOffset(m_offset - 1); }

// At the current period the result is 0 again, so setOffset finds no change and nothing is
// refreshed. From -3 it goes to -2.
void StatisticsPage::goNext() { setOffset(std::min<qint64>(m_offset + 1, 0)); }

void StatisticsPage::setOffset(qint64 offset)
{
    // This keeps the rule that the page shows no future period, whoever calls: an offset of 2
    // becomes 0. The clamp comes before the comparison, so such a call on the current period costs
    // no refresh.
    offset = std::min<qint64>(offset, 0);
    if (offset == m_offset) return;
    m_offset = offset;
    refresh();
}

void StatisticsPage::openBudgetDetail(const model::statistics::StatsFrequency& frequency)
{
    // The kind and months are taken from the figures on screen, so the budget period matches the
    // row that was tapped.
    const model::budgets::BudgetPeriod period =
        model::statistics::statsBudgetPeriod(m_figures.kind, m_figures.monthKeys, m_store.dayClock().today());
    // The period is stored before the sheet is requested, so it is already in place when the sheet
    // opens.
    m_navigation.setPendingBudgetPeriod(app::PendingBudgetPeriod{frequency.categoryKey, period});
    m_navigation.setSheet(app::SheetRoute::budgetCategory(frequency.categoryKey));
}

void StatisticsPage::fillPeriodMenu()
{
    // The menu is filled each time it opens, so the old entries have to go first; clearing also
    // deletes the actions the menu owns.
    m_periodMenu->clear();
    const StatsPeriodKind k = kind();
    const QDate today = m_store.dayClock().today();
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    // Entry i lies i periods back, so the list runs from the current period to older ones. The
    // arrows can go further than the menu: at offset -14 with 12 months listed, no entry matches
    // and none is marked as chosen.
    for (int i = 0; i < statsMenuPeriodCount(k); ++i) {
        const QString title = model::statistics::statsPeriodLabel(k, model::statistics::statsMonthKeys(k, -i, today), language);
        ui::addMenuChoice(m_periodMenu, title, m_offset == -i, [this, i] { setOffset(-i); });
    }
}

// ---- Building

void StatisticsPage::buildControls()
{
    m_kindSwitch = new ui::GlassSegmented(statsKindTitles(), {}, this);
    m_kindSwitch->setObjectName(QStringLiteral("statistics.kind"));
    connect(m_kindSwitch, &ui::GlassSegmented::activated, this, [this](int index) {
        const auto& kinds = model::statistics::allStatsPeriodKinds();
        // The index comes from the control and is checked before it is used on the list; one
        // outside the range is ignored.
        if (index >= 0 && index < kinds.size()) setKind(kinds[index]);
    });
    addTrailing(m_kindSwitch);

    m_navigator = new ui::PeriodNavigator(QString(), false, this);
    m_navigator->setObjectName(QStringLiteral("statistics.navigator"));
    m_periodMenu = new QMenu(this);
    m_periodMenu->setObjectName(QStringLiteral("statistics.periodMenu"));
    // Filling the menu at this moment keeps its titles, the current day and the marked entry up to
    // date without any work in refresh().
    connect(m_periodMenu, &QMenu::aboutToShow, this, &StatisticsPage::fillPeriodMenu);
    m_periodButton = new ui::PullDownButton(QString(), m_periodMenu, {13.5, 9.5, 9, 28, false}, m_navigator);
    m_periodButton->setObjectName(QStringLiteral("statistics.periodMenuButton"));
    m_navigator->setMenu(m_periodButton);
    connect(m_navigator, &ui::PeriodNavigator::previousRequested, this, &StatisticsPage::goPrevious);
    connect(m_navigator, &ui::PeriodNavigator::nextRequested, this, &StatisticsPage::goNext);
    addTrailing(m_navigator);
}

void StatisticsPage::buildContent()
{
    // The empty state and the body are both added to the page, and showFigures shows exactly one
    // of them. The texts stay blank here because they depend on the period.
    m_empty = new EmptyState(QStringLiteral("chart.bar.xaxis"), QString(), QString(), this);
    m_empty->setObjectName(QStringLiteral("statistics.empty"));
    m_empty->setMinimumHeight(kStatsEmptyHeight);
    addContent(m_empty);

    m_body = new StatsPageBody(this);
    auto* body = statsColumn(m_body, T::spacing::l);

    // Summary: the net result over income and expenses.
    auto* summary = new QWidget;
    auto* summaryColumn = statsColumn(summary, 0);
    m_netTitle = statsLine(QString(), T::typeSize::subheadline, ui::FontWeight::regular, T::inkTertiary());
    summaryColumn->addWidget(m_netTitle);
    m_net = new ui::Figure(QString(), 30);
    m_net->setObjectName(QStringLiteral("statistics.net"));
    summaryColumn->addSpacing(T::spacing::xxs);
    summaryColumn->addWidget(m_net);
    summaryColumn->addSpacing(T::spacing::block);
    summaryColumn->addWidget(new ui::PNDivider);
    summaryColumn->addSpacing(T::spacing::block);
    auto* sides = new QHBoxLayout;
    sides->setSpacing(0);
    // Both sides have the same stretch, so they share the width evenly around the rule.
    sides->addWidget(statsSummaryColumn(true, m_income), 1);
    sides->addSpacing(T::spacing::xl);
    sides->addWidget(new StatsVerticalRule(36), 0, Qt::AlignVCenter);
    sides->addSpacing(T::spacing::xl);
    sides->addWidget(statsSummaryColumn(false, m_expense), 1);
    summaryColumn->addLayout(sides);

    // Savings rate: the kept share of the income, the bar of income against expenses, the note.
    auto* savings = new QWidget;
    auto* savingsColumn = statsColumn(savings, 0);
    auto* header = new QHBoxLayout;
    header->addWidget(statsLine(localize(u"spending.savingsRate"), T::typeSize::subheadline, ui::FontWeight::regular,
                                T::inkTertiary()),
                      0, Qt::AlignBottom);
    header->addStretch(1);
    m_rateValue = statsLine(QString(), T::typeSize::pageTitle, ui::FontWeight::bold, T::info());
    m_rateValue->setObjectName(QStringLiteral("statistics.savingsRate"));
    header->addWidget(m_rateValue, 0, Qt::AlignBottom);
    savingsColumn->addLayout(header);
    savingsColumn->addSpacing(T::spacing::l);
    // An empty layout that holds the bar's place between the header and the legend. refreshTopRow
    // puts a new bar in it each time, which leaves the rest of the tile untouched.
    m_shareBarSlot = new QVBoxLayout;
    m_shareBarSlot->setContentsMargins(0, 0, 0, 0);
    savingsColumn->addLayout(m_shareBarSlot);
    savingsColumn->addSpacing(T::spacing::s);
    auto* legend = new QHBoxLayout;
    legend->addWidget(statsLine(localize(u"spending.incomeLabel"), T::typeSize::subheadline, ui::FontWeight::regular,
                                T::inkTertiary()));
    legend->addStretch(1);
    legend->addWidget(statsLine(localize(u"spending.expensesLabel"), T::typeSize::subheadline, ui::FontWeight::regular,
                                T::inkTertiary()));
    savingsColumn->addLayout(legend);
    savingsColumn->addSpacing(T::spacing::m);
    m_rateNote = statsLine(QString(), T::typeSize::subheadline, ui::FontWeight::regular, T::inkSecondary(),
                           ui::TextLines::wrapped);
    m_rateNote->setObjectName(QStringLiteral("statistics.savingsNote"));
    savingsColumn->addWidget(m_rateNote);
    // Takes up spare height when the tile is taller than its content, so the lines above are not
    // spread apart.
    savingsColumn->addStretch(1);

    // Admin fees, only in a period that paid some.
    auto* admin = new QWidget;
    auto* adminColumn = statsColumn(admin, T::spacing::xxs);
    adminColumn->addWidget(statsLine(localize(u"mac.statsAdminFees"), T::typeSize::subheadline, ui::FontWeight::regular,
                                     T::inkTertiary()));
    m_adminFees = new ui::Figure(QString(), 24);
    m_adminFees->setObjectName(QStringLiteral("statistics.adminFees"));
    adminColumn->addWidget(m_adminFees);
    adminColumn->addWidget(statsLine(localize(u"mac.statsAdminFeesNote"), T::typeSize::subheadline,
                                     ui::FontWeight::regular, T::inkSecondary(), ui::TextLines::wrapped));
    adminColumn->addStretch(1);

    auto* topRow = new QWidget;
    // The list holds the width for the savings tile only. refreshTopRow replaces it with two
    // widths when the fee tile shows, in the order in which the tiles are added below.
    m_topRow = new ui::LeadRow(ui::geometry::LeadRowParams{{kStatsSavingsWidth}, kStatsTopRowMinFirst, double(T::spacing::l)},
                               topRow);
    m_topRow->addWidget(statsFilledTile(summary));
    m_topRow->addWidget(statsFilledTile(savings));
    m_adminTile = statsFilledTile(admin);
    m_adminTile->setObjectName(QStringLiteral("statistics.adminTile"));
    m_topRow->addWidget(m_adminTile);
    body->addWidget(topRow);

    // The chart lives as long as the page and is only given new points, so it can carry its own
    // state from one refresh to the next.
    m_chart = new StatsTrendChart;
    auto* chartTile = new ui::Tile(m_chart, kStatsPageTilePadding, T::surfaceCard::radius, false);
    body->addWidget(chartTile);

    m_lowerGrids = new QWidget;
    // refreshLowerTiles casts this widget's layout to QVBoxLayout unchecked, so the layout
    // installed here must stay of that type.
    statsColumn(m_lowerGrids, T::spacing::l);
    body->addWidget(m_lowerGrids);
    body->addStretch(1);
    addContent(m_body, 1);
}

// ---- Refreshing

void StatisticsPage::refresh()
{
    // The memo belongs to the store's kept results, not to the page. The figures are replaced as a
    // whole before anything is shown, so the widgets filled below agree on one period.
    m_figures = statisticsFigures(m_store.kept().of<model::statistics::StatsFiguresMemo>(), m_store, kind(), m_offset);
    ++m_builds;
    showFigures();
}

void StatisticsPage::showFigures()
{
    const auto& kinds = model::statistics::allStatsPeriodKinds();
    // The selection follows the figures, so the switcher is also right when setKind was called
    // from code and not by a click.
    m_kindSwitch->setSelection(int(kinds.indexOf(m_figures.kind)));
    m_navigator->setTitle(m_figures.label);
    m_navigator->setCanGoForward(m_offset < 0);
    m_periodButton->setTitle(m_figures.label);

    // Only the entries decide this: a period without any shows the empty state, whatever the other
    // figures hold.
    const bool empty = m_figures.entries.isEmpty();
    m_empty->setTexts(m_figures.emptyText, QString());
    m_empty->setVisible(empty);
    m_body->setVisible(!empty);
    if (empty) {
        // The chart forgets its point when the period changes, even while it is hidden.
        m_chart->setPoints({}, m_figures.kind);
        // The hidden tiles keep the values of the last period that had entries, and so do the text
        // getters at the end. The next period with entries overwrites them before the body is
        // seen.
        return;
    }
    refreshTopRow();
    m_chart->setPoints(m_figures.trendPoints, m_figures.kind);
    refreshLowerTiles();
}

void StatisticsPage::refreshTopRow()
{
    const double income = m_figures.income;
    const double expense = m_figures.expense;
    const double net = income - expense;
    m_netTitle->setText(m_figures.netTitle);
    // The sign is written by hand and the amount formatted without one: income 1200 and expenses
    // 1500 give a net of -300, shown as "-" followed by the formatted 300. A net of exactly zero
    // gets no sign.
    const QString sign = net > 0 ? QStringLiteral("+") : net < 0 ? QStringLiteral("-") : QString();
    m_net->setText(kStatsIsolateStart + sign + currency::formatMoney(std::abs(net)) + kStatsIsolateEnd);
    m_income->setText(currency::formatMoney(income));
    m_expense->setText(currency::formatMoney(expense));

    const model::statistics::StatsSavingsRate rate = model::statistics::statsSavingsRate(income, expense);
    // Without income there is no share to state, so a dash in a neutral colour and a note of its
    // own replace the percentage. The colour is set in both branches because the label is reused
    // from period to period.
    if (rate.hasIncome) {
        m_rateValue->setText(kStatsIsolateStart + QString::number(rate.percent) + u'%' + kStatsIsolateEnd);
        m_rateValue->setColor(rate.isNegative() ? T::negative() : T::info());
        m_rateNote->setText(rate.isNegative()
                                ? localize(u"spending.savingsRateNoteNegative",
                                           {{u"percent", QString::number(rate.magnitude)}, {u"period", m_figures.phrase}})
                                : localize(u"spending.savingsRateNote",
                                           {{u"percent", QString::number(rate.percent)}, {u"period", m_figures.phrase}}));
    } else {
        m_rateValue->setText(QStringLiteral("\u2014"));
        m_rateValue->setColor(T::inkTertiary());
        m_rateNote->setText(localize(u"mac.noIncomeRecorded"));
    }
    // takeAt hands over the layout item but does not delete its widget. Both are deleted here;
    // otherwise the old bar would stay on the tile beside the new one.
    while (QLayoutItem* item = m_shareBarSlot->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // An income below zero is drawn as 0, because a share cannot be negative: -50 against expenses
    // of 200 gives the parts 0 and 200.
    m_shareBarSlot->addWidget(new ui::CurrencyShareBar({income > 0 ? income : 0, expense}, {T::info(), T::negative()}));

    const bool fees = m_figures.adminFees > 0;
    m_adminFees->setText(currency::formatMoney(m_figures.adminFees));
    m_adminTile->setVisible(fees);
    // The number of widths has to agree with the tiles that show. With fees there are two and the
    // savings tile gets its narrow width; without them there is one. Both are set at each refresh,
    // since the previous period may have been the other case.
    m_topRow->setParams(fees ? ui::geometry::LeadRowParams{{kStatsSavingsNarrowWidth, kStatsAdminWidth},
                                                           kStatsTopRowMinFirst, double(T::spacing::l)}
                             : ui::geometry::LeadRowParams{{kStatsSavingsWidth}, kStatsTopRowMinFirst, double(T::spacing::l)});
}

void StatisticsPage::refreshLowerTiles()
{
    auto* column = static_cast<QVBoxLayout*>(m_lowerGrids->layout());
    // Which tiles exist depends on the figures, so the grids are thrown away and built again
    // instead of being updated.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto grid = [column](QList<QWidget*> tiles) {
        // An empty list adds no host, since an empty one would still bring the column's spacing
        // with it and leave a gap.
        if (tiles.isEmpty()) return;
        auto* host = new QWidget;
        auto* layout = new ui::EvenGrid(ui::geometry::EvenGridParams{340, double(T::spacing::l), 2, false}, host);
        for (QWidget* tile : tiles) layout->addWidget(tile);
        column->addWidget(host);
    };
    QList<QWidget*> first;
    // A tile is made only when its list has something to show. With card usage but no insights,
    // the first grid holds a single tile.
    if (!m_figures.buckets.isEmpty()) first.append(makeCardUsageTile(m_figures.buckets));
    if (!m_figures.insights.isEmpty()) first.append(makeInsightsTile(m_figures.insights));
    grid(first);
    // Both frequency tiles share this action. It holds the page's pointer, which stays valid
    // because the tiles sit inside the page and go with it.
    const auto open = [this](const model::statistics::StatsFrequency& frequency) { openBudgetDetail(frequency); };
    QList<QWidget*> second;
    if (!m_figures.frequentCategories.isEmpty()) second.append(makeFrequencyTile(m_figures.frequentCategories, false, open));
    if (!m_figures.frequentSubcategories.isEmpty())
        second.append(makeFrequencyTile(m_figures.frequentSubcategories, true, open));
    grid(second);
}

// ---- What shows

QString StatisticsPage::netText() const { return m_net->text(); }

// A percentage comes back with the invisible isolate marks around it, so comparing it with a bare
// "25%" fails. Without income the text is just the dash.
QString StatisticsPage::savingsValueText() const { return m_rateValue->text(); }

QString StatisticsPage::savingsNoteText() const { return m_rateNote->text(); }

// isHidden reads the tile's own flag, so the answer does not depend on the page being on screen;
// isVisible would be false whenever a parent is hidden.
bool StatisticsPage::adminFeesShown() const { return !m_adminTile->isHidden(); }

}  // namespace pennrook::features::statistics

#include "moc_StatisticsPage.cpp"
