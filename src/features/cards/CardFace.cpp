/*
 * Draws card backgrounds and keeps their pictures coming without blocking the paint. Both owners,
 * the widget and the helper for small faces, end in `paintCardFace`, which takes either a ready
 * picture or none and then falls back to a three-colour gradient. Each looks first in what it has
 * loaded itself, then in the picture cache, and otherwise starts a coroutine that stores its
 * result and triggers a repaint. The widget guards its coroutine with a serial number because its
 * line can change during the wait; the helper keys its results by source instead.
 */
#include "features/cards/CardFace.h"

#include "ui/KitPainter.h"
#include "interface/CardPictures.h"
#include "currency/ForeignMoney.h"
#include "model/cards/CardThemes.h"
#include "platform/TypedText.h"
#include "ui/DesignTokens.h"
#include "ui/tokens/Cards.h"
#include "ui/Typography.h"

#include <QtCore/QPointer>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace pennrook::features {

// Each channel moves by the share |amount| of its distance to 255 or 0. With 0x33 (51) and 0.18 it
// becomes 0.18 * 204 + 51 = 87.72; with -0.55 it becomes 51 - 28.05 = 22.95. The amount must stay
// within -1 to 1, or a channel can leave the range `fromRgbF` accepts.
QColor parseHexColor(const QString& hex, double amount)
{
    QString text = platform::trimmedSpacesAndTabs(hex);
    text.remove(u'#');
    quint64 value = 0;
    for (QChar c : text) {
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                          : (c >= u'a' && c <= u'f')        ? c.unicode() - 'a' + 10
                          : (c >= u'A' && c <= u'F')        ? c.unicode() - 'A' + 10
                                                            : -1;
        // The first character that is no hex digit ends the reading.
        if (digit < 0) break;
        value = (value << 4) | quint64(digit);
    }
    const double t = std::fabs(amount);
    const double target = amount > 0 ? 255 : 0;
    auto mix = [&](int c) { return (t * (target - c) + c) / 255.0; };
    return QColor::fromRgbF(float(mix(int((value >> 16) & 0xFF))), float(mix(int((value >> 8) & 0xFF))),
                            float(mix(int(value & 0xFF))));
}

// Indexes the theme's list directly, so each theme has to supply at least three colours.
std::array<QColor, 3> cardThemeColors(model::CardTheme theme)
{
    const QList<QString>& face = model::cards::cardThemeFace(theme);
    return {ui::colorFromHex(face[0]), ui::colorFromHex(face[1]), ui::colorFromHex(face[2])};
}

std::array<QColor, 3> cardFaceColors(const model::CreditLine& line)
{
    if (line.accentColor)
        return {parseHexColor(*line.accentColor, 0.18), ui::colorFromHex(*line.accentColor),
                parseHexColor(*line.accentColor, -0.55)};
    return cardThemeColors(line.theme);
}

// Sizes follow a face 362 wide: at 181 the scale is 0.5, so a one-character symbol is drawn at 66
// instead of 132. Longer symbols start from a smaller size so that they still fit. The length
// counts UTF-16 units.
void paintCurrencyFaceMark(QPainter& painter, const QRectF& rect, const QString& code)
{
    const double s = rect.width() / 362.0;
    const QString symbol = currency::currencySymbol(code);
    const double size = symbol.size() == 1 ? 132 : symbol.size() == 2 ? 104 : 76;
    painter.save();
    QFont font = ui::kitFontExact(std::max(1.0, s * size));
    painter.setFont(font);
    QColor faint = Qt::white;
    faint.setAlphaF(0.07f);
    painter.setPen(faint);
    // The area keeps the full face height although it starts lower, so it reaches past the bottom
    // edge; the clip set by `paintCardFace` cuts off what spills over.
    const QRectF symbolArea(rect.left(), rect.top() + s * 50, rect.width() - s * 22, rect.height());
    ui::paint::drawTextAsWritten(painter, symbolArea, int(Qt::AlignTop | Qt::AlignRight), symbol);
    // The badge's font does not scale with the face, so narrower faces leave it out.
    if (rect.width() >= 200) {
        QFont badge = ui::kitFontExact(11.5, ui::FontWeight::bold);
        badge.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
        painter.setFont(badge);
        const QFontMetricsF metrics(badge);
        const QSizeF text(metrics.horizontalAdvance(code), metrics.height());
        // The text gets 7 of padding on the left and right and 3 above and below. Only the
        // distance to the face's corner scales.
        const QRectF box(rect.right() - s * 16 - text.width() - 14, rect.bottom() - s * 15 - text.height() - 6,
                         text.width() + 14, text.height() + 6);
        QColor outline = Qt::white;
        outline.setAlphaF(0.4f);
        painter.setPen(QPen(outline, 1));
        painter.setBrush(Qt::NoBrush);
        // Moving the outline in by half a unit keeps the stroke of width 1 inside the box.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), ui::DesignTokens::wallet::faceCodeBadgeRadius,
                                ui::DesignTokens::wallet::faceCodeBadgeRadius);
        painter.setPen(Qt::white);
        ui::paint::drawTextAsWritten(painter, box, int(Qt::AlignCenter), code);
    }
    painter.restore();
}

void paintCardFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line,
                   const std::optional<QImage>& picture)
{
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);  // keeps a rounded clip the caller set
    // A 400 x 200 picture on a 300 x 200 face scales by 1, the larger of 0.75 and 1, and loses 50
    // on each side.
    if (picture && !picture->isNull()) {
        // Fill the face, keeping the picture's proportions (the overflow is clipped).
        const QSizeF scaled = QSizeF(picture->size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(rect.center().x() - scaled.width() / 2, rect.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, *picture);
    } else {
        const auto colors = cardFaceColors(line);
        QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
        gradient.setColorAt(0, colors[0]);
        gradient.setColorAt(0.5, colors[1]);
        gradient.setColorAt(1, colors[2]);
        painter.fillRect(rect, gradient);
        // The mark depends on the line having no picture source, not on the picture being absent:
        // while a picture loads, or after it failed, the gradient stays plain.
        if (!line.imageUrl && line.currency) paintCurrencyFaceMark(painter, rect, line.currency->toUpper());
    }
    painter.restore();
}

// ---- the view ------------------------------------------------------------------------------------

CardFaceView::CardFaceView(model::CreditLine line, QWidget* parent) : QWidget(parent), m_line(std::move(line))
{
    // With rounded corners the paint leaves part of the widget untouched, so it must not claim to
    // cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

CardFaceView::CardFaceView(model::CreditLine line, QSize size, double cornerRadius, QWidget* parent)
    : CardFaceView(std::move(line), parent)
{
    m_cornerRadius = cornerRadius;
    // Measured in device pixels, once: a face 41 wide at a ratio of 1.5 asks for 62.
    m_pictureWidth = int(std::ceil(size.width() * devicePixelRatio()));
    setFixedSize(size);
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
}

app::CardPictures& CardFaceView::cache() const
{
    return m_cache ? *m_cache : app::CardPictures::shared();
}

void CardFaceView::setCache(app::CardPictures* cache)
{
    m_cache = cache;
    startLoad();
}

// The sources are compared before `m_line` is overwritten. A change of colour or currency alone
// repaints and keeps the loaded picture.
void CardFaceView::setLine(const model::CreditLine& line)
{
    const bool sourceChanged = line.imageUrl != m_line.imageUrl;
    m_line = line;
    if (sourceChanged) startLoad();
    update();
}

std::optional<QImage> CardFaceView::shownPicture() const
{
    if (!m_line.imageUrl) return std::nullopt;
    // `m_loadedSource` is set when a load starts, so a match alone does not mean that the picture
    // is there.
    if (m_loadedSource == m_line.imageUrl && m_loaded) return m_loaded;
    // The choice between sized and full picture has to match the one in `load`.
    if (m_pictureWidth) return cache().cachedSizedImage(*m_line.imageUrl, *m_pictureWidth);
    return cache().cachedImage(*m_line.imageUrl);
}

void CardFaceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first load waits until the face is shown, unless a setter started it earlier. Showing
    // the face again does not repeat the load, even a failed one, since the source is already
    // recorded.
    if (m_loadedSource != m_line.imageUrl) startLoad();
}

void CardFaceView::startLoad()
{
    // Raised even when the new line has no picture, so that a load still under way cannot bring
    // the old one back.
    ++m_serial;
    m_loaded.reset();
    m_loadedSource = m_line.imageUrl;
    if (!m_line.imageUrl) return;
    load(*m_line.imageUrl, m_serial);
}

// The source is taken by value because the coroutine outlives the caller's arguments. After the
// wait `self` is tested first: `m_serial` may only be read while the widget exists.
QCoro::Task<> CardFaceView::load(QString source, quint64 serial)
{
    QPointer<CardFaceView> self(this);
    auto request = m_pictureWidth ? cache().sizedImage(source, *m_pictureWidth) : cache().image(source);
    const auto picture = co_await std::move(request);
    // A load for a source the face no longer shows is dropped.
    if (!self || serial != m_serial) co_return;
    m_loaded = picture;
    update();
}

void CardFaceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        painter.setClipPath(clip);
    }
    paintCardFace(painter, QRectF(rect()), m_line, shownPicture());
}

// ---- small faces inside other controls --------------------------------------------------------

CardFacePictures::CardFacePictures(QObject* parent) : QObject(parent) {}

app::CardPictures& CardFacePictures::cache() const { return m_cache ? *m_cache : app::CardPictures::shared(); }

// Called while painting, so it never waits: it returns what is at hand and leaves the rest to
// `load`.
std::optional<QImage> CardFacePictures::picture(const model::CreditLine& line)
{
    if (!line.imageUrl || line.imageUrl->isEmpty()) return std::nullopt;
    const QString& source = *line.imageUrl;
    if (const auto it = m_loaded.constFind(source); it != m_loaded.cend()) return *it;
    if (auto held = cache().cachedImage(source)) return held;
    // A failed load is not retried while this owner lives: the gradient stands in.
    if (!m_asked.contains(source)) {
        // Recorded before the load starts, so repaints during the wait do not ask again.
        m_asked.insert(source);
        load(source);
    }
    return std::nullopt;
}

QCoro::Task<> CardFacePictures::load(QString source)
{
    QPointer<CardFacePictures> self(this);
    auto loading = cache().image(source);
    const std::optional<QImage> image = co_await std::move(loading);
    if (!self || !image || image->isNull()) co_return;
    // Kept here as well, so later paints do not depend on the cache still holding it. A failed
    // load stores nothing and emits nothing.
    m_loaded.insert(source, *image);
    Q_EMIT arrived();
}

void CardFacePictures::paint(QPainter& painter, const QRectF& rect, const model::CreditLine& line, double cornerRadius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(rect, cornerRadius, cornerRadius);
    // Intersecting respects a clip the owning control has already set.
    painter.setClipPath(clip, Qt::IntersectClip);
    paintCardFace(painter, rect, line, picture(line));
    painter.restore();
}

}  // namespace pennrook::features

#include "moc_CardFace.cpp"
