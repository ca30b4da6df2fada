/*
 * Shows one budget category in a sheet: a summary, an over-budget notice, a trend by month and a
 * breakdown into subcategories with their transactions. The content comes out of rebuild(), which
 * derives the figures from the store into members and then replaces the content widget; new data,
 * new exchange rates or another year or month run it again. What has to outlive those widgets,
 * such as the chosen year and period, the opened labels and the last gauge share, is kept in the
 * sheet itself. Opening a subcategory skips the rebuild and alters the existing widgets in place.
 */
#include "features/budgets/BudgetCategoryDetail.h"

#include "interface/CurrentChoices.h"
#include "interface/AppEvents.h"
#include "interface/DocumentView.h"
#include "interface/WindowNavigation.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "features/budgets/BudgetComponents.h"
#include "features/budgets/BudgetTrendBars.h"
#include "locale/AmountDisplayStore.h"
#include "locale/FigureTexts.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/budgets/BudgetLabels.h"
#include "model/document/KeptResultsOwner.h"
#include "model/document/AppData.h"
#include "model/spending/KeptSpending.h"
#include "model/categories/CategoryStyle.h"
#include "model/categories/SubcategoryStyle.h"
#include "ui/KitPainter.h"
#include "ui/Motion.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/entry/EntryReveal.h"
#include "ui/Typography.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/MenuChoice.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryHints.h"
#include "ui/page/TransactionFormParts.h"
#include "ui/tokens/Budgets.h"

#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtGui/QShortcut>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::features::budgets {

namespace T = ui::DesignTokens;
namespace BD = model::budgets;
using locale::localize;
using ui::FontWeight;

namespace {

constexpr double kDetailRowInset = T::budgets::detailRowInset;
constexpr double kDetailLineInset = T::budgets::detailLineInset;
constexpr double kSubcategoryRowMinHeight = T::budgets::subcategoryRowMinHeight;
constexpr double kShareBadgeHeight = T::budgets::shareBadgeHeight;
constexpr double kShareBadgeMinWidth = T::budgets::shareBadgeMinWidth;

// A pending hand-over counts only if it was left for this same category; with none, or one for
// another key, the sheet opens on the monthly period containing today. The hand-over is only read
// here and stays pending until releaseHandover() clears it, so an opener has to set it before the
// sheet is constructed.
model::budgets::BudgetPeriod detailOpeningPeriod(const app::WindowNavigation& model, const QString& key, QDate today)
{
    if (const auto& pending = model.pendingBudgetPeriod(); pending && pending->categoryKey == key)
        return pending->period;
    return model::budgets::BudgetPeriod::containing(today, model::budgets::BudgetCycle::monthly);
}

// The rounded card behind the subcategory lines.
class DetailRowsCard : public QWidget {
public:
    explicit DetailRowsCard(QWidget* parent) : QWidget(parent), m_column(new QVBoxLayout(this))
    {
        // Margins stand at the sides only and the spacing is zero, so headers and line lists meet
        // without gaps; the transaction lines paint their own dividers.
        m_column->setContentsMargins(int(kDetailRowInset), 0, int(kDetailRowInset), 0);
        m_column->setSpacing(0);
        ui::followTheme(this);
    }
    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        ui::paintSurface(*this, T::surfaceCard::radius, T::surface());
    }

private:
    QVBoxLayout* m_column;
};

// The notice of a running period over its budget, on a red tint.
class OverBudgetNotice : public QWidget {
public:
    OverBudgetNotice(const QString& text, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("overBudgetNotice"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(T::spacing::xl, T::spacing::l, T::spacing::xl, T::spacing::l);
        row->setSpacing(T::budgets::noticeSpacing);
        auto* icon = new QWidget(this);
        // An empty widget that keeps the symbol's place in the layout; paintEvent() draws the
        // symbol over its geometry. Both work from the same scaled symbol size, so a change to one
        // has to be made to the other, and rounding up keeps the place from being smaller than the
        // symbol's box.
        icon->setFixedSize(int(std::ceil(ui::symbolBoxSize(ui::scaledSize(T::budgets::noticeSymbolSize)))), int(std::ceil(ui::symbolBoxSize(ui::scaledSize(T::budgets::noticeSymbolSize)))));
        m_icon = icon;
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* label = new BudgetParagraph(text, 13.5, T::inkPrimary(), this);
        row->addWidget(label, 1);
        ui::followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        // Resolved at each paint instead of being stored, so the tint and the symbol share the red
        // of the theme in force at that moment.
        const QColor red = ctx.color(T::negative());
        ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()), T::surfaceCard::radius), ui::withOpacity(red, T::budgets::noticeTintOpacity));
        ui::paintSymbol(painter, QRectF(m_icon->geometry()), QStringLiteral("exclamationmark.triangle.fill"),
                        ui::scaledSize(T::budgets::noticeSymbolSize), FontWeight::regular, red);
    }

private:
    QWidget* m_icon;
};

// A label over a value, for the bottom row of the summary.
QWidget* detailStatTile(const QString& label, const QString& value, const QString& name, QWidget* parent)
{
    // The caller's name goes on the tile, while the number inside has the same object name in each
    // tile. A figure is therefore found through its tile, not by the number's name alone.
    auto* tile = new QWidget(parent);
    tile->setObjectName(name);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::xxs);
    column->addWidget(new ui::KitLabel(label, T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(), tile));
    auto* number = new ui::AnimatedNumber(value, tile);
    number->setObjectName(QStringLiteral("statValue"));
    number->setTextFont(ui::kitFont(T::budgets::statValueSize, FontWeight::semibold));
    number->setColor(T::inkPrimary());
    number->setMinimumScale(0.8);
    column->addWidget(number);
    return tile;
}

}  // namespace

// ---- BudgetTransactionLine

BudgetTransactionLine::BudgetTransactionLine(const model::spending::SpendingDisplayEntry& entry, bool income, QDate today,
                                             QWidget* parent)
    : ui::KitButton(parent), m_entry(entry), m_income(income)
{
    setObjectName(QStringLiteral("budgetTransaction:") + entry.id());
    const auto description = entry.description();
    // An entry with no description, or an empty one, is titled with its category's label, looked
    // up as income or expense to match the sheet.
    m_title = description && !description->isEmpty()
                  ? *description
                  : model::categories::categoryStyle(income ? model::SpendingType::income : model::SpendingType::expense, entry.category(), locale::LanguageStore::shared().language(), app::currentCategoryLooks()).label;
    m_subtitle = locale::relativeDayLabel(entry.date().left(10), today, locale::LanguageStore::shared().language());
    if (entry.isCard()) m_subtitle += QStringLiteral(" \u00B7 ") + entry.cardName();
    setLabel(localize(u"spending.transactionDetail"));
    // The texts are painted, not held in child labels, so an assistive client learns them only
    // from this name: title, subtitle and amount in that order.
    setAccessibleName(m_title + QStringLiteral(", ") + m_subtitle + QStringLiteral(", ") + currency::formatMoney(entry.amount));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

// The height is one pixel for the divider, 8 of padding, the title, a gap of 1, the subtitle and 8
// of padding. With a title of 20 and a subtitle of 16 that makes 54. paintButton() repeats these
// figures as a content top of 9 and a height less 17, here 37 = 20 + 1 + 16, so the two have to
// change together.
QSize BudgetTransactionLine::sizeHint() const
{
    const double title = ui::paint::lineHeight(ui::kitFont(T::typeSize::body));
    const double subtitle = ui::paint::lineHeight(ui::kitFont(T::typeSize::footnote));
    return {300, int(std::ceil(1 + 8 + title + 1 + subtitle + 8))};
}

// Boxes are laid out as if for left-to-right and pass through mirrored() just before drawing, so
// the arithmetic is written once for both directions.
void BudgetTransactionLine::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const bool rtl = ctx.rightToLeft();
    const QRectF r(rect());
    // Flips a box about the row's middle: in a row 300 wide, a box from 10 to 60 lands at 240 to
    // 290. Only the place changes, not the drawing inside, which is why the chevron is also given
    // the direction.
    const auto mirrored = [&](const QRectF& box) {
        return rtl ? QRectF(r.width() - box.right(), box.top(), box.width(), box.height()) : box;
    };
    painter.fillRect(mirrored(QRectF(kDetailLineInset, 0, r.width() - kDetailLineInset, 1)), ctx.color(T::divider()));
    // The pressed fill starts one pixel down so that the divider above it stays visible.
    if (isDown()) painter.fillRect(r.adjusted(0, 1, 0, 0), ctx.color(T::hoverFill()));
    const QRectF content(kDetailLineInset, 9, r.width() - kDetailLineInset, r.height() - 17);
    const QFont amountFont = ui::kitFont(T::typeSize::body, FontWeight::medium);
    const QString amount = currency::formatMoney(m_entry.amount);
    const double amountWidth = ui::paint::textWidth(amountFont, amount);
    const double chevron = 12;
    const QColor amountColor = ctx.color(m_income && locale::AmountDisplayStore::shared().colorCodeAmounts() ? T::info()
                                                                                                           : T::inkPrimary());
    // The title gets what the amount and chevron leave. With a content width of 280 and an amount
    // of 60 it is 280 - 60 - 12 - 32 = 176, while the amount starts at 280 - 12 - 12 - 60 = 196,
    // which leaves a gap of 20. The floor of zero keeps a long amount in a narrow row from giving
    // a negative width.
    const double textWidth = std::max(0.0, content.width() - amountWidth - chevron - 12 - 12 - 8);
    const QFont titleFont = ui::kitFont(T::typeSize::body);
    const QFont subtitleFont = ui::kitFont(T::typeSize::footnote);
    const double titleHeight = ui::paint::lineHeight(titleFont);
    ui::paint::drawTextLine(painter, mirrored(QRectF(content.left(), content.top(), textWidth, titleHeight)), m_title,
                            titleFont, ctx.color(T::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
    ui::paint::drawTextLine(painter,
                            mirrored(QRectF(content.left(), content.top() + titleHeight + 1, textWidth,
                                            ui::paint::lineHeight(subtitleFont))),
                            m_subtitle, subtitleFont, ctx.color(T::inkSecondary()), Qt::AlignLeading | Qt::AlignVCenter);
    const QRectF chevronRect(content.right() - chevron, content.top(), chevron, content.height());
    ui::paintSymbolForDirection(painter, mirrored(chevronRect), QStringLiteral("chevron.forward"),
                                ui::scaledSize(T::budgets::rowChevronSize),
                                FontWeight::semibold, ctx.color(T::inkSecondary()),
                                rtl ? Qt::RightToLeft : Qt::LeftToRight);
    const QRectF amountRect(chevronRect.left() - 12 - amountWidth, content.top(), amountWidth, content.height());
    ui::paint::drawTextLine(painter, mirrored(amountRect), amount, amountFont, amountColor, Qt::AlignTrailing | Qt::AlignVCenter);
}

// ---- SubcategoryRowHeader

SubcategoryRowHeader::SubcategoryRowHeader(const QString& categoryKey, const BD::SubcategoryRow& row,
                                           double breakdownTotal, QWidget* parent)
    : ui::KitButton(parent), m_row(row),
      m_icon(row.other ? QStringLiteral("ellipsis") : model::categories::subcategoryIcon(categoryKey, row.label, app::currentCategoryLooks())),
      m_color(row.other ? T::inkSecondary() : features::transactions::adaptive(model::categories::subcategoryColor(categoryKey, row.label, app::currentCategoryLooks()))),
      m_shareValue(BD::subcategoryShare(row.total, breakdownTotal)),
      m_share(BD::subcategoryShareText(row.total, breakdownTotal)), m_count(BD::transactionCountText(row.entries.size())),
      m_turn(new ui::Motion(this, T::disclosureSpring()))
{
    // The share is held twice: as a number, which picks the badge's colour, and as the text shown
    // in it. Row, texts and colour are fixed at construction, so new figures need a new header,
    // which a rebuild of the sheet makes.
    setObjectName(QStringLiteral("subcategoryRow:") + row.label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    setAccessibleName(row.label + QStringLiteral(", ") + m_count + QStringLiteral(", ") +
                      currency::formatMoney(row.total) + QStringLiteral(", ") + m_share);
}

// Setting the state it already has does nothing, so a repeated call does not restart the turn.
// m_open changes before the motion starts because paintButton() picks the direction of the turn
// from it.
void SubcategoryRowHeader::setOpen(bool open, bool animated)
{
    if (open == m_open) return;
    m_open = open;
    if (animated) m_turn->start();
    update();
}

QSize SubcategoryRowHeader::sizeHint() const
{
    const double lines = ui::paint::lineHeight(ui::kitFont(T::typeSize::body)) + 1 +
                         ui::paint::lineHeight(ui::kitFont(T::typeSize::footnote));
    // The minimum height holds until the two text lines, their gap of 1 and 18 of padding need
    // more, as they do with larger text.
    return {300, int(std::ceil(std::max(kSubcategoryRowMinHeight, lines + 18)))};
}

// Places the parts inward from the trailing end and gives the name and count the room that
// remains. Amount, badge and chevron keep their full widths; the name and count are what gives way
// in a narrow sheet.
void SubcategoryRowHeader::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const bool rtl = ctx.rightToLeft();
    const QRectF r(rect());
    const auto mirrored = [&](const QRectF& box) {
        return rtl ? QRectF(r.width() - box.right(), box.top(), box.width(), box.height()) : box;
    };
    const bool hasEntries = !m_row.entries.isEmpty();
    // Icon tile.
    constexpr double side = T::budgets::rowTileSide;
    const QRectF tile(0, r.center().y() - side / 2, side, side);
    const QColor tint = ctx.color(m_color);
    ui::paint::fillPath(painter, ui::paint::continuousRect(mirrored(tile), T::budgets::rowTileRadius),
                        ui::withOpacity(tint, T::iconTile::tintOpacity));
    ui::paintSymbol(painter, mirrored(tile), m_icon, ui::scaledSize(side * T::iconTile::symbolShare), FontWeight::semibold,
                    tint);

    // Chevron, share badge and amount from the trailing end.
    const double chevronWidth = T::budgets::rowChevronWidth;
    // The running edge for the parts that follow: each takes its own width and a gap of 12 off it.
    // From 380, a badge of 48 starts at 320 and an amount of 70 at 238.
    double right = r.width() - chevronWidth;
    // Opacity, shift and rotation are meant for the chevron alone; without the restore() below,
    // the badge and texts would be drawn faded and turned as well.
    painter.save();
    // A row without entries cannot be opened, so its chevron is faint and does not turn.
    painter.setOpacity(hasEntries ? 1.0 : 0.3);
    const QRectF chevronRect = mirrored(QRectF(right, 0, chevronWidth, r.height()));
    const double chevronSize = ui::scaledSize(T::budgets::rowChevronSize);
    const double chevronBox = ui::symbolBoxSize(chevronSize);
    // Moving the origin to the chevron's centre makes it turn about its own middle. The box is
    // mirrored beforehand, so the rotation works alike in both directions.
    painter.translate(chevronRect.center());
    // Opening turns from 0 to 180 degrees and closing from 180 back to 0. At a progress of 1 the
    // chevron thus rests at 180 when open and at 0 when closed.
    if (hasEntries) painter.rotate(ui::blend(m_open ? 0 : 180, m_open ? 180 : 0, m_turn->progress()));
    ui::paintSymbol(painter, QRectF(-chevronBox / 2, -chevronBox / 2, chevronBox, chevronBox), QStringLiteral("chevron.down"),
                    chevronSize, FontWeight::semibold, ctx.color(T::inkSecondary()));
    painter.restore();

    const QFont badgeFont = ui::kitFont(T::typeSize::footnote, FontWeight::semibold);
    // The badge is as wide as its text plus 12, but not under the minimum, so short shares get
    // badges of equal width.
    const double badgeWidth = std::max(kShareBadgeMinWidth, ui::paint::textWidth(badgeFont, m_share) + 12);
    right -= 12 + badgeWidth;
    const QColor heat = ctx.color(ui::shareColor(m_shareValue));
    const QRectF badge = mirrored(QRectF(right, r.center().y() - kShareBadgeHeight / 2, badgeWidth, kShareBadgeHeight));
    ui::paint::fillPath(painter, ui::paint::capsule(badge), ui::withOpacity(heat, 0.16));
    ui::paint::drawTextLine(painter, badge, m_share, badgeFont, heat, Qt::AlignCenter);

    const QFont amountFont = ui::kitFont(T::typeSize::body, FontWeight::semibold);
    const QString amount = currency::formatMoney(m_row.total);
    const double amountWidth = ui::paint::textWidth(amountFont, amount);
    right -= 12 + amountWidth;
    // A total of zero or below is drawn in the secondary ink, so rows without spending step back.
    ui::paint::drawTextLine(painter, mirrored(QRectF(right, 0, amountWidth, r.height())), amount, amountFont,
                            ctx.color(m_row.total > 0 ? T::inkPrimary() : T::inkSecondary()),
                            Qt::AlignTrailing | Qt::AlignVCenter);

    // Name and count.
    const double left = 32 + 12;
    // The text begins at 44 and ends 8 before the amount: with the amount starting at 238 that
    // leaves 238 - 8 - 44 = 186. A wide amount can use up the room, hence the floor of zero.
    const double textWidth = std::max(0.0, right - 8 - left);
    const QFont nameFont = ui::kitFont(T::typeSize::body);
    const QFont countFont = ui::kitFont(T::typeSize::footnote);
    const double nameHeight = ui::paint::lineHeight(nameFont);
    const double countHeight = ui::paint::lineHeight(countFont);
    // Centres name, gap and count as one block: in a row 60 high, lines of 20 and 16 start at 30 -
    // 37 / 2 = 11.5.
    const double top = r.center().y() - (nameHeight + 1 + countHeight) / 2;
    ui::paint::drawTextLine(painter, mirrored(QRectF(left, top, textWidth, nameHeight)), m_row.label, nameFont,
                            ctx.color(T::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
    ui::paint::drawTextLine(painter, mirrored(QRectF(left, top + nameHeight + 1, textWidth, countHeight)), m_count,
                            countFont, ctx.color(T::inkSecondary()), Qt::AlignLeading | Qt::AlignVCenter);
}

// ---- BudgetCategoryDetailSheet

BudgetCategoryDetailSheet::BudgetCategoryDetailSheet(app::WindowNavigation& navigation, app::AppEvents& events,
                                                     app::DocumentView& store,
                                                     const QString& categoryKey, QWidget* parent)
    : ui::DetailSheet(QString(), QString(), parent, 560, 700), m_navigation(navigation), m_app(&events), m_store(store), m_key(categoryKey),
      m_openedOn(detailOpeningPeriod(navigation, categoryKey, store.dayClock().today())),
      m_yearMenu(new QMenu(this)),
      m_yearButton(new ui::ChipMenu(QString(), m_yearMenu, this))
{
    // The base gets empty titles because rebuild() fills in the title, icon and year button.
    // m_openedOn is taken once, in the initializer list, and stays the reference for the cycle and
    // the default year while the user moves to other periods.
    setObjectName(QStringLiteral("budgetCategorySheet"));
    m_yearMenu->setObjectName(QStringLiteral("budgetYearMenu"));
    m_yearButton->setObjectName(QStringLiteral("budgetYearButton"));
    setTrailing(m_yearButton);
    body()->setMaxHeight(640);
    // A sheet that only shows data closes on Return as well as on Escape.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        // Qt reports the main Return key and the keypad's Enter as different keys, so both need a
        // shortcut.
        auto* done = new QShortcut(key, this);
        connect(done, &QShortcut::activated, this, &QDialog::accept);
    }
    // Amounts are converted with the current rates, so a new set of rates changes the figures even
    // when the document has not changed.
    connect(&store, &app::DocumentView::stateChanged, this, &BudgetCategoryDetailSheet::rebuild);
    connect(&store, &app::DocumentView::fxRevisionChanged, this, &BudgetCategoryDetailSheet::rebuild);
    // Comes last, since it writes to the year menu and button set up above.
    rebuild();
}

// Covers a sheet destroyed without having been hidden. After a hide that already cleared the
// hand-over, the call finds nothing to do.
BudgetCategoryDetailSheet::~BudgetCategoryDetailSheet() { releaseHandover(); }

// Until a year is picked, the year follows from the period the sheet opened on and from today.
int BudgetCategoryDetailSheet::shownYear() const
{
    return m_selectedYear.value_or(BD::openedYear(m_openedOn, m_store.dayClock().today()));
}

// An unset m_selectedYear equals no number, so picking the year already shown by default still
// goes through once and fixes it. The new period is worked out from m_openedOn, not from a month
// picked in the trend: opened on March 2025 and moved to June, a choice of 2024 shows March 2024.
void BudgetCategoryDetailSheet::selectYear(int year)
{
    if (m_selectedYear == year) return;
    m_selectedYear = year;
    // A sheet opened on a month moves to that month of the new year; other cycles move only the trend.
    if (m_openedOn.cycle == model::budgets::BudgetCycle::monthly) m_selectedPeriod = BD::periodForYear(m_openedOn, year);
    rebuild();
}

void BudgetCategoryDetailSheet::selectTrendMonth(const std::optional<QString>& monthKey)
{
    // The model decides which period the clicked month leads to; if it is the one already
    // selected, the content is kept and not made anew.
    const auto next = BD::selectedTrendMonth(m_openedOn, m_selectedPeriod, monthKey);
    if (next == m_selectedPeriod) return;
    m_selectedPeriod = next;
    rebuild();
}

// Looks the row up by label in the current breakdown, so a label that is gone, or whose row has no
// entries, changes nothing. m_expanded is updated first because the widgets below and any later
// rebuild take the open state from it.
void BudgetCategoryDetailSheet::toggleSubcategory(const QString& label)
{
    for (const BD::SubcategoryRow& row : std::as_const(m_breakdown.rows)) {
        if (row.label != label || row.entries.isEmpty()) continue;
        if (m_expanded.contains(label))
            m_expanded.remove(label);
        else
            m_expanded.insert(label);
        // The lines open and close in place, growing in or shrinking out as they fade; nothing else
        // of the sheet changes.
        const bool open = m_expanded.contains(label);
        // The search starts at m_content, so headers of an older content still waiting for
        // deletion are not touched.
        for (auto* header : m_content->findChildren<SubcategoryRowHeader*>())
            if (header->row().label == label) header->setOpen(open, true);
        for (auto* list : m_content->findChildren<QWidget*>(QStringLiteral("subcategoryLines:") + label)) {
            if (open) {
                // The lines are made before the list is shown, so the reveal has its contents to
                // grow.
                fillLines(list, row);
                // Enabled is set here as well as in the closing callback, because that callback
                // returns early for a list opened again during its collapse.
                list->setEnabled(true);
                list->setVisible(true);
                ui::revealEntryBlock(list, T::disclosureSpring());
            } else {
                // A rebuild during the collapse deletes the old content together with this list;
                // the guarded pointer is then null and the callback leaves it alone.
                QPointer<QWidget> closing(list);
                ui::collapseEntryBlock(list, [this, closing, label] {
                    // Opened again meanwhile: it stays.
                    if (!closing || m_expanded.contains(label)) return;
                    closing->hide();
                    closing->setEnabled(true);
                }, T::disclosureSpring());
            }
        }
        return;
    }
}

// A card transaction is identified by its line and its transaction id together, a manual one by
// the entry's own id. The sheet does not open the transaction itself but hands a route to the
// window's navigation.
void BudgetCategoryDetailSheet::openTransaction(const model::spending::SpendingDisplayEntry& entry)
{
    if (!m_app) return;
    const auto source = entry.source();
    const model::transactions::TransactionTarget target = source.isCard ? model::transactions::TransactionTarget::card(source.lineId, source.transactionId)
                                                          : model::transactions::TransactionTarget::manual(entry.id());
    m_navigation.setSheet(app::SheetRoute::transaction(target));
}

// Releasing on hide and not in the constructor means that a sheet built again for this category,
// while this one is still showing, opens on the same period.
void BudgetCategoryDetailSheet::hideEvent(QHideEvent* event)
{
    ui::DetailSheet::hideEvent(event);
    releaseHandover();
}

void BudgetCategoryDetailSheet::releaseHandover()
{
    // Only this category's hand-over is spent; an opener may already have left one for another.
    if (!m_app) return;
    if (const auto& pending = m_navigation.pendingBudgetPeriod(); pending && pending->categoryKey == m_key)
        m_navigation.setPendingBudgetPeriod(std::nullopt);
}

// Works in two stages: first the figures go into members, then the header and content are made
// from them. The order matters, as the income flag selects the entries, the entries give the
// summary and breakdown, and the summary gives the notice and the trend's budget.
void BudgetCategoryDetailSheet::rebuild()
{
    const QDate today = m_store.dayClock().today();
    const auto& document = m_store.state();
    const auto rates = currency::FxContext::shared().snapshot();
    const model::budgets::BudgetPeriod period = currentPeriod();
    m_income = BD::isIncomeCategory(document, m_key);
    model::spending::KeptSpending& spending = m_store.kept().of<model::spending::KeptSpending>();
    const QList<model::spending::SpendingDisplayEntry> all = spending.slice(
        document, rates, {std::nullopt, m_key, m_income ? model::SpendingType::income : model::SpendingType::expense, false});
    // Two lists are in use from here: this one, cut to the period, feeds the summary and
    // breakdown, while the full one feeds the years and the trend, which reach beyond the period.
    const QList<model::spending::SpendingDisplayEntry> inPeriod = BD::entriesInPeriod(all, period);
    m_summary = BD::budgetSummary(document, m_key, m_income, inPeriod, period, today, *rates);
    m_notice = BD::overBudgetNotice(m_summary, m_openedOn.cycle, locale::LanguageStore::shared().language());
    // With no document loaded there are no custom names, and the breakdown gets an empty list.
    const QStringList names = document ? document->customSubcategories.value(m_key) : QStringList();
    m_breakdown = BD::subcategoryBreakdown(inPeriod, names, localize(u"spending.other"));
    const int opened = BD::openedYear(m_openedOn, today);
    m_years = BD::availableYears(all, opened);
    // Cleared first, since the branch below sets it only in some cases and a note from an earlier
    // period would otherwise remain.
    m_currencyNote.reset();
    if (!m_income) {
        const auto spent = model::budgets::currencySpent(spending.display(document, rates), period,
                                                         currency::displayCurrencyCode().toUpper(), std::nullopt,
                                                         QSet<QString>{m_key});
        // A note is worth showing only from two currencies up; the symbols € and $ would be joined
        // as "€, $". Income categories get none.
        if (spent.size() >= 2) {
            QStringList symbols;
            for (const auto& c : spent) symbols.append(currency::currencySymbol(c.code));
            m_currencyNote = localize(u"budget.fromCurrencies", {{u"currencies", symbols.join(QStringLiteral(", "))}});
        }
    }

    // Header: the category and the period, the year menu.
    const model::categories::CategoryStyle style =
        model::categories::categoryStyle(m_income ? model::SpendingType::income : model::SpendingType::expense, m_key, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
    titleView()->setTitle(style.label, period.label(locale::LanguageStore::shared().language()));
    titleView()->setIcon(style.systemImage, features::transactions::adaptive(style.color));
    const int year = shownYear();
    m_yearButton->setTitle(QString::number(year));
    // The years can change with the data and the mark with the choice, so the menu is filled
    // afresh. Each action holds its own copy of the year.
    m_yearMenu->clear();
    for (const int y : std::as_const(m_years))
        ui::addMenuChoice(m_yearMenu, QString::number(y), y == year, [this, y] { selectYear(y); });

    // Content, made anew.
    if (m_content) {
        // A click on a trend bar inside this content can be what led here, so deleting it at once
        // would destroy the sender during its own signal. It is hidden right away because deletion
        // waits for the event loop.
        m_content->hide();
        m_content->deleteLater();
    }
    // Has to exist before the make functions run, as they use m_content as the parent of what they
    // build. It joins the sheet only at the end, once complete.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("budgetCategoryContent"));
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::block);
    // Without a budget there is nothing to measure against, so the gauge and the remaining amounts
    // are left out; trend and breakdown still appear.
    if (m_summary.budget > 0) column->addWidget(makeSummaryTile());
    if (m_notice) column->addWidget(new OverBudgetNotice(*m_notice, m_content));
    const BD::BudgetTrend trend = BD::makeTrend(all, year, period, m_openedOn, m_summary.budget);
    // The first seven characters of the day key name the month: a key such as 2025-03-14 gives
    // 2025-03.
    m_trend = new BudgetTrendBars(trend, model::calendar::dayKey(today).left(7));
    connect(m_trend, &BudgetTrendBars::monthClicked, this, &BudgetCategoryDetailSheet::selectTrendMonth);
    column->addWidget(new ui::Tile(m_trend, T::tile::padding, T::surfaceCard::radius, false, m_content));
    column->addWidget(makeBreakdown());
    if (m_currencyNote) {
        auto* note = new ui::EntryHint(*m_currencyNote, Qt::AlignLeading, m_content);
        note->setObjectName(QStringLiteral("budgetCurrencyNote"));
        column->addWidget(note);
    }
    addContent(m_content);
}

// Reads m_summary and needs m_content as parent, so it is called only from within rebuild(), after
// both are set.
QWidget* BudgetCategoryDetailSheet::makeSummaryTile()
{
    const BD::BudgetSummary& s = m_summary;
    const ui::AdaptiveColor& pace = paceColor(s.pace);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setSpacing(T::spacing::xxl);
    auto* gauge = new BudgetGaugeView(150, 13, 24, inner);
    // The last argument is already true when spending equals the budget: 200 spent of 200 counts,
    // 199 does not.
    gauge->setValue(s.fraction(), pace, s.budget <= s.spent);
    // Each rebuild makes a new gauge, so the share last shown is remembered in the sheet and the
    // new one springs from it: after 0.4, a gauge for 0.55 starts at 0.4. The first gauge has
    // nothing to start from. The new share is stored only after the old one has been used.
    if (m_shownGaugeShare) gauge->springFrom(*m_shownGaugeShare);
    m_shownGaugeShare = gauge->fraction();
    top->addWidget(gauge);
    auto* figures = new QVBoxLayout;
    figures->setSpacing(T::spacing::xxs);
    auto* spent = new ui::Figure(currency::formatMoney(s.spent), 24, inner);
    spent->setObjectName(QStringLiteral("detailSpent"));
    figures->addWidget(spent);
    auto* of = new ui::AnimatedNumber(localize(u"budget.ofTotal", {{u"total", currency::formatMoney(s.budget)}}), inner);
    of->setTextFont(ui::kitFont(T::typeSize::subheadline));
    of->setColor(T::inkSecondary());
    figures->addWidget(of);
    figures->addSpacing(T::spacing::s);
    auto* pill = new ui::StatusPill(model::budgets::budgetPaceText(s.pace, s.spent, s.budget, locale::LanguageStore::shared().language()), pace, inner);
    pill->setObjectName(QStringLiteral("detailPace"));
    figures->addWidget(pill, 0, Qt::AlignLeading);
    top->addLayout(figures);
    top->addStretch(1);
    column->addLayout(top);
    column->addSpacing(T::spacing::block);
    column->addWidget(new ui::PNDivider(0, 0, inner));
    column->addSpacing(T::spacing::block);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(T::spacing::l);
    bottom->addWidget(detailStatTile(localize(u"budget.leftToSpend"), currency::formatMoney(s.leftToSpend()),
                                     QStringLiteral("statLeft"), inner), 1);
    // The daily figure spreads what is left over the remaining days: 120 left with 8 days to go
    // gives 15 a day. It divides by daysLeft, so showsDaysLeft() must not hold when that is zero.
    if (s.showsDaysLeft()) {
        bottom->addWidget(detailStatTile(localize(u"budget.daysLeft"), QString::number(s.daysLeft),
                                         QStringLiteral("statDaysLeft"), inner), 1);
        bottom->addWidget(detailStatTile(localize(u"budget.cycle.daily"), currency::formatMoney(s.leftToSpend() / s.daysLeft),
                                         QStringLiteral("statDaily"), inner), 1);
    }
    column->addLayout(bottom);
    auto* tile = new ui::Tile(inner, T::tile::padding, T::surfaceCard::radius, false, m_content);
    tile->setObjectName(QStringLiteral("budgetDetailSummary"));
    return tile;
}

// Rows whose labels are in m_expanded come up open and without a turn, so a rebuild keeps what the
// user had opened.
QWidget* BudgetCategoryDetailSheet::makeBreakdown()
{
    auto* section = new QWidget(m_content);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::m);
    column->addWidget(new ui::EntrySectionTitle(localize(u"spending.subcategoryBreakdown"), nullptr, section));
    auto* card = new DetailRowsCard(section);
    for (const BD::SubcategoryRow& row : std::as_const(m_breakdown.rows)) {
        auto* header = new SubcategoryRowHeader(m_key, row, m_breakdown.total, card);
        const bool open = m_expanded.contains(row.label);
        header->setOpen(open);
        // Copied because row refers into m_breakdown, which the next rebuild replaces;
        // toggleSubcategory() finds the current row again from the label.
        const QString label = row.label;
        connect(header, &QAbstractButton::clicked, this, [this, label] { toggleSubcategory(label); });
        card->column()->addWidget(header);
        if (row.entries.isEmpty()) continue;
        auto* lines = new QWidget(card);
        // toggleSubcategory() finds the list by this exact name, so the prefix has to be the same
        // in both places.
        lines->setObjectName(QStringLiteral("subcategoryLines:") + row.label);
        // The layout is made even for a closed row, because fillLines() later adds to
        // lines->layout() without creating one.
        auto* list = new QVBoxLayout(lines);
        list->setContentsMargins(0, 0, 0, T::spacing::s);
        list->setSpacing(0);
        if (open) fillLines(lines, row);
        lines->setVisible(open);
        card->column()->addWidget(lines);
    }
    column->addWidget(card);
    return section;
}

// Does nothing on a list that already has its lines, so closing and opening again reuses them.
// They cannot go stale, because new data comes with a rebuild that makes new, empty lists.
void BudgetCategoryDetailSheet::fillLines(QWidget* lines, const BD::SubcategoryRow& row)
{
    // A category can hold thousands of entries in a year's period: its lines are made when the row
    // first opens, not with the sheet.
    if (!lines->findChildren<BudgetTransactionLine*>(Qt::FindDirectChildrenOnly).isEmpty()) return;
    const QDate today = m_store.dayClock().today();
    for (const model::spending::SpendingDisplayEntry& entry : row.entries) {
        auto* line = new BudgetTransactionLine(entry, m_income, today, lines);
        // The handler keeps its own copy of the entry, so the click does not depend on the
        // breakdown still holding it.
        connect(line, &QAbstractButton::clicked, this, [this, entry] { openTransaction(entry); });
        lines->layout()->addWidget(line);
    }
}

// The sheet is parented to the whole window of the given widget, so it does not go away with a
// page or tile inside it. With a null parent the sheet has none, and the caller has to delete it.
QDialog* makeBudgetCategorySheet(QWidget* parent, app::WindowNavigation& navigation, app::AppEvents& events,
                                 app::DocumentView& store, const QString& key)
{
    return new BudgetCategoryDetailSheet(navigation, events, store, key, parent ? parent->window() : nullptr);
}

}  // namespace pennrook::features::budgets

#include "moc_BudgetCategoryDetail.cpp"
