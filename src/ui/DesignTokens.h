#pragma once

#include <QtCore/QEasingCurve>
#include <QtCore/QList>
#include <QtCore/QStringView>
#include <QtGui/QColor>

namespace pennrook::ui {

// The two appearances every colour of the kit is drawn in.
enum class Scheme { light, dark };

// A colour that has one value in the light and one in the dark appearance.
struct AdaptiveColor {
    QColor light;
    QColor dark;

    QColor resolve(Scheme scheme) const { return scheme == Scheme::dark ? dark : light; }
    bool operator==(const AdaptiveColor&) const = default;
};

// "#RRGGBB" text to an opaque sRGB colour: blanks trimmed, every "#" removed, the rest read as a
// hexadecimal number up to the first other character (none gives black).
QColor colorFromHex(QStringView text);
AdaptiveColor adaptiveColor(const QColor& light, const QColor& dark);
AdaptiveColor adaptiveHexColor(QStringView light, QStringView dark);
// Black at `lightOpacity` in the light appearance, `darkBase` at `darkOpacity` in the dark one.
AdaptiveColor overlayColor(const QColor& darkBase, double lightOpacity, double darkOpacity);
// A + t × (B − A) per sRGB component, opaque, in one appearance.
QColor blendColors(Scheme scheme, const AdaptiveColor& a, const AdaptiveColor& b, double t);
// Green at 0 % moving linearly to red at 55 % and above, separately in each appearance.
AdaptiveColor shareColor(double percent);

// An animation of the kit: its curve and its duration.
struct MotionToken {
    QEasingCurve curve;
    int durationMs = 0;
};

// The shared colours, palettes and animations; each is built once, on first use, and shared.
namespace DesignTokens {

const AdaptiveColor& pageBackground();
const AdaptiveColor& sheetBackground();
const AdaptiveColor& surface();
const AdaptiveColor& cardSurface();  // the same colour as surface
const AdaptiveColor& insetSurface();
const AdaptiveColor& whiteSurface();
const AdaptiveColor& controlFill();
const AdaptiveColor& chipFill();
const AdaptiveColor& mutedFill();
const AdaptiveColor& hoverFill();
const AdaptiveColor& trackFill();
const AdaptiveColor& inkPrimary();
const AdaptiveColor& inkSecondary();
const AdaptiveColor& inkTertiary();
const AdaptiveColor& divider();
const AdaptiveColor& positive();
const AdaptiveColor& negative();
const AdaptiveColor& warning();
const AdaptiveColor& info();
const AdaptiveColor& overlay10();
const AdaptiveColor& overlay16();
const AdaptiveColor& overlay07();
const AdaptiveColor& shadowColor();
const AdaptiveColor& heatEmpty();

// Eight colours for charts and, by index, the default colours of categories and currencies.
const QList<AdaptiveColor>& chartPalette();
// Four heat-map shades, faintest first.
const QList<AdaptiveColor>& heatRamp();

// Ease-in-out, 0.18 s: the save buttons of forms and sheets, switches and segments.
const MotionToken& quickEase();
// Cubic (0.25, 0.1)–(0.25, 1.0), 0.25 s.
const MotionToken& smoothCurve();
// A spring with a response of 0.5 s and a damping fraction of 0.85, as a settling curve.
const MotionToken& softSpring();
// Ease-out, 0.3 s: rolling figures.
const MotionToken& numericRoll();

}  // namespace DesignTokens

}  // namespace pennrook::ui
