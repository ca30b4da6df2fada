/*
 * Shows the budget of one period: a header that picks cycle and period, a summary row, and a grid
 * of category tiles. The chosen period is the page's central state; each way of changing it ends
 * in refresh, which computes the figures, refills the header's menus and builds the body anew from
 * them. Because the body's widgets are replaced each time, the page itself remembers the shares
 * last shown, so that new rings and gauges can spring from the old values. A click on a tile hands
 * the current period to the category's sheet, and the requests to set a budget meet in one method
 * that opens a single sheet.
 */
#include "features/budgets/BudgetPage.h"

#include "interface/CurrentChoices.h"
#include "interface/AppEvents.h"
#include "interface/DocumentView.h"
#include "interface/WindowNavigation.h"
#include "model/document/KeptResultsOwner.h"
#include "model/document/AppData.h"
#include "ui/PlainText.h"
#include "ui/page/HeldChanges.h"
#include "interface/LocalAccountData.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "features/budgets/BudgetComponents.h"
#include "features/budgets/SetBudgetSheet.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/budgets/BudgetLabels.h"
#include "model/spending/KeptSpending.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryStyle.h"
#include "model/currency/CurrencyLists.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Motion.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "ui/controls/CurrencyTiles.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/MenuChoice.h"
#include "ui/controls/PeriodNavigator.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "ui/layout/RetiredItems.h"
#include "ui/page/TransactionFormParts.h"
#include "ui/tokens/Budgets.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QResizeEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pennrook::features::budgets {

namespace T = ui::DesignTokens;
using locale::localize;
using model::budgets::BudgetCycle;
using ui::FontWeight;

namespace {

constexpr int kCompactHeaderBelow = T::budgets::compactHeaderBelow;
constexpr double kBudgetTileSide = T::budgets::budgetTileSide;
constexpr double kBudgetTileTop = T::budgets::budgetTileTop;
constexpr double kBudgetRingSize = T::budgets::budgetRingSize;
constexpr double kBudgetRingLine = T::budgets::budgetRingLine;
constexpr double kBudgetTileMinWidth = T::budgets::budgetTileMinWidth;
constexpr double kSummaryGaugeSize = T::budgets::summaryGaugeSize;
constexpr double kSummaryGaugeLine = T::budgets::summaryGaugeLine;

// Lower case because the title is set into the middle of a localized sentence, as in the empty
// state's heading and the note on a derived budget.
QString cycleTitleLower(BudgetCycle cycle) { return model::budgets::budgetCycleTitle(cycle, locale::LanguageStore::shared().language()).toLower(); }

QWidget* budgetCaption(const QString& text, QWidget* parent)
{
    return new ui::KitLabel(text, T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(), parent);
}

BudgetParagraph* budgetNote(const QString& text, QWidget* parent)
{
    return new BudgetParagraph(text, T::typeSize::subheadline, T::inkSecondary(), parent);
}

// Works on its own copy and sets the alpha of the light and the dark colour alike. The given
// opacity replaces an alpha the colour already had; it does not multiply it.
ui::AdaptiveColor budgetWithOpacity(ui::AdaptiveColor color, double opacity)
{
    color.light.setAlphaF(float(opacity));
    color.dark.setAlphaF(float(opacity));
    return color;
}

// A column pinned to the bottom of a tile of the summary row.
QVBoxLayout* bottomColumn(QWidget* host)
{
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(T::spacing::xl, T::spacing::xl, T::spacing::xl, T::spacing::xl);
    column->setSpacing(T::spacing::xxs);
    // The stretch comes first, so whatever callers add afterwards is pushed to the bottom edge. A
    // widget inserted before it would stick to the top instead.
    column->addStretch(1);
    return column;
}

// The accent-filled tile of what may be spent a day until the period ends.
class SafeToSpendTile : public QWidget {
public:
    SafeToSpendTile(const QString& perDay, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("safeToSpendTile"));
        auto* column = bottomColumn(this);
        // The texts lie on the accent fill, so their colour comes from the accent's own ink and
        // not from the usual text colours. The caption and the unit take it at 0.82 opacity, which
        // leaves the figure the strongest.
        const ui::AdaptiveColor ink = ui::accentInk(ui::AccentStore::shared().choice());
        column->addWidget(new ui::KitLabel(localize(u"budget.safeToSpend"), T::typeSize::subheadline, FontWeight::regular,
                                           budgetWithOpacity(ink, 0.82), this));
        auto* row = new QHBoxLayout;
        row->setSpacing(T::spacing::s);
        m_figure = new ui::Figure(perDay, 30, this);
        m_figure->setObjectName(QStringLiteral("safeToSpendFigure"));
        m_figure->setColor(ink);
        row->addWidget(m_figure, 0, Qt::AlignBottom);
        row->addWidget(new ui::KitLabel(localize(u"budget.perDayUnit"), 15, FontWeight::medium, budgetWithOpacity(ink, 0.82), this),
                       0, Qt::AlignBottom);
        row->addStretch(1);
        column->addLayout(row);
        ui::followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The fill is looked up at each paint, so a repaint is enough to show a changed accent or
        // theme on it.
        ui::paintSurface(*this, T::surfaceCard::radius, ui::PaintContext::current(this).accentFill());
    }

private:
    ui::Figure* m_figure;
};

// A surface tile whose texts sit at its bottom.
class SummarySideTile : public QWidget {
public:
    // m_column is made by bottomColumn, which installs the layout on this tile; the tile therefore
    // owns it, and callers merely add to it through column().
    explicit SummarySideTile(QWidget* parent) : QWidget(parent), m_column(bottomColumn(this)) { ui::followTheme(this); }
    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        ui::paintSurface(*this, T::surfaceCard::radius, T::surface());
    }

private:
    QVBoxLayout* m_column;
};

// The layout is returned without a parent while its widgets already belong to `parent`. The caller
// has to add it to a layout of that same widget, as the average tile does.
QHBoxLayout* perDayRow(const QString& amount, const ui::AdaptiveColor& unitColor, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(T::spacing::s);
    row->addWidget(new ui::Figure(amount, 30, parent), 0, Qt::AlignBottom);
    row->addWidget(new ui::KitLabel(localize(u"budget.perDayUnit"), 15, FontWeight::medium, unitColor, parent), 0,
                   Qt::AlignBottom);
    row->addStretch(1);
    return row;
}

// A widget around a layout whose height follows its width (the summary row, the tiles' grid). Its
// least height is what its width needs, not what its narrowest width would: otherwise a wide page
// would scroll through the empty height of a one-column grid.
class BudgetWidthHost : public QWidget {
public:
    using QWidget::QWidget;
    QSize minimumSizeHint() const override
    {
        const QSize least = QWidget::minimumSizeHint();
        // The width is the one the widget has now, so the answer changes as it is resized. Without
        // a layout or a width yet, the plain hint stands in.
        return {least.width(), layout() && width() > 0 ? layout()->heightForWidth(width()) : least.height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The least height depends on the width alone, so just a change of width makes the parent
        // ask again. Announcing each change of height as well would start another layout pass for
        // nothing.
        if (event->size().width() != event->oldSize().width()) updateGeometry();
    }
};

}  // namespace

// ---- BudgetCategoryTile

BudgetCategoryTile::BudgetCategoryTile(const model::budgets::BudgetFigures::Row& row, QWidget* parent)
    : ui::KitButton(parent), m_row(row), m_name(model::categories::expenseCategoryLabel(row.key, locale::LanguageStore::shared().language(), app::currentCategoryLooks())),
      m_icon(model::categories::categoryIcon(model::categories::CategoryKind::expense, row.key, app::currentCategoryLooks())),
      m_color(features::transactions::adaptive(model::categories::categoryColor(row.key, app::currentCategoryLooks()))), m_ring(new ui::Motion(this, T::quickSpring()))
{
    // The name, symbol and colour are looked up once, as the tile is made. A tile is never updated
    // in place: the page's refresh replaces it, which is how a new language or look reaches it.
    setObjectName(QStringLiteral("budgetTile:") + row.key);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The label joins the same four texts that paintButton draws, since painted text is otherwise
    // invisible to anything that reads the widget. A text added to the tile's face belongs here
    // too.
    setLabel(m_name + QStringLiteral(", ") + percentText() + QStringLiteral(", ") + amountText() + QStringLiteral(", ") +
             paceText());
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        auto* menu = new QMenu(this);
        // popup returns at once and the menu lives on, so it deletes itself on closing. Being a
        // child of the tile, it also goes if the tile is deleted first.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setObjectName(QStringLiteral("budgetTileMenu"));
        // The tile emits just a signal and knows nothing of the sheet; the page connects it to
        // presentSetBudget.
        menu->addAction(ui::withoutMnemonics(localize(u"budget.setBudget")), this, &BudgetCategoryTile::setBudgetRequested);
        menu->popup(mapToGlobal(at));
    });
}

QString BudgetCategoryTile::percentText() const
{
    // A row without a budget reads as 0 percent instead of dividing by zero. Otherwise 150 spent
    // of 200 gives 0.75. This is the same expression as share(), so the figure and the ring agree.
    return model::budgets::budgetPercentText(m_row.budget > 0 ? m_row.spent / m_row.budget : 0);
}

QString BudgetCategoryTile::amountText() const
{
    return localize(u"budget.ofBudget",
                    {{u"spent", currency::formatMoney(m_row.spent)}, {u"budget", currency::formatMoney(m_row.budget)}});
}

QString BudgetCategoryTile::paceText() const { return model::budgets::budgetPaceText(m_row.pace, m_row.spent, m_row.budget, locale::LanguageStore::shared().language()); }

double BudgetCategoryTile::share() const { return m_row.budget > 0 ? m_row.spent / m_row.budget : 0; }

void BudgetCategoryTile::springFrom(double share)
{
    // An unchanged share leaves the ring still, so a refresh that alters nothing for this category
    // shows no movement. The parameter hides the method of the same name, hence `this->`.
    if (share == this->share()) return;
    m_fromShare = share;
    m_ring->startWhenShown();
}

// Reaching the budget exactly already counts: 200 of 200 is over, 199 of 200 is not. A row without
// a budget is never over, whatever was spent.
bool BudgetCategoryTile::isOver() const { return m_row.budget > 0 && m_row.spent >= m_row.budget; }

double BudgetCategoryTile::shapeRadius() const { return T::surfaceCard::radius; }

QSize BudgetCategoryTile::sizeHint() const
{
    const double name = ui::paint::lineHeight(ui::kitFont(T::budgets::tileNameSize, FontWeight::semibold));
    const double line = ui::paint::lineHeight(ui::kitFont(T::typeSize::subheadline));
    // Adds up the stack that paintButton draws: padding, ring, a gap of 10, name, a gap of 1,
    // amounts, a gap of 10, pill, padding. The pill is painted from the bottom edge and the rest
    // from the top, so a gap changed in one method and not in the other makes them overlap or
    // drift apart.
    const double height = kBudgetTileTop + kBudgetRingSize + 10 + name + 1 + line + 10 + budgetPillHeight(paceText()) + kBudgetTileTop;
    return {int(kBudgetTileMinWidth), int(std::ceil(height))};
}

// The height is that of the size hint, so a layout that respects minimum sizes cannot squeeze the
// pill into the amounts above it.
QSize BudgetCategoryTile::minimumSizeHint() const { return {int(kBudgetTileMinWidth), sizeHint().height()}; }

void BudgetCategoryTile::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // A pressed tile gives way a little, unless motion is reduced.
    if (isDown() && !ui::Theme::shared().reduceMotion()) {
        const QPointF c = QRectF(rect()).center();
        // Scaling works from the origin, so the centre is moved there and back; the tile shrinks
        // evenly on all sides and not towards its top left corner.
        painter.translate(c);
        painter.scale(0.985, 0.985);
        painter.translate(-c);
    }
    const QRectF r(rect());
    // From kept pictures: filling the curve afresh hands a shape this large to Qt's worker threads
    // on every repaint of the page.
    const bool over = isOver();
    const QColor surface = ctx.color(T::surface());
    const QColor overTint = over ? ui::withOpacity(ctx.color(T::negative()), 0.1) : QColor(Qt::transparent);
    const QColor hoverTint =
        isHovered() && !isDown() ? ui::withOpacity(ctx.color(T::hoverFill()), 0.5) : QColor(Qt::transparent);
    // The same fills paint the tile and, inside a kept ring picture, the ground under the ring.
    // Their colours are part of the picture's key, so a further fill needs its colour listed as
    // well, or a picture with an outdated ground would be reused. The lambda holds references to
    // locals and is valid only during this paint.
    const BudgetRingGround ground{[&](QPainter& p) {
                                      ui::paint::fillRounded(p, r, T::surfaceCard::radius, surface);
                                      if (overTint.alpha() > 0) ui::paint::fillRounded(p, r, T::surfaceCard::radius, overTint);
                                      if (hoverTint.alpha() > 0) ui::paint::fillRounded(p, r, T::surfaceCard::radius, hoverTint);
                                  },
                                  {surface.rgba(), overTint.rgba(), hoverTint.rgba()}};
    ground.paint(painter);

    const bool rtl = ctx.rightToLeft();
    const QRectF content = r.adjusted(kBudgetTileSide, kBudgetTileTop, -kBudgetTileSide, -kBudgetTileTop);
    const auto mirrored = [&](const QRectF& box) {
        // Reflects a box within the tile's width: in a tile 200 wide, a box from 16 to 56 moves to
        // 144 to 184. The vertical position and the size stay.
        return rtl ? QRectF(r.width() - box.right(), box.top(), box.width(), box.height()) : box;
    };
    // Ring with the symbol, and the percentage at the other end.
    const QRectF ring = mirrored(QRectF(content.left(), content.top(), kBudgetRingSize, kBudgetRingSize));
    const QColor pace = ctx.color(paceColor(m_row.pace));
    // While the ring springs its share changes every frame: no picture is kept of those.
    if (m_ring->isRunning())
        paintBudgetRing(painter, ring, budgetSpringShare(*m_ring, m_fromShare, share()), pace, ctx.color(T::trackFill()),
                        kBudgetRingLine);
    else
        paintBudgetRingOnGround(painter, ring, share(), pace, ctx.color(T::trackFill()), kBudgetRingLine, ground);
    const double symbol = ui::scaledSize(T::budgets::ringSymbolSize);
    const double box = ui::symbolBoxSize(symbol);
    ui::paintSymbol(painter, QRectF(ring.center().x() - box / 2, ring.center().y() - box / 2, box, box), m_icon, symbol,
                    FontWeight::semibold, ctx.color(m_color));
    const QFont percentFont = ui::kitFont(T::budgets::tilePercentSize, FontWeight::bold);
    const double percentHeight = ui::paint::lineHeight(percentFont);
    // Starts 8 beyond the ring and takes the rest of the content width, so a long percentage
    // cannot run into the ring. It is laid out left to right and mirrored when drawn.
    const QRectF percentRect(content.left() + kBudgetRingSize + 8, content.top(),
                             content.width() - kBudgetRingSize - 8, percentHeight);
    ui::paint::drawTextLine(painter, mirrored(percentRect), percentText(), percentFont,
                            ctx.color(over ? T::negative() : T::inkPrimary()), Qt::AlignTrailing | Qt::AlignTop, 0.6);

    // Name and amounts.
    double y = content.top() + kBudgetRingSize + 10;
    const QFont nameFont = ui::kitFont(T::budgets::tileNameSize, FontWeight::semibold);
    const double nameHeight = ui::paint::lineHeight(nameFont);
    // This box and the one for the amounts span the whole content width with equal insets on both
    // sides, so mirroring would not move them; the leading alignment picks the side.
    ui::paint::drawTextLine(painter, QRectF(r.left() + kBudgetTileSide, y, content.width(), nameHeight), m_name, nameFont,
                            ctx.color(T::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
    y += nameHeight + 1;
    const QFont lineFont = ui::kitFont(T::typeSize::subheadline);
    const double lineHeight = ui::paint::lineHeight(lineFont);
    ui::paint::drawTextLine(painter, QRectF(r.left() + kBudgetTileSide, y, content.width(), lineHeight), amountText(),
                            lineFont, ctx.color(T::inkSecondary()), Qt::AlignLeading | Qt::AlignVCenter, 0.8);

    // The pace pill rests on the bottom edge.
    const QString pill = paceText();
    // A pace text wider than the tile's content is held to that width, so the pill never sticks
    // out over the padding.
    const double pillWidth = std::min(budgetPillWidth(pill), content.width());
    const double pillHeight = budgetPillHeight(pill);
    const QRectF pillRect(content.left(), content.bottom() - pillHeight, pillWidth, pillHeight);
    // The pill takes the ring's pace colour, while the percentage turns red by isOver; the two are
    // separate judgements and can differ.
    paintBudgetPill(painter, mirrored(pillRect), pill, pace);
}

// ---- BudgetPage

BudgetPage::BudgetPage(app::BudgetActions& budgets, app::WindowNavigation& navigation, app::AppEvents& events,
                       app::DocumentView& store, QWidget* parent)
    : PageScaffold(localize(u"budget.title"), navigation, events, parent), m_budgets(budgets), m_navigation(navigation),
      m_events(events), m_store(store),
      m_period(model::budgets::BudgetPeriod::containing(store.dayClock().today(), BudgetCycle::monthly))
{
    setObjectName(QStringLiteral("page.budget"));
    // The header comes before the first refresh, which already writes into its pickers and the
    // navigator. The body's layout has to exist by then for the same reason.
    buildHeader();
    m_body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    addContent(m_body, 1);
    followWhileShown(this, &store, {&app::DocumentView::stateChanged, &app::DocumentView::fxRevisionChanged},
                     [this] { refresh(); });
    // The tiles, labels and menus hold finished texts, so a change of language calls for a full
    // refresh and not just a repaint.
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, &BudgetPage::refresh);
    refresh();
}

QDate BudgetPage::today() const { return m_store.dayClock().today(); }

void BudgetPage::buildHeader()
{
    QStringList titles;
    for (BudgetCycle c : model::budgets::allBudgetCycles) titles.append(model::budgets::budgetCycleTitle(c, locale::LanguageStore::shared().language()));
    m_cycles = new ui::GlassSegmented(titles, {}, this);
    m_cycles->setObjectName(QStringLiteral("budgetCycles"));
    // The clamp turns an index of -1 into 0 and one past the end into 4. The upper bound is
    // written out, so it has to follow the length of allBudgetCycles if that changes.
    connect(m_cycles, &ui::GlassSegmented::activated, this,
            [this](int index) { selectCycle(model::budgets::allBudgetCycles[std::size_t(std::clamp(index, 0, 4))]); });
    addTrailing(m_cycles);

    m_cycleMenu = new QMenu(this);
    m_cycleMenu->setObjectName(QStringLiteral("budgetCycleMenu"));
    m_cycleMenuButton = new ui::CapsuleMenu(QString(), m_cycleMenu, this);
    m_cycleMenuButton->setObjectName(QStringLiteral("budgetCycleMenuButton"));
    m_cycleMenuButton->hide();
    addTrailing(m_cycleMenuButton);

    m_navigator = new ui::PeriodNavigator(QString(), true, this);
    m_navigator->setObjectName(QStringLiteral("budgetPeriodNavigator"));
    m_periodMenu = new QMenu(this);
    m_periodMenu->setObjectName(QStringLiteral("budgetPeriodMenu"));
    m_periodButton = new ui::PullDownButton(QString(), m_periodMenu, {13.5, 9.5, 9, 28, false}, m_navigator);
    m_periodButton->setObjectName(QStringLiteral("budgetPeriodButton"));
    m_navigator->setMenu(m_periodButton);
    connect(m_navigator, &ui::PeriodNavigator::previousRequested, this, [this] { shiftPeriod(-1); });
    connect(m_navigator, &ui::PeriodNavigator::nextRequested, this, [this] { shiftPeriod(1); });
    addTrailing(m_navigator);

    m_setBudget = new ui::GlassCircleButton(QStringLiteral("slider.horizontal.3"), localize(u"budget.setBudget"), 34, this);
    m_setBudget->setObjectName(QStringLiteral("budgetSetButton"));
    connect(m_setBudget, &QAbstractButton::clicked, this, &BudgetPage::presentSetBudget);
    addTrailing(m_setBudget);
}

void BudgetPage::selectCycle(BudgetCycle cycle)
{
    // A new cycle starts again at the period around today; the place reached in the previous cycle
    // is not carried over.
    m_period = model::budgets::BudgetPeriod::containing(today(), cycle);
    refresh();
}

void BudgetPage::shiftPeriod(int steps)
{
    // The step is a whole period of the current cycle, -1 for the previous and 1 for the next, so
    // the cycle itself is left as it is.
    m_period = m_period.shifted(steps);
    refresh();
}

void BudgetPage::selectPeriod(const model::budgets::BudgetPeriod& period)
{
    m_period = period;
    refresh();
}

void BudgetPage::presentSetBudget()
{
    // The header's button, the empty state's button and each tile's menu arrive here, so a further
    // request while a sheet exists is dropped instead of stacking a second one.
    if (m_sheet) return;
    // The sheet receives the period shown at this moment.
    m_sheet = new SetBudgetSheet(m_budgets, m_events, m_store, m_period, this);
    m_sheet->present();
}

void BudgetPage::openCategory(const QString& key)
{
    // The sheet reads the hand-over when it is made, so it goes first.
    m_navigation.setPendingBudgetPeriod(app::PendingBudgetPeriod{key, m_period});
    m_navigation.setSheet(app::SheetRoute::budgetCategory(key));
}

SetBudgetSheet* BudgetPage::setBudgetSheet() const { return m_sheet.data(); }

QList<BudgetCategoryTile*> BudgetPage::categoryTiles() const
{
    // Read from the widget tree at each call, so no list of tiles has to be kept in step with the
    // rebuilt body.
    return m_body->findChildren<BudgetCategoryTile*>();
}

QStringList BudgetPage::summaryTexts() const
{
    // Grouped by kind and not by position: percentages, figures, pace texts, then the note on a
    // derived budget. Figures and notes are found by object name, so renaming one where it is made
    // silently drops its text here.
    QStringList texts;
    for (const auto* gauge : m_body->findChildren<BudgetGaugeView*>()) texts.append(gauge->percentText());
    for (const auto* figure : m_body->findChildren<ui::AnimatedNumber*>(QStringLiteral("summaryFigure"))) texts.append(figure->text());
    for (const auto* pill : m_body->findChildren<ui::StatusPill*>()) texts.append(pill->text());
    for (const auto* label : m_body->findChildren<QLabel*>(QStringLiteral("derivedNote"))) texts.append(label->text());
    return texts;
}

void BudgetPage::resizeEvent(QResizeEvent* event)
{
    PageScaffold::resizeEvent(event);
    // Narrow below 760, or wherever the wide header would not fit: its period keeps the room of
    // the widest period's name, so that nothing in it moves as the cycle and period change.
    setCompact(width() < std::max(kCompactHeaderBelow, wideHeaderWidth()));
}

int BudgetPage::wideHeaderWidth() const
{
    // The toolbar as it stands, with the wide cycle picker in place of the narrow one.
    int wide = titleView()->parentWidget()->sizeHint().width();
    // Swapping in the wide picker gives the same width in both states; measuring the bare toolbar
    // would make the header flip back and forth. If the narrow toolbar takes 700, its button 100
    // and the wide picker 320, the result is 920, so a page 900 wide stays narrow.
    if (m_compact) wide += m_cycles->sizeHint().width() - m_cycleMenuButton->sizeHint().width();
    return wide;
}

void BudgetPage::setCompact(bool compact)
{
    // Resizing calls this continually, and most calls change nothing; leaving early spares the
    // toolbar a new layout each time.
    if (compact == m_compact) return;
    m_compact = compact;
    m_cycles->setVisible(!compact);
    m_cycleMenuButton->setVisible(compact);
}

void BudgetPage::rebuildPeriodMenu()
{
    // The picker's index is the cycle's place in allBudgetCycles, the order its titles were added
    // in and the one its click handler reads back.
    m_cycles->setSelection(int(std::find(model::budgets::allBudgetCycles.begin(), model::budgets::allBudgetCycles.end(), m_period.cycle) -
                               model::budgets::allBudgetCycles.begin()));
    // The menus are emptied and refilled on each refresh, because both the tick and the titles
    // depend on the current period and language. The choices are captured by value, as they
    // outlive the loop that makes them.
    m_cycleMenu->clear();
    for (BudgetCycle c : model::budgets::allBudgetCycles)
        ui::addMenuChoice(m_cycleMenu, model::budgets::budgetCycleTitle(c, locale::LanguageStore::shared().language()), c == m_period.cycle, [this, c] { selectCycle(c); });
    m_cycleMenuButton->setTitle(model::budgets::budgetCycleTitle(m_period.cycle, locale::LanguageStore::shared().language()));

    // The header keeps its geometry whatever the cycle and the period: the buttons keep the room
    // of their widest titles, so nothing beside them moves under the pointer.
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    QStringList cycleTitles;
    for (BudgetCycle c : model::budgets::allBudgetCycles) cycleTitles.append(model::budgets::budgetCycleTitle(c, locale::LanguageStore::shared().language()));
    m_cycleMenuButton->setReservedTitles(cycleTitles);
    m_periodButton->setReservedTitles(model::budgets::BudgetPeriod::labelsOfYear(today().year(), language));
    const QString label = m_period.label(language);
    m_navigator->setTitle(label);
    m_periodButton->setTitle(label);
    m_periodMenu->clear();
    // Before a document is there the state is null, and the choices are then worked out from an
    // empty list of budgets.
    const QList<model::Budget> budgets = m_store.state() ? m_store.state()->budgets : QList<model::Budget>();
    for (const model::budgets::BudgetPeriod& choice : model::budgets::periodChoices(m_period, budgets, today()))
        ui::addMenuChoice(m_periodMenu, choice.label(locale::LanguageStore::shared().language()), choice == m_period, [this, choice] { selectPeriod(choice); });
    ui::fitMenuTitles(m_periodMenu);
}

void BudgetPage::refresh()
{
    // One snapshot of the rates serves the months, the rows and the figures, so a change of rates
    // in between cannot mix two sets of rates in one total.
    const auto rates = currency::FxContext::shared().snapshot();
    // Only the period's months are read (their slice is kept), not every row of the document.
    model::spending::KeptSpending& spending = m_store.kept().of<model::spending::KeptSpending>();
    const auto& document = m_store.state();
    const QList<model::spending::SpendingDisplayEntry> rows = spending.slice(
        document, rates,
        {model::budgets::periodMonths(m_period, spending.months(document, rates)), std::nullopt, model::SpendingType::expense, false});
    // The order matters from here on: the daily figures are computed from m_figures, and the
    // body's builders read both members instead of taking arguments.
    m_figures = model::budgets::BudgetFigures::make(m_store.state(), rows, m_period, today(), *rates, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
    m_daily = model::budgets::dailyFigures(m_figures, m_period, today());
    rebuildPeriodMenu();

    // The body is made anew; the old one goes once its events are done (a tile's menu may be
    // the reason for this refresh).
    ui::retireLayoutItems(m_bodyLayout, ui::RetiredWidgets::leaveParent);
    // Without a budget the body is just the empty state. The header has been updated already, so
    // another cycle or period can still be picked from here.
    if (!m_figures.hasBudget) {
        m_bodyLayout->addWidget(makeEmptyState());
        return;
    }
    auto* content = new QWidget(m_body);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::l);
    column->addWidget(makeSummaryRow());
    column->addSpacing(T::spacing::xs);
    column->addWidget(new ui::SectionHeading(localize(u"mac.categories"), nullptr, content));
    column->addWidget(makeCategorySection());
    column->addStretch(1);
    m_bodyLayout->addWidget(content);
}

QWidget* BudgetPage::makeEmptyState()
{
    auto* empty = new QWidget(m_body);
    empty->setObjectName(QStringLiteral("budgetEmptyState"));
    empty->setMinimumHeight(T::budgets::emptyMinHeight);
    auto* column = new QVBoxLayout(empty);
    column->setSpacing(T::spacing::ml);
    // This stretch and the one at the end share the spare height equally, which keeps the group in
    // the middle of the page.
    column->addStretch(1);
    auto* icon = new ui::IconTile(QStringLiteral("gauge.with.dots.needle.67percent"), T::inkSecondary(),
                                  T::budgets::emptyTileSide, T::budgets::emptyTileRadius, empty);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(T::spacing::xs);
    auto* title = new ui::ThemedLabel(localize(u"budget.emptyTitle", {{u"cycle", cycleTitleLower(m_period.cycle)}}), 20,
                                      FontWeight::bold, T::inkPrimary(), ui::TextLines::single, empty);
    title->setObjectName(QStringLiteral("budgetEmptyTitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* body = new ui::ThemedLabel(localize(u"budget.emptyBody"), T::typeSize::body, FontWeight::regular,
                                     T::inkSecondary(), ui::TextLines::wrapped, empty);
    body->setAlignment(Qt::AlignCenter);
    body->setMaximumWidth(T::budgets::emptyBodyMaxWidth);
    column->addWidget(body, 0, Qt::AlignHCenter);
    column->addSpacing(T::spacing::m);
    auto* button = new ui::PNCapsuleButton(localize(u"budget.setBudget"), {}, empty);
    button->setObjectName(QStringLiteral("budgetEmptySetButton"));
    connect(button, &QAbstractButton::clicked, this, &BudgetPage::presentSetBudget);
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return empty;
}

QWidget* BudgetPage::makeSummaryRow()
{
    auto* row = new BudgetWidthHost(m_body);
    row->setObjectName(QStringLiteral("budgetSummaryRow"));
    std::vector<double> trailing;
    // One width for each tile that follows the summary card, in the order they are added below:
    // two when money is left to spend by the day, one for an average, and none otherwise, when the
    // card stands alone. A tile added to a branch needs its width here.
    if (m_daily.kind == model::budgets::DailyFigures::Kind::safeToSpend) trailing = {270, 215};
    if (m_daily.kind == model::budgets::DailyFigures::Kind::average) trailing = {270};
    auto* layout = new ui::LeadRow(ui::geometry::LeadRowParams{trailing, 430, 12}, row);
    layout->addWidget(makeSummaryCard());
    if (m_daily.kind == model::budgets::DailyFigures::Kind::safeToSpend) {
        layout->addWidget(new SafeToSpendTile(currency::formatMoney(m_daily.perDay), row));
        auto* days = new SummarySideTile(row);
        days->setObjectName(QStringLiteral("daysLeftTile"));
        days->column()->addWidget(budgetCaption(localize(u"budget.daysLeft"), days));
        auto* figure = new ui::Figure(QString::number(m_daily.daysLeft), 30, days);
        figure->setObjectName(QStringLiteral("daysLeftFigure"));
        days->column()->addWidget(figure);
        days->column()->addWidget(budgetCaption(
            localize(u"budget.ofTotal",
                     {{u"total", localize(u"cards.billedAfterDays", {{u"count", qint64(m_daily.dayCount)}})}}),
            days));
        days->column()->addSpacing(T::spacing::ml);
        const int passed = m_daily.dayCount - m_daily.daysLeft;
        // The bar shows the time gone by, not the time left: with 12 of 30 days left, 18 have
        // passed and it fills to 0.6. The divisor is at least 1, so a period of zero days does not
        // divide by zero.
        days->column()->addWidget(new ui::LineBar(double(passed) / std::max(m_daily.dayCount, 1), T::inkSecondary(),
                                                  T::budgets::daysBarThickness, days));
        layout->addWidget(days);
    } else if (m_daily.kind == model::budgets::DailyFigures::Kind::average) {
        auto* average = new SummarySideTile(row);
        average->setObjectName(QStringLiteral("averageTile"));
        average->column()->addWidget(budgetCaption(localize(u"mac.budgetAvgPerDay"), average));
        average->column()->addLayout(perDayRow(currency::formatMoney(m_daily.perDay), T::inkSecondary(), average));
        layout->addWidget(average);
    }
    return row;
}

QWidget* BudgetPage::makeSummaryCard()
{
    const model::budgets::BudgetFigures& f = m_figures;
    // The pace is judged on the totals of all categories, so it can differ from the pace on a
    // single tile.
    const auto pace = model::budgets::pace(f.spent, f.budget, m_period, today());
    // The same rule as a tile's isOver: exactly used up counts as over, and without a budget
    // nothing does.
    const bool over = f.budget > 0 && f.spent >= f.budget;

    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::block);
    auto* row = new QHBoxLayout;
    row->setSpacing(T::spacing::xxl);
    auto* gauge = new BudgetGaugeView(kSummaryGaugeSize, kSummaryGaugeLine, 24, inner);
    gauge->setValue(f.budget > 0 ? f.spent / f.budget : 0, paceColor(pace), over);
    // The order of these steps carries the movement: the new share is set, the spring starts from
    // the remembered one, and only then is the memory overwritten. After 0.4, a new share of 0.55
    // springs from 0.4 and leaves 0.55 for next time. Stored earlier, it would equal itself and
    // nothing would move. The first gauge has no predecessor and stands still.
    if (m_shownGaugeShare) gauge->springFrom(*m_shownGaugeShare);
    m_shownGaugeShare = gauge->fraction();
    row->addWidget(gauge, 0, Qt::AlignVCenter);

    auto* figures = new QVBoxLayout;
    figures->setSpacing(T::spacing::xxs);
    figures->addWidget(budgetCaption(localize(u"budget.leftToSpend"), inner));
    // What is left stops at zero: 620 spent of 500 shows 0 here and not -120. The overspending is
    // still readable from the line below, which gives both amounts.
    auto* left = new ui::Figure(currency::formatMoney(std::max(f.budget - f.spent, 0.0)), 30, inner);
    left->setObjectName(QStringLiteral("summaryFigure"));
    figures->addWidget(left);
    auto* line = new ui::AnimatedNumber(localize(u"budget.ofTotal", {{u"total", currency::formatMoney(f.budget)}}) +
                                            QStringLiteral(" \u00B7 ") +
                                            localize(u"budget.spentLabel", {{u"spent", currency::formatMoney(f.spent)}}),
                                        inner);
    line->setObjectName(QStringLiteral("summaryFigure"));
    line->setTextFont(ui::kitFont(T::typeSize::subheadline));
    line->setColor(T::inkSecondary());
    line->setMinimumScale(0.8);
    figures->addWidget(line);
    figures->addSpacing(T::spacing::s);
    auto* pill = new ui::StatusPill(model::budgets::budgetPaceText(pace, f.spent, f.budget, locale::LanguageStore::shared().language()), paceColor(pace), inner);
    pill->setObjectName(QStringLiteral("summaryPace"));
    figures->addWidget(pill, 0, Qt::AlignLeading);
    // Set when the budget comes from another cycle's; the note then names that cycle, so the
    // amount can be traced.
    if (f.derivedFrom) {
        figures->addSpacing(T::spacing::xs);
        auto* note = budgetNote(localize(u"mac.budgetFromCycle", {{u"cycle", cycleTitleLower(*f.derivedFrom)}}), inner);
        note->setObjectName(QStringLiteral("derivedNote"));
        figures->addWidget(note);
    }
    row->addLayout(figures, 1);
    column->addLayout(row);
    // A single currency would fill the whole bar and say nothing, so the note needs at least two.
    if (f.currencies.size() >= 2) column->addWidget(makeCurrencyNote());

    auto* card = new ui::Tile(inner, T::tile::padding, T::surfaceCard::radius, false, m_body);
    card->setObjectName(QStringLiteral("budgetSummaryCard"));
    return card;
}

QWidget* BudgetPage::makeCurrencyNote()
{
    // Made without a parent; the summary card's layout adopts it when the caller adds it.
    auto* note = new QWidget;
    note->setObjectName(QStringLiteral("budgetCurrencyNote"));
    auto* column = new QVBoxLayout(note);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::s);
    QStringList codes;
    QList<double> values;
    QStringList labels;
    // The three lists run in parallel: position i is the same currency in the codes that pick the
    // colours, the values that size the bar and the symbols named in the text. Skipping an entry
    // in one of them would shift the others.
    for (const auto& c : m_figures.currencies) {
        codes.append(c.code);
        values.append(c.value);
        labels.append(currency::currencySymbol(c.code));
    }
    const QStringList pool = model::currency::availableCurrencyCodes(
        m_store.state(), app::currentDisplayCodes(), app::loadAddedCurrencyCodes());
    column->addWidget(new ui::CurrencyShareBar(values, ui::currencyColors(codes, pool, currency::displayCurrencyCode().toUpper()), note));
    auto* text = budgetNote(localize(u"budget.fromCurrencies", {{u"currencies", labels.join(QStringLiteral(", "))}}), note);
    text->setObjectName(QStringLiteral("budgetCurrencyText"));
    column->addWidget(text);
    return note;
}

QWidget* BudgetPage::makeCategorySection()
{
    // A budget may exist while no category has a row, for instance when just a total is set; a
    // tile with a text then takes the grid's place.
    if (m_figures.rows.isEmpty()) {
        auto* label = new ui::ThemedLabel(localize(u"budget.emptyBody"), T::typeSize::body, FontWeight::regular,
                                          T::inkSecondary(), ui::TextLines::wrapped);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumHeight(T::budgets::emptyLabelMinHeight);
        auto* tile = new ui::Tile(label, T::tile::padding, T::surfaceCard::radius, false, m_body);
        tile->setObjectName(QStringLiteral("budgetNoCategoryTile"));
        return tile;
    }
    auto* grid = new BudgetWidthHost(m_body);
    grid->setObjectName(QStringLiteral("budgetCategoryGrid"));
    auto* layout = new ui::EvenGrid(ui::geometry::EvenGridParams{kBudgetTileMinWidth, 12, 4, false}, grid);
    for (const model::budgets::BudgetFigures::Row& row : m_figures.rows) {
        auto* tile = new BudgetCategoryTile(row, grid);
        // A category shown before springs from its last share, even one from another period or
        // cycle; one seen for the first time has no entry and appears at rest. Entries of
        // categories that drop out are kept, so they spring from their old share when they return.
        if (const auto shown = m_shownShares.constFind(row.key); shown != m_shownShares.cend()) tile->springFrom(*shown);
        // Comes after the lookup, which would otherwise find the new share and never start a
        // spring.
        m_shownShares.insert(row.key, tile->share());
        // Copied for the click handler: `row` refers into m_figures, which the next refresh
        // replaces.
        const QString key = row.key;
        connect(tile, &QAbstractButton::clicked, this, [this, key] { openCategory(key); });
        connect(tile, &BudgetCategoryTile::setBudgetRequested, this, &BudgetPage::presentSetBudget);
        layout->addWidget(tile);
    }
    return grid;
}

}  // namespace pennrook::features::budgets

#include "moc_BudgetPage.cpp"
