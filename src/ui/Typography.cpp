#include "ui/Typography.h"

#include "locale/LanguageStore.h"
#include "locale/TextSizeStore.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtCore/QHash>

#include <algorithm>

namespace pennrook::ui {

namespace {

// Points per logical pixel of the screen: Qt resolves point sizes with the screen's logical DPI,
// and the kit's sizes are logical pixels.
double pointsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return 72.0 / (dpi > 0 ? dpi : 96.0);
}

QFont::Weight qtWeight(FontWeight weight)
{
    switch (weight) {
    case FontWeight::regular: return QFont::Normal;
    case FontWeight::medium: return QFont::Medium;
    case FontWeight::semibold: return QFont::DemiBold;
    case FontWeight::bold: return QFont::Bold;
    }
    return QFont::Normal;
}

// The family that draws the interface language's own script where Lato has no glyphs. The same
// Han character is drawn differently in Japanese, Korean, Simplified and Traditional Chinese, and
// fontconfig, asked for a character with no language, takes the Japanese forms for all of them;
// for Arabic it would take a family without the weights the kit uses. Where the family is not
// installed, the fallback through fontconfig stays as it was.
QString scriptFamily(locale::AppLanguage language)
{
    switch (language) {
    case locale::AppLanguage::ja: return QStringLiteral("Noto Sans CJK JP");
    case locale::AppLanguage::ko: return QStringLiteral("Noto Sans CJK KR");
    case locale::AppLanguage::zhHans: return QStringLiteral("Noto Sans CJK SC");
    case locale::AppLanguage::zhHant: return QStringLiteral("Noto Sans CJK TC");
    case locale::AppLanguage::ar: return QStringLiteral("Noto Sans Arabic");
    default: return {};
    }
}

// Emoji people put in names and pick as icons (🏦, 🍜). Fontconfig, asked for one of them, offers
// the black-and-white pictographs of a symbols family before the colour one; named after the
// families above, the colour family takes every emoji no text family of the kit draws, and only
// those (Lato and the script families hold every letter, digit and sign the kit writes itself).
QString emojiFamily() { return QStringLiteral("Noto Color Emoji"); }

}  // namespace

QString kitFontFamily() { return QStringLiteral("Lato"); }

double scaledSize(double designSize) { return locale::TextSizeStore::shared().scaled(designSize); }

namespace {

QFont makeKitFont(double pixelSize, FontWeight weight, locale::AppLanguage language, double points)
{
    QFont font(kitFontFamily());
    // Scripts Lato lacks (Arabic, Devanagari, CJK) fall back per character: first to the family of
    // the interface language's script, then emoji to the colour family, then through fontconfig.
    QStringList families{kitFontFamily()};
    if (const QString script = scriptFamily(language); !script.isEmpty())
        families.append(script);
    families.append(emojiFamily());
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pixelSize * points);
    font.setWeight(qtWeight(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// What a kit font is made from.
struct KitFontKey {
    double pixelSize;
    FontWeight weight;
    locale::AppLanguage::Value language;
    double points;
    bool operator==(const KitFontKey&) const = default;
};

size_t qHash(const KitFontKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.pixelSize, int(key.weight), int(key.language), key.points);
}

}  // namespace

QFont kitFontExact(double pixelSize, FontWeight weight)
{
    // Every paint and size hint asks for its fonts again. A font made afresh looks its glyphs'
    // engine up again the first time it is measured or drawn; a copy of one made before shares
    // the engine it found. The fonts are kept per thread, and made again once the system's fonts
    // change.
    thread_local paint::FontsMemo<KitFontKey, QFont, 256> fonts;
    const KitFontKey key{pixelSize, weight, locale::LanguageStore::shared().language(), pointsPerPixel()};
    return fonts.value(key, [&] { return makeKitFont(pixelSize, weight, key.language, key.points); });
}

QFont kitFont(double designSize, FontWeight weight) { return kitFontExact(scaledSize(designSize), weight); }

QFont kitMonospacedFont(double designSize, FontWeight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(scaledSize(designSize) * pointsPerPixel());
    font.setWeight(qtWeight(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont defaultWindowFont() { return kitFont(DesignTokens::typeSize::body); }

double pixelSize(const QFont& font) { return font.pointSizeF() / pointsPerPixel(); }

QFont fittedFont(const QFont& font, const QString& text, double width, double minimumScale)
{
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural <= width || natural <= 0) return font;
    const auto scaled = [&font](double scale) {
        QFont fitted = font;
        fitted.setPointSizeF(font.pointSizeF() * scale);
        fitted.setLetterSpacing(QFont::AbsoluteSpacing, font.letterSpacing() * scale);
        return fitted;
    };
    // Glyph advances do not shrink exactly in proportion to the size, so the proportional size can
    // still be a hair too wide (a short code would then lose its last letter): step down until the
    // text fits or the smallest size is reached.
    double scale = std::max(minimumScale, width / natural);
    QFont fitted = scaled(scale);
    for (int step = 0; step < 8 && scale > minimumScale; ++step) {
        if (QFontMetricsF(fitted).horizontalAdvance(text) <= width + 0.01) break;
        scale = std::max(minimumScale, scale * 0.98);
        fitted = scaled(scale);
    }
    return fitted;
}

}  // namespace pennrook::ui
