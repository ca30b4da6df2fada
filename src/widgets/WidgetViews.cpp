/*
 * Builds and draws the parts a widget is put together from: amounts, headers, pills, meters,
 * gauges, card faces, empty states and the background. The functions keep no state of their own;
 * all they need comes in as arguments, and the drawing goes to the canvas passed in. Small
 * functions fix a text, size or colour first, and the drawing functions call them, so a measured
 * size and the drawn result come from the same numbers. Painting runs from back to front, so the
 * background from drawChrome has to come before any content. Hidden amounts depend on the snapshot
 * passed in, so a widget draws from the one displaySnapshot returns.
 */
#include "widgets/WidgetViews.h"

#include "platform/OwnerOnlyFiles.h"
#include "platform/PictureDecoding.h"
#include "shared/WidgetContainer.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "widgets/WidgetTexts.h"

#include <QtGui/QPainterPath>
#include <QtGui/QPen>

#include <cmath>
#include <utility>

namespace pennrook::widgets {

namespace {

using ui::FontWeight;

QString viewsText(const char* key, QStringView lang) { return widgetText(QString::fromLatin1(key), lang); }

}  // namespace

WAccent accentOf(const Snapshot& snapshot)
{
    if (!snapshot.accent) return WAccent::builtIn();
    const auto& a = *snapshot.accent;
    // The heat shades keep the order of the snapshot, each as a light and dark pair.
    QList<ShadeText> heat;
    for (const auto& shade : a.heat) heat.append({shade.light, shade.dark});
    return WAccent::fromShades({a.fill.light, a.fill.dark}, {a.ink.light, a.ink.dark}, heat);
}

Snapshot displaySnapshot(const Snapshot& snapshot, bool privacyRedacted)
{
    Snapshot shown = snapshot;
    // The host's redaction can only add hiding: a snapshot that is already hidden stays so when
    // privacyRedacted is false. The change is made to a copy, so the entry's own snapshot keeps
    // its flag.
    shown.isHidden = snapshot.isHidden || privacyRedacted;
    return shown;
}

QString widgetPageLink(const QString& page)
{
    const std::optional<QUrl> url = shared::widgetLink(page);
    return url ? url->toString() : QString();
}

QString widgetCardLink(const QString& cardId)
{
    const std::optional<QUrl> url = shared::cardWidgetLink(cardId);
    return url ? url->toString() : QString();
}

QString amountText(double value, const Snapshot& snapshot, bool compact)
{
    // This test comes before any formatting. amountWidth measures this same text, so a hidden
    // amount has one width whatever its value, and the layout does not give the size of the figure
    // away.
    if (snapshot.isHidden) return QStringLiteral("••••");
    const QString full = snapshot.money.format(value);
    // The length counts every sign, separator and currency mark: "$123,456.78" has 11 and stays
    // full, "$1,234,567.89" has 13 and goes to the short form.
    if (!compact && full.size() < 13) return full;
    return snapshot.money.compactFormat(value);
}

// The third argument scales with the size, for example -0.4 at size 20. Measuring and drawing both
// take their font from here; a font built elsewhere would make amountWidth disagree with
// drawAmount.
QFont amountFont(double size, FontWeight weight) { return widgetFont(size, weight, size * -0.02); }

double amountWidth(double value, const Snapshot& snapshot, double size, FontWeight weight, bool compact)
{
    return widgetTextWidth(amountFont(size, weight), amountText(value, snapshot, compact));
}

void drawAmount(WidgetCanvas& canvas, const QRectF& rect, double value, const Snapshot& snapshot, double size,
                FontWeight weight, bool compact, const QColor& color, Qt::Alignment alignment)
{
    canvas.text(rect, amountText(value, snapshot, compact), amountFont(size, weight), color, alignment, 0.55);
}

void drawIconTile(WidgetCanvas& canvas, QPointF topLeft, const QString& symbol, const QColor& color,
                  const QColor& background, double size, const QString& fallbackSymbol)
{
    const QRectF tile(topLeft, QSizeF(size, size));
    canvas.fillRounded(tile, size * 0.3, background);
    canvas.symbol(tile, symbol, size * 0.5, FontWeight::semibold, color, fallbackSymbol);
}

double headerHeight(bool compact) { return compact ? 18 : 22; }

double drawHeader(WidgetCanvas& canvas, QPointF topLeft, double width, const QString& symbol, const QString& text,
                  bool compact, const WAccent& accent)
{
    const double tile = headerHeight(compact);
    const double spacing = compact ? 6 : 7;
    drawIconTile(canvas, topLeft, symbol, canvas.color(accent.glyph), canvas.color(accent.soft), tile);
    const QFont font = widgetFont(compact ? 11.5 : 13);
    // Text gets what the tile and gap leave: a compact header 100 wide has 100 - 18 - 6 = 76. A
    // width smaller than tile and gap gives an empty rectangle, not a negative one.
    const QRectF textRect(topLeft.x() + tile + spacing, topLeft.y(), std::max(0.0, width - tile - spacing), tile);
    canvas.text(textRect, text, font, canvas.color(WidgetPalette::secondaryInk()), Qt::AlignLeft | Qt::AlignVCenter,
                0.85);
    return tile;
}

QSizeF pillSize(const QString& text, bool withSymbol, double size)
{
    double width = widgetTextWidth(widgetFont(size, FontWeight::semibold), text);
    // The symbol's box and the gap of 3 are the same figures drawPill advances by; change them in
    // both places or the text no longer fits its capsule.
    if (withSymbol) width += ui::symbolBoxSize(size - 2) + 3;
    // Size 12 gives 7.44 of padding on each side and a height of 20.5.
    return {std::ceil(width + 2 * size * 0.62), size + 8.5};
}

QSizeF drawPill(WidgetCanvas& canvas, QPointF topLeft, const QString& text, const QString& symbol, const QColor& color,
                double size)
{
    const QSizeF box = pillSize(text, !symbol.isEmpty(), size);
    const QRectF rect(topLeft, box);
    QColor wash = color;
    // The wash scales the colour's own alpha, so a half transparent colour gets 0.08 and not 0.16.
    wash.setAlphaF(color.alphaF() * 0.16f);
    canvas.fillCapsule(rect, wash);
    double x = rect.left() + size * 0.62;
    if (!symbol.isEmpty()) {
        const double symbolBox = ui::symbolBoxSize(size - 2);
        canvas.symbol(QRectF(x, rect.center().y() - symbolBox / 2, symbolBox, symbolBox), symbol, size - 2,
                      FontWeight::bold, color);
        x += symbolBox + 3;
    }
    // The extra 1 gives the text a little more room than its measured width.
    canvas.text(QRectF(x, rect.top(), rect.right() - size * 0.62 - x + 1, rect.height()), text,
                widgetFont(size, FontWeight::semibold), color, Qt::AlignLeft | Qt::AlignVCenter);
    return box;
}

std::optional<ChangeLabel> changeLabel(double value, int precision, bool favorableWhenPositive)
{
    if (!std::isfinite(value)) return std::nullopt;
    ChangeLabel label;
    label.text = QString::asprintf("%.*f%%", precision, std::fabs(value));
    if (value > 0) label.symbol = QStringLiteral("arrow.up.right");
    else if (value < 0) label.symbol = QStringLiteral("arrow.down.right");
    else label.symbol = QStringLiteral("arrow.right");
    if (value == 0) label.color = WidgetPalette::secondaryInk();
    else label.color = (value > 0) == favorableWhenPositive ? WidgetPalette::blue() : WidgetPalette::red();
    return label;
}

QSizeF drawChange(WidgetCanvas& canvas, QPointF topLeft, double value, int precision, bool favorableWhenPositive,
                  double size)
{
    const auto label = changeLabel(value, precision, favorableWhenPositive);
    // An empty size tells the caller that nothing was drawn and no room is taken.
    if (!label) return {0, 0};
    return drawPill(canvas, topLeft, label->text, label->symbol, canvas.color(label->color), size);
}

double privacyNoteHeight(double width, const QString& lang)
{
    const QFont font = widgetFont(11.5);
    // The same text width as in drawPrivacyNote, so the height reserved here matches the lines
    // drawn there; both stop at two lines.
    const double textWidth = std::max(1.0, width - ui::symbolBoxSize(10.5) - 5);
    const double full = widgetTextWidth(font, viewsText("hidden", lang));
    return widgetLineHeight(font) * (full > textWidth ? 2 : 1);
}

double drawPrivacyNote(WidgetCanvas& canvas, const QRectF& rect, const QString& lang, const QColor& color)
{
    const QFont font = widgetFont(11.5);
    const double lineHeight = widgetLineHeight(font);
    const double symbolBox = ui::symbolBoxSize(10.5);
    // The lock is centred on the first line of text, not on the whole rectangle, so it stays
    // beside the opening words when the note wraps.
    canvas.symbol(QRectF(rect.left(), rect.top() + (lineHeight - symbolBox) / 2, symbolBox, symbolBox),
                  QStringLiteral("lock.fill"), 10.5, FontWeight::regular, color);
    const QRectF textRect(rect.left() + symbolBox + 5, rect.top(), std::max(1.0, rect.width() - symbolBox - 5),
                          rect.height());
    return canvas.wrappedText(textRect, viewsText("hidden", lang), font, color, 2);
}

double clampedFraction(double fraction)
{
    if (!std::isfinite(fraction) || fraction <= 0) return 0;
    return std::min(fraction, 1.0);
}

void drawMeter(WidgetCanvas& canvas, const QRectF& rect, double fraction, const QColor& color, const QColor& track)
{
    canvas.fillCapsule(rect, track);
    const double f = clampedFraction(fraction);
    // The filled part lies over the full track: 0.25 of a 200 wide meter fills 50, and 1.5 fills
    // it all.
    if (f > 0) canvas.fillCapsule(QRectF(rect.left(), rect.top(), rect.width() * f, rect.height()), color);
}

QString usagePercentText(double fraction)
{
    // Written as a negation so that NaN, which fails every comparison, also ends here and never
    // reaches llround. Above that, 0.125 reads "13%" and 1.2 reads "100%".
    if (!(fraction > 0)) return QStringLiteral("0%");
    return QString::number(std::llround(std::min(fraction, 1.0) * 100)) + u'%';
}

void drawUsageGauge(WidgetCanvas& canvas, const QRectF& rect, double fraction, const QString& symbol,
                    const Snapshot& snapshot, const QColor& tint)
{
    // A hidden snapshot leaves the arc empty as well as replacing the figure, since the arc's
    // length would show the share used.
    const double value = snapshot.isHidden ? 0 : clampedFraction(fraction);
    const double side = std::min(rect.width(), rect.height());
    // The ring is inset by 3 because the 5 wide pen reaches 2.5 beyond its path; the stroke stays
    // inside the square.
    const QRectF ring(rect.center().x() - side / 2 + 3, rect.center().y() - side / 2 + 3, side - 6, side - 6);
    QPen track(canvas.color(WidgetPalette::fillTrack()), 5, Qt::SolidLine, Qt::RoundCap);
    QPainterPath full;
    full.arcMoveTo(ring, 225);
    // Qt measures angles anticlockwise from three o'clock, so 225 is the lower left and a negative
    // sweep runs clockwise. 270 degrees end at the lower right and leave a gap at the bottom.
    full.arcTo(ring, 225, -270);
    canvas.stroke(full, track);
    if (value > 0) {
        QPainterPath used;
        used.arcMoveTo(ring, 225);
        // Half used sweeps 135 degrees and ends at the top.
        used.arcTo(ring, 225, -270 * value);
        canvas.stroke(used, QPen(tint, 5, Qt::SolidLine, Qt::RoundCap));
    }
    const QColor ink = canvas.color(WidgetPalette::ink());
    const double symbolBox = ui::symbolBoxSize(11);
    canvas.symbol(QRectF(rect.center().x() - symbolBox / 2, rect.center().y() - symbolBox, symbolBox, symbolBox),
                  symbol, 11, FontWeight::semibold, ink);
    canvas.text(QRectF(rect.left(), rect.center().y(), rect.width(), 18),
                snapshot.isHidden ? QStringLiteral("–") : usagePercentText(fraction), widgetFont(14, FontWeight::bold),
                ink, Qt::AlignHCenter | Qt::AlignVCenter, 0.7);
}

std::optional<QImage> loadCardImage(const QString& path)
{
    // Each failure from here on gives the same empty result, and drawCardFace then leaves the
    // plain face showing.
    if (path.isEmpty()) return std::nullopt;
    // The application writes these small pictures into the shared folder; something else in their
    // place (a pipe, a device, a file far too large) is no picture and is never read from.
    const auto bytes = platform::readOwnRegularFile(path, kMaxWidgetPictureBytes);
    if (!bytes) return std::nullopt;
    // Within the bounds of every picture from outside: what the file claims and what it decodes to.
    auto image = platform::decodeBoundedPicture(*bytes, platform::PictureBounds{});
    if (!image) return std::nullopt;
    return std::move(*image);
}

void drawCardFace(WidgetCanvas& canvas, const QRectF& rect, const std::optional<QStringList>& gradient,
                  const std::optional<QString>& picturePath, double cornerRadius, Qt::Alignment pictureAlignment)
{
    // One shape serves both the gradient and the picture, so their rounded corners agree.
    const QPainterPath shape = ui::paint::continuousRect(rect, cornerRadius);
    canvas.fill(shape, faceGradient(rect, faceColors(gradient)));
    if (!picturePath) return;
    if (const auto picture = loadCardImage(*picturePath)) canvas.image(rect, *picture, pictureAlignment, shape);
}

void drawCardArtTile(WidgetCanvas& canvas, const QRectF& rect, const Snapshot::Card& card, double cornerRadius,
                     Qt::Alignment pictureAlignment)
{
    // The picture is looked for only when the application said it wrote one.
    std::optional<QString> path;
    // Without a picture or a URL for it the path stays empty, and only the gradient is drawn.
    if (card.hasImage)
        if (const auto url = shared::cardPictureURL(card.id)) path = url->toLocalFile();
    drawCardFace(canvas, rect, card.gradient, path, cornerRadius, pictureAlignment);
}

void drawMessage(WidgetCanvas& canvas, const QRectF& rect, const WidgetMessageSpec& message)
{
    const WAccent& accent = message.accent;
    double top = rect.top();
    if (message.label) {
        top += drawHeader(canvas, rect.topLeft(), rect.width(), message.symbol, *message.label, true, accent);
    } else {
        drawIconTile(canvas, rect.topLeft(), message.symbol, canvas.color(accent.glyph), canvas.color(accent.soft), 30);
        top += 30;
    }
    const QFont textFont = widgetFont(13);
    const double lineHeight = widgetLineHeight(textFont);
    // The message sits low, above its title, and wraps to three lines at most.
    double titleHeight = 0;
    // The room below the text: a gap of 10, then a status pill of 20.5, which is pillSize's height
    // at size 12, or a button of 26. These must follow the sizes drawn further down.
    if (message.title) titleHeight = 10 + (message.titleIsStatus ? 12 + 8.5 : 26);
    const double textWidth = widgetTextWidth(textFont, message.text);
    // An estimate from the unwrapped width: text 300 wide in a rectangle of 150 gives 300 / 148,
    // rounded up to 3 lines. Empty text still counts as one line, and the upper limit matches the
    // one given to wrappedText.
    const int lines = std::clamp(int(std::ceil(textWidth / std::max(1.0, rect.width() - 2))), 1, 3);
    const double textHeight = lines * lineHeight;
    // The text is placed up from the bottom edge, but at least 8 below the header. With a height
    // of 120, a compact header, a button and 32 of text it starts at 120 - 36 - 32 = 52; in a
    // short rectangle the gap below the header wins.
    const double textTop = std::max(top + 8, rect.bottom() - titleHeight - textHeight);
    canvas.wrappedText(QRectF(rect.left(), textTop, rect.width(), textHeight), message.text, textFont,
                       canvas.color(WidgetPalette::ink()), 3);
    if (!message.title) return;
    const double titleTop = textTop + textHeight + 10;
    if (message.titleIsStatus) {
        drawPill(canvas, QPointF(rect.left(), titleTop), *message.title, {}, canvas.color(WidgetPalette::green()), 12);
        return;
    }
    const QFont titleFont = widgetFont(12, FontWeight::semibold);
    // The 24 is the padding of 12 on each side that the text rectangle takes off again; a long
    // title is held to the width of the message.
    const double width = std::min(rect.width(), std::ceil(widgetTextWidth(titleFont, *message.title)) + 24);
    const QRectF capsule(rect.left(), titleTop, width, 26);
    canvas.fillCapsule(capsule, canvas.color(accent.fill));
    canvas.text(capsule.adjusted(12, 0, -12, 0), *message.title, titleFont, canvas.color(accent.ink),
                Qt::AlignHCenter | Qt::AlignVCenter);
}

QRectF drawChrome(WidgetCanvas& canvas, const QRectF& widget, const WidgetEnvironment& env, bool padded,
                  const QBrush& background)
{
    // A host that draws no backgrounds shows the desktop behind the widget.
    if (env.isPreview() || env.showsBackground) canvas.fill(ui::paint::continuousRect(widget, 22), background);
    if (!padded) return widget;
    return widget.marginsRemoved(env.margins());
}

}  // namespace pennrook::widgets
