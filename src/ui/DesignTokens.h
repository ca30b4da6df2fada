#pragma once

#include "model/cards/CardShape.h"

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

// The glass material: a translucent white fill and a hairline edge that shows on light and dark.
const AdaptiveColor& glassFill();
const AdaptiveColor& glassEdge();
// The hairline edge of a card's small picture, so that a dark card shows on a dark tile (and a
// white one on a white tile).
const AdaptiveColor& cardEdge();
// The round knob of a switch and the soft shadow under it.
const AdaptiveColor& knobFill();
const AdaptiveColor& knobShadow();
// Capsule buttons drawn on a card's artwork: a white button with dark ink, and a dim one.
const AdaptiveColor& onCardFill();
const AdaptiveColor& onCardInk();
const AdaptiveColor& onCardDimFill();
const AdaptiveColor& onCardDimInk();

// Named hues, for a tint that tells its meaning by colour where no role above fits (a console
// plan, an event of a customer's history, a status card, an empty state's mark). Three are also
// members of the chart palette below.
const AdaptiveColor& coral();       // chartPalette()[1]
const AdaptiveColor& amber();       // chartPalette()[3]
const AdaptiveColor& pink();        // chartPalette()[4]
const AdaptiveColor& emerald();
const AdaptiveColor& orange();
const AdaptiveColor& purple();
const AdaptiveColor& indigo();
const AdaptiveColor& deepIndigo();
const AdaptiveColor& rust();
const AdaptiveColor& violet();
const AdaptiveColor& teal();
// The hover tint at whole 8-bit opacities: a row marked among its list for good (the next
// instalment's month), not under the pointer.
const AdaptiveColor& markedRowFill();

// Colours drawn on artwork, the same in both appearances: a holding's gain and loss on its card,
// the face of a card whose own painting is not there, and the two apps' icons of the console (the
// product's burgundy and the other app's teal), each a gradient from top left to bottom right.
const AdaptiveColor& onCardGainInk();
const AdaptiveColor& onCardLossInk();
const AdaptiveColor& cardPlaceholder();
const QList<AdaptiveColor>& ownAppIconGradient();
const QList<AdaptiveColor>& otherAppIconGradient();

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
// A spring with a response of 0.3 s and a damping fraction of 0.85: a paged view settling on a page,
// a ring or a gauge moving to its new share.
const MotionToken& quickSpring();
// A spring with a response of 0.2 s and a damping fraction of 0.85: a selection moving to a card,
// a day or a category.
const MotionToken& selectionSpring();
// A spring with a response of 0.22 s and a damping fraction of 0.85: a row opening or closing.
const MotionToken& disclosureSpring();
// Ease-out, 0.3 s: rolling figures.
const MotionToken& numericRoll();
// Ease-out, 0.18 s: a chart's marks fading to and from their dimmed state as the selection moves.
const MotionToken& chartSelection();
// Ease-in-out, 0.35 s: a chart's marks moving to new values.
const MotionToken& chartData();

// ---- Sizes and opacities
//
// Sizes are design points drawn as logical pixels. Font sizes go through kitFont (so they follow
// the text-size preference); frames, paddings and spacings do not scale. Opacities apply to the
// colour named beside them.

// The type scale: one design size per role of a text. Pass them to kitFont (or to a label of
// the kit), which applies the text-size preference; a size that serves one drawing only stays
// beside that drawing.
namespace typeSize {
inline constexpr double largeTitle = 28;   // the sign-in window's title
inline constexpr double pageTitle = 24;    // a page's title in its frame, the lock screen's
inline constexpr double title = 22;        // a settings page's or a sheet's title
inline constexpr double headline = 17;     // a section's title, the figure of a small card
inline constexpr double subtitle = 15.5;   // the tray's brand, a card number on a form
inline constexpr double body = 14.5;       // rows, values and most texts
inline constexpr double callout = 13.5;    // secondary lines, names in lists
inline constexpr double subheadline = 13;  // captions over blocks, hints, the texts of small controls
inline constexpr double footnote = 12.5;   // a row's subtitle, small hints
inline constexpr double caption = 12;      // small labels beside figures
inline constexpr double caption2 = 11.5;   // sidebar headings, the fine print
inline constexpr double micro = 11;        // badges and tiny marks
}  // namespace typeSize

// The spacing scale: the room between the views of a layout and inside their margins. Layouts
// take whole points, so the steps are ints.
namespace spacing {
inline constexpr int xxs = 2;
inline constexpr int xs = 4;
inline constexpr int s = 6;
inline constexpr int m = 8;
inline constexpr int ml = 10;
inline constexpr int l = 12;
inline constexpr int block = 14;  // between the blocks of a page
inline constexpr int xl = 16;
inline constexpr int xxl = 20;
inline constexpr int xxxl = 24;
inline constexpr int page = 28;   // a page's or a window's outer margin
}  // namespace spacing

// The corner scale: the radii of rounded shapes that are neither one of the cards below
// (surfaceCard) nor given by their size (a capsule, a circle). A corner that serves one drawing
// only gets a token named for its role in the area's header (ui/tokens/), beside its other sizes.
namespace radius {
inline constexpr double xxs = 2;
inline constexpr double xs = 4;
inline constexpr double s = 6;
inline constexpr double m = 8;
inline constexpr double ml = 10;
inline constexpr double l = 12;
inline constexpr double block = 14;
inline constexpr double xl = 16;
}  // namespace radius

// A payment card's shape: the width-to-height ratio of a real card, and the corner and padding
// of a face drawn at any width, as fractions of that width.
namespace card {
inline constexpr double aspect = model::cards::kPaymentCardAspect;
inline constexpr double cornerRatio = 0.13;
inline constexpr double sidePaddingRatio = 0.1;  // the bank's mark from the side edges, of the width
inline constexpr double topPaddingRatio = 0.08;  // and from the top, of the height
}  // namespace card

// The card-like panels of pages and sheets: a surface fill in a continuous rounded rectangle.
namespace surfaceCard {
inline constexpr double radius = 20;       // a page's cards and tiles
inline constexpr double largeRadius = 22;  // a sheet's cards and the lists of rows on a card
inline constexpr double smallRadius = 16;  // the smaller cards of a sheet
}  // namespace surfaceCard

// The keyboard focus ring: a band in the accent colour along the inside of the focused shape, and
// a thin line in the page colour inside it, so the ring also shows on an accent fill.
namespace focusRing {
inline constexpr double width = 2;
inline constexpr double separation = 1;
// The corners of the ring around a row or a day that has no shape of its own.
inline constexpr double rowRadius = 8;
// Over a card's artwork (dark or bright, whatever the page is): a light band inside the accent one.
inline constexpr double artworkBand = 2;
}  // namespace focusRing

// Glass: the capsule that holds a row of controls and the material itself.
namespace glass {
inline constexpr double capsuleHeight = 34;
inline constexpr double sidePadding = 3;
inline constexpr double shadowOffset = 1;   // the shadow below the glass
inline constexpr double edgeInset = 0.25;   // the hairline sits just inside the edge
inline constexpr double circleSymbolScale = 0.42;  // a glass circle's symbol, of its diameter
}  // namespace glass

// A button of its own on glass: a leading symbol and a title in a glass capsule.
namespace glassButton {
inline constexpr double sidePadding = 12;
inline constexpr double fontSize = 13.5;
inline constexpr double symbolSpacing = 6;
}  // namespace glassButton

// The icon buttons inside a glass capsule.
namespace capsuleIconButton {
inline constexpr double side = 30;
inline constexpr double symbolSize = 13.5;
// A button that does nothing now (the calendar's arrow with no month that way) is drawn faint, as a
// disabled glass capsule button is: its quiet ink alone reads as a button at rest.
inline constexpr double disabledOpacity = 0.45;
}  // namespace capsuleIconButton

// The segments of a glass segmented control.
namespace segmented {
inline constexpr double height = 28;
inline constexpr double inset = 3;
inline constexpr double textPadding = 11;   // either side of a text segment
inline constexpr double symbolWidth = 30;   // a symbol segment
inline constexpr double fontSize = 13.5;
}  // namespace segmented

// The pull-down buttons: a glass capsule menu and a filled chip menu, and where a menu opens.
namespace pullDown {
inline constexpr double chevronSpacing = 4;
inline constexpr double capsuleFontSize = 14.5;
inline constexpr double capsuleChevronSize = 10;
inline constexpr double capsuleSidePadding = 12;
inline constexpr double chipFontSize = 13.5;
inline constexpr double chipChevronSize = 9;
inline constexpr double chipSidePadding = 10;
inline constexpr double chipHeight = 26;
inline constexpr double menuGap = 4;  // between the button and the menu it opens
inline constexpr double menuTitleMaxWidth = 420;  // a longer entry (a name typed at length) is elided
}  // namespace pullDown

// A chip showing a filter in force: its text and a small cross in the filter's colour, on a faint
// capsule of that colour.
namespace filterChip {
inline constexpr double height = 26;
inline constexpr double sidePadding = 10;
inline constexpr double spacing = 5;
inline constexpr double fontSize = 13.5;
inline constexpr double crossSize = 9;
inline constexpr double fillOpacity = 0.14;
}  // namespace filterChip

// A search field on a capsule: the magnifier, the text and, while something is typed, a clear button.
namespace searchCapsule {
inline constexpr double height = 34;
inline constexpr double sidePadding = 12;
inline constexpr double spacing = 7;
inline constexpr double fontSize = 13.5;
inline constexpr double symbolSize = 12.5;
inline constexpr double clearSymbolSize = 12;
inline constexpr double minimumWidth = 130;
inline constexpr double maximumWidth = 210;
}  // namespace searchCapsule

// The pages' capsule action buttons, regular and small.
namespace capsuleButton {
inline constexpr double height = 38;
inline constexpr double smallHeight = 30;
inline constexpr double sidePadding = 18;
inline constexpr double smallSidePadding = 13;
inline constexpr double fontSize = 14.5;
inline constexpr double smallFontSize = 13.5;
inline constexpr double symbolSpacing = 6;
inline constexpr double minimumScale = 0.8;
inline constexpr double pressedOpacity = 0.72;
inline constexpr double destructiveFillOpacity = 0.14;  // of negative
}  // namespace capsuleButton

// A form's text fields: the selection tint over the typed text.
namespace field {
inline constexpr double selectionOpacity = 0.3;  // of the accent
}  // namespace field

// The segmented switch of a form's header.
namespace entrySwitch {
inline constexpr double height = 32;
inline constexpr double smallHeight = 28;
inline constexpr double inset = 3;
inline constexpr double spacing = 2;
inline constexpr double sidePadding = 13;
inline constexpr double smallSidePadding = 11;
inline constexpr double fontSize = 14.5;
inline constexpr double smallFontSize = 13.5;
inline constexpr double symbolSize = 11;
inline constexpr double symbolSpacing = 5;
inline constexpr double minimumScale = 0.8;
// The same switch at the end of a settings row: lower, on the control fill.
inline constexpr double listHeight = 28;
inline constexpr double listInset = 2;
inline constexpr double listSidePadding = 12;
inline constexpr double listFontSize = 13;
}  // namespace entrySwitch

// The large amount of a form and its caption.
namespace heroAmount {
inline constexpr double fontSize = 44;
inline constexpr double tracking = -0.8;
inline constexpr double topPadding = 2;
inline constexpr double prefixSpacing = 2;
inline constexpr double fieldSlack = 8;  // room beside the digits for the text cursor
inline constexpr double captionSize = 13;
inline constexpr double captionSpacing = 3;
inline constexpr double minimumScale = 0.5;
}  // namespace heroAmount

// The centred capsule field for a record's name.
namespace nameField {
inline constexpr double height = 40;
inline constexpr double sidePadding = 16;
inline constexpr double fontSize = 14.5;
inline constexpr double idealWidth = 240;
inline constexpr double warningOutlineWidth = 1.5;  // the amber ring while a name is needed
}  // namespace nameField

// The rounded cards of a form and their rows.
namespace entryGroup {
inline constexpr double cornerRadius = 22;
inline constexpr double borderWidth = 1.5;
inline constexpr double tintFillOpacity = 0.09;
inline constexpr double tintBorderOpacity = 0.55;
inline constexpr double dividerInset = 16;
}  // namespace entryGroup

namespace entryRow {
inline constexpr double minHeight = 50;
inline constexpr double sidePadding = 16;
inline constexpr double removableTrailingPadding = 6;  // before the remove button's own frame
inline constexpr double spacing = 12;
inline constexpr double symbolSize = 14;
inline constexpr double symbolFrame = 22;
inline constexpr double captionSize = 14.5;
inline constexpr double captionMinimumScale = 0.85;
inline constexpr double captionMinimumWidth = 150;  // a caption up to this wide is never cut for its value
inline constexpr double valueSpacing = 1;  // between an amount's prefix and its digits
inline constexpr double valueSlack = 6;    // room beside an amount's digits for the text cursor
}  // namespace entryRow

namespace removeButton {
inline constexpr double side = 32;
inline constexpr double symbolSize = 11;
}  // namespace removeButton

// The kit's switch and the row around it.
namespace kitSwitch {
inline constexpr double width = 34;
inline constexpr double height = 20;
inline constexpr double knobInset = 2;
inline constexpr double knobShadowOffset = 0.5;
inline constexpr double disabledVeilOpacity = 0.5;  // of the sheet background
// The list rows' switch: a slightly larger track inside a frame 1 point wider all round.
inline constexpr double listWidth = 38;
inline constexpr double listHeight = 22;
inline constexpr double listMargin = 1;
}  // namespace kitSwitch

namespace toggleRow {
inline constexpr double verticalPadding = 8;
inline constexpr double textSpacing = 2;
inline constexpr double hintSize = 12.5;
inline constexpr double switchSpacing = 8;
}  // namespace toggleRow

// The capsule label of the forms' menus.
namespace menuLabel {
inline constexpr double height = 30;
inline constexpr double sidePadding = 12;
inline constexpr double fontSize = 14;
inline constexpr double chevronSize = 9;
inline constexpr double spacing = 6;
inline constexpr double chevronOpacity = 0.55;  // of the ink
inline constexpr double checkmarkSize = 11;     // beside the chosen option in the menu
inline constexpr double minimumTitleWidth = 60; // a long title is elided down to this before the row gives way
}  // namespace menuLabel

// The grid of numbered choices.
namespace choiceGrid {
inline constexpr double padding = 10;
inline constexpr double spacing = 6;
inline constexpr double cellHeight = 34;
inline constexpr double minimumCellWidth = 10;
inline constexpr double idealCellWidth = 44;
inline constexpr double textInset = 4;
inline constexpr double fontSize = 14;
inline constexpr double minimumScale = 0.7;
}  // namespace choiceGrid

// The month calendar that date tokens and date fields open: the month's title with its steps,
// the weekdays and six weeks of days on the popup's card.
namespace calendar {
inline constexpr double padding = 12;
inline constexpr double headerHeight = 36;
inline constexpr double weekdayHeight = 24;
inline constexpr double cellWidth = 40;
inline constexpr double cellHeight = 36;
inline constexpr double dayDiameter = 32;
inline constexpr double stepSide = 28;         // the back and forward steps of the month
inline constexpr double titleSize = 15;
inline constexpr double weekdaySize = 11.5;
inline constexpr double daySize = 14;
inline constexpr double chevronSize = 12;
inline constexpr double otherMonthOpacity = 0.45;  // of the tertiary ink: days of the months around
inline constexpr double unavailableOpacity = 0.3;  // of the tertiary ink: days that cannot be picked
inline constexpr double borderWidth = 1;           // the card's edge, in the divider colour
}  // namespace calendar

// Charts: marks, axes, the hover and selection rule, legends.
namespace chart {
inline constexpr double lineWidth = 2;
inline constexpr double areaTopOpacity = 0.24;     // of the series colour, under the line
inline constexpr double areaBottomOpacity = 0.02;  // at the baseline
inline constexpr double barBandRatio = 0.64;       // of the band a bar (or a group of bars) fills
inline constexpr double barGroupSpacing = 2;       // between the bars of one group
inline constexpr double barCornerRadius = 4;
inline constexpr double selectionBandRadius = 4;   // the band behind the selected mark
inline constexpr double dimmedOpacity = 0.3;       // marks other than the selected one
inline constexpr double axisFontSize = 11;
inline constexpr double axisLabelSpacing = 6;      // between the plot and its tick labels
inline constexpr double axisTickSpacing = 12;      // the least room between two x labels
inline constexpr double gridDash = 2;              // dashes and gaps of the grid lines
inline constexpr double ruleWidth = 1;
inline constexpr double ruleDash = 3;
inline constexpr double pointRadius = 4;           // a point on the rule, with its ring
inline constexpr double pointRing = 2;
inline constexpr double annotationFontSize = 12;
inline constexpr double annotationPaddingX = 9;
inline constexpr double annotationPaddingY = 6;
inline constexpr double annotationRadius = 9;
inline constexpr double annotationLineSpacing = 2;
inline constexpr double annotationSwatch = 7;
inline constexpr double annotationGap = 6;         // between the rule and its annotation
inline constexpr double legendFontSize = 12;
inline constexpr double legendSwatch = 8;
inline constexpr double legendSwatchSpacing = 6;
inline constexpr double legendItemSpacing = 14;
inline constexpr double legendLineSpacing = 6;
inline constexpr double legendTopPadding = 12;
inline constexpr double hitSlop = 24;              // how far from a line the pointer still finds it
inline constexpr double edgePadding = 4;           // room above the highest mark
}  // namespace chart

// Names outside a ring of sectors: a pill next to each large enough sector, moved along the ring
// until it overlaps no other.
namespace sectorLabel {
inline constexpr double minimumFraction = 0.035;  // smaller sectors get no pill
inline constexpr double characterWidth = 7.2;     // the estimate of a pill's width per character
inline constexpr double sidePadding = 8;
inline constexpr double verticalPadding = 4;
inline constexpr double height = 26;
inline constexpr double gap = 10;                 // between the ring and the pill
inline constexpr double reach = 88;               // how far past the ring a pill may stick out
inline constexpr double angleStep = 0.14;         // radians per try, each way
inline constexpr int steps = 4;
inline constexpr double spacingX = 3;             // the least room between two pills
inline constexpr double spacingY = 2;
inline constexpr double fontSize = 13.5;
inline constexpr double fillOpacity = 0.16;
inline constexpr double lightInkBrightness = -0.24;  // the pill's text: its colour darkened
inline constexpr double darkInkBrightness = 0.2;     // or brightened
}  // namespace sectorLabel

}  // namespace DesignTokens

// The card ratio under its usual name.
inline constexpr double kCardAspect = DesignTokens::card::aspect;

}  // namespace pennrook::ui
