/*
 * Builds the statistics tiles for card usage, insights and frequent categories, and the small
 * painted widgets their rows use. Each tile function gets a titled shell from statsTile together
 * with the layout its rows go into, then adds one row per list entry with a divider between
 * neighbours. Nothing here sorts or filters, so the order of the incoming list is the order on
 * screen. A frequency row keeps a copy of its entry, and a click on it goes back to the caller
 * through a callback. The painted widgets hold adaptive colours and resolve them on each paint.
 */
#include "features/statistics/StatisticsSections.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "currency/MoneyText.h"
#include "locale/Localize.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryStyle.h"
#include "model/categories/SubcategoryStyle.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "ui/controls/Figures.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/tokens/Statistics.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::features::statistics {

namespace {

namespace T = ui::DesignTokens;
using locale::localize;

constexpr double kStatsTilePadding = T::statistics::statsTilePadding;
constexpr int kStatsRowPadding = T::statistics::statsRowPadding;
constexpr int kStatsInsightPadding = T::statistics::statsInsightPadding;
constexpr int kStatsCapsuleHeight = T::statistics::statsCapsuleHeight;
// A frequency row's content sits this far inside its hover fill.
constexpr int kStatsRowReach = T::statistics::statsRowReach;

ui::AdaptiveColor statsAdaptive(const model::categories::AdaptiveHex& hex) { return ui::adaptiveHexColor(hex.light, hex.dark); }

// A record without a colour of its own takes the accent. The accent is read when the tile is
// built, not when it is painted.
ui::AdaptiveColor statsRecordColor(const std::optional<model::categories::AdaptiveHex>& hex)
{
    return hex ? statsAdaptive(*hex) : ui::AccentStore::shared().color();
}

// The count capsule's fill: a grey that reads on the tile in both appearances.
const ui::AdaptiveColor& statsQuietFill()
{
    // Both greys are translucent, 31 of 255 (about 12%) and 66 of 255 (about 26%), so the surface
    // beneath tints the capsule. The colour is built once, on the first call.
    static const ui::AdaptiveColor fill = ui::adaptiveColor(QColor(118, 118, 128, 31), QColor(118, 118, 128, 66));
    return fill;
}

// Returns the finished tile and points `rows` at the empty list layout inside it, so whatever the
// caller's pointer held before is overwritten. `spacing` separates only the title from the list;
// the rows themselves touch and have to bring their own padding.
QWidget* statsTile(const QString& title, int spacing, QVBoxLayout*& rows, QWidget* parent)
{
    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(new ui::ThemedLabel(title, T::typeSize::subtitle, ui::FontWeight::semibold, T::inkPrimary(),
                                          ui::TextLines::single));
    auto* list = new QWidget;
    rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    column->addWidget(list);
    // Tiles side by side share a height; the shorter one keeps its rows at the top.
    column->addStretch(1);
    return new ui::Tile(content, kStatsTilePadding, T::surfaceCard::radius, false, parent);
}

// Plain text is forced because QLabel otherwise guesses the format, and a label holding something
// like "<b>" would be read as markup. The label has no parent yet: the caller must add it to a
// layout that sits on a widget.
QLabel* statsPlainLine(const QString& text, double size, ui::FontWeight weight, const ui::AdaptiveColor& color)
{
    auto* label = new ui::ThemedLabel(text, size, weight, color, ui::TextLines::single);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

QString statsShareText(double total, double sum)
{
    // The raw sum is handed on even when it is zero, so no division happens here. QString::number
    // writes the same digits in every language, and the sign follows without a space: 35 becomes
    // "35%".
    return QString::number(model::statistics::statsSharePercent(total, sum)) + u'%';
}

// ---- Symbol and rule

StatsSymbol::StatsSymbol(const QString& name, const ui::AdaptiveColor& color, double size, QWidget* parent)
    : QWidget(parent), m_name(name), m_color(color), m_size(size)
{
    // The widget's size does not depend on `size`, which only scales the drawn symbol. Symbols of
    // different sizes therefore take up the same column, and the text beside them starts at the
    // same place in each row.
    setFixedSize(T::statistics::legendSwatchWidth, ui::ceilInt(ui::paint::lineHeight(ui::kitFont(T::typeSize::body))));
}

void StatsSymbol::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    // The direction goes along so that a directional symbol, such as the frequency row's forward
    // chevron, can be turned for right to left.
    ui::paintSymbolForDirection(p, QRectF(rect()), m_name, ui::kitFont(m_size).pointSizeF(), ui::FontWeight::semibold,
                                ctx.color(m_color), ctx.direction);
}

StatsVerticalRule::StatsVerticalRule(int height, QWidget* parent) : QWidget(parent)
{
    // Both sides are fixed, so the rule does not grow with the columns beside it; the caller has
    // to choose a height that suits them.
    setFixedSize(T::dividerLine::thickness, height);
}

void StatsVerticalRule::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ui::PaintContext::current(this).color(T::divider()));
}

// ---- Count capsule

StatsCountCapsule::StatsCountCapsule(qint64 count, QWidget* parent)
    : QWidget(parent),
      m_text(count == 1 ? localize(u"spending.trxCountOne")
                        : localize(u"spending.trxCountOther", {{u"count", qint64(count)}}))
{
    // The text is chosen once in the constructor: exactly 1 takes the singular wording and every
    // other count, 0 included, the plural one. With both directions fixed, spare width in a row
    // goes to its neighbours and the capsule stays at its hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize StatsCountCapsule::sizeHint() const
{
    // The text is centred when painted, so this leaves one spacing step free on each side of it.
    // Rounding up keeps a fractional text width from being cut; the height does not depend on the
    // text.
    return {ui::ceilInt(ui::paint::textWidth(ui::kitFont(T::typeSize::caption), m_text)) + 2 * T::spacing::m,
            kStatsCapsuleHeight};
}

void StatsCountCapsule::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    ui::paint::fillPath(p, ui::paint::capsule(QRectF(rect())), ctx.color(statsQuietFill()));
    ui::paint::drawTextLine(p, QRectF(rect()), m_text, ui::kitFont(T::typeSize::caption), ctx.color(T::inkSecondary()),
                            Qt::AlignCenter);
}

// ---- Frequency row

StatsFrequencyRow::StatsFrequencyRow(const model::statistics::StatsFrequency& frequency, bool subcategory, QWidget* parent)
    : QAbstractButton(parent), m_frequency(frequency), m_content(new QWidget(this))
{
    // The entry's id makes the name differ from row to row, so a single row can be looked up.
    setObjectName(QStringLiteral("statistics.frequency.") + frequency.id());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Needed for both kinds of row: a category row shows it as its name, a subcategory row as the
    // second line under its label.
    const QString categoryName = model::categories::categoryLabel(model::categories::CategoryKind::expense, frequency.categoryKey, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
    // The visible words belong to child labels and the button has no text of its own, so assistive
    // tools get the row's name from here.
    setAccessibleName(subcategory ? frequency.label : categoryName);
    // Clicks land on the row itself, whatever child lies under the pointer.
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(m_content);
    // The side margins equal the insets makeFrequencyTile gives its dividers, so dividers and
    // content line up while the hover fill reaches further out on both sides.
    row->setContentsMargins(kStatsRowReach, kStatsRowPadding, kStatsRowReach, kStatsRowPadding);
    row->setSpacing(T::spacing::m);
    auto* inner = new QHBoxLayout;
    inner->setSpacing(T::statistics::legendInnerSpacing);
    // In a subcategory row the two-line name takes the spare width, which moves the capsule to the
    // trailing side, and no amount is shown. In a category row the capsule follows the name
    // directly and the amount stands at the end.
    if (subcategory) {
        inner->addWidget(new ui::IconTile(model::categories::subcategoryIcon(frequency.categoryKey, frequency.label, app::currentCategoryLooks()),
                                          statsAdaptive(model::categories::subcategoryColor(frequency.categoryKey, frequency.label, app::currentCategoryLooks())),
                                          32, T::iconTile::rowRadius));
        auto* names = new QVBoxLayout;
        names->setSpacing(T::textStack::spacing);
        names->addWidget(statsPlainLine(frequency.label, T::typeSize::body, ui::FontWeight::regular, T::inkPrimary()));
        names->addWidget(statsPlainLine(categoryName, T::typeSize::footnote, ui::FontWeight::regular, T::inkTertiary()));
        inner->addLayout(names, 1);
        inner->addWidget(new StatsCountCapsule(frequency.count));
    } else {
        inner->addWidget(new ui::IconTile(model::categories::categoryIcon(model::categories::CategoryKind::expense, frequency.categoryKey, app::currentCategoryLooks()),
                                          statsAdaptive(model::categories::categoryColor(frequency.categoryKey, app::currentCategoryLooks())), 32, T::iconTile::rowRadius));
        inner->addWidget(statsPlainLine(categoryName, T::typeSize::body, ui::FontWeight::regular, T::inkPrimary()));
        inner->addWidget(new StatsCountCapsule(frequency.count));
        // Takes up the spare width between capsule and amount, so the amounts of all category rows
        // end at the same edge.
        inner->addStretch(1);
        auto* amount = new ui::AnimatedNumber(currency::formatMoney(frequency.total));
        amount->setTextFont(ui::kitFont(T::typeSize::body, ui::FontWeight::semibold));
        amount->setObjectName(QStringLiteral("statistics.frequencyTotal"));
        inner->addWidget(amount);
    }
    row->addLayout(inner, 1);
    row->addWidget(new StatsSymbol(QStringLiteral("chevron.forward"), T::inkTertiary(), 10.5, nullptr));
}

// The row itself has no layout; m_content is placed by hand. Its hints must be passed on, because
// the vertical policy is Fixed and the row's height comes straight from this value.
QSize StatsFrequencyRow::sizeHint() const { return m_content->sizeHint(); }

QSize StatsFrequencyRow::minimumSizeHint() const { return m_content->minimumSizeHint(); }

void StatsFrequencyRow::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // No layout does this for the row, so without it the content would keep its old geometry when
    // the tile changes width.
    m_content->setGeometry(rect());
}

void StatsFrequencyRow::paintEvent(QPaintEvent*)
{
    // Only the fill is painted here; icon, texts and chevron are child widgets drawn above it.
    // isDown() also covers a press from the keyboard, when the pointer may be elsewhere.
    if (!m_hovered && !isDown()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    ui::paint::fillPath(p, ui::paint::continuousRect(QRectF(rect()), T::radius::ml), ctx.color(T::hoverFill()));
}

void StatsFrequencyRow::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    // paintEvent reads the flag just set, so the row has to ask for a repaint or the fill would
    // appear late.
    update();
}

void StatsFrequencyRow::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}

// ---- Tiles

QWidget* makeCardUsageTile(const QList<model::statistics::StatsCardBucket>& buckets, QWidget* parent)
{
    QVBoxLayout* rows = nullptr;
    QWidget* tile = statsTile(localize(u"spending.cardUsage"), T::spacing::xs, rows, parent);
    tile->setObjectName(QStringLiteral("statistics.cardUsage"));
    double sum = 0;
    // The whole sum must be known before the first row is built, since each row shows its part of
    // it. Totals of 30, 50 and 20 give a sum of 100 and bars filled to 0.3, 0.5 and 0.2. An empty
    // list leaves a tile with only its title.
    for (const model::statistics::StatsCardBucket& b : buckets) sum += b.total;
    for (qsizetype i = 0; i < buckets.size(); ++i) {
        const model::statistics::StatsCardBucket& b = buckets[i];
        if (i > 0) rows->addWidget(new ui::PNDivider);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("statistics.bucket.") + b.id);
        auto* stack = new QVBoxLayout(row);
        stack->setContentsMargins(0, kStatsRowPadding, 0, kStatsRowPadding);
        stack->setSpacing(T::spacing::s);
        auto* line = new QHBoxLayout;
        line->setSpacing(T::spacing::ml);
        const ui::AdaptiveColor colour = statsRecordColor(b.color);
        line->addWidget(new ui::IconTile(b.icon, colour, T::statistics::bucketTileSide, T::statistics::bucketTileRadius));
        auto* names = new QVBoxLayout;
        names->setSpacing(T::textStack::spacing);
        names->addWidget(statsPlainLine(b.label, 14, ui::FontWeight::regular, T::inkPrimary()));
        names->addWidget(statsPlainLine(b.hint, T::typeSize::caption, ui::FontWeight::regular, T::inkTertiary()));
        // The names take the spare width, which moves the figures to the trailing edge.
        line->addLayout(names, 1);
        auto* figures = new QVBoxLayout;
        figures->setSpacing(T::textStack::spacing);
        auto* amount = new ui::AnimatedNumber(currency::formatMoney(b.total));
        amount->setTextFont(ui::kitFont(T::typeSize::body, ui::FontWeight::semibold));
        // Trailing rather than right, so the amount changes sides with the layout direction and
        // ends on the same edge as the share below it.
        amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        figures->addWidget(amount, 0, Qt::AlignTrailing);
        QLabel* share = statsPlainLine(statsShareText(b.total, sum), T::typeSize::caption, ui::FontWeight::regular,
                                       T::inkTertiary());
        share->setObjectName(QStringLiteral("statistics.bucketShare"));
        figures->addWidget(share, 0, Qt::AlignTrailing);
        line->addLayout(figures);
        stack->addLayout(line);
        // A sum of zero would make this 0/0, which is not a number, so the bar is given 0 instead.
        stack->addWidget(new ui::LineBar(sum > 0 ? b.total / sum : 0, colour, T::statistics::bucketBarThickness));
        rows->addWidget(row);
    }
    return tile;
}

QWidget* makeInsightsTile(const QList<model::statistics::StatsInsight>& insights, QWidget* parent)
{
    QVBoxLayout* rows = nullptr;
    QWidget* tile = statsTile(localize(u"spending.insights"), T::spacing::xxs, rows, parent);
    tile->setObjectName(QStringLiteral("statistics.insights"));
    for (qsizetype i = 0; i < insights.size(); ++i) {
        const model::statistics::StatsInsight& insight = insights[i];
        if (i > 0) rows->addWidget(new ui::PNDivider);
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, kStatsInsightPadding, 0, kStatsInsightPadding);
        line->setSpacing(T::spacing::ml);
        // Aligned to the top so that the symbol stays beside the first line when the insight wraps
        // over several.
        line->addWidget(new StatsSymbol(insight.icon, statsRecordColor(insight.color), 14, nullptr), 0, Qt::AlignTop);
        auto* text = new ui::ThemedLabel(insight.text, 14, ui::FontWeight::regular, T::inkPrimary(), ui::TextLines::wrapped);
        text->setTextFormat(Qt::PlainText);
        text->setObjectName(QStringLiteral("statistics.insight"));
        line->addWidget(text, 1);
        rows->addWidget(row);
    }
    return tile;
}

QWidget* makeFrequencyTile(const QList<model::statistics::StatsFrequency>& frequencies, bool subcategories,
                           const std::function<void(const model::statistics::StatsFrequency&)>& open, QWidget* parent)
{
    QVBoxLayout* rows = nullptr;
    // The same flag picks the title, the object name and the shape of the rows, so the three
    // cannot disagree.
    QWidget* tile = statsTile(localize(subcategories ? u"spending.mostFrequentSubcategories" : u"spending.mostFrequentCategories"),
                              T::spacing::xs, rows, parent);
    tile->setObjectName(subcategories ? QStringLiteral("statistics.frequentSubcategories")
                                      : QStringLiteral("statistics.frequentCategories"));
    for (qsizetype i = 0; i < frequencies.size(); ++i) {
        if (i > 0) rows->addWidget(new ui::PNDivider(kStatsRowReach, kStatsRowReach));
        auto* row = new StatsFrequencyRow(frequencies[i], subcategories);
        const model::statistics::StatsFrequency frequency = frequencies[i];
        // Callback and entry are both captured by value, because the arguments are references that
        // may be gone by the time of a click. The row is also the connection's context, so the
        // connection ends with the row.
        QObject::connect(row, &QAbstractButton::clicked, row, [open, frequency] { open(frequency); });
        rows->addWidget(row);
    }
    return tile;
}

}  // namespace pennrook::features::statistics

#include "moc_StatisticsSections.cpp"
