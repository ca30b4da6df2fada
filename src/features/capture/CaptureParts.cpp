/*
 * Holds the small painted pieces of the capture pages: the symbol of each capture source, a
 * surface box, a hairline, a source badge and a drop area for receipt images. The widgets keep
 * only a little state and draw from it in paintEvent, taking their colours from the paint context
 * of that moment, so a setter changes a field and then asks for a repaint. The drop area handles
 * no image itself: drags pass one acceptance test, and drops and button clicks leave as signals
 * for the owner to act on.
 */
#include "features/capture/CaptureParts.h"

#include "locale/Localize.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/RowContent.h"
#include "ui/Typography.h"
#include "ui/controls/GlassControls.h"
#include "ui/tokens/Capture.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::capture {

using locale::localize;
namespace T = ui::DesignTokens;

namespace {

constexpr double kDropRadius = T::capture::dropRadius;
constexpr double kDropMinHeight = T::capture::dropMinHeight;
constexpr double kBadgeTextSize = T::capture::badgeTextSize;

// The first local file of a drag; links to other machines are not taken.
std::optional<QString> firstLocalFile(const QMimeData* data)
{
    // Only the first URL is looked at: a drag of a web link followed by a local file yields
    // nothing.
    if (!data || !data->hasUrls() || data->urls().isEmpty()) return std::nullopt;
    const QUrl url = data->urls().first();
    if (!url.isLocalFile()) return std::nullopt;
    return url.toLocalFile();
}

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// source. The return after it serves values outside the enumerators and gives the same bolt as a
// shortcut.
QString captureSourceSymbol(model::capture::CaptureSource source)
{
    using S = model::capture::CaptureSource;
    switch (source) {
    case S::bankSMS: return QStringLiteral("message.fill");
    case S::bankEmail: return QStringLiteral("envelope.fill");
    case S::bankNotification: return QStringLiteral("bell.badge");
    case S::applePay: return QStringLiteral("wallet.bifold.fill");
    case S::receipt: return QStringLiteral("doc.text.viewfinder");
    case S::voice: return QStringLiteral("mic.fill");
    case S::screenshot: return QStringLiteral("photo.fill");
    case S::shortcut: return QStringLiteral("bolt.fill");
    }
    return QStringLiteral("bolt.fill");
}

// The symbol name is captured by value because the returned function may run long after the
// caller's string is gone. The ink is looked up from the context of each call, so it isn't frozen
// at the time the token is made.
ui::EntryToken::Leading captureTokenSymbol(const QString& systemImage)
{
    return [systemImage](const ui::PaintContext& ctx) {
        ui::RowPiece icon;
        icon.kind = ui::RowPiece::Kind::symbol;
        icon.content = systemImage;
        icon.size = 12.5;
        icon.weight = ui::FontWeight::medium;
        icon.color = ui::withOpacity(ctx.color(T::inkPrimary()), 0.8);
        return QList<ui::RowPiece>{icon};
    };
}

// ---- CaptureSurfaceBox

CaptureSurfaceBox::CaptureSurfaceBox(double radius, QWidget* parent) : QWidget(parent), m_radius(radius) {}

void CaptureSurfaceBox::paintEvent(QPaintEvent*)
{
    ui::paintSurface(*this, m_radius, T::surface());
}

// ---- CaptureHairline

CaptureHairline::CaptureHairline(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(T::dividerLine::thickness);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CaptureHairline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ui::PaintContext::current(this).color(T::divider()));
}

// ---- CaptureSourceBadge

CaptureSourceBadge::CaptureSourceBadge(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Labels differ in length, so the layout must be told to ask for the size hint again before the
// repaint. The fixed size policy makes that hint the badge's real size.
void CaptureSourceBadge::setSource(model::capture::CaptureSource source)
{
    m_source = source;
    setAccessibleName(text());
    updateGeometry();
    update();
}

// The accessible name, the size hint and the painting all take the label from here, which keeps
// them in agreement.
QString CaptureSourceBadge::text() const { return model::capture::captureSourceLabel(m_source); }

QSize CaptureSourceBadge::sizeHint() const
{
    const QFont font = ui::kitFont(kBadgeTextSize, ui::FontWeight::semibold);
    // The extra 22 has to hold the symbol and its distance from the label, since only the text is
    // measured. Changing the icon size or the spacing in paintEvent means checking this number
    // too.
    return {ui::ceilInt(ui::paint::textWidth(font, text()) + 22), ui::ceilInt(ui::paint::lineHeight(font, text()) + 4)};
}

void CaptureSourceBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const QColor ink = ctx.color(T::inkSecondary());
    ui::RowPiece icon;
    icon.kind = ui::RowPiece::Kind::symbol;
    icon.content = captureSourceSymbol(m_source);
    icon.size = kBadgeTextSize;
    icon.weight = ui::FontWeight::semibold;
    icon.color = ink;
    ui::RowPiece label;
    label.content = text();
    label.size = kBadgeTextSize;
    label.weight = ui::FontWeight::semibold;
    label.color = ink;
    ui::paintRowContent(painter, QRectF(rect()), {icon, label}, 5, ctx);
}

// ---- CaptureDropArea

CaptureDropArea::CaptureDropArea(QWidget* parent) : QWidget(parent)
{
    // Without this Qt delivers no drag or drop events to the widget.
    setAcceptDrops(true);
    setMinimumHeight(int(kDropMinHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::spacing::xl, T::capture::dropTopPadding, T::spacing::xl, T::capture::dropBottomPadding);
    column->setSpacing(T::spacing::ml);
    // Pushes the buttons to the bottom, keeping the upper part free for the symbol and title,
    // which paintEvent draws at fixed heights and the layout knows nothing of.
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setSpacing(T::spacing::m);
    row->addStretch(1);
    m_choose = new ui::PNCapsuleButton(localize(u"mac.chooseImage"), {ui::PNCapsuleButtonStyle::Kind::secondary, true, false});
    m_choose->setObjectName(QStringLiteral("chooseImage"));
    m_paste = new ui::PNCapsuleButton(localize(u"mac.pasteImage"), {ui::PNCapsuleButtonStyle::Kind::secondary, true, false});
    m_paste->setObjectName(QStringLiteral("pasteImage"));
    row->addWidget(m_choose);
    row->addWidget(m_paste);
    row->addStretch(1);
    // The buttons were made without a parent; adding their row to the widget's own layout gives
    // them to this widget, which then deletes them.
    column->addLayout(row);
    connect(m_choose, &QAbstractButton::clicked, this, &CaptureDropArea::chooseRequested);
    connect(m_paste, &QAbstractButton::clicked, this, &CaptureDropArea::pasteRequested);
}

QString CaptureDropArea::title() const
{
    return m_reading ? localize(u"mac.readingReceipt") : localize(u"mac.dropReceiptPhotoScreenshotHere");
}

QString CaptureDropArea::symbol() const
{
    return m_reading ? QStringLiteral("hourglass") : QStringLiteral("doc.text.viewfinder");
}

void CaptureDropArea::setReading(bool reading)
{
    if (reading == m_reading) return;
    m_reading = reading;
    // title() depends on m_reading, so the name is set after the field has changed.
    setAccessibleName(title());
    update();
}

void CaptureDropArea::setTargeted(bool targeted)
{
    m_targeted = targeted;
    update();
}

QSize CaptureDropArea::sizeHint() const { return {480, int(kDropMinHeight) + 10}; }

// An image in the drag data or a first URL that is a local file is enough. The file's type isn't
// examined, so a receiver of fileDropped can be handed any kind of file.
bool CaptureDropArea::accepts(const QMimeData* data)
{
    if (!data) return false;
    return data->hasImage() || firstLocalFile(data).has_value();
}

void CaptureDropArea::dragEnterEvent(QDragEnterEvent* event)
{
    // Leaving the event unaccepted refuses the drag, and the highlight stays off.
    if (!accepts(event->mimeData())) return;
    event->acceptProposedAction();
    setTargeted(true);
}

void CaptureDropArea::dragLeaveEvent(QDragLeaveEvent*) { setTargeted(false); }

void CaptureDropArea::dropEvent(QDropEvent* event)
{
    // A drop ends the drag without a leave event, so the highlight is cleared here, before any
    // return.
    setTargeted(false);
    const QMimeData* data = event->mimeData();
    if (!accepts(data)) return;
    event->acceptProposedAction();
    // Image data goes before a file path, as a drag can carry both; the return keeps one drop from
    // emitting two signals.
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull()) Q_EMIT imageDropped(image);
        return;
    }
    if (const auto path = firstLocalFile(data)) Q_EMIT fileDropped(*path);
}

void CaptureDropArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const QRectF r(rect());
    ui::paint::fillPath(painter, ui::paint::continuousRect(r, kDropRadius),
                        ui::withOpacity(ctx.color(T::surface()), m_targeted ? 1.0 : 0.6));
    const QColor border = m_targeted ? ctx.accentFill() : ui::withOpacity(ctx.color(T::inkSecondary()), 0.45);
    ui::paint::strokeInside(painter, r, kDropRadius, border, 1.5, {6, 4});

    // At a width of 480 the box spans 222 to 258 across and 18 to 54 down, so the title, starting
    // at 58, sits 4 below it. Moving one means moving the other.
    const QRectF symbolBox(r.center().x() - 18, 18, 36, 36);
    ui::paintSymbol(painter, symbolBox, symbol(), 28, ui::FontWeight::regular, ctx.accentFill());
    const QFont font = ui::kitFont(T::typeSize::body, ui::FontWeight::semibold);
    ui::paint::drawTextLine(painter, QRectF(16, 58, r.width() - 32, ui::paint::lineHeight(font)), title(), font,
                            ctx.color(T::inkPrimary()), Qt::AlignHCenter | Qt::AlignVCenter, 0.8);
}

}  // namespace pennrook::features::capture

#include "moc_CaptureParts.cpp"
