/*
 * Paints the pieces around the transactions page's chart and history: the summary strip, the
 * income and expense bars, the not-counted notice, the biggest category and the headline. Each
 * widget works the same way: a setter stores what to show and asks for a repaint, and paintEvent
 * lays it out by hand from the current size, mirrored for right-to-left. Money is turned into text
 * before painting, so an amount keeps its wording until its setter runs again. Where real buttons
 * sit on a painted background, resizeEvent and paintEvent use matching measures and have to be
 * changed together.
 */
#include "features/transactions/TransactionsPageParts.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "currency/MoneyText.h"
#include "ui/Surface.h"
#include "ui/page/TransactionFormParts.h"
#include "model/categories/CategoryStyle.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "locale/FigureTexts.h"
#include "locale/Localize.h"
#include "ui/tokens/Transactions.h"

#include <QtGui/QPainter>

namespace pennrook::features::transactions {

namespace T = ui::DesignTokens;

using namespace pennrook::ui;
using locale::localize;

namespace {


// The one background for the strip, the bars and the notice, so a change here reaches all three.
void fillCard(QPainter& p, const QRectF& r, const PaintContext& ctx)
{
    paint::drawSurface(p, r, T::surfaceCard::radius, ctx.color(DesignTokens::surface()));
}

// A figure's title over its value (with a symbol before it when given).
void paintFigure(QPainter& p, const QRectF& r, const QString& title, const std::optional<QString>& symbol,
                 const QString& value, const QColor& color, const PaintContext& ctx)
{
    const QFont tf = kitFont(T::typeSize::subheadline);
    const QFont vf = kitFont(T::transactions::figureValueSize, FontWeight::semibold);
    const double th = paint::lineHeight(tf);
    const double vh = paint::lineHeight(vf);
    // Title and value are centred as one block with 2 between them. In a cell 72 high with line
    // heights of 16 and 22 the block is 40 high, so the title starts at 16 and the value at 34.
    const double top = r.center().y() - (th + vh + 2) / 2;
    const QRectF cell = r.adjusted(14, 0, -14, 0);
    paint::drawTextLine(p, QRectF(cell.left(), top, cell.width(), th), title, tf, ctx.color(DesignTokens::inkSecondary()),
                        Qt::AlignLeading | Qt::AlignVCenter, 0.8);
    QRectF line(cell.left(), top + th + 2, cell.width(), vh);
    if (symbol) {
        const double s = symbolBoxSize(11);
        // The symbol takes the leading end of the value's line: the left, or the right in a
        // right-to-left layout.
        QRectF box(ctx.rightToLeft() ? line.right() - s : line.left(), line.center().y() - s / 2, s, s);
        paintSymbol(p, box, *symbol, 11, FontWeight::bold, color);
        // Cuts the symbol and a gap of 3 off the same end, so the value never runs under it.
        line.adjust(ctx.rightToLeft() ? 0 : s + 3, 0, ctx.rightToLeft() ? -(s + 3) : 0, 0);
    }
    paint::drawTextLine(p, line, value, vf, color, Qt::AlignLeading | Qt::AlignVCenter, 0.7);
}

}  // namespace

// ---- Summary

class SummaryStrip::ChangeButton : public KitButton {
public:
    // The strip's third figure as a real button, so it can be clicked and focused on its own. It
    // keeps no figures: it reads the strip's private members when painting, which a nested class
    // may do.
    explicit ChangeButton(SummaryStrip* strip) : KitButton(strip), m_strip(strip)
    {
        setObjectName(QStringLiteral("spending.compare"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    double shapeRadius() const override { return DesignTokens::transactions::changeButtonRadius; }
    void paintButton(QPainter& p, const PaintContext& ctx) override
    {
        const auto& c = m_strip->m_change;
        QColor color = ctx.color(DesignTokens::inkPrimary());
        // Without a comparison the text keeps the primary ink. Otherwise good is tested before
        // bad, and a change that is neither gets the tertiary ink.
        if (!c.noComparison) {
            if (c.good) color = ctx.color(DesignTokens::info());
            else if (c.bad) color = ctx.color(DesignTokens::negative());
            else color = ctx.color(DesignTokens::inkTertiary());
        }
        // Drawn by the same function as the strip's own two figures, over a rectangle of the same
        // size, so the three line up.
        paintFigure(p, QRectF(rect()), m_strip->m_versus, c.symbol, c.text, color, ctx);
    }

private:
    SummaryStrip* m_strip;
};

SummaryStrip::SummaryStrip(QWidget* parent) : QWidget(parent), m_button(new ChangeButton(this))
{
    setObjectName(QStringLiteral("summaryStrip"));
    // The fixed vertical policy takes its height from sizeHint, so the 72 there is the strip's
    // height in a layout.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_button, &QAbstractButton::clicked, this, &SummaryStrip::compareRequested);
}

void SummaryStrip::setFigures(double today, double average, const model::transactions::PeriodChange& change,
                              const QString& versusTitle)
{
    m_today = currency::formatMoney(today);
    m_average = currency::formatMoney(average);
    m_change = change;
    m_versus = versusTitle;
    m_button->setLabel(versusTitle);
    // The figure is painted, not set as text, so a screen reader learns the change only from this
    // name.
    m_button->setAccessibleName(versusTitle + QStringLiteral(", ") + change.text);
    update();
    // The button paints m_change and m_versus itself, so it is asked to repaint along with the
    // strip.
    m_button->update();
}

QSize SummaryStrip::sizeHint() const { return {340, 72}; }

KitButton* SummaryStrip::changeButton() const { return m_button; }

void SummaryStrip::resizeEvent(QResizeEvent*)
{
    // Two dividers of 1 are taken off before the width is split. At 340 a third is about 112.7,
    // and the last cell starts at about 227.3, just where cell(2) in paintEvent puts it.
    const double third = (width() - 2) / 3.0;
    m_button->setGeometry(QRectF(2 * third + 2, 0, third, height()).toRect());
    // Right-to-left replaces the place set above: the last figure then sits at the left edge.
    if (isRightToLeft()) m_button->setGeometry(QRectF(0, 0, third, height()).toRect());
}

void SummaryStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const PaintContext ctx = PaintContext::current(this);
    fillCard(p, QRectF(rect()), ctx);
    const double third = (width() - 2) / 3.0;
    auto cell = [&](int i) {
        // Right-to-left reverses the slots: figure 0 goes to slot 2 and figure 1 stays in the
        // middle. Slot 0 is then left for the button.
        const int at = isRightToLeft() ? 2 - i : i;
        return QRectF(at * (third + 1), 0, third, height());
    };
    const QColor ink = ctx.color(DesignTokens::inkPrimary());
    paintFigure(p, cell(0), localize(u"spending.today"), std::nullopt, m_today, ink, ctx);
    paintFigure(p, cell(1), localize(u"spending.avgPerEntry"), std::nullopt, m_average, ink, ctx);
    // The dividers fall in the gaps between the slots, at about 112.7 and 226.3 for a width of
    // 340. The gaps are the same in both directions, so they need no mirroring.
    for (int i = 1; i <= 2; ++i)
        p.fillRect(QRectF(i * (third + 1) - 1, height() / 2.0 - 15, 1, 30), ctx.color(DesignTokens::divider()));
}

// ---- Bars

IncomeExpenseBars::IncomeExpenseBars(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("incomeExpenseBars"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

void IncomeExpenseBars::setBars(const QList<model::transactions::MonthBars>& bars)
{
    m_bars = bars;
    update();
}

// Top padding, header, gap, bars, gap, month labels and bottom padding: 190 in all. paintEvent
// uses the same numbers, so a change to one needs the other.
QSize IncomeExpenseBars::sizeHint() const { return {340, 16 + 22 + 12 + 100 + 6 + 18 + 16}; }

void IncomeExpenseBars::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const PaintContext ctx = PaintContext::current(this);
    fillCard(p, QRectF(rect()), ctx);
    const QRectF inner = QRectF(rect()).adjusted(16, 16, -16, -16);
    const bool rtl = ctx.rightToLeft();

    // Header: title, then the legend at the trailing end.
    const QRectF header(inner.left(), inner.top(), inner.width(), 22);
    const QFont legend = kitFont(T::typeSize::footnote);
    const QColor income = ctx.color(DesignTokens::info());
    const QColor expense = ctx.color(DesignTokens::negative());
    const QString incomeText = localize(u"spending.incomeType");
    const QString expenseText = localize(u"spending.expenseType");
    // The edge from which the next legend item is laid out towards the title. Each item moves it
    // on by its own width and a gap of 12, so a text 50 wide takes 62 and moves it by 74.
    double x = header.right();
    auto legendItem = [&](const QString& text, const QColor& color) {
        const double tw = paint::textWidth(legend, text);
        const double w = 7 + 5 + tw;
        QRectF item(x - w, header.top(), w, header.height());
        // Mirrors the item within the header. With a header from 16 to 324, an item at 262 to 324
        // moves to 16 to 78.
        if (rtl) item.moveLeft(header.left() + header.right() - item.right());
        QPainterPath dot;
        dot.addEllipse(QRectF(rtl ? item.right() - 7 : item.left(), item.center().y() - 3.5, 7, 7));
        paint::fillPath(p, dot, color);
        paint::drawTextLine(p, item.adjusted(rtl ? 0 : 12, 0, rtl ? -12 : 0, 0), text, legend,
                            ctx.color(DesignTokens::inkTertiary()), Qt::AlignLeading | Qt::AlignVCenter);
        x -= w + 12;
    };
    // Laid out from the trailing end inwards, so expense comes first to stand outermost. The
    // legend then reads income before expense, like the bars.
    legendItem(expenseText, expense);
    legendItem(incomeText, income);
    // The title gets what the legend left over, so both legend items have to be drawn before x is
    // read here.
    const QRectF title(header.left(), header.top(), x - header.left() - 8, header.height());
    paint::drawTextLine(p, rtl ? title.translated(header.right() - title.right(), 0) : title, localize(u"mac.incomeVsExpense"), kitFont(T::transactions::chartTitleSize, FontWeight::semibold),
                        ctx.color(DesignTokens::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);

    // The card and its header are still drawn without months. Going on would divide by zero in the
    // column width.
    if (m_bars.isEmpty()) return;
    const double top = header.bottom() + 12;
    // With six months in a card 340 wide, the inner width is 308, less five gaps of 6, which gives
    // columns of about 46.3.
    const double colWidth = (inner.width() - 6 * (m_bars.size() - 1)) / m_bars.size();
    for (int i = 0; i < m_bars.size(); ++i) {
        const auto& b = m_bars[i];
        const int at = rtl ? int(m_bars.size()) - 1 - i : i;
        const double cx = inner.left() + at * (colWidth + 6) + colWidth / 2;
        const double base = top + 100;
        // The pair stands around the column's centre with 4 between the bars. With the centre at
        // 100, income covers 86 to 98 and expense 102 to 114; right-to-left swaps them.
        const double first = rtl ? cx + 2 : cx - 2 - 12;
        const double second = rtl ? cx - 2 - 12 : cx + 2;
        // The heights are used as they come, in pixels upwards from the base. They have to stay
        // within 0 to 100, or a bar would grow into the header.
        paint::fillPath(p, paint::continuousRect(QRectF(first, base - b.incomeHeight, 12, b.incomeHeight), DesignTokens::chart::barCornerRadius), income);
        paint::fillPath(p, paint::continuousRect(QRectF(second, base - b.expenseHeight, 12, b.expenseHeight), DesignTokens::chart::barCornerRadius), expense);
        paint::drawTextLine(p, QRectF(cx - colWidth / 2, base + 6, colWidth, 18), locale::monthShortLabel(b.month),
                            kitFont(T::typeSize::footnote), ctx.color(DesignTokens::inkSecondary()), Qt::AlignCenter);
    }
}

// ---- Not-counted notice

NotCountedNotice::NotCountedNotice(QWidget* parent)
    : QWidget(parent),
      m_manage(new PNCapsuleButton(localize(u"spending.manageCategoryFilter"),
                                   {PNCapsuleButtonStyle::Kind::secondary, true, false}, this)),
      m_countAgain(new PNCapsuleButton(localize(u"spending.countAgain"), {PNCapsuleButtonStyle::Kind::accent, true, false},
                                       this))
{
    setObjectName(QStringLiteral("notCountedNotice"));
    m_manage->setObjectName(QStringLiteral("notCounted.manage"));
    m_countAgain->setObjectName(QStringLiteral("notCounted.countAgain"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

void NotCountedNotice::setNotice(const QString& title, const QString& amount)
{
    m_title = title;
    m_amount = amount;
    setAccessibleName(title);
    update();
}

QSize NotCountedNotice::sizeHint() const { return {600, 62}; }

void NotCountedNotice::resizeEvent(QResizeEvent*)
{
    const QSize c = m_countAgain->sizeHint();
    const QSize m = m_manage->sizeHint();
    // The height of the count-again button sets the top of both, so the two line up only while
    // their heights are equal.
    const int y = (height() - c.height()) / 2;
    if (isRightToLeft()) {
        m_countAgain->setGeometry(14, y, c.width(), c.height());
        m_manage->setGeometry(14 + c.width() + 12, y, m.width(), m.height());
    } else {
        // Placed from the trailing edge inwards. With a width of 600 and buttons of 90 and 120,
        // count-again starts at 496 and manage at 364.
        m_countAgain->setGeometry(width() - 14 - c.width(), y, c.width(), c.height());
        m_manage->setGeometry(width() - 14 - c.width() - 12 - m.width(), y, m.width(), m.height());
    }
}

void NotCountedNotice::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const PaintContext ctx = PaintContext::current(this);
    fillCard(p, QRectF(rect()), ctx);
    const bool rtl = ctx.rightToLeft();
    const double s = symbolBoxSize(14.5);
    const QRectF icon(rtl ? width() - 14 - s : 14, height() / 2.0 - s / 2, s, s);
    paintSymbol(p, icon, QStringLiteral("eye.slash"), 14.5, FontWeight::regular, ctx.color(DesignTokens::inkSecondary()));
    // Repeats the gap and the margin of resizeEvent and adds 8 of air before the buttons. With
    // buttons of 90 and 120 this is 244, so in a width of 600 the text ends at 356, 8 short of the
    // first button.
    const double buttons = m_manage->sizeHint().width() + m_countAgain->sizeHint().width() + 12 + 14 + 8;
    const QFont tf = kitFont(T::typeSize::body, FontWeight::medium);
    const QFont af = kitFont(T::typeSize::subheadline);
    const double th = paint::lineHeight(tf);
    const double ah = paint::lineHeight(af);
    const double top = height() / 2.0 - (th + ah + 1) / 2;
    const double left = 14 + s + 12;
    QRectF text(left, top, width() - left - buttons, th + ah + 1);
    // Mirrors the text block across the widget: one that ended at 356 of 600 now starts at 244,
    // clear of the buttons on the left.
    if (rtl) text.moveLeft(width() - text.right());
    paint::drawTextLine(p, QRectF(text.left(), top, text.width(), th), m_title, tf, ctx.color(DesignTokens::inkPrimary()),
                        Qt::AlignLeading | Qt::AlignVCenter);
    paint::drawTextLine(p, QRectF(text.left(), top + th + 1, text.width(), ah), m_amount, af,
                        ctx.color(DesignTokens::inkSecondary()), Qt::AlignLeading | Qt::AlignVCenter);
}

// ---- Biggest category

BiggestCategoryRow::BiggestCategoryRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("biggestCategory"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(T::transactions::biggestCategoryHeight);
}

void BiggestCategoryRow::setCategory(model::SpendingType type, const QString& key, double total)
{
    m_key = key;
    // The label is fixed here in the current language, while paintEvent looks the style up again
    // for its colour. After a language change the label follows only once this is called again.
    m_label = model::categories::categoryStyle(type, key, locale::LanguageStore::shared().language(), app::currentCategoryLooks()).label;
    m_amount = currency::formatMoney(total);
    m_type = type;
    update();
}

QSize BiggestCategoryRow::sizeHint() const { return {300, 42}; }

void BiggestCategoryRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const PaintContext ctx = PaintContext::current(this);
    paint::fillPath(p, paint::continuousRect(QRectF(rect()), DesignTokens::radius::block), ctx.color(DesignTokens::mutedFill()));
    const model::categories::CategoryStyle style = model::categories::categoryStyle(m_type, m_key, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
    const bool rtl = ctx.rightToLeft();
    const QRectF inner = QRectF(rect()).adjusted(12, 0, -12, 0);
    const QFont af = kitFont(T::typeSize::body, FontWeight::semibold);
    const double aw = paint::textWidth(af, m_amount);
    paint::drawTextLine(p, inner, m_amount, af, ctx.color(DesignTokens::inkPrimary()), Qt::AlignTrailing | Qt::AlignVCenter);
    const double s = symbolBoxSize(14);
    double x = inner.left();
    // Hands out slots from the leading end and moves x on by the width and a gap of 8, so the
    // order of the calls is the order on screen. With an inner span of 12 to 288, a slot 20 wide
    // covers 12 to 32, or 268 to 288 when mirrored, and the next starts 8 further on.
    auto at = [&](double w) {
        QRectF r(x, 0, w, height());
        if (rtl) r.moveLeft(inner.left() + inner.right() - r.right());
        x += w + 8;
        return r;
    };
    const QRectF flame = at(s);
    paintSymbol(p, QRectF(flame.left(), height() / 2.0 - s / 2, s, s), QStringLiteral("flame.fill"), 14,
                FontWeight::semibold, ctx.color(adaptive(style.color)));
    const QFont lf = kitFont(T::typeSize::body);
    const QFont cf = kitFont(T::typeSize::subheadline);
    const QString caption = localize(u"bills.biggest");
    // What is left for the label once the symbol, the amount, the caption and the gaps are taken
    // off. With an inner width of 276, a symbol of 20, an amount of 60 and a caption of 50, that
    // is 114.
    const double room = inner.width() - s - 8 - aw - 16 - paint::textWidth(cf, caption) - 8;
    // The label takes no more than it needs, so the caption follows it closely. The floor of 20
    // keeps the slot's width positive when the amount is very long.
    const double lw = std::min(paint::textWidth(lf, m_label), std::max(room, 20.0));
    paint::drawTextLine(p, at(lw), m_label, lf, ctx.color(DesignTokens::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
    paint::drawTextLine(p, at(paint::textWidth(cf, caption)), caption, cf, ctx.color(DesignTokens::inkSecondary()),
                        Qt::AlignLeading | Qt::AlignVCenter);
}

// ---- Headline

HeadlineRow::HeadlineRow(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(T::transactions::headlineRowHeight);
}

void HeadlineRow::setTexts(const QString& title, const QString& amount)
{
    m_title = title;
    m_amount = amount;
    update();
}

QSize HeadlineRow::sizeHint() const { return {300, 30}; }

void HeadlineRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const PaintContext ctx = PaintContext::current(this);
    const QFont af = kitFont(T::transactions::headlineAmountSize, FontWeight::bold);
    // The amount reserves at most 65 percent of the row, so the title keeps some room: in a width
    // of 300 it reserves up to 195 and leaves the title at least 97.
    const double aw = std::min(paint::textWidth(af, m_amount), width() * 0.65);
    paint::drawTextLine(p, QRectF(rect()), m_amount, af, ctx.color(DesignTokens::inkPrimary()),
                        Qt::AlignTrailing | Qt::AlignVCenter, 0.7);
    // Right-to-left puts the amount on the left, so the title's box moves past it by the same
    // reserve and gap.
    paint::drawTextLine(p, QRectF(0, 0, width() - aw - 8, height()).translated(isRightToLeft() ? aw + 8 : 0, 0), m_title,
                        kitFont(T::typeSize::subheadline), ctx.color(DesignTokens::inkSecondary()), Qt::AlignLeading | Qt::AlignVCenter);
}

// The wording for the period a figure is compared with, looked up on each call and so in the
// language of the moment.
QString versusTitle(model::transactions::TxPeriodType type)
{
    switch (type) {
    case model::transactions::TxPeriodType::month: return localize(u"spending.vsLastMonth");
    case model::transactions::TxPeriodType::quarter: return localize(u"spending.vsLastQuarter");
    case model::transactions::TxPeriodType::year: return localize(u"spending.vsLastYear");
    }
    // Reached only by a value outside the three types, which gets an empty title.
    return {};
}

}  // namespace pennrook::features::transactions

#include "moc_TransactionsPageParts.cpp"
