/*
 * Draws the small panels of the wallet page: the stats tile and its motion, the banner of idle
 * cards, the first-card placeholder, and the row and menu buttons. The stats tile works out its
 * summary once, when it is made, and hands the numbers to child rows that share one amount memory.
 * Choices leave the panels as signals: the tile asks to be hidden and the banner names the card
 * that was clicked, and neither changes the selection or the document itself. The transition wraps
 * a widget and, once started, drives its opacity and visible height from one animation. Painted
 * pieces place text by hand, so they mirror their boxes for right-to-left layouts instead of
 * leaving that to a Qt layout.
 */
#include "features/cards/WalletPanels.h"

#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "features/cards/WalletCards.h"
#include "ui/page/WalletRows.h"
#include "model/document/CreditLineOperations.h"
#include "ui/Lane.h"
#include "ui/PlainText.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/CurrencyTiles.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/Tiles.h"
#include "locale/Localize.h"
#include "ui/tokens/Cards.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cmath>

namespace pennrook::features {

namespace T = ui::DesignTokens;
using model::cards::UsageTone;
using ui::FontWeight;
using ui::kitFont;

namespace {

// The quieter text of these panels goes through this one function, so a change here recolours row
// titles, day counts, the eye symbol and the trailing arrows together.
const ui::AdaptiveColor& panelSecondaryText() { return T::inkTertiary(); }
// Black or white at low alpha, so the outline tints whatever lies behind it. The casts truncate:
// 0.16 * 255 = 40.8 becomes 40, and 0.18 * 255 = 45.9 becomes 45.
ui::AdaptiveColor faintBorder()
{
    return ui::adaptiveColor(QColor(0, 0, 0, int(0.16 * 255)), QColor(255, 255, 255, int(0.18 * 255)));
}

// A 1-point vertical rule of the soft line colour.
class VerticalRule : public QWidget {
public:
    explicit VerticalRule(QWidget* parent) : QWidget(parent) { setFixedSize(T::dividerLine::thickness, T::wallet::summaryRuleHeight); ui::followTheme(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ui::PaintContext::current(this).color(T::divider()));
    }
};

// One dormant card: its name and how long ago it was last used.
class DormantRow : public ui::KitButton {
public:
    // Both texts are made once here and only drawn later, so the row keeps the day count it was
    // built with. A new count needs a new row.
    DormantRow(const model::cards::DormantCardAlert& alert, QWidget* parent)
        : ui::KitButton(parent), m_name(model::displayName(alert.line)),
          m_days(locale::localize(u"cards.daysAgo", {{u"days", qint64(alert.days)}}))
    {
        setObjectName(QStringLiteral("dormant-") + alert.line.id);
        setLabel(locale::localize(u"mac.walletShowCard"));
        // Set after setLabel, so a screen reader tells the rows apart by card name although they
        // share one label.
        setAccessibleName(m_name);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // The 14 is the 7 points above and the 7 below that paintButton takes off again, which
        // leaves exactly one line of text.
        return {240, int(std::ceil(ui::paint::lineHeight(kitFont(T::typeSize::callout)) + 14))};
    }

protected:
    double shapeRadius() const override { return 0; }
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        const QFont font = kitFont(T::typeSize::callout);
        // The day count gets its full width first and the name takes what is left. In a row 240
        // wide with a count of 60, the count box is 61 and the name box 240 - 61 - 8 = 171. The
        // extra point keeps fractional text widths from being cut.
        const double daysWidth = ui::paint::textWidth(font, m_days) + 1;
        const QRectF inner = QRectF(rect()).adjusted(0, 7, 0, -7);
        const bool rtl = ctx.rightToLeft();
        const QRectF daysBox = rtl ? QRectF(inner.left(), inner.top(), daysWidth, inner.height())
                                   : QRectF(inner.right() - daysWidth, inner.top(), daysWidth, inner.height());
        // In a very narrow row the subtraction goes below zero; the clamp then gives the name an
        // empty box instead of a negative one.
        const double nameWidth = std::max(0.0, inner.width() - daysWidth - 8);
        const QRectF nameBox = rtl ? QRectF(inner.right() - nameWidth, inner.top(), nameWidth, inner.height())
                                   : QRectF(inner.left(), inner.top(), nameWidth, inner.height());
        ui::paint::drawTextLine(painter, nameBox, m_name, font, ctx.color(T::inkSecondary()), Qt::AlignLeading | Qt::AlignVCenter);
        ui::paint::drawTextLine(painter, daysBox, m_days, font, ctx.color(panelSecondaryText()), Qt::AlignTrailing | Qt::AlignVCenter);
    }

private:
    QString m_name;
    QString m_days;
};

class RedSeparator : public QWidget {
public:
    explicit RedSeparator(QWidget* parent) : QWidget(parent) { setFixedHeight(T::dividerLine::thickness); ui::followTheme(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Stronger than the 0.12 tint of the same colour behind the banner, so the line still
        // shows on it.
        painter.fillRect(rect(), ui::withOpacity(ui::PaintContext::current(this).color(T::negative()), 0.18));
    }
};

}  // namespace

// ---- small pieces --------------------------------------------------------------------------------

WalletHideButton::WalletHideButton(QWidget* parent) : ui::KitButton(parent)
{
    setObjectName(QStringLiteral("hideStats"));
    setLabel(locale::localize(u"mac.hideLimitStats"));
    setFixedSize(T::wallet::smallButtonSide, T::wallet::smallButtonSide);
}

void WalletHideButton::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    ui::paintSymbol(painter, QRectF(rect()), QStringLiteral("eye.slash"), ui::scaledSize(T::wallet::hideSymbolSize), FontWeight::medium,
                    ctx.color(panelSecondaryText()));
}

// The key and the shared memory are passed straight on to the amount, which does the drawing of
// the figure; the row itself only holds the title.
WalletSummaryRow::WalletSummaryRow(const QString& title, double value, QWidget* parent, QString key,
                                   WalletAmountMemoryRef memory)
    : QWidget(parent), m_title(title), m_value(new WalletAmount(this, std::move(key), std::move(memory)))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::followTheme(this);
    m_value->setValue(value);
    setAccessibleName(title);
    // Read after setValue, since the description is the amount's own text. It is taken once, so a
    // later change of the amount would have to set it again.
    setAccessibleDescription(m_value->text());
}

QSize WalletSummaryRow::sizeHint() const
{
    // The vertical policy is Fixed, so this height is the one the layout uses: one text line,
    // rounded up to keep descenders whole. The width is only a wish, as the row expands sideways.
    const QFont font = kitFont(T::typeSize::body);
    return {int(ui::paint::textWidth(font, m_title) + ui::paint::textWidth(font, m_value->text()) + 8),
            int(std::ceil(ui::paint::lineHeight(font)))};
}

void WalletSummaryRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const QFont font = kitFont(T::typeSize::body);
    const QFont valueFont = kitFont(T::typeSize::body, FontWeight::semibold);
    // The value is served first but may take at most 70% of the row, so a title always keeps some
    // space. In a row 200 wide, a value needing 160 gets 140 and the title 200 - 140 - 8 = 52.
    const double valueWidth = std::min(ui::paint::textWidth(valueFont, m_value->text()) + 1, width() * 0.7);
    const double titleWidth = std::max(0.0, width() - valueWidth - 8);
    const bool rtl = ctx.rightToLeft();
    const QRectF titleBox = rtl ? QRectF(width() - titleWidth, 0, titleWidth, height()) : QRectF(0, 0, titleWidth, height());
    const QRectF valueBox = rtl ? QRectF(0, 0, valueWidth, height()) : QRectF(width() - valueWidth, 0, valueWidth, height());
    ui::paint::drawTextLine(painter, titleBox, m_title, font, ctx.color(panelSecondaryText()), Qt::AlignLeading | Qt::AlignVCenter);
    m_value->paint(painter, valueBox, valueFont, ctx.color(T::inkPrimary()), Qt::AlignTrailing | Qt::AlignVCenter, 0.8);
}

WalletPill::WalletPill(const QString& text, const QString& systemImage, const ui::AdaptiveColor& color, QWidget* parent)
    : QWidget(parent), m_text(text), m_systemImage(systemImage), m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::followTheme(this);
}

// toSize() rounds to the nearest whole number and may round down: 52.4 becomes 52. The added point
// makes that 53, so the text is not clipped.
QSize WalletPill::sizeHint() const { return walletPillSize(m_text, m_systemImage).toSize() + QSize(1, 0); }

void WalletPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Centres a pill 22 points high in whatever height the widget has: at a height of 30 it starts
    // 4 points down.
    paintWalletPill(painter, QPointF(0, (height() - 22) / 2.0), m_text, m_systemImage,
                    ui::PaintContext::current(this).color(m_color));
}

// Turns a usage tone into a colour. Only the accent tone needs the context, because the accent is
// read from it. Green leaves the switch and shares the final return, which also answers for a
// value outside the enumerators.
ui::AdaptiveColor usageColor(UsageTone tone, const ui::PaintContext& ctx)
{
    switch (tone) {
    case UsageTone::red: return T::negative();
    case UsageTone::accent: return ui::accentColor(ctx.accent);
    case UsageTone::green: break;
    }
    return T::positive();
}

// ---- stats ---------------------------------------------------------------------------------------

WalletStatsTile::WalletStatsTile(model::cards::WalletKind kind, const QList<model::CreditLine>& lines,
                                 const model::CreditLineFigures& figures, const QStringList& yours, bool wide,
                                 QWidget* parent, WalletAmountMemoryRef memory)
    : QWidget(parent), m_summary(model::cards::WalletSummaryFigures::compute(kind, lines, figures.byID, *currency::FxContext::shared().snapshot(),
                                                                currency::displayCurrencyCode()))
{
    // The summary was computed in the initialiser from one snapshot of the rates and the display
    // currency of that moment. Nothing below recomputes it, so new figures take a new tile. The
    // object name tells the wide grid form from the narrow one.
    setObjectName(wide ? QStringLiteral("walletGridStats") : QStringLiteral("walletStatsTile"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Made without a parent because it is handed to the tile surface below. Its layout goes on
    // being filled after that, which works because a Qt layout takes up widgets added later.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    outer->addWidget(new ui::Tile(content, T::spacing::xl, T::surfaceCard::radius, false, this));

    // The accent is read once, here, when the tone's colour is chosen. The pill then stores an
    // adaptive colour and resolves it at each paint.
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const int percent = model::cards::walletPercentUsed(m_summary.total, m_summary.used);
    m_pill = new WalletPill(locale::localize(u"cards.percentUsed", {{u"percent", QString::number(percent)}}), QString(),
                            usageColor(model::cards::usageTone(m_summary.total, m_summary.used), ctx), content);
    m_pill->setObjectName(QStringLiteral("usedPill"));
    m_hide = new WalletHideButton(content);
    // The tile does not hide itself; it passes the click on, so whoever owns it can save the
    // choice and run the motion.
    connect(m_hide, &QAbstractButton::clicked, this, &WalletStatsTile::hideRequested);

    auto* remainingTitle = new ui::KitLabel(locale::localize(u"cards.remaining"), 13.5, FontWeight::regular, panelSecondaryText(), content);
    m_figure = new WalletAmountFigure(30, QStringLiteral("stats.remaining"), memory, content);
    m_figure->setObjectName(QStringLiteral("remainingFigure"));
    m_figure->setValue(m_summary.remaining);
    // This layout has no parent yet. Each of the two branches below has to add it to its own
    // layout, or the figure and the pill would be left unplaced.
    auto* figureRow = new QHBoxLayout;
    figureRow->setSpacing(T::spacing::ml);
    figureRow->addWidget(m_figure, 1);
    figureRow->addWidget(m_pill, 0, Qt::AlignVCenter);

    // Adds the total, used and optional cash rows to either form of the tile. Capturing by
    // reference is fine because it runs only inside this constructor. The memory is copied into
    // each row while the keys differ, so the rows share one memory without mixing their amounts.
    auto rows = [&](QWidget* parentWidget, QVBoxLayout* into, bool cashDivider) {
        auto* total = new WalletSummaryRow(m_summary.totalLabel, m_summary.total, parentWidget, QStringLiteral("stats.total"), memory);
        total->setObjectName(QStringLiteral("totalRow"));
        into->addWidget(total);
        into->addSpacing(T::spacing::s);
        auto* used = new WalletSummaryRow(locale::localize(u"cards.usedLabel"), m_summary.used, parentWidget,
                                          QStringLiteral("stats.used"), memory);
        used->setObjectName(QStringLiteral("usedRow"));
        into->addWidget(used);
        // Tests whether a cash figure is present, not how large it is: a cash amount of 0 still
        // gets its row.
        if (m_summary.cash) {
            if (cashDivider) {
                into->addSpacing(T::spacing::l);
                into->addWidget(new ui::PNDivider(0, 0, parentWidget));
                into->addSpacing(T::spacing::l);
            } else {
                into->addSpacing(T::spacing::s);
            }
            auto* cash = new WalletSummaryRow(locale::localize(u"cards.cash"), *m_summary.cash, parentWidget,
                                              QStringLiteral("stats.cash"), memory);
            cash->setObjectName(QStringLiteral("cashRow"));
            into->addWidget(cash);
        }
    };

    if (!wide) {
        auto* header = new QHBoxLayout;
        // The negative right margin lets the header reach past the content by one small step, so
        // the button's box overhangs and its smaller symbol sits nearer the edge of the text
        // below.
        header->setContentsMargins(0, 0, -T::spacing::s, 0);
        header->setSpacing(T::spacing::m);
        header->addWidget(remainingTitle, 1);
        header->addWidget(m_hide);
        // A layout cannot be given a fixed height, so the header is wrapped in a widget that can.
        // setLayout also moves the title and the button from `content` to this box.
        auto* headerBox = new QWidget(content);
        headerBox->setFixedHeight(T::wallet::summaryHeaderHeight);
        headerBox->setLayout(header);
        column->addWidget(headerBox);
        column->addSpacing(T::spacing::xxs);
        column->addLayout(figureRow);
        column->addSpacing(T::spacing::l);
        column->addWidget(new ui::PNDivider(0, 0, content));
        column->addSpacing(T::spacing::l);
        rows(content, column, true);
    } else {
        // The wide form sets the figure and the rows side by side. Both have stretch 1 and share
        // the free width equally, while the rule and the eye button keep their own size.
        auto* row = new QHBoxLayout;
        row->setSpacing(T::spacing::xxxl);
        auto* left = new QVBoxLayout;
        left->setSpacing(T::wallet::summaryFigureSpacing);
        left->addWidget(remainingTitle);
        left->addLayout(figureRow);
        row->addLayout(left, 1);
        row->addWidget(new VerticalRule(content), 0, Qt::AlignVCenter);
        auto* right = new QVBoxLayout;
        right->setSpacing(0);
        rows(content, right, false);
        row->addLayout(right, 1);
        row->addWidget(m_hide, 0, Qt::AlignVCenter);
        column->addLayout(row);
    }

    // Without currency parts neither the divider nor its spacing is added, so the tile ends right
    // after the rows.
    if (!m_summary.parts.isEmpty()) {
        column->addSpacing(wide ? T::spacing::block : T::spacing::l);
        column->addWidget(new ui::PNDivider(0, 0, content));
        QList<ui::CurrencyPart> parts;
        QStringList codes;
        // Codes and parts are filled in the same pass and so keep the same order, which lets the
        // colours worked out from the codes be matched to the parts by position.
        for (const auto& p : m_summary.parts) {
            parts.append(ui::CurrencyPart{p.code, p.shown, p.main, p.value});
            codes.append(p.code);
        }
        auto* list = new ui::CurrencyPartsList(parts, ui::currencyColors(codes, yours, currency::displayCurrencyCode().toUpper()),
                                               14, content);
        list->setObjectName(QStringLiteral("currencyParts"));
        column->addWidget(list);
    }
}

// ---- stats transition ----------------------------------------------------------------------------

namespace {

// A still picture of a view that has already gone.
class Picture : public QWidget {
public:
    // The size is taken in device-independent points: a picture 600 pixels wide at a ratio of 2
    // makes a widget 300 wide. Mouse events pass through, since the buttons seen in the picture no
    // longer exist.
    Picture(const QPixmap& pixmap, QWidget* parent) : QWidget(parent), m_pixmap(pixmap)
    {
        setFixedSize(pixmap.deviceIndependentSize().toSize());
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_pixmap);
    }

private:
    QPixmap m_pixmap;
};

}  // namespace

// Wraps `content` and prepares the motion without running it; start() does that. `content` is in
// no layout, so resizeEvent and frame() are what place it.
WalletStatsTransition::WalletStatsTransition(QWidget* content, bool entering, QWidget* parent)
    : QWidget(parent), m_content(content), m_entering(entering), m_motion(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("statsTransition"));
    // Makes the wrapper the owner: deleting the transition deletes the content too.
    content->setParent(this);
    // With a Fixed vertical policy the parent layout follows sizeHint() exactly, which is how a
    // changing hint becomes a changing height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_motion->setStartValue(0.0);
    m_motion->setEndValue(1.0);
    m_motion->setDuration(T::softSpring().durationMs);
    m_motion->setEasingCurve(T::softSpring().curve);
    connect(m_motion, &QVariantAnimation::valueChanged, this, &WalletStatsTransition::frame);
    connect(m_motion, &QVariantAnimation::finished, this, [this] {
        // Removing the effect deletes it, and a settled tile is then painted directly instead of
        // through an offscreen picture.
        setGraphicsEffect(nullptr);
        if (!m_entering) {
            hide();
            // Deletion waits for the event loop, because the animation is a child of this widget
            // and is still emitting its signal here.
            deleteLater();
            return;
        }
        // The animation has already stopped, so shown() gives 1 and this last call leaves the
        // entered tile at its full height.
        frame();
    });
    auto* effect = new QGraphicsOpacityEffect(this);
    // Matches the first step of the motion, so an entering tile does not flash at full strength
    // before the first frame.
    effect->setOpacity(entering ? 0 : 1);
    setGraphicsEffect(effect);
}

// Returned without a parent. Passing it to the constructor as content gives it an owner.
QWidget* WalletStatsTransition::picture(const QPixmap& pixmap) { return new Picture(pixmap, nullptr); }

void WalletStatsTransition::start() { m_motion->start(); }

// Wrapping text can make the content taller when it is narrow, so its height for the current width
// is preferred. At width 0 that question has no useful answer and the size hint is used.
int WalletStatsTransition::naturalHeight() const
{
    if (m_content->hasHeightForWidth() && width() > 0) return m_content->heightForWidth(width());
    return m_content->sizeHint().height();
}

// The share of the content on view, from 0 to 1, used for both opacity and height. At t = 0.3 an
// entering tile gives 0.3 and a leaving one 0.7. A motion that is not running counts as finished,
// which also holds before start().
double WalletStatsTransition::shown() const
{
    const bool running = m_motion->state() == QAbstractAnimation::Running;
    const double t = running ? m_motion->currentValue().toDouble() : 1.0;
    // The spring overshoots a little: the tile never goes past its place.
    const double progress = std::clamp(t, 0.0, 1.0);
    return m_entering ? progress : 1 - progress;
}

QSize WalletStatsTransition::sizeHint() const
{
    // For a tile 200 high of which a quarter is shown, the hint is 50.
    return {m_content->sizeHint().width(), int(std::lround(naturalHeight() * shown()))};
}

void WalletStatsTransition::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // With a natural height of 200 and 50 points of room, the content's top goes to 50 - 200 =
    // -150. The parent clips the upper 150 points and the lower 50 remain.
    const int natural = naturalHeight();
    // Anchored at the bottom: the part that shows is the tile's lower part, as if it came down from
    // behind the top edge.
    m_content->setGeometry(0, height() - natural, width(), natural);
}

void WalletStatsTransition::frame()
{
    // The effect is already gone when the finished handler calls this, and qobject_cast then
    // yields null, so the opacity step is skipped.
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect())) effect->setOpacity(shown());
    // This only asks for a new layout pass, so height() below is still the old one. The resize
    // that follows places the content again; the placement here covers frames in which the rounded
    // height stays the same.
    updateGeometry();
    const int natural = naturalHeight();
    m_content->setGeometry(0, height() - natural, width(), natural);
}

// ---- dormant banner ------------------------------------------------------------------------------

DormantCardsBanner::DormantCardsBanner(const QList<model::cards::DormantCardAlert>& alerts, QWidget* parent)
    : QWidget(parent),
      m_title(alerts.size() == 1 ? locale::localize(u"mac.walletDormantOne")
                                 : locale::localize(u"cards.dormantCardsTitle", {{u"count", qint64(alerts.size())}}))
{
    // A single alert has its own title text and any other number uses the counted one. An empty
    // list would still make a header, with a count of 0 and no rows under it.
    setObjectName(QStringLiteral("dormantBanner"));
    ui::followTheme(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::spacing::xl, T::spacing::block, T::spacing::xl, T::spacing::block);
    column->setSpacing(T::spacing::s);
    auto* header = new QHBoxLayout;
    header->setSpacing(T::spacing::m);
    // A local class cannot carry Q_OBJECT, and this one has no signals or slots that would need
    // it. It only paints the symbol.
    struct Triangle : QWidget {
        explicit Triangle(QWidget* p) : QWidget(p) { setFixedSize(T::wallet::triangleSide, T::wallet::triangleSide); }
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            ui::paintSymbol(painter, QRectF(rect()), QStringLiteral("exclamationmark.triangle.fill"),
                            ui::scaledSize(T::wallet::warningSymbolSize),
                            FontWeight::regular, ui::PaintContext::current(this).color(T::negative()));
        }
    };
    // Aligned to the top so that the symbol stays beside the first line when the title wraps.
    header->addWidget(new Triangle(this), 0, Qt::AlignTop);
    auto* title = new QLabel(m_title, this);
    // QLabel otherwise guesses whether a text is rich text; this shows the title literally.
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("dormantTitle"));
    title->setWordWrap(true);
    title->setFont(kitFont(T::typeSize::body, FontWeight::semibold));
    header->addWidget(title, 1);
    column->addLayout(header);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    bool first = true;
    for (const auto& alert : alerts) {
        // Separators go before each row except the first, so three alerts get two lines and none
        // hangs at either end.
        if (!first) rows->addWidget(new RedSeparator(this));
        first = false;
        auto* row = new DormantRow(alert, this);
        // The id is captured by value because `alert` refers to the caller's list, which may be
        // gone by the time of a click.
        connect(row, &QAbstractButton::clicked, this, [this, id = alert.line.id] { Q_EMIT selected(id); });
        rows->addWidget(row);
    }
    column->addLayout(rows);
}

void DormantCardsBanner::paintEvent(QPaintEvent*)
{
    ui::paintSurface(*this, T::surfaceCard::radius, ui::withOpacity(ui::PaintContext::current(this).color(T::negative()), 0.12));
}

// ---- placeholder and rows ------------------------------------------------------------------------

FirstCardPlaceholder::FirstCardPlaceholder(QWidget* parent) : ui::KitButton(parent)
{
    setObjectName(QStringLiteral("firstCardPlaceholder"));
    setLabel(locale::localize(u"cards.firstCardTitle"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth() only when the policy says so; without this flag the card
    // shape would not follow the width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int FirstCardPlaceholder::heightForWidth(int width) const { return int(std::round(width / ui::kCardAspect)); }

// The largest rectangle of card proportions that fits, centred. The widget may be given a height
// other than heightForWidth(), and then the spare space is split evenly on both sides. paintButton
// draws from the same rectangle, so outline and shape agree.
QRectF FirstCardPlaceholder::shapeRect() const
{
    const QSizeF fitted = QSizeF(ui::kCardAspect, 1).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return QRectF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

double FirstCardPlaceholder::shapeRadius() const { return T::wallet::firstCardRadius; }

void FirstCardPlaceholder::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF card = shapeRect();
    const QColor border = ctx.color(faintBorder());
    ui::paint::strokeInside(painter, card, T::wallet::firstCardRadius, border, 1.5, {6 / 1.5, 5 / 1.5});
    const QFont titleFont = kitFont(T::typeSize::headline, FontWeight::semibold);
    const QFont subtitleFont = kitFont(T::typeSize::callout);
    const QString subtitle = locale::localize(u"cards.firstCardSubtitle");
    // The 24 is a margin of 12 on each side, the same 12 that is added to the left edge where the
    // texts are drawn.
    const double textWidth = card.width() - 24;
    const double h1 = ui::paint::lineHeight(titleFont);
    // The invitation wraps onto a second line where it runs long (Russian) rather than being cut.
    const bool subtitleFits = ui::paint::textWidth(subtitleFont, subtitle) <= textWidth;
    // The same flags serve to measure and to draw the wrapped text, so the height found for it is
    // the height it takes.
    const int wrap = int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap);
    // The measuring box is 1e6 high so that only the width limits the text.
    const double h2 = subtitleFits ? ui::paint::lineHeight(subtitleFont)
                                   : QFontMetricsF(subtitleFont).boundingRect(QRectF(0, 0, textWidth, 1e6), wrap, subtitle).height();
    // Circle, gap, title, gap and subtitle are stacked and centred as one block. With h1 = 22 and
    // h2 = 18 the total is 102; in a card centred at 100 the circle starts at 49, the title at 103
    // and the subtitle at 133, ending at 151.
    const double total = 46 + 8 + h1 + 8 + h2;
    double y = card.center().y() - total / 2;
    const QRectF circle(card.center().x() - 23, y, 46, 46);
    painter.save();
    QPen pen(border);
    pen.setWidthF(1.5);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // An ellipse is stroked along its middle, so pulling it in by half the pen, 0.75, keeps the
    // ring inside its box of 46.
    painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
    painter.restore();
    ui::paintSymbol(painter, circle, QStringLiteral("plus"), ui::scaledSize(T::wallet::firstCardPlusSize), FontWeight::semibold, ctx.color(T::inkSecondary()));
    y += 46 + 8;
    ui::paint::drawTextLine(painter, QRectF(card.left() + 12, y, card.width() - 24, h1), locale::localize(u"cards.firstCardTitle"),
                            titleFont, ctx.color(T::inkPrimary()), Qt::AlignCenter);
    y += h1 + 8;
    const QRectF subtitleBox(card.left() + 12, y, textWidth, h2);
    if (subtitleFits) {
        ui::paint::drawTextLine(painter, subtitleBox, subtitle, subtitleFont, ctx.color(panelSecondaryText()), Qt::AlignCenter);
    } else {
        painter.save();
        painter.setFont(subtitleFont);
        painter.setPen(ctx.color(panelSecondaryText()));
        // drawText with a rectangle and flags never interprets markup.
        painter.drawText(subtitleBox, wrap, subtitle);
        painter.restore();
    }
}

// `detail` is optional: without it the row paints just the title between its two symbols.
WalletRowButton::WalletRowButton(const QString& systemImage, const QString& title, std::optional<QString> detail,
                                 const QString& trailingImage, QWidget* parent)
    : ui::KitButton(parent), m_systemImage(systemImage), m_title(title), m_detail(std::move(detail)),
      m_trailingImage(trailingImage)
{
    setLabel(title);
    setFixedHeight(T::wallet::menuButtonHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double WalletRowButton::shapeRadius() const { return T::surfaceCard::radius; }

void WalletRowButton::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    ui::paint::drawSurface(painter, QRectF(rect()), T::surfaceCard::radius, ctx.color(T::cardSurface()));
    const bool rtl = ctx.rightToLeft();
    // Lanes are measured from the leading edge and are told the direction, so the offsets below
    // are written once for both directions.
    const ui::LeadingLanes lanes(QRectF(rect()), rtl);
    ui::paintSymbolForDirection(painter, lanes.lane(T::wallet::rowButtonPadding, T::wallet::rowButtonSymbolWidth), m_systemImage,
                                ui::scaledSize(T::wallet::rowButtonSymbolSize), FontWeight::medium,
                                ctx.color(T::inkSecondary()), ctx.direction);
    const double trailing = ui::symbolBoxSize(ui::scaledSize(T::wallet::rowButtonChevronSize));
    ui::paintSymbolForDirection(painter, lanes.lane(width() - T::wallet::rowButtonPadding - trailing, trailing), m_trailingImage,
                                ui::scaledSize(T::wallet::rowButtonChevronSize),
                                FontWeight::bold, ctx.color(panelSecondaryText()), ctx.direction);
    const QFont font = kitFont(T::typeSize::body);
    const double textFrom = T::wallet::rowButtonPadding + T::wallet::rowButtonSymbolWidth + T::wallet::rowButtonTextGap;
    // What is left for title and detail after the trailing symbol, its margin of 16 and a gap of
    // 12. At width 300, with the text from 50 and a symbol of 10, that is 212. The detail's lane
    // repeats the 16 and the 12, so they have to change together.
    const double room = std::max(0.0, width() - textFrom - 16 - trailing - 12);
    const double titleWidth = std::min(room, ui::paint::textWidth(font, m_title) + 1);
    ui::paint::drawTextLine(painter, lanes.lane(textFrom, titleWidth), m_title, font, ctx.color(T::inkPrimary()),
                            Qt::AlignLeading | Qt::AlignVCenter);
    if (m_detail) {
        // The title takes its width first. With 212 of room and a title of 100, the detail may use
        // 212 - 100 - 8 = 104; a title that fills the room leaves it 0.
        const double detailRoom = std::max(0.0, room - titleWidth - 8);
        const double detailWidth = std::min(detailRoom, ui::paint::textWidth(font, *m_detail) + 1);
        ui::paint::drawTextLine(painter, lanes.lane(width() - 16 - trailing - 12 - detailWidth, detailWidth), *m_detail, font,
                                ctx.color(T::inkSecondary()), Qt::AlignTrailing | Qt::AlignVCenter);
    }
}

WalletGlassMenu::WalletGlassMenu(const QString& systemImage, const QString& label, QMenu* menu, QWidget* parent)
    : ui::KitButton(parent), m_systemImage(systemImage), m_menu(menu)
{
    setLabel(label);
    setFixedSize(T::wallet::glassMenuSide, T::wallet::glassMenuSide);
    // A menu that already has a parent stays with its owner. The flags are passed again because
    // setParent without them drops the window type, and the menu would no longer open as a popup.
    if (menu && !menu->parent()) menu->setParent(this, menu->windowFlags());
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Without a menu the click has nothing to open and is ignored here.
        if (m_menu) ui::popUpMenuBelow(m_menu, this);
    });
}

void WalletGlassMenu::setMarked(bool marked)
{
    m_marked = marked;
    // The mark exists only in the painting, so a change has to ask for a repaint.
    update();
}

void WalletGlassMenu::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF r(rect());
    ui::paint::drawGlass(painter, r, r.height() / 2, ctx);
    // Laid over the glass but under the symbol, so pressing darkens or lightens the button without
    // dulling its icon.
    if (isDown()) ui::paint::fillPath(painter, ui::paint::capsule(r), ctx.color(T::overlay07()));
    ui::paintSymbol(painter, r, m_systemImage, ui::scaledSize(T::wallet::glassMenuSymbolSize), FontWeight::semibold, ctx.color(T::inkPrimary()));
    if (m_marked) {
        const bool rtl = ctx.rightToLeft();
        // A dot 7 wide centred 6 points in from the top and the trailing edge. At width 36 its
        // left side is 36 - 6 - 3.5 = 26.5 and its centre 30; from right to left it starts at 2.5
        // and is centred at 6.
        const QRectF dot(rtl ? 6 - 3.5 : width() - 6 - 3.5, 6 - 3.5, 7, 7);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ctx.accentFill());
        painter.drawEllipse(dot);
    }
}

}  // namespace pennrook::features

#include "moc_WalletPanels.cpp"
