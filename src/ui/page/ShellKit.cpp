/*
 * Draws the application's icon and supplies the widgets for waiting and for empty content. The
 * widgets' paint handlers fetch a fresh `PaintContext` on every paint, so theme and accent changes
 * show at the next repaint. `paintAppIcon` serves both the live view and `appIcon`, whose pixmaps
 * keep the colours of the moment they were made. The spinner's animation runs between its show and
 * hide events, and `EmptyState` works out its label heights again when its size or texts change.
 */
#include "ui/page/ShellKit.h"

#include "ui/Accent.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/Tiles.h"
#include "ui/tokens/Kit.h"

#include <QtCore/QEvent>
#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pennrook::features {

namespace T = ui::DesignTokens;
using ui::FontWeight;
using ui::PaintContext;

// ---- The application's icon

void paintAppIcon(QPainter& painter, const QRectF& rect, const PaintContext& ctx)
{
    const double side = std::min(rect.width(), rect.height());
    // The largest centred square: a rect of 100 by 60 gives a side of 60, running from x 20 to 80
    // over the full height.
    const QRectF square(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Takes the accent's light variant whatever the appearance, so the icon looks the same in
    // light and dark.
    const QColor accent = ui::accentColor(ctx.accent).light;
    QLinearGradient fill(square.topLeft(), square.bottomRight());
    fill.setColorAt(0, accent.lighter(122));
    fill.setColorAt(1, accent.darker(112));
    painter.fillPath(ui::paint::continuousRect(square, side * 0.225), fill);
    // A soft highlight along the top edge gives the tile some depth at large sizes.
    QLinearGradient shine(square.topLeft(), QPointF(square.left(), square.center().y()));
    // The gradient runs from the top edge to the vertical centre, from about 18% white (46 of 255)
    // to none. Below its end a gradient continues with its last colour, here transparent, so the
    // lower half keeps the plain fill.
    shine.setColorAt(0, QColor(255, 255, 255, 46));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillPath(ui::paint::continuousRect(square, side * 0.225), shine);
    // At a side of 100 the glyph box is 56 wide, from 22 to 78, and the size passed to
    // `paintSymbol` is 56 / 1.2, about 46.7.
    const double glyph = side * 0.56;
    const QRectF box(square.center().x() - glyph / 2, square.center().y() - glyph / 2, glyph, glyph);
    ui::paintSymbol(painter, box, QStringLiteral("wallet.bifold"), glyph / 1.2, FontWeight::semibold, Qt::white);
    painter.restore();
}

// Draws every listed size anew instead of scaling one image, so small icons stay crisp. The result
// is a snapshot: after a change of accent the icon has to be made again.
QIcon appIcon(const PaintContext& ctx)
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined contents; without this the corners outside the rounded shape
        // would show them.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintAppIcon(painter, QRectF(0, 0, size, size), ctx);
        // The painter has to let go of the pixmap before the icon takes its copy.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Clears the minimized bit and leaves the others: a window both minimized and maximized comes back
// maximized. Raising changes the stacking and activating asks for the keyboard focus, which the
// window system may refuse. Null is ignored.
void bringWindowToFront(QWidget* window)
{
    if (!window) return;
    // show() alone keeps a minimized window minimized; showNormal() would also undo maximizing.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

AppIconView::AppIconView(double size, QWidget* parent) : QWidget(parent)
{
    setFixedSize(int(size), int(size));
    setAccessibleName(QString());
    ui::followTheme(this);
}

void AppIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintAppIcon(painter, QRectF(rect()), PaintContext::current(this));
}

// ---- ProgressSpinner

ProgressSpinner::ProgressSpinner(double size, QWidget* parent)
    : QWidget(parent), m_size(size), m_turn(new QVariantAnimation(this))
{
    // `sizeHint` reads `m_size`, which the initializer list has set by now.
    setFixedSize(sizeHint());
    // The value climbs through whole numbers from 0 to 12 in a second, about 83 ms a step, and
    // loops without end. `valueChanged` comes when the number changes, so the spinner repaints
    // about twelve times a second and not on every animation tick. A final 12 is drawn like 0,
    // because `paintEvent` takes the step modulo 12.
    m_turn->setStartValue(0);
    m_turn->setEndValue(12);
    m_turn->setDuration(1000);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    ui::followTheme(this);
}

// An empty value goes back to the secondary ink, which is looked up at paint time and so follows
// the theme.
void ProgressSpinner::setColor(std::optional<QColor> color)
{
    m_color = color;
    update();
}

// Rounds up so that a fractional size is not cut off: 28.5 gives 29 pixels.
QSize ProgressSpinner::sizeHint() const { return {int(std::ceil(m_size)), int(std::ceil(m_size))}; }

void ProgressSpinner::showEvent(QShowEvent* event)
{
    m_turn->start();
    QWidget::showEvent(event);
}

void ProgressSpinner::hideEvent(QHideEvent* event)
{
    // A hidden spinner would otherwise keep its timer running and use power for nothing.
    m_turn->stop();
    QWidget::hideEvent(event);
}

void ProgressSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const PaintContext ctx = PaintContext::current(this);
    const QColor ink = m_color.value_or(ctx.color(T::inkSecondary()));
    const int step = m_turn->currentValue().toInt();
    const QPointF c = QRectF(rect()).center();
    const double outer = m_size / 2;
    const double inner = outer * 0.52;
    // Proportional with a floor: a size of 28 gives 2.38, while 12 would give 1.02 and is raised
    // to 1.5 so that the spokes stay visible.
    const double width = std::max(1.5, m_size * 0.085);
    for (int i = 0; i < 12; ++i) {
        // Steps since this spoke was the leading one; adding 12 keeps the remainder from going
        // negative. At step 3, spoke 3 has age 0 and full opacity, spoke 2 has age 1 and 12/13 of
        // it, and spoke 4, next to lead, has age 11 and 2/13.
        const int age = (step - i + 12) % 12;
        QColor spoke = ink;
        spoke.setAlphaF(ink.alphaF() * (1.0 - age / 13.0));
        painter.setPen(QPen(spoke, width, Qt::SolidLine, Qt::RoundCap));
        // Spokes are 30 degrees apart. As y grows downwards, the negated cosine puts spoke 0 at
        // the top and spoke 3 at the right, so the turn is clockwise.
        const double a = i * M_PI / 6;
        // The round cap reaches half the pen width past the end point, so the line stops that much
        // short of the outer radius.
        painter.drawLine(c + QPointF(std::sin(a), -std::cos(a)) * inner, c + QPointF(std::sin(a), -std::cos(a)) * (outer - width / 2));
    }
}

// ---- EmptyState

namespace {
// The constructor lays out with these values and `fitTexts` computes with them, so a change has to
// reach both.
constexpr int kMeasure = T::emptyState::measure;
constexpr int kMargin = T::emptyState::margin;
}  // namespace

EmptyState::EmptyState(const QString& systemImage, const QString& title, const QString& description, QWidget* parent)
    : QWidget(parent)
{
    // A readable measure, centred in whatever width the state is given.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    row->addStretch(1);
    auto* inner = new QWidget(this);
    inner->setMaximumWidth(kMeasure);
    inner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The stretch of 100 against 1 on either side gives the column nearly all the width until its
    // maximum stops it; the rest is then split evenly, which centres it.
    row->addWidget(inner, 100);
    row->addStretch(1);

    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Together with the stretch at the end, this centres the content vertically.
    column->addStretch(1);
    auto* tile = new ui::IconTile(systemImage, T::inkTertiary(), 56, T::iconTile::emptyRadius, inner);
    column->addWidget(tile, 0, Qt::AlignHCenter);
    column->addSpacing(T::spacing::xl);
    m_title = new ui::ThemedLabel(title, T::typeSize::headline, FontWeight::semibold, T::inkPrimary(), inner);
    m_title->setObjectName(QStringLiteral("emptyState.title"));
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setWordWrap(true);
    column->addWidget(m_title);
    column->addSpacing(T::spacing::s);
    m_description = new ui::ThemedLabel(description, T::typeSize::callout, FontWeight::regular, T::inkTertiary(), inner);
    m_description->setObjectName(QStringLiteral("emptyState.description"));
    m_description->setAlignment(Qt::AlignHCenter);
    m_description->setWordWrap(true);
    column->addWidget(m_description);
    column->addStretch(1);
}

void EmptyState::setTexts(const QString& title, const QString& description)
{
    m_title->setText(title);
    m_description->setText(description);
    // New texts need not cause a resize, so without this call the labels would keep the minimum
    // heights of the old ones.
    fitTexts();
}

void EmptyState::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTexts();
}

// The constructor does not call this; the resize event that Qt delivers before a widget is first
// shown does. A state narrower than its two margins is measured at a width of 1, never at zero or
// less.
void EmptyState::fitTexts()
{
    // The column's layout sizes the labels by their one-line hints; wrapped over the measure, the
    // second line would be cut off, so each label asks for the height its wrapped text needs
    // (an empty label answers -1: no height).
    const int width = std::min(kMeasure, std::max(1, this->width() - 2 * kMargin));
    for (ui::ThemedLabel* label : {m_title, m_description}) label->setMinimumHeight(std::max(0, label->heightForWidth(width)));
}

QString EmptyState::title() const { return m_title->text(); }
QString EmptyState::description() const { return m_description->text(); }

// ---- ProgressScreen

ProgressScreen::ProgressScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("progressScreen"));
    auto* layout = new QVBoxLayout(this);
    // The spinner is a child, so it receives show and hide events along with the screen and starts
    // and stops without further calls.
    layout->addWidget(new ProgressSpinner(30, this), 0, Qt::AlignCenter);
    ui::followTheme(this);
}

void ProgressScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Children are painted after their parent, so the spinner appears on top of this fill.
    painter.fillRect(rect(), PaintContext::current(this).color(T::pageBackground()));
}

}  // namespace pennrook::features

#include "moc_ShellKit.cpp"
