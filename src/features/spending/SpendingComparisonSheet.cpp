/*
 * Builds a sheet that compares two periods on three levels: categories, the subcategories of one
 * category, and the entries of one subcategory. m_selection alone says which level shows. Clicks
 * on rows and breadcrumbs change it and then call rebuild(), which replaces the old widgets with
 * crumbs, a legend and rows, or with a list of entries. The comparison rows paint themselves from
 * a copied row and look, while the entries go through a list model whose roles the delegate reads
 * back by number, so those two have to change together.
 */
#include "features/spending/SpendingComparisonSheet.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "currency/MoneyText.h"
#include "platform/SoftAssert.h"
#include "ui/page/TransactionFormParts.h"
#include "interface/AreaContext.h"
#include "ui/page/SheetHost.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/services/TransactionServices.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryOverrideStores.h"
#include "model/transactions/TransactionDetail.h"
#include "ui/CardList.h"
#include "ui/RowContent.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryHints.h"
#include "locale/FigureTexts.h"
#include "locale/Localize.h"
#include "ui/layout/RetiredItems.h"
#include "ui/tokens/Spending.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::features::spending {

namespace T = ui::DesignTokens;
namespace Cmp = model::spending;
using ui::FontWeight;

namespace {

constexpr double kRowInset = T::spending::rowInset;
constexpr double kRowMinHeight = T::spending::rowMinHeight;
constexpr double kEntryRowHeight = T::spending::entryRowHeight;
constexpr double kAmountColumn = T::spending::amountColumn;
constexpr double kChipHeight = T::spending::chipHeight;
constexpr double kBarHeight = T::spending::barHeight;

using locale::localize;

// The sign comes from `plus` alone, so the magnitude is expected without one. The text is wrapped
// in a left-to-right isolate (U+2066 to U+2069); without it, right-to-left text around it could
// move the sign to the other side of the digits.
QString signedMoney(bool plus, double magnitude)
{
    return QStringLiteral("\u2066") + (plus ? u'+' : u'-') + currency::formatMoney(magnitude) + QStringLiteral("\u2069");
}

// The subcategory's symbol: the user's, else the built-in one, else a tag.
QString subcategorySymbol(const QString& category, const QString& name)
{
    if (const auto own = model::categories::CategoryIconStore::shared().subcategoryIcon(category, name)) return *own;
    return model::categories::defaultSubcategoryIcon(category, name).value_or(QStringLiteral("tag.fill"));
}

// A capsule pill that goes back a level.
class BreadcrumbPill : public ui::KitButton {
public:
    explicit BreadcrumbPill(const QString& title, QWidget* parent = nullptr) : ui::KitButton(parent)
    {
        setPlainText(title);
        setLabel(title);
        setFixedHeight(T::spending::comparisonChipHeight);
    }
    QSize sizeHint() const override
    {
        const QFont font = ui::kitFont(T::typeSize::callout, FontWeight::semibold);
        // The 5 is the gap between symbol and title and the 22 is twice the inset of 11, both as
        // paintButton() uses them; a change there has to be made here too, or the title loses its
        // room. Rounding up keeps a fraction of a pixel from being cut off.
        return {int(std::ceil(ui::paint::textWidth(font, text()) + ui::symbolBoxSize(ui::scaledSize(10)) + 5 + 22)), 28};
    }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        const QRectF r = shapeRect();
        ui::paint::fillPath(painter, ui::paint::capsule(r), ctx.color(T::controlFill()));
        if (isDown()) ui::paint::fillPath(painter, ui::paint::capsule(r), ctx.color(T::hoverFill()));
        const QColor ink = ctx.color(T::inkPrimary());
        ui::paintRowContent(painter, r.adjusted(11, 0, -11, 0),
                            {{ui::RowPiece::Kind::symbol, QStringLiteral("chevron.left"), 10, FontWeight::bold, ink},
                             {ui::RowPiece::Kind::text, text(), 13.5, FontWeight::semibold, ink, true}},
                            5, ctx);
    }
};

// Two dots with the periods' labels, centred.
class ComparisonLegend : public QWidget {
public:
    ComparisonLegend(QString current, QString previous, QWidget* parent = nullptr)
        : QWidget(parent), m_current(std::move(current)), m_previous(std::move(previous))
    {
        setFixedHeight(T::spending::comparisonBarsHeight);
        ui::followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        const QFont font = ui::kitFont(T::typeSize::footnote);
        // An item is a dot of 7, a gap of 5 and its label. With labels 60 and 80 wide in a widget
        // of 400, the items are 72 and 92 wide, the first starts at (400 - 72 - 14 - 92) / 2 = 111
        // and the second at 111 + 72 + 14 = 197.
        const double a = 7 + 5 + ui::paint::textWidth(font, m_current);
        const double b = 7 + 5 + ui::paint::textWidth(font, m_previous);
        // Labels too wide for the widget would give a negative start; the clamp keeps the first
        // dot visible and lets the far end run out instead.
        double x = std::max(0.0, (width() - a - 14 - b) / 2);
        const double cy = height() / 2.0;
        // `x` counts from the leading edge in both directions and moves on with each call, so the
        // order of the calls is the order of the items. Right to left, the item of 72 at x = 111
        // gets left = 400 - 111 - 72 = 217, with its dot at the right end, at 282, and its label
        // before it.
        const auto item = [&](const QString& label, const QColor& dot, double w) {
            const double left = ctx.rightToLeft() ? width() - x - w : x;
            painter.setPen(Qt::NoPen);
            painter.setBrush(dot);
            const double dotX = ctx.rightToLeft() ? left + w - 7 : left;
            painter.drawEllipse(QRectF(dotX, cy - 3.5, 7, 7));
            const QRectF textRect(ctx.rightToLeft() ? left : left + 12, 0, w - 12, height());
            ui::paint::drawTextLine(painter, textRect, label, font, ctx.color(T::inkSecondary()),
                                    Qt::AlignLeading | Qt::AlignVCenter);
            x += w + 14;
        };
        item(m_current, ctx.color(T::inkPrimary()), a);
        item(m_previous, ui::withOpacity(ctx.color(T::inkTertiary()), 0.5), b);
    }

private:
    QString m_current;
    QString m_previous;
};

// The rounded card behind a level's rows.
class RowsCard : public QWidget {
public:
    // The rows of a list view inset themselves; widget rows get the card's inset.
    explicit RowsCard(bool inset = true, QWidget* parent = nullptr) : QWidget(parent), m_column(new QVBoxLayout(this))
    {
        const int side = inset ? int(kRowInset) : 0;
        m_column->setContentsMargins(side, 0, side, 0);
        m_column->setSpacing(0);
        ui::followTheme(this);
    }
    void addRow(QWidget* row) { m_column->addWidget(row); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        ui::paintSurface(*this, T::surfaceCard::radius, T::surface());
    }

private:
    QVBoxLayout* m_column;
};

}  // namespace

QString comparisonSubtitle(const ComparisonLabels& labels)
{
    // `versus` is used only when there is no previous label, and it is appended as it stands, so
    // it has to arrive ready to show. The legend in rebuild() falls back in the same way.
    if (labels.previous)
        return labels.period + u' ' + locale::localize(u"bills.versus", {{u"period", *labels.previous}});
    return labels.period + QStringLiteral(" \u00B7 ") + labels.versus;
}

// ---- ComparisonRowButton

ComparisonRowButton::ComparisonRowButton(const Cmp::ComparisonRow& row, const Look& look, double scale, model::SpendingType type,
                                         QWidget* parent)
    : ui::KitButton(parent), m_row(row), m_look(look), m_scale(scale), m_type(type)
{
    setMinimumHeight(int(kRowMinHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The row's id is the key that select() receives. For entries without a subcategory it is
    // empty, and the object name then ends at the colon.
    setObjectName(QStringLiteral("comparisonRow:") + row.id);
    // Read out as one: the name, the sum and the change.
    const Cmp::ComparisonChange change = Cmp::comparisonChange(row, type);
    // No change reads as a plain zero without a sign, just as the chip shows it. The label is set
    // only here, which is enough because m_row stays as it is for the button's life; new figures
    // mean a new button.
    const QString changeText = change.direction == Cmp::ComparisonChange::Direction::equal
                                   ? currency::formatMoney(0)
                                   : signedMoney(change.direction == Cmp::ComparisonChange::Direction::up, change.magnitude);
    setLabel(look.name + QStringLiteral(", ") + currency::formatMoney(row.value) + QStringLiteral(", ") + changeText);
}

// The vertical policy is Fixed, so this height is the height of the row. The 400 is only a wish,
// as the horizontal policy lets the row take the width of the card.
QSize ComparisonRowButton::sizeHint() const { return {400, int(kRowMinHeight)}; }

// Lays the row out from both ends: the tile at the leading edge, the column with the sum and the
// chip at the trailing edge, and the name with its two bars in what is left between. All boxes are
// computed left to right and turned over by `mirrored` only when drawn, so no step of the
// arithmetic may use a mirrored box.
void ComparisonRowButton::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const bool rtl = ctx.rightToLeft();
    const QRectF r = QRectF(rect()).adjusted(0, 10, 0, -10);
    if (isDown()) painter.fillRect(rect(), ctx.color(T::hoverFill()));
    // Reflects a box across the whole width of the widget: in a row of 400, a box from 0 to 32
    // moves to 368 to 400 in a right-to-left layout. Its size and its vertical place stay the
    // same.
    const auto mirrored = [&](const QRectF& box) {
        return rtl ? QRectF(width() - box.right(), box.top(), box.width(), box.height()) : box;
    };

    // Icon tile.
    constexpr double side = T::spending::comparisonTileSide;
    const QRectF tile(0, r.center().y() - side / 2, side, side);
    const QColor tint = ctx.color(m_look.color);
    ui::paint::fillPath(painter, ui::paint::continuousRect(mirrored(tile), T::spending::comparisonTileRadius),
                        ui::withOpacity(tint, T::iconTile::tintOpacity));
    ui::paintSymbol(painter, mirrored(tile), m_look.systemImage, ui::scaledSize(side * T::iconTile::symbolShare),
                    FontWeight::semibold, tint);

    // Amount column.
    const Cmp::ComparisonChange change = Cmp::comparisonChange(m_row, m_type);
    const bool equal = change.direction == Cmp::ComparisonChange::Direction::equal;
    // The colour follows change.good, while the sign and the arrow follow change.direction. They
    // are separate answers of the comparison, so neither may be derived from the other.
    const QColor chipColor = equal ? ctx.color(T::inkSecondary()) : ctx.color(change.good ? T::info() : T::negative());
    const QColor chipFill = equal ? ctx.color(T::trackFill()) : ui::withOpacity(chipColor, 0.15);
    const QString chipText = equal ? currency::formatMoney(0) : signedMoney(!equal && change.direction == Cmp::ComparisonChange::Direction::up, change.magnitude);
    const QString chipSymbol = equal ? QStringLiteral("equal")
                               : change.direction == Cmp::ComparisonChange::Direction::up ? QStringLiteral("arrow.up.right")
                                                                                : QStringLiteral("arrow.down.right");
    const QFont amountFont = ui::kitFont(T::typeSize::body, FontWeight::semibold);
    const QFont chipFont = ui::kitFont(T::typeSize::footnote, FontWeight::semibold);
    const double symbolBox = ui::symbolBoxSize(ui::scaledSize(T::spending::comparisonChipSymbolSize));
    // The 3 is the gap and the 16 is twice the inset of 8 that the chip's content is drawn with
    // below.
    const double chipWidth = ui::paint::textWidth(chipFont, chipText) + symbolBox + 3 + 16;
    const double amountWidth = ui::paint::textWidth(amountFont, currency::formatMoney(m_row.value));
    // kAmountColumn is the least width. Rows whose texts fit into it share one column edge, and so
    // the same room for their bars; a wider sum or chip moves the edge in its own row only.
    const double column = std::max({kAmountColumn, chipWidth, amountWidth});
    const double amountHeight = ui::paint::lineHeight(amountFont);
    // Centres the sum and the chip as one block with a gap of 4. With a centre at 35, a text line
    // of 20 and a chip of 22, the block of 46 starts at 12 and the chip at 36.
    const double stackTop = r.center().y() - (amountHeight + 4 + kChipHeight) / 2;
    const QRectF amountRect(width() - column, stackTop, column, amountHeight);
    ui::paint::drawTextLine(painter, mirrored(amountRect), currency::formatMoney(m_row.value), amountFont,
                            ctx.color(T::inkPrimary()), Qt::AlignTrailing | Qt::AlignVCenter);
    const QRectF chip(width() - chipWidth, amountRect.bottom() + 4, chipWidth, kChipHeight);
    ui::paint::fillPath(painter, ui::paint::capsule(mirrored(chip)), chipFill);
    ui::paintRowContent(painter, mirrored(chip).adjusted(8, 0, -8, 0),
                        {{ui::RowPiece::Kind::symbol, chipSymbol, T::spending::comparisonChipSymbolSize, FontWeight::bold,
                          chipColor},
                         {ui::RowPiece::Kind::text, chipText, 12.5, FontWeight::semibold, chipColor}},
                        3, ctx);

    // Name and bars between them.
    const double left = 32 + 12;
    const double right = width() - column - 12;
    const QFont nameFont = ui::kitFont(T::typeSize::body);
    const double nameHeight = ui::paint::lineHeight(nameFont);
    // The name and the bars are centred as a block of their own: the name, a gap of 7, two bars
    // and the gap of 3 between them. The same numbers return in barsTop and in the second call of
    // `bar`.
    const double blockTop = r.center().y() - (nameHeight + 7 + 2 * kBarHeight + 3) / 2;
    ui::paint::drawTextLine(painter, mirrored(QRectF(left, blockTop, right - left, nameHeight)), m_look.name, nameFont,
                            ctx.color(T::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
    // A wide amount column in a narrow row can push `right` below `left`. At a width of 150 with a
    // column of 110, right is 28 against a left of 44, and the bars are offered 0 instead of -16.
    const double offered = std::max(0.0, right - left);
    const auto bar = [&](double value, double y, const QColor& color) {
        // The value goes in as a share of m_scale, which rebuild() hands to all rows of a level
        // alike, so that bars can be compared from row to row: 50 on a scale of 200 is 0.25. A
        // width of zero draws nothing at all.
        const double w = Cmp::comparisonBarWidth(value / m_scale, offered);
        if (w <= 0) return;
        ui::paint::fillPath(painter, ui::paint::capsule(mirrored(QRectF(left, y, w, kBarHeight))), color);
    };
    const double barsTop = blockTop + nameHeight + 7;
    bar(m_row.value, barsTop, ctx.color(T::inkPrimary()));
    // The colours of the two bars are those of the two dots in ComparisonLegend; changing one
    // place alone would break the legend.
    bar(m_row.before, barsTop + kBarHeight + 3, ui::withOpacity(ctx.color(T::inkTertiary()), 0.5));

    // Dividers between rows, as a card of rows draws them.
    if (y() > 0) painter.fillRect(QRectF(0, 0, width(), 1), ctx.color(T::divider()));
}

// ---- The entry level

void ComparisonEntriesModel::setEntries(QList<model::spending::SpendingDisplayEntry> entries)
{
    // The list has to be swapped between these two calls. They tell attached views to drop the
    // indexes they hold and to ask for the rows again; without them a view could go on using rows
    // that no longer exist.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

QVariant ComparisonEntriesModel::data(const QModelIndex& index, int role) const
{
    // Indexes outside the list get an empty value, since m_entries.at() must not be called with a
    // row past the end.
    if (!index.isValid() || index.row() >= m_entries.size()) return {};
    const auto& e = m_entries.at(index.row());
    const QString day = locale::relativeDayLabel(e.date());
    const std::optional<QString> description = e.description();
    // An entry with a missing or empty description is titled with its day. The delegate then draws
    // the day on both lines, because the second line shows the day in any case.
    const QString title = description && !description->isEmpty() ? *description : day;
    switch (role) {
    case Qt::DisplayRole: return title;
    case Qt::AccessibleTextRole:
        return QString(title + QStringLiteral(", ") + day + QStringLiteral(", ") + currency::formatMoney(e.amount));
    // ComparisonEntryDelegate reads the day from this role and the formatted sum from the next
    // one. A role added later has to leave both numbers alone.
    case Qt::UserRole: return day;
    case Qt::UserRole + 1: return currency::formatMoney(e.amount);
    default: return {};
    }
}

// Works from the trailing edge inward: first the chevron, then the sum at its full width, and last
// the title and the day in the room that remains. The view uses one painter for all its rows, so
// the state changed here is put back at the end.
void ComparisonEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(option.widget);
    const QRectF r = QRectF(option.rect).adjusted(kRowInset, 9, -kRowInset, -9);
    if (option.state & QStyle::State_MouseOver) painter->fillRect(option.rect, ctx.color(T::hoverFill()));
    // The line sits at the top of a row and is left out for the first, so it appears only between
    // rows.
    if (index.row() > 0)
        painter->fillRect(QRectF(option.rect.left() + kRowInset, option.rect.top(), option.rect.width() - 2 * kRowInset, 1),
                          ctx.color(T::divider()));
    const QString amount = index.data(Qt::UserRole + 1).toString();
    const QFont amountFont = ui::kitFont(T::typeSize::body, FontWeight::semibold);
    const double chevron = ui::symbolBoxSize(ui::scaledSize(T::spending::comparisonChevronSize));
    const double amountWidth = ui::paint::textWidth(amountFont, amount);
    const bool rtl = ctx.rightToLeft();
    // Reflects within `r` and not from zero, as the painter works in the coordinates of the whole
    // view. With r from 16 to 384, a chevron box from 372 to 384 lands at 16 to 28.
    const auto mirrored = [&](const QRectF& box) {
        return rtl ? QRectF(r.left() + r.right() - box.right(), box.top(), box.width(), box.height()) : box;
    };
    const QRectF chevronBox(r.right() - chevron, r.center().y() - chevron / 2, chevron, chevron);
    // Mirroring the box only moves the symbol to the other side. The direction is passed as well
    // because the arrow itself has to point the other way.
    ui::paintSymbolForDirection(*painter, mirrored(chevronBox), QStringLiteral("chevron.forward"),
                                ui::scaledSize(T::spending::comparisonChevronSize),
                                FontWeight::semibold, ctx.color(T::inkTertiary()), rtl ? Qt::RightToLeft : Qt::LeftToRight);
    const QRectF amountRect(chevronBox.left() - 12 - amountWidth, r.top(), amountWidth, r.height());
    ui::paint::drawTextLine(*painter, mirrored(amountRect), amount, amountFont, ctx.color(T::inkPrimary()),
                            Qt::AlignTrailing | Qt::AlignVCenter);
    const QFont titleFont = ui::kitFont(T::typeSize::body);
    const QFont dayFont = ui::kitFont(T::typeSize::footnote);
    const double titleHeight = ui::paint::lineHeight(titleFont);
    const double dayHeight = ui::paint::lineHeight(dayFont);
    const double top = r.center().y() - (titleHeight + 1 + dayHeight) / 2;
    // Uses the unmirrored amountRect, which lies to the right of the text in both directions at
    // this stage. A sum that fills the row leaves a text width of zero, not a negative one.
    const double textWidth = std::max(0.0, amountRect.left() - 8 - r.left());
    ui::paint::drawTextLine(*painter, mirrored(QRectF(r.left(), top, textWidth, titleHeight)),
                            index.data(Qt::DisplayRole).toString(), titleFont, ctx.color(T::inkPrimary()),
                            Qt::AlignLeading | Qt::AlignVCenter);
    ui::paint::drawTextLine(*painter, mirrored(QRectF(r.left(), top + titleHeight + 1, textWidth, dayHeight)),
                            index.data(Qt::UserRole).toString(), dayFont, ctx.color(T::inkTertiary()),
                            Qt::AlignLeading | Qt::AlignVCenter);
    painter->restore();
}

QSize ComparisonEntryDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The 1 is the gap between the two lines and the 18 is twice the inset of 9 that paint() takes
    // off. Lines of 20 and 16 need 20 + 1 + 16 + 18 = 55; the row is kEntryRowHeight high unless
    // large text needs more.
    const double text = ui::paint::lineHeight(ui::kitFont(T::typeSize::body)) + 1 + ui::paint::lineHeight(ui::kitFont(T::typeSize::footnote)) + 18;
    return {300, int(std::ceil(std::max(kEntryRowHeight, text)))};
}

// ---- SpendingComparisonSheet

SpendingComparisonSheet::SpendingComparisonSheet(app::AreaContext* app, QList<model::spending::SpendingDisplayEntry> entries,
                                                 QList<model::spending::SpendingDisplayEntry> previous, model::SpendingType type,
                                                 ComparisonLabels labels, QWidget* parent)
    : ui::DetailSheet(type == model::SpendingType::expense ? localize(u"spending.title") : localize(u"spending.incomeLabel"),
                      comparisonSubtitle(labels), parent, 540, 620),
      m_app(app),
      m_entries(std::move(entries)),
      m_previous(std::move(previous)),
      m_type(type),
      m_labels(std::move(labels)),
      m_content(new QWidget),
      m_column(new QVBoxLayout(m_content))
{
    // The base class is built before the members, so comparisonSubtitle() above still reads
    // `labels` before it is moved into m_labels. m_content has to stay declared before m_column,
    // whose layout is created on it.
    setObjectName(QStringLiteral("spendingComparisonSheet"));
    applyLanguageDirection(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(T::spacing::block);
    addContent(m_content);
    rebuild();
}

// What a key means depends on the level: a category while none is chosen, otherwise a subcategory
// of the chosen one. It therefore has to be called under the same m_selection that the rows were
// computed with, as rebuild() does.
ComparisonRowButton::Look SpendingComparisonSheet::lookOf(const QString& key) const
{
    if (!m_selection.category) {
        const auto style = model::transactions::categoryStyle(m_type, key, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
        return {style.label, style.systemImage, transactions::styleColor(style)};
    }
    // An empty key stands for entries without a subcategory. It gets its own name and symbol here,
    // since there is no name to look a symbol up by.
    if (key.isEmpty()) return {model::categories::uncategorisedLabel(locale::LanguageStore::shared().language()), QStringLiteral("ellipsis"), T::inkTertiary()};
    // A subcategory has its own name and symbol but takes the colour of its category.
    const auto style = model::transactions::categoryStyle(m_type, *m_selection.category, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
    return {key, subcategorySymbol(*m_selection.category, key), transactions::styleColor(style)};
}

void SpendingComparisonSheet::select(const QString& key)
{
    m_selection = Cmp::selectingComparison(m_selection, key);
    rebuild();
}

void SpendingComparisonSheet::backToCategories()
{
    // Clears the category and the subcategory together, as a subcategory means nothing without its
    // category.
    m_selection = {};
    rebuild();
}

void SpendingComparisonSheet::backToSubcategories()
{
    // Keeps the category, so rebuild() ends up at its subcategories.
    m_selection.subcategory.reset();
    rebuild();
}

void SpendingComparisonSheet::openEntry(const model::spending::SpendingDisplayEntry& entry)
{
    const auto source = entry.source();
    // A card transaction is found by its card line and its own id together, a manual entry by the
    // entry's id alone.
    const model::transactions::TransactionTarget target = source.isCard
                                                ? model::transactions::TransactionTarget::card(source.lineId, source.transactionId)
                                                : model::transactions::TransactionTarget::manual(entry.id());
    if (!m_app) return;
    const TransactionServices* transactions = m_app->services().transactions();
    PENNROOK_ASSERT(transactions, return);
    // The detail sheet is a child of this one. m_detail is a QPointer, so detailSheet() gives null
    // again once that dialog has been destroyed.
    m_detail = transactions->openDetail(*m_app, target, this);
}

void SpendingComparisonSheet::rebuild()
{
    // The button or pill whose click led here is among the widgets removed. Deleting it outright
    // would destroy the sender while its clicked signal is still being delivered.
    ui::retireLayoutItems(m_column);
    // Cleared by hand because a QPointer empties itself only when its widget is destroyed. On
    // levels without a list, entryList() has to be null at once.
    m_list = nullptr;

    if (m_selection.category) {
        auto* crumbs = new QWidget;
        auto* row = new QHBoxLayout(crumbs);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(T::spacing::m);
        auto* categoryPill = new BreadcrumbPill(model::transactions::categoryStyle(m_type, *m_selection.category, locale::LanguageStore::shared().language(), app::currentCategoryLooks()).label);
        categoryPill->setObjectName(QStringLiteral("categoryCrumb"));
        connect(categoryPill, &QAbstractButton::clicked, this, &SpendingComparisonSheet::backToCategories);
        row->addWidget(categoryPill);
        if (m_selection.subcategory) {
            // A subcategory that is set but empty is a real choice, the entries without one, and
            // differs from no choice at all. Tests have to ask whether the optional has a value,
            // not whether the text is empty.
            auto* subPill = new BreadcrumbPill(m_selection.subcategory->isEmpty() ? model::categories::uncategorisedLabel(locale::LanguageStore::shared().language())
                                                                                   : *m_selection.subcategory);
            subPill->setObjectName(QStringLiteral("subcategoryCrumb"));
            connect(subPill, &QAbstractButton::clicked, this, &SpendingComparisonSheet::backToSubcategories);
            row->addWidget(subPill);
        }
        row->addStretch(1);
        m_column->addWidget(crumbs);
    }

    const auto empty = [this] {
        auto* hint = new ui::EntryHint(localize(u"spending.noTransactions"), Qt::AlignHCenter);
        hint->setObjectName(QStringLiteral("noTransactions"));
        auto* box = new QWidget;
        auto* pad = new QVBoxLayout(box);
        pad->setContentsMargins(0, T::spending::comparisonEmptyPadding, 0, T::spending::comparisonEmptyPadding);
        pad->addWidget(hint);
        m_column->addWidget(box);
    };

    if (m_selection.category && m_selection.subcategory) {
        // Only the shown period is listed; m_previous plays no part here. A choice without entries
        // in that period ends at the hint.
        const auto list = Cmp::comparisonEntries(m_entries, m_selection);
        if (list.isEmpty()) {
            empty();
        } else {
            auto* card = new RowsCard(false);
            auto* view = new QListView;
            view->setObjectName(QStringLiteral("comparisonEntries"));
            // The view is the parent of both the model and the delegate. setModel() and
            // setItemDelegate() do not take ownership, so the parent is what frees them when the
            // view goes.
            auto* entriesModel = new ComparisonEntriesModel(view);
            entriesModel->setEntries(list);
            view->setModel(entriesModel);
            view->setItemDelegate(new ComparisonEntryDelegate(view));
            ui::setUpCardList(*view, {.selectable = true, .sizedByRows = false});
            view->setAttribute(Qt::WA_TranslucentBackground);
            // Holds because the delegate's sizeHint() ignores the index and gives all rows one
            // height. Rows of differing heights would break this and the fixed height below.
            view->setUniformItemSizes(true);
            // The sheet scrolls; the list is as high as its rows.
            const int rowHeight = view->sizeHintForRow(0);
            // The height could be asked for only after the model and the delegate were set, as it
            // comes from both. Five rows of 56 make a list of 280.
            view->setFixedHeight(rowHeight * int(list.size()));
            // A mouse click arrives as clicked and the Enter key as activated, so both are led to
            // openEntry().
            connect(view, &QListView::clicked, this,
                    [this, entriesModel](const QModelIndex& index) { openEntry(entriesModel->entry(index.row())); });
            connect(view, &QListView::activated, this,
                    [this, entriesModel](const QModelIndex& index) { openEntry(entriesModel->entry(index.row())); });
            card->addRow(view);
            m_column->addWidget(card);
            m_list = view;
        }
    } else {
        const auto rows = Cmp::comparisonRows(m_entries, m_previous, m_selection);
        if (rows.isEmpty()) {
            empty();
        } else {
            m_column->addWidget(new ComparisonLegend(m_labels.period, m_labels.previous.value_or(m_labels.versus)));
            auto* card = new RowsCard;
            // One scale is taken over all rows of the level before the first button is made; a
            // scale per row would make the bars of different rows impossible to compare.
            const double scale = Cmp::comparisonBarScale(rows);
            for (const Cmp::ComparisonRow& row : rows) {
                auto* button = new ComparisonRowButton(row, lookOf(row.id), scale, m_type);
                // The key is copied into the handler, as `rows` ends with this call while the
                // button lives on.
                connect(button, &QAbstractButton::clicked, this, [this, key = row.id] { select(key); });
                card->addRow(button);
            }
            m_column->addWidget(card);
        }
    }
    // The levels differ in height, so the layouts are told from the inside out before
    // contentResized goes to those who listen to the body.
    m_content->updateGeometry();
    body()->updateGeometry();
    Q_EMIT body()->contentResized();
}

SpendingComparisonSheet* openComparisonSheet(QWidget* parent, app::AreaContext& app,
                                             QList<model::spending::SpendingDisplayEntry> entries,
                                             QList<model::spending::SpendingDisplayEntry> previous, model::SpendingType type,
                                             ComparisonLabels labels)
{
    auto* sheet = new SpendingComparisonSheet(&app, std::move(entries), std::move(previous), type, std::move(labels),
                                              parent ? parent->window() : nullptr);
    // The sheet deletes itself when closed, so the returned pointer must not be used after that; a
    // caller that keeps it needs a QPointer.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->present();
    return sheet;
}

}  // namespace pennrook::features::spending

#include "moc_SpendingComparisonSheet.cpp"
