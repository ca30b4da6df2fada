/*
 * Draws the wallet's cards as full tiles, minis or bare faces, with the pills, chips and edit menu
 * that go with them. A tile asks its WalletCardPicture for an image while painting; if none is
 * held, a cached one is taken at once or a load starts, whose end repaints the tile. Face and
 * shadow go through a WalletFaceCache, and the name, number and amount are printed on top. All
 * pictures share one list and byte count, and the least recently painted are let go when the total
 * passes the limit.
 */
#include "features/cards/WalletCards.h"

#include "locale/LanguageStore.h"
#include "ui/KitPainter.h"
#include "interface/CardPictures.h"
#include "currency/CardCurrency.h"
#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "features/cards/CardFace.h"
#include "features/cards/WalletFaceCache.h"
#include "model/document/CreditLineOperations.h"
#include "model/categories/CategoryLabels.h"
#include "model/cards/CardBadges.h"
#include "model/cards/WalletCardFigures.h"
#include "ui/PlainText.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "locale/Localize.h"
#include "ui/tokens/Cards.h"

#include <QtCore/QPointer>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QMenu>

#include <cmath>

namespace pennrook::features {

namespace T = ui::DesignTokens;
using model::CreditLine;
using ui::FontWeight;
using ui::kitFont;

namespace {

constexpr double kTileRadius = T::wallet::tileRadius;
constexpr double kMiniRadius = T::wallet::miniRadius;

QFont trackedFont(QFont font, double tracking)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

// Whether anything drawn in `rect` can show: a card of an overlapping stack is clipped to its top
// strip, and laying out the texts below it would be wasted.
bool showsAny(const QPainter& painter, const QRectF& rect)
{
    // An unclipped painter reports an empty clip rectangle, so it has to be told apart first or
    // nothing would seem to show.
    return !painter.hasClipping() || painter.clipBoundingRect().intersects(rect);
}

}  // namespace

QString walletAmountText(double value, bool hidden, const CreditLine* line)
{
    // Masking comes before the finite check, so a hidden amount that is not a number shows the
    // mask and not the dash. A null line means the display currency's format.
    if (hidden) return model::cards::kMaskedAmount;
    if (!std::isfinite(value)) return QStringLiteral("—");
    if (line) return currency::CardCurrency{line->currency}.formatAmount(value);
    return currency::formatMoney(value);
}

// A soft shadow drawn as a few widening translucent outlines of the card's shape, so no graphics
// effect has to render the whole card offscreen.
void paintWalletCardShadow(QPainter& painter, const QRectF& card, double radius, double opacity, double blur, double dy)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    const int steps = 4;
    for (int i = steps; i >= 1; --i) {
        // With blur 9 the outlines grow by 9, 6.75, 4.5 and 2.25, half of it on each side. With
        // opacity 0.32 each layer has alpha 0.072, and where all four overlap they add up to about
        // 0.26, so the edge fades outwards.
        const double grow = blur * double(i) / steps;
        const QRectF r = card.adjusted(-grow / 2, -grow / 2 + dy, grow / 2, grow / 2 + dy);
        QColor c(0, 0, 0);
        c.setAlphaF(opacity / steps * 0.9);
        painter.fillPath(ui::paint::continuousRect(r, radius + grow / 2), c);
    }
    painter.restore();
}

QString walletCashMark(const std::optional<QString>& currency)
{
    if (currency) return currency::currencySymbol(*currency);
    const QString code = currency::displayCurrencyCode();
    const currency::Currency* row = currency::Currency::lookup(code);
    // A display currency without a table row is shown by its code.
    return row ? row->symbol : code;
}

void paintCashPattern(QPainter& painter, const QRectF& rect, const std::optional<QString>& currency)
{
    const QString mark = walletCashMark(currency);
    // The pattern is laid out on a face 362 wide and scaled to the real one: a face of 181 gives s
    // = 0.5. Up to the restore(), all coordinates are in that design space.
    const double s = rect.width() / 362.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Intersecting keeps the rounded clip that paintWalletCardFace() has set; replacing it would
    // let the lines run into the corners.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.translate(rect.topLeft());
    painter.scale(s, s);
    QPen line(QColor(255, 255, 255, int(0.09 * 255)));
    line.setWidthF(1);
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    // Nine turns of 20° cover 0° to 160°; a tenth at 180° would fall on the first ellipse again.
    // The inner save() and restore() keep the turns from adding up.
    for (int k = 0; k < 9; ++k) {
        painter.save();
        painter.translate(272, 96);
        painter.rotate(k * 20);
        painter.drawEllipse(QRectF(-86, -30, 172, 60));
        painter.restore();
    }
    // All three rings are centred on (272, 96), as the ellipses and the mark are: 249 + 46 / 2 =
    // 272 and 73 + 46 / 2 = 96.
    for (const QRectF& ring : {QRectF(249, 73, 46, 46), QRectF(244, 68, 56, 56), QRectF(180, 4, 184, 184)})
        painter.drawEllipse(ring);
    QPen wave(QColor(255, 255, 255, int(0.06 * 255)));
    wave.setWidthF(1);
    painter.setPen(wave);
    // The waves run from -10 to 370, past both sides of the 362 wide design, so that their ends
    // are cut off by the clip.
    for (const double y : {168.0, 178.0, 188.0, 198.0}) {
        QPainterPath path(QPointF(-10, y));
        path.cubicTo(QPointF(20, y - 10), QPointF(50, y + 10), QPointF(80, y));
        path.cubicTo(QPointF(110, y - 10), QPointF(140, y - 10), QPointF(170, y));
        path.cubicTo(QPointF(200, y + 10), QPointF(230, y + 10), QPointF(260, y));
        path.cubicTo(QPointF(290, y - 10), QPointF(320, y - 10), QPointF(370, y));
        painter.drawPath(path);
    }
    // A mark of one character, such as "$", gets the larger size; a longer one, such as "Rp", the
    // smaller.
    QFont markFont = ui::kitFontExact(mark.size() == 1 ? 27 : 19);
    painter.setFont(markFont);
    painter.setPen(QColor(255, 255, 255, int(0.34 * 255)));
    ui::paint::drawTextAsWritten(painter, QRectF(272 - 60, 96 - 30, 120, 60), int(Qt::AlignCenter), mark);
    painter.restore();

    // The word is drawn after the restore(), in the caller's coordinates, so s is applied by hand.
    // This lets the font stop at 10.5: a face of 362 gets 12, one of 200 would get 6.6 and takes
    // 10.5 instead. Narrower faces go without the word.
    if (rect.width() >= 200) {
        const QString word = locale::localize(u"cards.cash").toUpper();
        QFont font = trackedFont(ui::kitFontExact(std::max(12 * s, 10.5), FontWeight::bold), 1.6);
        QColor ink(255, 255, 255);
        ink.setAlphaF(0.68);
        const QRectF box = rect.adjusted(0, 0, -18 * s, -14 * s);
        ui::paint::drawTextLine(painter, box, word, font, ink, Qt::AlignTrailing | Qt::AlignBottom);
    }
}

void paintWalletCardFace(QPainter& painter, const QRectF& rect, const CreditLine& line,
                         const std::optional<QImage>& picture, double radius)
{
    // The shape is filled rather than clipped to, so the rounded corners stay smooth and a clip the
    // caller set is kept.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPainterPath shape = ui::paint::continuousRect(rect, radius);
    const bool cash = model::isCashWallet(line);
    // A cash wallet keeps its drawn face even when a picture is given, and a null picture falls
    // back to the gradient as a missing one does.
    if (!cash && picture && !picture->isNull()) {
        // Fill the face, keeping the picture's proportions (the overflow falls outside the shape).
        const QSizeF scaled = QSizeF(picture->size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
        QBrush brush(*picture);
        QTransform t;
        // A texture brush starts at the painter's origin, so it is moved and scaled onto the face.
        // An 800 × 400 picture on a 360 × 227 face becomes 454 × 227 and starts 47 to the left of
        // it. The translation is set first because QTransform applies the later scale to the
        // picture's points before it.
        t.translate(rect.center().x() - scaled.width() / 2, rect.center().y() - scaled.height() / 2);
        t.scale(scaled.width() / picture->width(), scaled.height() / picture->height());
        brush.setTransform(t);
        painter.fillPath(shape, brush);
    } else {
        const auto colors = cardFaceColors(line);
        QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
        gradient.setColorAt(0, colors[0]);
        gradient.setColorAt(0.5, colors[1]);
        gradient.setColorAt(1, colors[2]);
        painter.fillPath(shape, gradient);
        // The clip comes after the fill, so it bounds the pattern or mark without roughening the
        // edge of the gradient.
        painter.setClipPath(shape, Qt::IntersectClip);
        if (cash)
            paintCashPattern(painter, rect, line.currency);
        else if (!line.imageUrl && line.currency)
            paintCurrencyFaceMark(painter, rect, line.currency->toUpper());
    }
    painter.restore();
}

// paintWalletPill() takes its box from here and then steps through the same padding, symbol side
// and gap. A change to one must be made in the other, or the text no longer has exactly its own
// width left.
QSizeF walletPillSize(const QString& text, const QString& systemImage)
{
    const QFont font = kitFont(T::typeSize::footnote, FontWeight::semibold);
    double width = 2 * T::wallet::pillPadding + ui::paint::textWidth(font, text);
    if (!systemImage.isEmpty()) width += ui::symbolBoxSize(ui::scaledSize(T::wallet::pillSymbolSize)) + T::wallet::pillSymbolGap;
    return {width, T::wallet::pillHeight + ui::paint::heightBeyondLine(font, text)};
}

void paintWalletPill(QPainter& painter, const QPointF& origin, const QString& text, const QString& systemImage,
                     const QColor& color, const std::optional<QColor>& fill)
{
    const QSizeF size = walletPillSize(text, systemImage);
    const QRectF box(origin, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ui::paint::capsule(box), fill ? *fill : ui::withOpacity(color, T::wallet::pillTintOpacity));
    double x = box.left() + T::wallet::pillPadding;
    // Without a symbol neither its side nor the gap is counted, so the text starts right after the
    // padding.
    if (!systemImage.isEmpty()) {
        const double side = ui::symbolBoxSize(ui::scaledSize(T::wallet::pillSymbolSize));
        ui::paintSymbol(painter, QRectF(x, box.center().y() - side / 2, side, side), systemImage, ui::scaledSize(T::wallet::pillSymbolSize),
                        FontWeight::bold, color);
        x += side + T::wallet::pillSymbolGap;
    }
    ui::paint::drawTextLine(painter, QRectF(x, box.top(), box.right() - T::wallet::pillPadding - x, box.height()), text,
                            kitFont(T::typeSize::footnote, FontWeight::semibold), color, Qt::AlignLeft | Qt::AlignVCenter);
    painter.restore();
}

QSizeF cardStatusChipSize(const CreditLine& line)
{
    // The text is put in capitals before it is measured, since capitals are wider. The painter
    // builds the same string, and the centred text gets 7 points at each side and 3 above and
    // below.
    const QString text = model::cards::cardDueBadge(line, locale::LanguageStore::shared().language()).toUpper();
    const QFont font = kitFont(T::typeSize::micro, FontWeight::bold);
    return {ui::paint::textWidth(font, text) + 14, ui::paint::lineHeight(font, text) + 6};
}

void paintCardStatusChip(QPainter& painter, const QPointF& origin, const CreditLine& line, const ui::PaintContext& ctx)
{
    const QString text = model::cards::cardDueBadge(line, locale::LanguageStore::shared().language()).toUpper();
    const QRectF box(origin, cardStatusChipSize(line));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Ink as the fill and the page's background as the text colour keep the chip in contrast when
    // the theme changes.
    painter.fillPath(ui::paint::continuousRect(box, T::radius::m), ctx.color(T::inkPrimary()));
    ui::paint::drawTextLine(painter, box, text, kitFont(T::typeSize::micro, FontWeight::bold),
                            ctx.color(T::pageBackground()), Qt::AlignCenter);
    painter.restore();
}

// The menu belongs to `parent`, and a caller that opens it more than once has to see to its
// deletion, as contextMenuEvent() does. The action holds copies of the line and the callback, so
// it does not depend on the caller's objects staying alive.
QMenu* makeWalletCardMenu(const CreditLine& line, std::function<void(const CreditLine&)> onEdit, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const QString title = locale::localize(model::isCashWallet(line) ? u"cards.editCash" : u"cards.editCard")
                          + QChar(0x2026);
    QAction* edit = menu->addAction(ui::withoutMnemonics(title));
    edit->setObjectName(QStringLiteral("editCard"));
    QObject::connect(edit, &QAction::triggered, menu, [line, onEdit = std::move(onEdit)] {
        if (onEdit) onEdit(line);
    });
    return menu;
}

// ---- picture -------------------------------------------------------------------------------------

namespace {

// The wallet pictures held now, least recently painted first, and their bytes.
struct HeldPictures {
    // Plain pointers: a picture is listed just while it holds an image, and release() takes it out
    // before it is destroyed.
    QList<WalletCardPicture*> recent;
    // The sum of imageBytes() over the listed pictures; hold() and release() must change both
    // together.
    qint64 bytes = 0;
};

HeldPictures& heldPictures()
{
    static HeldPictures held;
    return held;
}

// The cast comes before the product, so a large image does not overflow int. An image 880 × 555 at
// 4 bytes a pixel with unpadded lines counts 3,520 × 555 = 1,953,600 bytes.
qint64 imageBytes(const QImage& image) { return qint64(image.bytesPerLine()) * image.height(); }

}  // namespace

// The size in points becomes pixels once, at construction: 440 points at a ratio of 2 ask for 880
// pixels. The application object must exist by then.
WalletCardPicture::WalletCardPicture(double maxPoints, QObject* parent)
    : QObject(parent), m_maxPixels(int(std::ceil(maxPoints * qGuiApp->devicePixelRatio())))
{
}

// Without this the shared list would keep a dangling pointer and the byte count would stay too
// high.
WalletCardPicture::~WalletCardPicture() { release(); }

qint64 WalletCardPicture::heldBytes() { return heldPictures().bytes; }

void WalletCardPicture::setSource(const std::optional<QString>& source)
{
    // Setting the same source again keeps the image, a running load and a remembered failure. A
    // new one clears all three, and the raised serial makes a load still under way drop its
    // result.
    if (source == m_source) return;
    release();
    m_source = source;
    m_loading = false;
    m_failed = false;
    ++m_serial;
}

std::optional<QImage> WalletCardPicture::image()
{
    // A picture that was let go to save memory comes back this way too: its source is still set,
    // so the next paint asks for it again. Nothing is returned while a load runs.
    if (!m_image) {
        prepare();
        return m_image;
    }
    // Painted now: the last to let go.
    auto& recent = heldPictures().recent;
    // Looking at the end first spares a search of the list when the same picture is painted
    // repeatedly.
    if (recent.isEmpty() || recent.constLast() != this) {
        recent.removeOne(this);
        recent.append(this);
    }
    return m_image;
}

void WalletCardPicture::prepare()
{
    // A source that gave no picture is not asked for again on every paint.
    if (!m_source || m_image || m_loading || m_failed) return;
    // A cached image is held within this call and without loaded(), since image() returns it
    // straight away.
    if (auto cached = app::CardPictures::shared().cachedSizedImage(*m_source, m_maxPixels)) {
        hold(std::move(*cached));
        return;
    }
    // Set before the call because the coroutine runs at once up to its first wait and may even
    // finish there. Set afterwards, the flag could stay true and block later loads.
    m_loading = true;
    load(*m_source, m_serial);
}

// The source is taken by value: m_source may change while the coroutine waits, and a reference to
// it would not hold.
QCoro::Task<> WalletCardPicture::load(QString source, quint64 serial)
{
    QPointer<WalletCardPicture> self(this);
    auto picture = co_await app::CardPictures::shared().sizedImage(source, m_maxPixels);
    // The picture may have been destroyed during the wait, so `self` is tested before any member
    // is read. If the serial went from 1 to 2, m_loading now speaks for the newer source and must
    // be left alone.
    if (!self || serial != m_serial) co_return;
    m_loading = false;
    if (!picture || picture->isNull()) {
        m_failed = true;
        co_return;
    }
    // The image is held before the signal goes out, so a slot that paints or calls image() finds
    // it.
    hold(std::move(*picture));
    Q_EMIT loaded();
}

void WalletCardPicture::hold(QImage image)
{
    // Any earlier image is taken off the count first, which also keeps this picture from being
    // listed twice.
    release();
    auto& held = heldPictures();
    // Counted before the move, which leaves `image` without its pixels.
    held.bytes += imageBytes(image);
    m_image = std::move(image);
    held.recent.append(this);
    // The newest stays even when it alone is over the limit.
    while (held.bytes > kHeldBytesLimit && held.recent.size() > 1) held.recent.constFirst()->release();
}

void WalletCardPicture::release()
{
    // With no image there is nothing to take off, so a second call does not lower the count again.
    // The source stays, which lets prepare() fetch the image anew.
    if (!m_image) return;
    auto& held = heldPictures();
    // The size is read from the image, so this has to come before the reset.
    held.bytes -= imageBytes(*m_image);
    held.recent.removeOne(this);
    m_image.reset();
}

// ---- tile ----------------------------------------------------------------------------------------

WalletCardTile::WalletCardTile(const app::DocumentView& store, const CreditLine& line, std::optional<double> remaining,
                               Kind kind, QWidget* parent, WalletAmountMemoryRef amounts)
    : ui::KitButton(parent), m_store(store), m_line(line), m_remaining(remaining), m_kind(kind),
      m_radius(kind == Kind::mini ? kMiniRadius : kTileRadius),
      m_picture(new WalletCardPicture(kind == Kind::mini ? 220 : 440, this))
{
    if (kind == Kind::tile) {
        // The key is built from the card's id, so a tile built anew with the same memory finds the
        // previous amount and rolls on from it.
        m_amount = new WalletAmount(this, QStringLiteral("tile.") + line.id, std::move(amounts));
        // No amount on the card: the next one shown appears at once.
        if (remaining) m_amount->setValue(*remaining, false, line);
        else m_amount->setText(QString(), false);
    }
    setObjectName(QStringLiteral("wallet-card-") + line.id);
    setLabel(model::displayName(line));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(m_picture, &WalletCardPicture::loaded, this, qOverload<>(&QWidget::update));
    // This merely notes the source; loading starts with the first paint or with preparePicture().
    m_picture->setSource(line.imageUrl);
}

bool WalletCardTile::hasPicture() const { return m_picture->hasImage(); }

void WalletCardTile::preparePicture() { m_picture->prepare(); }

void WalletCardTile::setSelected(bool selected)
{
    if (m_selected == selected) return;
    m_selected = selected;
    setAccessibleDescription(selected ? locale::localize(u"mac.selected") : QString());
    update();
}

// The largest rectangle of the card's proportions that fits the widget, centred; spare width or
// height is split evenly between the two sides.
QRectF WalletCardTile::cardRect() const
{
    const QSizeF fitted = QSizeF(ui::kCardAspect, 1).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return QRectF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

QSize WalletCardTile::sizeHint() const
{
    const int w = m_kind == Kind::mini ? 160 : 360;
    return {w, heightForWidth(w)};
}

// Rounded up, so the height does not limit the card and make it narrower than the widget.
int WalletCardTile::heightForWidth(int width) const { return int(std::ceil(width / ui::kCardAspect)); }

void WalletCardTile::paintTile(QPainter& painter, WalletFaceCache& faces, const QRectF& card, const CreditLine& line,
                               std::optional<double> remaining, const std::optional<QImage>& picture,
                               const WalletAmount* amount)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    faces.paintShadow(painter, card, kTileRadius, {0.32, 9, 5});
    faces.paintFace(painter, card, line, picture, kTileRadius);
    // The prints keep inside the card's straight edges, clear of its rounded corners: a rectangle
    // clips them as the shape would, without clipping every glyph against a curve.
    painter.setClipRect(card, Qt::IntersectClip);
    const QColor white(255, 255, 255);
    // A card with a picture address gets no printed name or number, even while the picture is
    // loading or after it failed.
    if (!line.imageUrl) {
        const bool plainName = model::isCashWallet(line) || line.type == model::CreditLineType::paylater
                               || line.type == model::CreditLineType::kta;
        const double leading = plainName ? 14 : 16;
        // The column ends 120 points before the right edge: on a card 360 wide with a leading of
        // 16 it is 224 wide.
        const QRectF column = card.adjusted(leading, 11, -120, 0);
        const QString first = plainName ? model::displayName(line) : line.bankName;
        const QFont firstFont = plainName ? kitFont(T::wallet::lineNameSize, FontWeight::semibold) : kitFont(T::wallet::bankNameSize, FontWeight::bold);
        const double h1 = ui::paint::lineHeight(firstFont);
        ui::paint::drawTextLine(painter, QRectF(column.left(), column.top(), column.width(), h1), first, firstFont,
                                white, Qt::AlignLeading | Qt::AlignVCenter);
        QString second;
        double opacity = 0.8;
        if (plainName) {
            const QString type = model::categories::typeLabel(line, locale::LanguageStore::shared().language());
            // A card named after its own type, in whatever case, does not get the same word twice.
            if (QString::compare(type, model::displayName(line), Qt::CaseInsensitive) != 0) second = type;
            opacity = 0.72;
        } else {
            second = line.productName;
        }
        if (!second.isEmpty()) {
            const QFont font = kitFont(T::typeSize::footnote);
            ui::paint::drawTextLine(painter, QRectF(column.left(), column.top() + h1 + 1, column.width(), ui::paint::lineHeight(font)),
                                    second, font, ui::withOpacity(white, opacity), Qt::AlignLeading | Qt::AlignVCenter);
        }
        if (!model::isCashWallet(line) && line.last4) {
            const QFont font = trackedFont(kitFont(T::typeSize::subtitle, FontWeight::medium), 2);
            const double h = ui::paint::lineHeight(font);
            const QRectF box(card.left() + 16, card.bottom() - 16 - h, card.width() - 32, h);
            if (showsAny(painter, box))
                ui::paint::drawTextLine(painter, box,
                                        QStringLiteral("•••• ") + *line.last4, font, ui::withOpacity(white, 0.9),
                                        Qt::AlignLeading | Qt::AlignVCenter);
        }
    }
    if (remaining) {
        const QString text = walletAmountText(*remaining, false, &line);
        const QFont font = kitFont(T::typeSize::callout, FontWeight::semibold);
        const double maxWidth = card.width() / 2;
        // The text gets 9 points at each side, up to half the card. On a card 360 wide, a text of
        // 100 gives 118; one of 200 stops at 180, and the 162 left inside shrink it to 0.81, still
        // above the 0.7 at which it is cut.
        const double width = std::min(ui::paint::textWidth(font, text) + 18, maxWidth);
        const bool rtl = ui::paint::layoutDirection(painter) == Qt::RightToLeft;
        const QRectF capsule(rtl ? card.left() + 10 : card.right() - 10 - width, card.top() + 10, width, 24);
        ui::paint::fillPath(painter, ui::paint::capsule(capsule), QColor(0, 0, 0, int(0.5 * 255)));
        // The capsule is measured from the new amount, so it takes its final width at once while
        // the digits roll inside it.
        if (amount) amount->paint(painter, capsule.adjusted(9, 0, -9, 0), font, white, Qt::AlignCenter, 0.7);
        else ui::paint::drawTextLine(painter, capsule.adjusted(9, 0, -9, 0), text, font, white, Qt::AlignCenter, 0.7);
    }
    painter.restore();
}

void WalletCardTile::paintMini(QPainter& painter, WalletFaceCache& faces, const QRectF& card, const CreditLine& line,
                               double radius, const std::optional<QImage>& picture)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    faces.paintShadow(painter, card, radius, {0.22, 6, 3});
    faces.paintFace(painter, card, line, picture, radius);
    // The label keeps 8 points inside the straight edges.
    painter.setClipRect(card, Qt::IntersectClip);
    if (!line.imageUrl) {
        // A cash wallet is labelled with its display name, other cards with the product name; as
        // on the tile, a picture address leaves the label out.
        const QString label = model::isCashWallet(line) ? model::displayName(line) : line.productName;
        const QFont font = kitFont(T::typeSize::micro, FontWeight::semibold);
        const double h = ui::paint::lineHeight(font);
        ui::paint::drawTextLine(painter, QRectF(card.left() + 8, card.bottom() - 8 - h, card.width() - 16, h), label, font,
                                QColor(255, 255, 255, int(0.92 * 255)), Qt::AlignLeading | Qt::AlignVCenter);
    }
    painter.restore();
}

void WalletCardTile::paintButton(QPainter& painter, const ui::PaintContext&)
{
    const QRectF card = cardRect();
    painter.save();
    // The card above covers all but its strip (the shadow of the card above reaches a few points
    // further, so a little more is painted).
    if (m_visibleHeight) painter.setClipRect(QRectF(0, 0, width(), *m_visibleHeight + 16));
    // The clip was set before this scaling, so the visible strip stays put while the card shrinks
    // around its centre. A card 360 wide loses 1.8 points.
    if (isDown() && m_clickable && !ui::Theme::shared().reduceMotion()) {
        painter.translate(card.center());
        painter.scale(0.995, 0.995);
        painter.translate(-card.center());
    }
    switch (m_kind) {
    // Calling image() here is what starts a load and marks the picture as recently painted, so
    // tiles that are not painted are the first to lose theirs.
    case Kind::tile: paintTile(painter, walletFaces(m_store), card, m_line, m_remaining, m_picture->image(), m_amount); break;
    case Kind::mini: paintMini(painter, walletFaces(m_store), card, m_line, m_radius, m_picture->image()); break;
    // A bare face has neither shadow nor prints.
    case Kind::face: walletFaces(m_store).paintFace(painter, card, m_line, m_picture->image(), m_radius); break;
    }
    painter.restore();
}

void WalletCardTile::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_onEdit) return;
    QMenu* menu = makeWalletCardMenu(m_line, m_onEdit, this);
    // popup() returns at once, so the menu has to delete itself when it closes. As a child of the
    // tile it also goes if the tile is destroyed first.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void WalletCardTile::mousePressEvent(QMouseEvent* event)
{
    // An ignored press goes on to the parent widget, and the button is not pushed down. The
    // release is passed on under the same condition, so both reach the same receiver.
    if (!m_clickable) {
        event->ignore();
        return;
    }
    ui::KitButton::mousePressEvent(event);
}

void WalletCardTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_clickable) {
        event->ignore();
        return;
    }
    ui::KitButton::mouseReleaseEvent(event);
}

}  // namespace pennrook::features

#include "moc_WalletCards.cpp"
