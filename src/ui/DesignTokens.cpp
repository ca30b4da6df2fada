/*
 * Defines the interface's colours and animation timings, together with the helpers that parse,
 * overlay and blend colours. The colours live in a single Tokens object, built on first use, and
 * the accessors return references into it, so calls are cheap and the references last. Each colour
 * is a light and dark pair that the caller resolves for its scheme. The motion tokens pair an
 * easing curve with a duration; the spring curves are computed from a response time through one
 * shared template, whose duration argument must match the token's own.
 */
#include "ui/DesignTokens.h"

#include <QtCore/QPointF>

#include <algorithm>
#include <cmath>

namespace pennrook::ui {

// Lenient parsing that never fails: spaces at the ends and every '#' are dropped, and letters may
// be of either case. Text without digits gives black. Three-digit shorthand is not expanded:
// "#FFF" is the number 0x000FFF, which gives (0, 15, 255). With eight digits the first two are
// ignored, so "#80FF0000" is opaque red.
QColor colorFromHex(QStringView text)
{
    const QString cleaned = text.trimmed().toString().remove(QLatin1Char('#'));
    quint64 value = 0;
    for (QChar c : cleaned) {
        int digit = -1;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digit = c.unicode() - '0';
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('f')) digit = c.unicode() - 'a' + 10;
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) digit = c.unicode() - 'A' + 10;
        // Stops at the first other character and keeps what was read so far: "12G456" becomes
        // 0x12, the colour (0, 0, 18).
        if (digit < 0) break;
        // Only the low 24 bits make the colour; keep the number from growing past them.
        value = ((value << 4) | quint64(digit)) & 0xFFFFFFFFULL;
    }
    return QColor::fromRgb(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

AdaptiveColor adaptiveColor(const QColor& light, const QColor& dark) { return {light, dark}; }

AdaptiveColor adaptiveHexColor(QStringView light, QStringView dark)
{
    return {colorFromHex(light), colorFromHex(dark)};
}

// The light half is black whatever `darkBase` is; the base colours only the dark half. overlay10
// is thus black at 10% in light and white at 10% in dark.
AdaptiveColor overlayColor(const QColor& darkBase, double lightOpacity, double darkOpacity)
{
    QColor light = Qt::black;
    light.setAlphaF(float(lightOpacity));
    QColor dark = darkBase;
    dark.setAlphaF(float(darkOpacity));
    return {light, dark};
}

// Linear mix of the sRGB components, with `a` at t = 0 and `b` at t = 1. `t` is not clamped here,
// so callers keep it within 0 to 1. Alpha is not carried over: the result is opaque even for
// translucent inputs.
QColor blendColors(Scheme scheme, const AdaptiveColor& a, const AdaptiveColor& b, double t)
{
    // toRgb first, since a QColor may be held in another colour model and the components below are
    // read as RGB.
    const QColor ca = a.resolve(scheme).toRgb();
    const QColor cb = b.resolve(scheme).toRgb();
    const auto mix = [t](float x, float y) { return x + float(t) * (y - x); };
    return QColor::fromRgbF(mix(ca.redF(), cb.redF()), mix(ca.greenF(), cb.greenF()), mix(ca.blueF(), cb.blueF()));
}

// Runs from the positive colour at 0 to the negative one at 55 percent and above. 27.5 gives t =
// 0.5, which in light mixes #006300 and #D03B3B to a red of 104 and a green of 79.
AdaptiveColor shareColor(double percent)
{
    double t = percent / 55.0;
    // Has to come before the clamp: comparisons with NaN are false, so std::clamp would return it
    // unchanged and it would reach the colour components. Infinities need no such care, as they
    // clamp to an end.
    if (std::isnan(t)) t = 0;
    t = std::clamp(t, 0.0, 1.0);
    return {blendColors(Scheme::light, DesignTokens::positive(), DesignTokens::negative(), t),
            blendColors(Scheme::dark, DesignTokens::positive(), DesignTokens::negative(), t)};
}

namespace {

AdaptiveColor hex(const char* light, const char* dark)
{
    return adaptiveHexColor(QString::fromLatin1(light), QString::fromLatin1(dark));
}

// Takes the colour by value, so the caller's own keeps its alpha.
QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

// Members are initialised in the order they are declared, and chartPalette copies some of the
// colours above it. Moving it ahead of `info`, `coral`, `amber` or `pink` would copy colours that
// are not yet set.
struct Tokens {
    AdaptiveColor pageBackground = hex("#F2F2F7", "#000000");
    // Matches the page in light; in dark it is slightly lifted from the page's pure black, so the
    // two can be told apart there.
    AdaptiveColor sheetBackground = hex("#F2F2F7", "#0F0F0E");
    AdaptiveColor surface = hex("#FCFCFB", "#1A1A19");
    AdaptiveColor insetSurface = hex("#F4F4F6", "#121211");
    AdaptiveColor whiteSurface = hex("#FFFFFF", "#201F1E");
    AdaptiveColor controlFill = hex("#ECEBE7", "#262624");
    AdaptiveColor chipFill = hex("#ECEBE6", "#2C2B29");
    AdaptiveColor mutedFill = hex("#E1E0D9", "#2C2C2A");
    AdaptiveColor hoverFill = {withAlpha(colorFromHex(u"#0B0B0B"), 0.045), withAlpha(Qt::white, 0.06)};
    AdaptiveColor trackFill = {withAlpha(QColor(118, 118, 128), 0.12), withAlpha(QColor(118, 118, 128), 0.26)};
    AdaptiveColor inkPrimary = hex("#0B0B0B", "#FFFFFF");
    AdaptiveColor inkSecondary = hex("#52514E", "#C3C2B7");
    AdaptiveColor inkTertiary = hex("#73716C", "#9A9890");
    AdaptiveColor divider = hex("#E7E6E1", "#302F2C");
    AdaptiveColor positive = hex("#006300", "#0CA30C");
    AdaptiveColor negative = hex("#D03B3B", "#E66767");
    AdaptiveColor warning = hex("#8F5A07", "#F2B341");
    AdaptiveColor info = hex("#2A78D6", "#3987E5");
    AdaptiveColor overlay10 = overlayColor(Qt::white, 0.1, 0.1);
    AdaptiveColor overlay16 = overlayColor(Qt::white, 0.16, 0.18);
    AdaptiveColor overlay07 = overlayColor(Qt::white, 0.07, 0.15);
    AdaptiveColor shadowColor = overlayColor(Qt::black, 0.04, 0.22);
    AdaptiveColor heatEmpty = hex("#E9E8E3", "#1F1E1C");
    // These alphas are out of 255, unlike the 0 to 1 fractions of withAlpha: 200 is about 78% and
    // 26 about 10%.
    AdaptiveColor glassFill = {QColor(255, 255, 255, 200), QColor(255, 255, 255, 26)};
    AdaptiveColor glassEdge = {QColor(0, 0, 0, 22), QColor(255, 255, 255, 36)};
    AdaptiveColor cardEdge = {QColor(0, 0, 0, 26), QColor(255, 255, 255, 56)};
    AdaptiveColor knobFill = {Qt::white, Qt::white};
    AdaptiveColor knobShadow = {QColor(0, 0, 0, 40), QColor(0, 0, 0, 40)};
    AdaptiveColor onCardFill = {Qt::white, Qt::white};
    AdaptiveColor onCardInk = hex("#111111", "#111111");
    AdaptiveColor onCardDimFill = {withAlpha(Qt::black, 0.35), withAlpha(Qt::black, 0.35)};
    AdaptiveColor onCardDimInk = {Qt::white, Qt::white};
    AdaptiveColor coral = hex("#EB6834", "#D95926");
    AdaptiveColor amber = hex("#EDA100", "#C98500");
    AdaptiveColor pink = hex("#E87BA4", "#D55181");
    AdaptiveColor emerald = hex("#047857", "#34D399");
    AdaptiveColor orange = hex("#FF9500", "#FF9F0A");
    AdaptiveColor purple = hex("#AF52DE", "#BF5AF2");
    AdaptiveColor indigo = hex("#5856D6", "#5E5CE6");
    AdaptiveColor deepIndigo = hex("#4338CA", "#818CF8");
    AdaptiveColor rust = hex("#C2410C", "#FB923C");
    AdaptiveColor violet = hex("#7C3AED", "#A78BFA");
    AdaptiveColor teal = hex("#0F766E", "#2DD4BF");
    // The same tints as hoverFill, with the alpha rounded to whole steps: 0.045 * 255 = 11.475
    // becomes 11, and 0.06 * 255 = 15.3 becomes 15.
    AdaptiveColor markedRowFill = {QColor(0x0B, 0x0B, 0x0B, qRound(0.045 * 255)), QColor(255, 255, 255, qRound(0.06 * 255))};
    AdaptiveColor onCardGainInk = hex("#7CF27C", "#7CF27C");
    AdaptiveColor onCardLossInk = hex("#FF9D9D", "#FF9D9D");
    AdaptiveColor cardPlaceholder = hex("#3A3A38", "#3A3A38");
    // Two stops, each with the same colour for light and dark, so the gradient does not change
    // with the appearance.
    QList<AdaptiveColor> ownAppIconGradient = {{QColor(0x9B, 0x2C, 0x4B), QColor(0x9B, 0x2C, 0x4B)},
                                               {QColor(0x5E, 0x14, 0x2C), QColor(0x5E, 0x14, 0x2C)}};
    QList<AdaptiveColor> otherAppIconGradient = {{QColor(0x1F, 0x9E, 0x92), QColor(0x1F, 0x9E, 0x92)},
                                                 {QColor(0x0E, 0x5E, 0x6B), QColor(0x0E, 0x5E, 0x6B)}};
    // Entries that reuse a named token follow it when that token changes; the hex ones stand
    // alone.
    QList<AdaptiveColor> chartPalette = {
        info, coral, hex("#1BAF7A", "#199E70"), amber, pink, hex("#008300", "#008300"),
        hex("#4A3AA7", "#9085E9"), hex("#E34948", "#E66767"),
    };
    // Ordered by growing contrast with the background, so the light values get darker along the
    // list while the dark ones get brighter.
    QList<AdaptiveColor> heatRamp = {
        hex("#D3E4FA", "#142A4C"), hex("#98C0F1", "#1D4685"),
        hex("#4A8FE0", "#2C6AC6"), hex("#1C5BAF", "#58A4FF"),
    };
};

// A function-local static is built on the first call, under the language's guarantee of a single
// initialisation across threads, so even another file's static initialiser may ask for a colour.
const Tokens& tokens()
{
    static const Tokens t;
    return t;
}

// A critically-near spring (damping fraction 0.85) of a given response as progress over time: the
// curve overshoots a little and settles. Sampled over the spring's settling time, 1.4 responses.
constexpr double kSpringDamping = 0.85;
// Each duration is 1.4 times the response its token passes to springProgress: 500 gives 700, 300
// gives 420, 200 gives 280 and 220 gives 308. Change a response and its duration together.
constexpr int kSpringDurationMs = 700;
constexpr int kQuickSpringDurationMs = 420;
constexpr int kSelectionSpringDurationMs = 280;
constexpr int kDisclosureSpringDurationMs = 308;

// QEasingCurve takes a plain function that receives nothing but the progress, so response and
// duration are template arguments rather than captured values. As every token here uses the ratio
// 1.4, they all trace the same shape and differ in speed alone.
template <int responseMs, int durationMs>
qreal springProgress(qreal progress)
{
    // Turns progress back into seconds: 0.5 of 700 ms is 0.35 s.
    const double t = progress * durationMs / 1000.0;
    const double omega = 2 * M_PI / (responseMs / 1000.0);
    const double zeta = kSpringDamping;
    // The damping has to stay below 1. At 1 this becomes zero and the division by omegaD below
    // breaks down.
    const double omegaD = omega * std::sqrt(1 - zeta * zeta);
    const double envelope = std::exp(-zeta * omega * t);
    // Step response of an underdamped spring starting at rest: 0 at t = 0, then a peak about 0.6%
    // above 1 at roughly 68% of the duration, which for softSpring is near 475 ms.
    const double value = 1 - envelope * (std::cos(omegaD * t) + zeta * omega / omegaD * std::sin(omegaD * t));
    // At the end the envelope is still about 0.0006, so the value is close to 1 but not equal to
    // it; returning exactly 1 lands the animation on its target.
    return progress >= 1 ? 1.0 : value;
}

}  // namespace

namespace DesignTokens {

const AdaptiveColor& pageBackground() { return tokens().pageBackground; }
const AdaptiveColor& sheetBackground() { return tokens().sheetBackground; }
const AdaptiveColor& surface() { return tokens().surface; }
// Returns the very same object as surface(), so the two cannot be given different colours without
// a new member in Tokens.
const AdaptiveColor& cardSurface() { return tokens().surface; }
const AdaptiveColor& insetSurface() { return tokens().insetSurface; }
const AdaptiveColor& whiteSurface() { return tokens().whiteSurface; }
const AdaptiveColor& controlFill() { return tokens().controlFill; }
const AdaptiveColor& chipFill() { return tokens().chipFill; }
const AdaptiveColor& mutedFill() { return tokens().mutedFill; }
const AdaptiveColor& hoverFill() { return tokens().hoverFill; }
const AdaptiveColor& trackFill() { return tokens().trackFill; }
const AdaptiveColor& inkPrimary() { return tokens().inkPrimary; }
const AdaptiveColor& inkSecondary() { return tokens().inkSecondary; }
const AdaptiveColor& inkTertiary() { return tokens().inkTertiary; }
const AdaptiveColor& divider() { return tokens().divider; }
const AdaptiveColor& positive() { return tokens().positive; }
const AdaptiveColor& negative() { return tokens().negative; }
const AdaptiveColor& warning() { return tokens().warning; }
const AdaptiveColor& info() { return tokens().info; }
const AdaptiveColor& overlay10() { return tokens().overlay10; }
const AdaptiveColor& overlay16() { return tokens().overlay16; }
const AdaptiveColor& overlay07() { return tokens().overlay07; }
const AdaptiveColor& shadowColor() { return tokens().shadowColor; }
const AdaptiveColor& heatEmpty() { return tokens().heatEmpty; }
const AdaptiveColor& glassFill() { return tokens().glassFill; }
const AdaptiveColor& glassEdge() { return tokens().glassEdge; }
const AdaptiveColor& cardEdge() { return tokens().cardEdge; }
const AdaptiveColor& knobFill() { return tokens().knobFill; }
const AdaptiveColor& knobShadow() { return tokens().knobShadow; }
const AdaptiveColor& onCardFill() { return tokens().onCardFill; }
const AdaptiveColor& onCardInk() { return tokens().onCardInk; }
const AdaptiveColor& onCardDimFill() { return tokens().onCardDimFill; }
const AdaptiveColor& onCardDimInk() { return tokens().onCardDimInk; }
const AdaptiveColor& coral() { return tokens().coral; }
const AdaptiveColor& amber() { return tokens().amber; }
const AdaptiveColor& pink() { return tokens().pink; }
const AdaptiveColor& emerald() { return tokens().emerald; }
const AdaptiveColor& orange() { return tokens().orange; }
const AdaptiveColor& purple() { return tokens().purple; }
const AdaptiveColor& indigo() { return tokens().indigo; }
const AdaptiveColor& deepIndigo() { return tokens().deepIndigo; }
const AdaptiveColor& rust() { return tokens().rust; }
const AdaptiveColor& violet() { return tokens().violet; }
const AdaptiveColor& teal() { return tokens().teal; }
const AdaptiveColor& markedRowFill() { return tokens().markedRowFill; }
const AdaptiveColor& onCardGainInk() { return tokens().onCardGainInk; }
const AdaptiveColor& onCardLossInk() { return tokens().onCardLossInk; }
const AdaptiveColor& cardPlaceholder() { return tokens().cardPlaceholder; }
const QList<AdaptiveColor>& ownAppIconGradient() { return tokens().ownAppIconGradient; }
const QList<AdaptiveColor>& otherAppIconGradient() { return tokens().otherAppIconGradient; }
const QList<AdaptiveColor>& chartPalette() { return tokens().chartPalette; }
const QList<AdaptiveColor>& heatRamp() { return tokens().heatRamp; }

const MotionToken& quickEase()
{
    static const MotionToken token{QEasingCurve(QEasingCurve::InOutQuad), 180};
    return token;
}

const MotionToken& smoothCurve()
{
    static const MotionToken token = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        // The segment starts at (0, 0) and has to end at (1, 1) for the curve to cover the whole
        // animation. The control points are those of the CSS `ease` timing function.
        curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
        return MotionToken{curve, 250};
    }();
    return token;
}

const MotionToken& softSpring()
{
    static const MotionToken token = [] {
        QEasingCurve curve;
        // The second template argument must equal the duration stored below, because
        // springProgress uses it to recover real time. With different numbers the spring would run
        // at another response than the 500 ms given here.
        curve.setCustomType(&springProgress<500, kSpringDurationMs>);
        return MotionToken{curve, kSpringDurationMs};
    }();
    return token;
}

const MotionToken& quickSpring()
{
    static const MotionToken token = [] {
        QEasingCurve curve;
        // With a 300 ms response the overshoot peaks near 285 ms of the 420.
        curve.setCustomType(&springProgress<300, kQuickSpringDurationMs>);
        return MotionToken{curve, kQuickSpringDurationMs};
    }();
    return token;
}

const MotionToken& selectionSpring()
{
    static const MotionToken token = [] {
        QEasingCurve curve;
        // The shortest of the springs, peaking near 190 ms of its 280.
        curve.setCustomType(&springProgress<200, kSelectionSpringDurationMs>);
        return MotionToken{curve, kSelectionSpringDurationMs};
    }();
    return token;
}

const MotionToken& disclosureSpring()
{
    static const MotionToken token = [] {
        QEasingCurve curve;
        // Slightly slower than selectionSpring: a response of 220 ms, with the peak near 209 ms.
        curve.setCustomType(&springProgress<220, kDisclosureSpringDurationMs>);
        return MotionToken{curve, kDisclosureSpringDurationMs};
    }();
    return token;
}

const MotionToken& numericRoll()
{
    // OutCubic does most of its travel early: at half the time it stands at 0.875, then slows into
    // the final value.
    static const MotionToken token{QEasingCurve(QEasingCurve::OutCubic), 300};
    return token;
}

const MotionToken& chartSelection()
{
    // As long as quickEase, but without the slow start: halfway through it has reached 0.75, where
    // InOutQuad is at 0.5, so it answers the pointer sooner.
    static const MotionToken token{QEasingCurve(QEasingCurve::OutQuad), 180};
    return token;
}

const MotionToken& chartData()
{
    // Slow at both ends: a quarter of the way through it has covered only about 6% of the
    // distance, and half of it at the midpoint.
    static const MotionToken token{QEasingCurve(QEasingCurve::InOutCubic), 350};
    return token;
}

}  // namespace DesignTokens

}  // namespace pennrook::ui
