/*
 * Shows the goals as a grid of cards under a summary, or an invitation to add one when there are
 * none. refresh() is the centre: it copies the goals from the store, values them with one set of
 * rates, and rewrites the summary and the cards, which are reused by position. Clicks and card
 * menus lead from a position back to the goal there, and on to the detail sheet, the edit form or
 * the delete question. Those three share m_dialog, so one is refused while another is open.
 * Deleting goes through the goal actions and does not touch the cards directly.
 */
#include "features/goals/GoalsPage.h"

#include "interface/CurrentChoices.h"
#include "ui/PlainText.h"
#include "ui/page/HeldChanges.h"
#include "interface/DocumentView.h"
#include "interface/GoalActions.h"
#include "interface/WindowNavigation.h"
#include "features/goals/GoalDetailSheet.h"
#include "features/goals/GoalFormSheet.h"
#include "features/goals/GoalHistoryRows.h"
#include "features/goals/GoalTexts.h"
#include "model/assets/AssetTexts.h"
#include "model/goals/GoalFigures.h"
#include "model/document/AppData.h"
#include "currency/FxContext.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "ui/page/AskThenDelete.h"
#include "ui/page/AssetSummary.h"
#include "ui/page/ShellKit.h"

#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "ui/tokens/Goals.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::goals {

namespace {

using locale::localize;
using ui::DesignTokens::inkPrimary;
using ui::DesignTokens::inkSecondary;
using ui::DesignTokens::inkTertiary;
using ui::FontWeight;
using ui::TextLines;
namespace typeSize = ui::DesignTokens::typeSize;

constexpr double kGoalCardPadding = ui::DesignTokens::goals::goalCardPadding;
constexpr double kGoalCardMinHeight = ui::DesignTokens::goals::goalCardMinHeight;
constexpr double kNewGoalTileMinHeight = ui::DesignTokens::goals::newGoalTileMinHeight;
constexpr double kGoalsGridMinItemWidth = ui::DesignTokens::goals::goalsGridMinItemWidth;
constexpr double kGoalsGridSpacing = ui::DesignTokens::spacing::l;
constexpr int kGoalsGridColumns = 3;
constexpr double kGoalsSummaryFigure = ui::DesignTokens::goals::goalsSummaryFigure;
constexpr int kGoalsEmptyMinHeight = ui::DesignTokens::goals::goalsEmptyMinHeight;

ui::ThemedLabel* goalLabel(const QString& text, double size, FontWeight weight, const ui::AdaptiveColor& color,
                           QWidget* parent)
{
    return new ui::ThemedLabel(text, size, weight, color, TextLines::single, parent);
}

// The card's texts for one goal and the document it is valued in.
GoalCardContent goalCardContent(const model::Goal& goal, const model::AppData& document, double current, QDate today)
{
    // The percentage, the bar, the reached state and the amount left come from this one result, so
    // they agree with each other. `current` arrives already valued, which lets the summary use the
    // same figure.
    const model::goals::GoalProgress progress = model::goals::goalProgress(current, goal.targetAmount);
    GoalCardContent c;
    c.name = goal.name;
    c.reached = progress.reached;
    c.percentText = QString::number(progress.percent) + u'%';
    c.fraction = progress.fraction;
    c.currentText = currency::formatMoney(current);
    c.ofTargetText = localize(u"assets.ofAmount", {{u"target", currency::formatMoney(goal.targetAmount)}});
    c.trailingText = progress.reached
                         ? localize(u"common.done")
                         : localize(u"assets.amountLeft", {{u"amount", currency::formatMoney(progress.left)}});
    const auto name = goal.sourceName(document.assets, document.creditLines);
    // A goal for which no source name is found is labelled as manual.
    c.sourceText = localize(u"assets.source", {{u"source", name.value_or(localize(u"assets.manual"))}});
    c.sourceIcon = model::goals::goalSourceIcon(goal, document.assets, app::currentCategoryLooks());
    // Without a last change changeText stays unset, and setContent() hides both the change and its
    // date.
    if (const auto change = model::goals::goalLastChange(goal, document.creditLines)) {
        // A change of 0 gets "-" here and false in the next line, so its sign and its colour
        // agree: both treat it as not positive.
        c.changeText = goalChangeText(change->amount, true);
        c.changeIsPositive = change->amount > 0;
        // The clock is pinned to the `today` handed in, so every card of one refresh words its
        // date from the same day, even when midnight passes in between.
        c.changeDateText = QStringLiteral("\u00B7 ") + model::assets::longDateText(change->date, model::calendar::Clock::atDay(today));
    }
    return c;
}

}  // namespace

// ---- GoalCard

GoalCard::GoalCard(QWidget* parent) : KitButton(parent)
{
    // Only the empty parts are laid out here. setContent() fills them and may run many times on
    // one card, since refresh() gives existing cards new goals.
    setObjectName(QStringLiteral("goalCard"));
    // The labels inside take their ink from the window's roles, not a button's text role.
    setBackgroundRole(QPalette::Window);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // With this policy Qt emits customContextMenuRequested, which refresh() connects to the card's
    // menu. Without it a right click would not reach that handler.
    setContextMenuPolicy(Qt::CustomContextMenu);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(kGoalCardPadding), int(kGoalCardPadding), int(kGoalCardPadding), int(kGoalCardPadding));
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(ui::DesignTokens::spacing::m);
    m_name = goalLabel({}, typeSize::body, FontWeight::semibold, inkPrimary(), this);
    m_name->setObjectName(QStringLiteral("goalName"));
    // Ignored takes the text's own width out of the layout's reckoning. With the stretch of 1 the
    // name gets whatever the pill or percentage leaves, and a long name can't widen the card.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(m_name, 1);
    // The slot keeps the pill's place in the header while the pill itself is thrown away and made
    // anew by setContent().
    m_pillSlot = new QWidget(this);
    auto* pillLayout = new QHBoxLayout(m_pillSlot);
    pillLayout->setContentsMargins(0, 0, 0, 0);
    header->addWidget(m_pillSlot, 0, Qt::AlignVCenter);
    m_percent = goalLabel({}, typeSize::body, FontWeight::bold, inkPrimary(), this);
    m_percent->setObjectName(QStringLiteral("goalPercent"));
    header->addWidget(m_percent, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addSpacing(ui::DesignTokens::spacing::ml);

    m_bar = new ui::LineBar(0, inkPrimary(), ui::DesignTokens::lineBar::thickness, this);
    column->addWidget(m_bar);
    column->addSpacing(ui::DesignTokens::spacing::ml);

    auto* amounts = new QHBoxLayout;
    amounts->setSpacing(0);
    m_current = goalLabel({}, typeSize::body, FontWeight::semibold, inkPrimary(), this);
    m_current->setObjectName(QStringLiteral("goalCurrent"));
    m_ofTarget = goalLabel({}, typeSize::body, FontWeight::regular, inkTertiary(), this);
    // The target gives way before the current amount and the amount left do, as those two keep
    // their natural widths.
    m_ofTarget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_trailing = goalLabel({}, typeSize::callout, FontWeight::regular, inkTertiary(), this);
    m_trailing->setObjectName(QStringLiteral("goalLeft"));
    amounts->addWidget(m_current);
    amounts->addSpacing(ui::DesignTokens::spacing::xs);
    amounts->addWidget(m_ofTarget, 1);
    amounts->addSpacing(ui::DesignTokens::spacing::m);
    amounts->addWidget(m_trailing);
    column->addLayout(amounts);
    // Takes up the spare height when the card is taller than its contents, which keeps the divider
    // and the source line at the bottom edge.
    column->addStretch(1);
    column->addSpacing(ui::DesignTokens::spacing::ml);
    column->addWidget(new ui::PNDivider(0, 0, this));
    column->addSpacing(ui::DesignTokens::spacing::ml);

    auto* source = new QHBoxLayout;
    source->setSpacing(ui::DesignTokens::goals::sourceSpacing);
    // The symbol given here only stands in until setContent() sets the one for the goal's source.
    m_sourceSymbol = new GoalSymbol(QStringLiteral("target"), inkTertiary(), typeSize::footnote, this);
    m_source = goalLabel({}, typeSize::footnote, FontWeight::regular, inkTertiary(), this);
    m_source->setObjectName(QStringLiteral("goalSource"));
    m_source->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_change = goalLabel({}, typeSize::footnote, FontWeight::semibold, ui::DesignTokens::info(), this);
    m_change->setObjectName(QStringLiteral("goalLastChange"));
    m_changeDate = goalLabel({}, typeSize::footnote, FontWeight::regular, inkTertiary(), this);
    source->addWidget(m_sourceSymbol, 0, Qt::AlignVCenter);
    source->addWidget(m_source, 1);
    source->addWidget(m_change);
    source->addWidget(m_changeDate);
    column->addLayout(source);
}

// The width is the grid's minimum whatever the texts are. The height is the larger of the token
// and what the layout needs, so larger text makes the card taller and is not cut off.
QSize GoalCard::minimumSizeHint() const
{
    return QSize(int(kGoalsGridMinItemWidth), std::max(int(kGoalCardMinHeight), layout()->minimumSize().height()));
}

void GoalCard::setContent(const GoalCardContent& content)
{
    m_content = content;
    m_name->setText(content.name);
    // deleteLater() destroys the old pill only when the event loop gets to it. The pointer is
    // cleared at once, so a further call can't reach a pill that is already on its way out.
    if (m_pill) m_pill->deleteLater();
    m_pill = nullptr;
    if (content.reached) {
        m_pill = new AssetPill(localize(u"mac.goalReached"), ui::DesignTokens::positive(), QStringLiteral("checkmark"),
                               m_pillSlot);
        m_pill->setObjectName(QStringLiteral("goalReachedPill"));
        // Assistive technology gets a text of its own, apart from the one drawn in the pill.
        m_pill->setAccessibleName(localize(u"goal.reached"));
        m_pillSlot->layout()->addWidget(m_pill);
    }
    // The pill and the percentage take turns: a reached goal shows the pill, any other its
    // percentage.
    m_pillSlot->setVisible(content.reached);
    m_percent->setVisible(!content.reached);
    m_percent->setText(content.percentText);
    m_bar->setFraction(content.fraction);
    m_bar->setColor(content.reached ? ui::DesignTokens::positive() : inkPrimary());
    m_current->setText(content.currentText);
    m_ofTarget->setText(content.ofTargetText);
    m_trailing->setText(content.trailingText);
    m_sourceSymbol->setSymbol(content.sourceIcon);
    m_source->setText(content.sourceText);
    // Both labels depend on changeText, because the date text means nothing without the change
    // before it. The texts are still written while hidden, which clears those of the goal this
    // card showed before.
    m_change->setVisible(content.changeText.has_value());
    m_changeDate->setVisible(content.changeText.has_value());
    m_change->setText(content.changeText.value_or(QString()));
    m_change->setColor(content.changeIsPositive ? ui::DesignTokens::info() : ui::DesignTokens::negative());
    m_changeDate->setText(content.changeDateText);
    setLabel(content.name);
}

void GoalCard::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QPainterPath shape = ui::paint::continuousRect(QRectF(rect()), ui::DesignTokens::surfaceCard::radius);
    ui::paint::fillPath(painter, shape, ctx.color(ui::DesignTokens::surface()));
    // Drawn second so that the hover fill lies over the surface, which is painted in either state.
    if (isHovered()) ui::paint::fillPath(painter, shape, ctx.color(ui::DesignTokens::hoverFill()));
}

double GoalCard::shapeRadius() const { return ui::DesignTokens::surfaceCard::radius; }
void GoalCard::enterEvent(QEnterEvent* event)
{
    KitButton::enterEvent(event);
    // paintButton() reads isHovered(), so crossing the edge has to ask for a repaint. leaveEvent()
    // does the same to take the hover fill away again.
    update();
}
void GoalCard::leaveEvent(QEvent* event)
{
    KitButton::leaveEvent(event);
    update();
}

// ---- NewGoalTile

NewGoalTile::NewGoalTile(QWidget* parent) : KitButton(parent)
{
    setObjectName(QStringLiteral("newGoalTile"));
    setLabel(localize(u"mac.newGoal"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize NewGoalTile::sizeHint() const { return QSize(int(kGoalsGridMinItemWidth), int(kNewGoalTileMinHeight)); }
// The preferred size is also the smallest, so a layout that respects minimum hints does not
// squeeze the tile below it.
QSize NewGoalTile::minimumSizeHint() const { return sizeHint(); }
double NewGoalTile::shapeRadius() const { return ui::DesignTokens::surfaceCard::radius; }

// Draws the hover fill, the outline, and then the plus symbol and its text as one centred group.
// The text is drawn by hand, so its width is measured first to find where the group starts.
void NewGoalTile::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF box(rect());
    if (isHovered())
        ui::paint::fillPath(painter, ui::paint::continuousRect(box, ui::DesignTokens::surfaceCard::radius), ctx.color(ui::DesignTokens::hoverFill()));
    ui::paint::strokeInside(painter, box, ui::DesignTokens::surfaceCard::radius, ui::withOpacity(ctx.color(inkTertiary()), 0.5), 1.5, {6, 4});
    const QColor ink = ctx.color(inkSecondary());
    const QFont font = ui::kitFont(typeSize::body, FontWeight::regular);
    const QString text = localize(u"mac.newGoal");
    const double symbolBox = ui::symbolBoxSize(ui::scaledSize(typeSize::body));
    const double textWidth = ui::paint::textWidth(font, text);
    const double spacing = 6;
    const double total = symbolBox + spacing + textWidth;
    // In a box 280 wide with a symbol of 16 and a text of 78, the group is 100 wide and x is 90:
    // the symbol covers 90 to 106 and the label starts at 112.
    double x = (box.width() - total) / 2;
    const double cy = box.center().y();
    QRectF symbol(x, cy - symbolBox / 2, symbolBox, symbolBox);
    // The extra 1 leaves the text a little room beyond its measured width.
    QRectF label(x + symbolBox + spacing, cy - ui::paint::lineHeight(font) / 2, textWidth + 1, ui::paint::lineHeight(font));
    // Mirrors both boxes about the middle of the tile. In the example above the symbol moves to
    // 174 and the label, 79 wide, to 89, so it ends at 168 and the gap of 6 is kept. right() has
    // to be read before the move, as it is here.
    if (ctx.rightToLeft()) {
        symbol.moveLeft(box.width() - symbol.right());
        label.moveLeft(box.width() - label.right());
    }
    ui::paintSymbol(painter, symbol, QStringLiteral("plus"), ui::scaledSize(typeSize::body), FontWeight::semibold, ink);
    ui::paint::drawTextLine(painter, label, text, font, ink, Qt::AlignCenter);
}

void NewGoalTile::enterEvent(QEnterEvent* event)
{
    KitButton::enterEvent(event);
    update();
}
void NewGoalTile::leaveEvent(QEvent* event)
{
    KitButton::leaveEvent(event);
    update();
}

// ---- GoalsPage

GoalsPage::GoalsPage(app::GoalActions& goals, app::WindowNavigation& navigation, app::AppEvents& events,
                     app::DocumentView& store, app::AreaContext& app, QWidget* parent)
    : PageScaffold(localize(u"assets.goals"), navigation, events, parent), m_goalActions(goals), m_navigation(navigation),
      m_app(app), m_store(store)
{
    setObjectName(QStringLiteral("goalsPage"));

    // Both this view and the list are built once and stay in the page; refresh() shows one and
    // hides the other.
    m_emptyView = new QWidget(this);
    m_emptyView->setObjectName(QStringLiteral("goalsEmpty"));
    m_emptyView->setMinimumHeight(kGoalsEmptyMinHeight);
    auto* emptyColumn = new QVBoxLayout(m_emptyView);
    emptyColumn->setSpacing(ui::DesignTokens::spacing::block);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(new EmptyState(QStringLiteral("target"), localize(u"assets.noGoalsYet"),
                                          localize(u"mac.assetsNoGoalsHint"), m_emptyView));
    auto* add = new ui::PNCapsuleButton(localize(u"assets.addGoal"), {ui::PNCapsuleButtonStyle::Kind::primary}, m_emptyView);
    add->setObjectName(QStringLiteral("addGoal"));
    connect(add, &QAbstractButton::clicked, this, &GoalsPage::addGoal);
    emptyColumn->addWidget(add, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    addContent(m_emptyView, 1);

    m_listView = new QWidget(this);
    auto* list = new QVBoxLayout(m_listView);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(ui::DesignTokens::spacing::block);

    m_summary = new AssetSummaryCard(m_listView);
    m_summary->setObjectName(QStringLiteral("goalsSummary"));
    m_summary->leading()->addWidget(new AssetSummaryLabel(localize(u"mac.savedSoFar"), m_summary));
    m_saved = new ui::Figure({}, kGoalsSummaryFigure, m_summary);
    m_saved->setObjectName(QStringLiteral("goalsSaved"));
    m_summary->leading()->addWidget(m_saved);
    m_summaryLine = new ui::AnimatedNumber({}, m_summary);
    m_summaryLine->setColor(inkTertiary());
    m_summary->leading()->addWidget(m_summaryLine);
    m_summaryBar = new ui::LineBar(0, inkPrimary(), ui::DesignTokens::goals::barThickness, m_summary);
    m_summary->trailing()->addWidget(m_summaryBar);
    m_summary->trailing()->addSpacing(ui::DesignTokens::spacing::ml);
    auto* percentRow = new QHBoxLayout;
    m_summaryPercent = goalLabel({}, typeSize::body, FontWeight::semibold, inkSecondary(), m_summary);
    m_summaryPercent->setObjectName(QStringLiteral("goalsPercent"));
    m_summaryTrailing = goalLabel({}, typeSize::body, FontWeight::regular, inkTertiary(), m_summary);
    m_summaryTrailing->setObjectName(QStringLiteral("goalsLeft"));
    percentRow->addWidget(m_summaryPercent);
    percentRow->addStretch(1);
    percentRow->addWidget(m_summaryTrailing);
    m_summary->trailing()->addLayout(percentRow);
    list->addWidget(m_summary);

    m_grid = new QWidget(m_listView);
    m_grid->setObjectName(QStringLiteral("goalsGrid"));
    auto* grid = new ui::EvenGrid(ui::geometry::EvenGridParams{kGoalsGridMinItemWidth, kGoalsGridSpacing,
                                                               kGoalsGridColumns, false},
                                  m_grid);
    grid->setContentsMargins(0, 0, 0, 0);
    m_newTile = new NewGoalTile(m_grid);
    connect(m_newTile, &QAbstractButton::clicked, this, &GoalsPage::addGoal);
    // The tile is the grid's first item, and refresh() has to keep it behind the cards it adds.
    grid->addWidget(m_newTile);
    list->addWidget(m_grid);
    list->addStretch(1);
    addContent(m_listView, 1);

    // Changes of the document and of the rates both matter, since a goal's value may depend on
    // either. They go through followWhileShown(), while the language and display settings below
    // are connected directly.
    followWhileShown(this, &store, {&app::DocumentView::stateChanged, &app::DocumentView::fxRevisionChanged},
                     [this] { refresh(); });
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, &GoalsPage::refresh);
    const auto& display = locale::AmountDisplayStore::shared();
    // The labels hold finished text, not numbers, so a new currency, decimals or symbol setting
    // shows up only when refresh() formats every amount again.
    connect(&display, &locale::AmountDisplayStore::currencyCodeChanged, this, &GoalsPage::refresh);
    connect(&display, &locale::AmountDisplayStore::showDecimalsChanged, this, &GoalsPage::refresh);
    connect(&display, &locale::AmountDisplayStore::showCurrencySymbolChanged, this, &GoalsPage::refresh);
    refresh();
}

// isHidden() tells what refresh() last chose. isVisible() would also be false whenever the page or
// its window is not on screen.
bool GoalsPage::showsEmptyState() const { return !m_emptyView->isHidden(); }
QString GoalsPage::savedText() const { return m_saved->text(); }
QString GoalsPage::summaryLine() const { return m_summaryLine->text(); }
QString GoalsPage::summaryPercentText() const { return m_summaryPercent->text(); }
QString GoalsPage::summaryTrailingText() const { return m_summaryTrailing->text(); }

// Brings the page in line with the store. On return m_cards is as long as m_goals and card i shows
// goal i; the click and menu handlers rely on that match.
void GoalsPage::refresh()
{
    const auto& document = m_store.state();
    // A document that is not there counts as one without goals.
    m_goals = document ? document->goals : QList<model::Goal>{};
    const bool empty = m_goals.isEmpty();
    m_emptyView->setVisible(empty);
    m_listView->setVisible(!empty);
    // Past this block the document is known to exist, because without one the list is empty. The
    // uses of document-> and *document below rest on that.
    if (empty) {
        for (GoalCard* card : m_cards) card->deleteLater();
        m_cards.clear();
        // The summary keeps its old texts while hidden; the next refresh with goals rewrites them
        // before they are read as current.
        return;
    }

    // One copy of the rates values every card goal alike.
    const auto rates = currency::FxContext::shared().snapshot();
    // Kept in the order of m_goals. The summary and the cards both read these values, so each goal
    // is valued once per refresh and the total matches the cards.
    QList<double> currents;
    currents.reserve(m_goals.size());
    for (const model::Goal& g : m_goals) currents.append(g.currentValue(document->assets, document->creditLines, *rates));

    const model::goals::GoalsSummary summary = model::goals::goalsSummary(m_goals, currents);
    m_saved->setText(currency::formatMoney(summary.saved));
    const QString count = summary.count == 1
                              ? localize(u"mac.assetsGoalCountOne")
                              : localize(u"mac.assetsGoalCountOther", {{u"count", qint64(summary.count)}});
    m_summaryLine->setText(localize(u"assets.ofAmount", {{u"target", currency::formatMoney(summary.target)}}) +
                           QStringLiteral(" \u00B7 ") + count);
    m_summaryBar->setFraction(summary.fraction);
    m_summaryPercent->setText(QString::number(summary.percent) + u'%');
    // The text follows the amount left and not the percentage: while anything is left it is named,
    // and at 0 or below the line reads as done.
    m_summaryTrailing->setText(summary.left > 0
                                   ? localize(u"assets.amountLeft", {{u"amount", currency::formatMoney(summary.left)}})
                                   : localize(u"common.done"));

    // The cast holds because the constructor gave m_grid an EvenGrid as its layout. Giving it
    // another kind of layout means changing this line too.
    auto* grid = static_cast<ui::EvenGrid*>(m_grid->layout());
    // Cards are matched to goals by number, not by id. With 5 cards and 3 goals the last 2 go,
    // whichever goals were deleted, and the loop at the end gives the other 3 their new content.
    while (m_cards.size() > m_goals.size()) {
        GoalCard* card = m_cards.takeLast();
        // Taken out of the grid first, since deleteLater() leaves the card alive for a while and
        // it would still hold a cell.
        grid->removeWidget(card);
        card->deleteLater();
    }
    if (m_cards.size() < m_goals.size()) {
        // New cards are appended, so the tile steps out and comes back after them to stay last.
        // When cards are only removed it is last already.
        grid->removeWidget(m_newTile);
        while (m_cards.size() < m_goals.size()) {
            auto* card = new GoalCard(m_grid);
            // Read before the append, so it is the position the card is about to take: the first
            // card gets 0.
            const qsizetype index = m_cards.size();
            // Holds the position and not the goal. A reused card therefore opens the goal it shows
            // now, and the range check covers a click that comes after the list has shrunk.
            connect(card, &QAbstractButton::clicked, this, [this, index] {
                if (index < m_goals.size()) view(m_goals[index]);
            });
            connect(card, &QWidget::customContextMenuRequested, this, [this, card, index](const QPoint& at) {
                if (index >= m_goals.size()) return;
                QMenu* menu = cardMenu(m_goals[index]);
                // The menu is a child of the page, so without this each right click would leave
                // one more behind until the page goes. popup() returns at once, which is why the
                // menu has to free itself on closing.
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(card->mapToGlobal(at));
            });
            grid->addWidget(card);
            m_cards.append(card);
        }
        grid->addWidget(m_newTile);
    }
    const QDate today = m_store.dayClock().today();
    for (qsizetype i = 0; i < m_goals.size(); ++i)
        m_cards[i]->setContent(goalCardContent(m_goals[i], *document, currents[i], today));
}

QMenu* GoalsPage::cardMenu(const model::Goal& goal)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("goalCardMenu"));
    QAction* edit = menu->addAction(ui::withoutMnemonics(localize(u"mac.edit")));
    edit->setObjectName(QStringLiteral("editGoal"));
    // The goal is captured by value: a refresh while the menu is open replaces m_goals, and a
    // reference into the list would dangle.
    connect(edit, &QAction::triggered, this, [this, goal] { startEditing(goal); });
    menu->addSeparator();
    QAction* remove = menu->addAction(ui::withoutMnemonics(localize(u"bills.delete")));
    remove->setObjectName(QStringLiteral("deleteGoal"));
    connect(remove, &QAction::triggered, this, [this, goal] { askDelete(goal); });
    return menu;
}

// Opens nothing itself. It asks the navigation for the goal form, and both the empty view's button
// and the tile come through here.
void GoalsPage::addGoal() { m_navigation.setAddForm(app::AddForm::goal); }

// Ties a dialog to the member that holds its goal: `state` is emptied when the dialog finishes, by
// accepting or by rejecting. It points into the page, hence the check that the page still exists.
void GoalsPage::track(QDialog* dialog, std::optional<model::Goal>* state)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<GoalsPage> self(this);
    connect(dialog, &QDialog::finished, this, [self, state] {
        if (self) state->reset();
    });
    m_dialog = dialog;
}

void GoalsPage::view(const model::Goal& goal)
{
    // While a dialog is up a further click is dropped, not queued. startEditing() and askDelete()
    // keep the same rule.
    if (m_dialog) return;
    m_viewing = goal;
    auto* sheet = new GoalDetailSheet(m_app, m_store, goal.id, window());
    // Connected before the sheet is presented, so its end can't be missed.
    track(sheet, &m_viewing);
    sheet->present();
}

void GoalsPage::startEditing(const model::Goal& goal)
{
    if (m_dialog) return;
    m_editing = goal;
    // The form gets the whole goal as it stood when the menu was opened, whereas the detail sheet
    // gets only the id.
    auto* sheet = new GoalFormSheet(m_goalActions, m_store, goal, window());
    track(sheet, &m_editing);
    sheet->present();
}

// Keeps the goal in m_deleting while the question is open. Each of the three callbacks leaves it
// empty, and only the first goes on to delete. This dialog does not go through track(), so the
// callbacks do that clearing.
void GoalsPage::askDelete(const model::Goal& goal)
{
    if (m_dialog) return;
    m_deleting = goal;
    m_dialog = askThenDelete(this, window(), QStringLiteral("goalDeleteConfirmation"),
                             localize(u"mac.delete", {{u"value", goal.name}}), localize(u"mac.goalRemovedWithHistory"),
                             localize(u"bills.delete"),
                             {[this] { confirmDelete(); }, [this] { cancelDelete(); }, [this] { m_deleting.reset(); }});
}
void GoalsPage::confirmDelete()
{
    if (!m_deleting) return;
    // Copied out first because reset() destroys the goal held in the member. With the member
    // emptied before the deletion starts, a second call finds nothing and returns.
    const model::Goal goal = *m_deleting;
    m_deleting.reset();
    runDelete(goal);
}

void GoalsPage::cancelDelete() { m_deleting.reset(); }

// Owns its goal for the length of the wait. Nothing of the page is used after the co_await, so no
// guarded pointer is needed; the card goes when the changed document reaches refresh().
QCoro::Task<> GoalsPage::runDelete(model::Goal goal)
{
    co_await m_goalActions.deleteGoal(std::move(goal));
}

}  // namespace pennrook::features::goals

#include "moc_GoalsPage.cpp"
