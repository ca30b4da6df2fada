/*
 * Builds a list of currency parts: a bar of coloured shares above one row per part, each with a
 * symbol tile, a name and its amounts. The list creates bar and rows once and colours both by the
 * part's index. A click on a row's amounts goes to toggleMain, which changes the set of revealed
 * codes and then signals; the rows answer by reading that set, so it alone decides which main
 * amounts show. Bar geometry is worked out from left to right in a plain function and mirrored
 * only when painted.
 */
#include "ui/controls/CurrencyTiles.h"

#include "currency/Currency.h"
#include "currency/CurrencyPalette.h"
#include "currency/ForeignMoney.h"
#include "ui/Theme.h"
#include "ui/controls/Figures.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/Tiles.h"
#include "ui/tokens/Kit.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>

#include <algorithm>

namespace pennrook::ui {

namespace {

namespace currencyTilesMetrics = DesignTokens::currencyTiles;

// A one-line text in the kit's font and an ink token.
class TextLine : public QWidget {
public:
    TextLine(QString text, double size, FontWeight weight, AdaptiveColor color, QWidget* parent = nullptr)
        : QWidget(parent), m_text(std::move(text)), m_size(size), m_weight(weight), m_color(color)
    {
        followTheme(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QFont f = kitFont(m_size, m_weight);
        return QSize(int(std::ceil(paint::textWidth(f, m_text))), int(std::ceil(paint::lineHeight(f, m_text))));
    }
    // A minimum width of zero lets a layout squeeze a long name, while the height is kept.
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const PaintContext ctx = PaintContext::current(this);
        paint::drawTextLine(p, rect(), m_text, kitFont(m_size, m_weight), ctx.color(m_color),
                            Qt::AlignLeading | Qt::AlignVCenter);
    }

private:
    QString m_text;
    double m_size;
    FontWeight m_weight;
    AdaptiveColor m_color;
};

// The amounts of a part: a plain button when the main amount can be revealed.
class PartAmounts : public KitButton {
public:
    // Both amounts are created up front and the main one starts hidden, so revealing it only
    // changes its visibility. Without a main amount the button is disabled and takes no focus, so
    // it emits no clicks.
    PartAmounts(const CurrencyPart& part, QWidget* parent) : KitButton(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(DesignTokens::textStack::spacing);
        m_shown = new AnimatedNumber(part.shown, this);
        m_shown->setTextFont(kitFont(currencyTilesMetrics::shownSize, FontWeight::semibold));
        m_shown->setColor(DesignTokens::inkPrimary());
        m_shown->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        m_shown->setMinimumScale(currencyTilesMetrics::amountMinimumScale);
        column->addWidget(m_shown, 0, Qt::AlignTrailing);
        m_main = new AnimatedNumber(part.main.value_or(QString()), this);
        m_main->setTextFont(kitFont(currencyTilesMetrics::mainSize));
        m_main->setColor(DesignTokens::inkTertiary());
        m_main->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        m_main->setMinimumScale(currencyTilesMetrics::amountMinimumScale);
        m_main->hide();
        column->addWidget(m_main, 0, Qt::AlignTrailing);
        setEnabled(part.main.has_value());
        setFocusPolicy(part.main ? Qt::TabFocus : Qt::NoFocus);
    }
    void setRevealed(bool revealed) { m_main->setVisible(revealed); }

protected:
    // The two numbers are child widgets that draw themselves, so the button paints nothing of its
    // own.
    void paintButton(QPainter&, const PaintContext&) override {}

private:
    AnimatedNumber* m_shown;
    AnimatedNumber* m_main;
};

}  // namespace

QList<AdaptiveColor> currencyColors(const QStringList& codes, const QStringList& pool, const QString& main)
{
    const auto& palette = DesignTokens::chartPalette();
    QList<AdaptiveColor> out;
    // Slots past the end of the palette start again at its first colour; an empty slot gets the
    // neutral ink.
    for (const auto& slot : currency::currencyColorSlots(codes, pool, main))
        out.append(slot ? palette.at(*slot % palette.size()) : DesignTokens::inkSecondary());
    return out;
}

// ---- CurrencyCodeTile

CurrencyCodeTile::CurrencyCodeTile(const QString& code, const AdaptiveColor& color, bool compact, QWidget* parent)
    : CodeTile(currency::currencySymbol(code), color, CodeTileLook::currency(compact), parent), m_code(code)
{
    // The base class holds the symbol as its text, so the full name is set here for screen
    // readers.
    setAccessibleName(currency::Currency::displayName(code));
}

QSizeF CurrencyCodeTile::tileSize(bool compact) { return CodeTileLook::currency(compact).size; }

void CurrencyCodeTile::paintTile(QPainter& painter, const QRectF& rect, const QString& code, const QColor& color,
                                 bool compact)
{
    // This function hides the base's one of the same name, so the call has to be qualified.
    CodeTile::paintTile(painter, rect, currency::currencySymbol(code), color, CodeTileLook::currency(compact));
}

// ---- CurrencyShareBar

QList<ShareSegment> shareBarSegments(const QList<double>& values, qsizetype colorCount, double width)
{
    // The original index travels with each value, so a skipped zero or negative value does not
    // shift the colours of those after it.
    QList<std::pair<double, int>> kept;
    const qsizetype pairs = std::min(values.size(), colorCount);
    for (qsizetype i = 0; i < pairs; ++i)
        if (values[i] > 0) kept.append({values[i], int(i)});
    QList<ShareSegment> out;
    if (kept.isEmpty()) return out;
    double total = 0;
    for (const auto& [v, i] : kept) total += v;
    // There is one gap fewer than segments. With width 102, gap 2 and values 3 and 1, usable is
    // 100 and the segments are 75 wide at 0 and 25 wide at 77; values 0.5 and 0.25 give 50 at 0
    // and 25 at 52.
    const double usable = width - currencyTilesMetrics::segmentGap * double(kept.size() - 1);
    // Values that add up to 1 or less are fractions of the bar, and leave the rest of it empty.
    const double whole = total > 1 ? total : 1.0;
    double x = 0;
    for (const auto& [v, i] : kept) {
        // What the minimum adds is not taken back from the other segments, so tiny values can push
        // the last ones past the width.
        const double w = std::max(currencyTilesMetrics::segmentMinimum, usable * v / whole);
        out.append({x, w, i});
        x += w + currencyTilesMetrics::segmentGap;
    }
    return out;
}

CurrencyShareBar::CurrencyShareBar(QList<double> values, QList<AdaptiveColor> colors, QWidget* parent)
    : QWidget(parent), m_values(std::move(values)), m_colors(std::move(colors))
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
}

QSize CurrencyShareBar::sizeHint() const { return QSize(100, int(currencyTilesMetrics::barHeight)); }

void CurrencyShareBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const PaintContext ctx = PaintContext::current(this);
    const QRectF bar(0, (height() - currencyTilesMetrics::barHeight) / 2, width(), currencyTilesMetrics::barHeight);
    painter.setClipPath(paint::capsule(bar));
    for (const ShareSegment& s : shareBarSegments(m_values, m_colors.size(), bar.width())) {
        // Mirrors the segment: in a bar of 102, one at 52 that is 25 wide moves to 25.
        const double x = ctx.rightToLeft() ? bar.width() - s.x - s.width : s.x;
        paint::fillPath(painter, paint::continuousRect(QRectF(x, bar.top(), s.width, bar.height()), currencyTilesMetrics::segmentRadius),
                        ctx.color(m_colors.at(s.colorIndex)));
    }
}

// ---- CurrencyPartsList

CurrencyPartsList::CurrencyPartsList(QList<CurrencyPart> parts, QList<AdaptiveColor> colors, double barTop, QWidget* parent)
    : QWidget(parent), m_parts(std::move(parts)), m_colors(std::move(colors)), m_barTop(barTop)
{
    rebuild();
}

AdaptiveColor CurrencyPartsList::colorAt(qsizetype index) const
{
    // Callers pass a colour per part; one that is missing must not read past the list.
    return index >= 0 && index < m_colors.size() ? m_colors.at(index) : DesignTokens::inkSecondary();
}

// Called once, from the constructor: a widget holds a single layout, and a second call would
// create a second set of children.
void CurrencyPartsList::rebuild()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(int(m_barTop));
    QList<double> values;
    QList<AdaptiveColor> colors;
    for (qsizetype p = 0; p < m_parts.size(); ++p) {
        values.append(m_parts[p].value);
        colors.append(colorAt(p));
    }
    column->addWidget(new CurrencyShareBar(values, colors, this));
    column->addSpacing(int(currencyTilesMetrics::barBottom));

    for (qsizetype p = 0; p < m_parts.size(); ++p) {
        const CurrencyPart& part = m_parts[p];
        if (p > 0) column->addWidget(new PNDivider(0, 0, this));
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("currencyPart-") + part.code);
        auto* line = new QHBoxLayout(row);
        // The last row gets no padding below, since no divider follows it.
        const int below = p + 1 < m_parts.size() ? int(currencyTilesMetrics::rowPadding) : 0;
        line->setContentsMargins(0, int(currencyTilesMetrics::rowPadding), 0, below);
        line->setSpacing(int(currencyTilesMetrics::rowSpacing));
        line->addWidget(new CurrencyCodeTile(part.code, colorAt(p), true, row));
        auto* name = new TextLine(currency::Currency::displayName(part.code), currencyTilesMetrics::nameSize, FontWeight::regular, DesignTokens::inkPrimary(), row);
        line->addWidget(name, 1);
        auto* amounts = new PartAmounts(part, row);
        amounts->setObjectName(QStringLiteral("currencyPartAmounts-") + part.code);
        line->addWidget(amounts);
        // The lambdas outlive this loop, so they hold their own copy of the code.
        const QString code = part.code;
        connect(amounts, &QAbstractButton::clicked, this, [this, code] { toggleMain(code); });
        // The signal carries no code, so each row looks itself up in the set. With amounts as the
        // context, the connection ends when that button is destroyed.
        connect(this, &CurrencyPartsList::showsMainChanged, amounts,
                [this, amounts, code] { amounts->setRevealed(m_showsMain.contains(code)); });
        row->setAccessibleName(currency::Currency::displayName(part.code));
        row->setAccessibleDescription(part.main.value_or(QString()));
        // The description carries the main amount while it is hidden and is emptied once the
        // amount is revealed.
        connect(this, &CurrencyPartsList::showsMainChanged, row, [this, row, part] {
            row->setAccessibleDescription(m_showsMain.contains(part.code) ? QString() : part.main.value_or(QString()));
        });
        column->addWidget(row);
    }
}

void CurrencyPartsList::toggleMain(const QString& code)
{
    // The first part with this code decides whether there is anything to show. The set is keyed by
    // code, so rows that share one open and close together.
    const auto part = std::find_if(m_parts.cbegin(), m_parts.cend(), [&](const CurrencyPart& p) { return p.code == code; });
    if (part == m_parts.cend() || !part->main) return;
    // remove() returns true when the code was revealed, so one call both hides it and tells the
    // two cases apart. The set has to change before the signal, because the rows read it in
    // answer.
    if (!m_showsMain.remove(code)) m_showsMain.insert(code);
    Q_EMIT showsMainChanged();
}

}  // namespace pennrook::ui

#include "moc_CurrencyTiles.cpp"
