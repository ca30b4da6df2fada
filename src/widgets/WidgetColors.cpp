/*
 * Turns hexadecimal colour texts into Qt colours and assembles the light and dark pairs that
 * widgets draw with. A text passes through parseHexColor to a 24-bit number and through rgbColor
 * to a QColor; adaptiveOf does this for both halves of a ShadeText, and WAccent::fromShades
 * derives a whole accent from a few such pairs. Fixed colours and built-in shades sit in
 * function-local statics, built on first call and handed out by reference. Bad input gives a
 * colour or a built-in set rather than an error.
 */
#include "widgets/WidgetColors.h"

#include <cmath>
#include <limits>

namespace pennrook::widgets {

namespace {

bool isBlankForHex(QChar c) { return c == u' ' || c == u'\t'; }

// Returns 0 to 15, or -1 for a character that is no hexadecimal digit; parseHexColor ends its
// number at the first -1.
int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

ui::AdaptiveColor paletteColor(quint32 light, quint32 dark) { return {rgbColor(light), rgbColor(dark)}; }

// The two opacities are separate because a wash may need more strength on dark than on light, as
// the soft accent does.
ui::AdaptiveColor adaptiveOf(const ShadeText& shade, double lightOpacity = 1.0, double darkOpacity = 1.0)
{
    return {rgbColor(parseHexColor(shade.light), lightOpacity), rgbColor(parseHexColor(shade.dark), darkOpacity)};
}

const ShadeText& builtInFill()
{
    static const ShadeText s{QStringLiteral("#6B1F3A"), QStringLiteral("#B4416A")};
    return s;
}
const ShadeText& builtInInk()
{
    static const ShadeText s{QStringLiteral("#FFFFFF"), QStringLiteral("#FFFFFF")};
    return s;
}
// Must stay four steps long, since fromShades puts this list in place of one of another length.
// The last step equals the built-in fill.
const QList<ShadeText>& builtInHeat()
{
    static const QList<ShadeText> s{
        {QStringLiteral("#EED2DC"), QStringLiteral("#40132A")},
        {QStringLiteral("#D493AA"), QStringLiteral("#5E1C3A")},
        {QStringLiteral("#9E3D60"), QStringLiteral("#872A51")},
        {QStringLiteral("#6B1F3A"), QStringLiteral("#B4416A")},
    };
    return s;
}

}  // namespace

quint32 parseHexColor(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankForHex(text[begin])) ++begin;
    while (end > begin && isBlankForHex(text[end - 1])) --end;
    QString rest;
    rest.reserve(end - begin);
    // Drops each '#', wherever it stands, so "##B4416A" and "B4416A" read alike. White space that
    // followed a '#' is skipped next.
    for (qsizetype i = begin; i < end; ++i)
        if (text[i] != u'#') rest.append(text[i]);
    qsizetype i = 0;
    while (i < rest.size() && rest[i].isSpace()) ++i;
    // A "0x" prefix is skipped when a hexadecimal digit follows it. Otherwise the "0" is read as
    // the number and the "x" ends it, which gives black.
    if (i + 1 < rest.size() && rest[i] == u'0' && (rest[i + 1] == u'x' || rest[i + 1] == u'X')
        && i + 2 < rest.size() && hexDigitValue(rest[i + 2]) >= 0)
        i += 2;
    quint64 value = 0;
    bool saturated = false;
    for (; i < rest.size(); ++i) {
        const int digit = hexDigitValue(rest[i]);
        if (digit < 0) break;
        // Above this bound the next shift would push bits out of the 64, so the number is marked
        // as too long and later pinned to all ones, which comes out as white.
        if (value > (std::numeric_limits<quint64>::max() >> 4)) saturated = true;
        value = (value << 4) | quint64(digit);
    }
    if (saturated) value = std::numeric_limits<quint64>::max();
    // Keeps the last six digits: "FF6B1F3A" gives 0x6B1F3A. Short forms are not widened, so "FFF"
    // is 0x000FFF, a blue.
    return quint32(value & 0xFFFFFFu);
}

QColor rgbColor(quint32 rgb, double opacity)
{
    QColor c(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
    c.setAlphaF(float(opacity));
    return c;
}

namespace WidgetPalette {
const ui::AdaptiveColor& background() { static const auto c = paletteColor(0xFCFCFB, 0x1A1A19); return c; }
const ui::AdaptiveColor& ink() { static const auto c = paletteColor(0x0B0B0B, 0xFFFFFF); return c; }
const ui::AdaptiveColor& secondaryInk() { static const auto c = paletteColor(0x6B6A65, 0x8F8D87); return c; }
const ui::AdaptiveColor& fillSoft() { static const auto c = paletteColor(0xF0EFEA, 0x262523); return c; }
const ui::AdaptiveColor& fillTrack() { static const auto c = paletteColor(0xE7E6E1, 0x302F2C); return c; }
const ui::AdaptiveColor& fillLine() { static const auto c = paletteColor(0xE9E8E3, 0x34332F); return c; }
const ui::AdaptiveColor& fillMuted() { static const auto c = paletteColor(0xECEBE6, 0x2A2926); return c; }
const ui::AdaptiveColor& fillStrong() { static const auto c = paletteColor(0xD6D5CF, 0x3B3A36); return c; }
const ui::AdaptiveColor& red() { static const auto c = paletteColor(0xD03B3B, 0xE66767); return c; }
const ui::AdaptiveColor& amber() { static const auto c = paletteColor(0xB4750B, 0xF2B341); return c; }
const ui::AdaptiveColor& green() { static const auto c = paletteColor(0x006300, 0x0CA30C); return c; }
const ui::AdaptiveColor& emerald() { static const auto c = paletteColor(0x1BAF7A, 0x199E70); return c; }
const ui::AdaptiveColor& pink() { static const auto c = paletteColor(0xE87BA4, 0xD55181); return c; }
const ui::AdaptiveColor& blue() { static const auto c = paletteColor(0x2A78D6, 0x3987E5); return c; }
}  // namespace WidgetPalette

QColor lightenedTowardWhite(const QColor& color)
{
    // For 0xB4 (180): 180 + 75 * 0.3 = 202.5, rounded to 203. A channel at 255 stays there, so
    // white is unchanged.
    auto channel = [](int c) { return int(std::round(c + (255 - c) * 0.3)); };
    QColor out(channel(color.red()), channel(color.green()), channel(color.blue()));
    out.setAlphaF(color.alphaF());
    return out;
}

WAccent WAccent::builtIn() { return fromShades(builtInFill(), builtInInk(), builtInHeat()); }

WAccent WAccent::fromShades(const ShadeText& fill, const ShadeText& ink, const QList<ShadeText>& heat)
{
    WAccent a;
    a.fill = adaptiveOf(fill);
    a.ink = adaptiveOf(ink);
    a.soft = adaptiveOf(fill, 0.10, 0.24);
    // Reads a.fill, so the fill has to be set first. The light glyph is the fill itself; the dark
    // one is lightened.
    a.glyph = {a.fill.light, lightenedTowardWhite(a.fill.dark)};
    const QList<ShadeText>& steps = heat.size() == 4 ? heat : builtInHeat();
    for (const ShadeText& s : steps) a.heat.append(adaptiveOf(s));
    return a;
}

QList<QColor> faceColors(const std::optional<QStringList>& hexColors)
{
    QList<QColor> out;
    // A missing list and an empty one both end in the fallback below. An unreadable text does not:
    // it adds black and counts as a colour.
    if (hexColors)
        for (const QString& hex : *hexColors) out.append(rgbColor(parseHexColor(hex)));
    if (out.isEmpty()) out = {rgbColor(0x3F3F46), rgbColor(0x27272A), rgbColor(0x09090B)};
    return out;
}

QLinearGradient faceGradient(const QRectF& rect, const QList<QColor>& colors, Qt::LayoutDirection direction)
{
    const bool rtl = direction == Qt::RightToLeft;
    QLinearGradient g(rtl ? rect.topRight() : rect.topLeft(), rtl ? rect.bottomLeft() : rect.bottomRight());
    // One colour needs its own branch, because the spacing below would divide 0 by 0. Two equal
    // stops give a flat face.
    if (colors.size() == 1) {
        g.setColorAt(0, colors.first());
        g.setColorAt(1, colors.first());
        return g;
    }
    // Three colours land at 0, 0.5 and 1. An empty list adds no stops at all.
    for (qsizetype i = 0; i < colors.size(); ++i) g.setColorAt(double(i) / double(colors.size() - 1), colors[i]);
    return g;
}

}  // namespace pennrook::widgets
