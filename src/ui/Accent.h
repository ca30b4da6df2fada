#pragma once

#include "ui/DesignTokens.h"
#include "locale/PreferenceKeys.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace pennrook::ui {

// The eight accent colours the user can pick. The raw value is the case name.
enum class AccentChoice { burgundy, orange, green, teal, blue, purple, pink, graphite };

const QList<AccentChoice>& allAccentChoices();
QString accentRawValue(AccentChoice choice);
std::optional<AccentChoice> accentFromRawValue(const QString& raw);

// The accent's name in the current language ("accent." + raw value).
QString accentTitle(AccentChoice choice);
// The accent colour itself (fill), light and dark.
const AdaptiveColor& accentColor(AccentChoice choice);
// The four heat-map shades, faintest first; the last equals the fill.
const QList<AdaptiveColor>& accentHeatmapShades(AccentChoice choice);
// The ink drawn on the accent fill: graphiteInk for graphite, white for every other choice.
AdaptiveColor accentInk(AccentChoice choice);
// White in the light and near-black in the dark appearance: the ink on a graphite fill.
const AdaptiveColor& graphiteInk();

// The accent as the widget snapshot carries it: "#RRGGBB" text for each appearance.
struct AccentShade {
    QString light;
    QString dark;
    bool operator==(const AccentShade&) const = default;
};
struct WidgetAccentColors {
    AccentShade fill;
    AccentShade ink;
    QList<AccentShade> heat;
    bool operator==(const WidgetAccentColors&) const = default;
};
WidgetAccentColors widgetAccent(AccentChoice choice);

// The chosen accent, kept in the standard preferences under "app.pennrook.accentColor". A missing
// or unknown stored value reads as burgundy. Every assignment writes the preference; observers
// (and the widget snapshot, which listens to `choiceChanged`) hear only of real changes.
class AccentStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(pennrook::ui::AccentChoice choice READ choice WRITE setChoice NOTIFY choiceChanged)
public:
    static inline const QString kPreferenceKey = QStringLiteral("app.pennrook.accentColor");

    // Without a suite, the store uses the standard suite of the moment (tests swap it for a fresh one).
    explicit AccentStore(platform::UserDefaults* defaults = nullptr, QObject* parent = nullptr);
    static AccentStore& shared();

    AccentChoice choice() const { return m_choice; }
    void setChoice(AccentChoice choice);

    // Shorthands for the views: the chosen accent's fill and ink.
    const AdaptiveColor& color() const { return accentColor(m_choice); }
    AdaptiveColor ink() const { return accentInk(m_choice); }

Q_SIGNALS:
    void choiceChanged(pennrook::ui::AccentChoice choice);

private:
    locale::DefaultsRef m_defaults;
    AccentChoice m_choice = AccentChoice::burgundy;
};

}  // namespace pennrook::ui
Q_DECLARE_METATYPE(pennrook::ui::AccentChoice)
