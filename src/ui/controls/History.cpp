/*
 * Turns grouping and sort values and day keys into heading text, and draws a group's heading. The
 * heading is split in two: a child AnimatedNumber shows the total, while paintEvent draws the
 * title in the room that child leaves. place() sets the child's geometry, so it has to run after
 * whatever changes the total's width or side: new text, font metrics, a resize or a change of
 * layout direction.
 */
#include "ui/controls/History.h"

#include "ui/KitText.h"
#include "ui/Theme.h"
#include "ui/tokens/Kit.h"
#include "locale/DateNames.h"
#include "locale/LanguageStore.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>

#include <cmath>

namespace pennrook::ui {

namespace T = DesignTokens;

const QList<model::HistoryGrouping>& allHistoryGroupings()
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // reference.
    static const QList<model::HistoryGrouping> all{model::HistoryGrouping::byDate, model::HistoryGrouping::category};
    return all;
}

const QList<model::HistorySort>& allHistorySorts()
{
    static const QList<model::HistorySort> all{model::HistorySort::dateDesc, model::HistorySort::dateAsc,
                                               model::HistorySort::amountDesc, model::HistorySort::amountAsc};
    return all;
}

QString historyGroupingTitle(model::HistoryGrouping grouping)
{
    return kitText(grouping == model::HistoryGrouping::byDate ? QStringLiteral("spending.groupDate")
                                                       : QStringLiteral("spending.groupCategory"));
}

QString historySortTitle(model::HistorySort sort)
{
    // Has no default case, so a compiler can warn when a sort is added without a title; a value
    // outside the four gives an empty string.
    switch (sort) {
    case model::HistorySort::dateDesc: return kitText(QStringLiteral("spending.sortDateDesc"));
    case model::HistorySort::dateAsc: return kitText(QStringLiteral("spending.sortDateAsc"));
    case model::HistorySort::amountDesc: return kitText(QStringLiteral("spending.sortAmountDesc"));
    case model::HistorySort::amountAsc: return kitText(QStringLiteral("spending.sortAmountAsc"));
    }
    return {};
}

QString historySortShortTitle(model::HistorySort sort)
{
    switch (sort) {
    case model::HistorySort::dateDesc: return kitText(QStringLiteral("spending.sortShortNewest"));
    case model::HistorySort::dateAsc: return kitText(QStringLiteral("spending.sortShortOldest"));
    case model::HistorySort::amountDesc: return kitText(QStringLiteral("spending.sortShortHighest"));
    case model::HistorySort::amountAsc: return kitText(QStringLiteral("spending.sortShortLowest"));
    }
    return {};
}

QString historyGroupTitle(const QString& dayKey, const QDateTime& now)
{
    QList<int> numbers;
    // "2024-03-05" gives 2024, 3 and 5. Pieces that are not whole numbers are dropped before the
    // count, so "2024-03" and "2024-03-xx" both leave two numbers.
    for (const QString& piece : dayKey.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = piece.toInt(&ok, 10);
        if (ok) numbers.append(n);
    }
    if (numbers.size() != 3) return dayKey;
    const int year = numbers[0], month = numbers[1], day = numbers[2];
    const QDate date(year, month, day);
    // Three numbers that form no real date still get a plain heading: "2024-02-31" becomes 31 and
    // whatever shortMonthSymbol gives for 2.
    if (!date.isValid()) return QString::number(day) + QLatin1Char(' ') + locale::shortMonthSymbol(month);
    return locale::formatDayHeading(date, year != now.date().year(), locale::LanguageStore::shared().language());
}

HistoryGroupHeading::HistoryGroupHeading(const QString& title, const QString& total, QWidget* parent)
    : QWidget(parent), m_title(title), m_total(new AnimatedNumber(total, this))
{
    m_total->setColor(T::inkSecondary());
    m_total->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    m_total->setTextFont(headingFont());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
    followTheme(this);
    connect(&Theme::shared(), &Theme::metricsChanged, this, [this] {
        m_total->setTextFont(headingFont());
        place();
    });
}

QFont HistoryGroupHeading::headingFont() const { return kitFont(T::historyList::headingSize, FontWeight::semibold); }

void HistoryGroupHeading::setTitle(const QString& title)
{
    m_title = title;
    setAccessibleName(title);
    update();
}

void HistoryGroupHeading::setTotal(const QString& total)
{
    m_total->setText(total);
    place();
}

QSize HistoryGroupHeading::sizeHint() const
{
    const QFont font = headingFont();
    // Margins of 4 at both ends and a gap of 8: a title 60 wide and a total 40 wide ask for 116.
    const double width = 4 + paint::textWidth(font, m_title) + 8 + m_total->sizeHint().width() + 4;
    return {int(std::ceil(width)), int(std::ceil(paint::lineHeight(font)))};
}

void HistoryGroupHeading::resizeEvent(QResizeEvent*) { place(); }

void HistoryGroupHeading::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange) place();
    QWidget::changeEvent(event);
}

void HistoryGroupHeading::place()
{
    // In a width of 200, a total 50 wide starts at 146, or at 4 in right-to-left layouts. A
    // heading too narrow for it cuts it to the width less the margins, never below 0.
    const int w = std::min(m_total->sizeHint().width(), std::max(0, width() - 8));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_total->setGeometry(rtl ? 4 : width() - 4 - w, 0, w, height());
}

void HistoryGroupHeading::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintContext ctx = PaintContext::current(this);
    // Counterpart of place(): 200 less margins of 8, a gap of 8 and a total of 50 leaves the title
    // 134, from 4 to 138, or mirrored from 62 to 196.
    const double room = width() - 8 - 8 - m_total->width();
    QRectF r(4, 0, std::max(0.0, room), height());
    if (ctx.rightToLeft()) r.moveRight(width() - 4);
    paint::drawTextLine(painter, r, m_title, headingFont(), ctx.color(T::inkSecondary()),
                        Qt::AlignLeading | Qt::AlignVCenter);
}

}  // namespace pennrook::ui

#include "moc_History.cpp"
