/*
 * Keeps one table of accents, with fill, ink and heat-map hex text, and serves it in two forms.
 * Views get AdaptiveColor values, parsed once into hashes on first use and handed out by
 * reference; the widget snapshot gets the hex text itself. AccentStore sits on top: it reads the
 * saved raw value when built, and on each assignment writes the preference before telling
 * observers. Table lookups index by the enum's integer value, so table and enum must stay in the
 * same order.
 */
#include "ui/Accent.h"

#include "platform/UserDefaults.h"
#include "ui/KitText.h"
#include "locale/SharedStore.h"

#include <QtCore/QHash>

namespace pennrook::ui {

namespace {

// Two-element arrays hold the light value at [0] and the dark one at [1]; `heat` runs from the
// faintest shade to one that repeats `fill`.
struct AccentRow {
    AccentChoice choice;
    const char* raw;
    const char* fill[2];
    const char* ink[2];
    const char* heat[4][2];
};

// Light / dark pairs, hexadecimal sRGB.
constexpr AccentRow kRows[] = {
    {AccentChoice::burgundy, "burgundy", {"#6B1F3A", "#B4416A"}, {"#FFFFFF", "#FFFFFF"},
     {{"#EED2DC", "#40132A"}, {"#D493AA", "#5E1C3A"}, {"#9E3D60", "#872A51"}, {"#6B1F3A", "#B4416A"}}},
    {AccentChoice::orange, "orange", {"#B94C12", "#C4521A"}, {"#FFFFFF", "#FFFFFF"},
     {{"#FEDDD0", "#491904"}, {"#FEAA87", "#692503"}, {"#E75E0D", "#953702"}, {"#B94C12", "#C4521A"}}},
    {AccentChoice::green, "green", {"#1C6B42", "#24854F"}, {"#FFFFFF", "#FFFFFF"},
     {{"#D1E7D8", "#072F18"}, {"#8FC5A2", "#084424"}, {"#2D905C", "#0D6236"}, {"#1C6B42", "#24854F"}}},
    {AccentChoice::teal, "teal", {"#0B666B", "#14807F"}, {"#FFFFFF", "#FFFFFF"},
     {{"#CFE5E7", "#022C2C"}, {"#8AC1C5", "#034140"}, {"#1C8A91", "#015E5D"}, {"#0B666B", "#14807F"}}},
    {AccentChoice::blue, "blue", {"#1F56BF", "#3A6FD8"}, {"#FFFFFF", "#FFFFFF"},
     {{"#D2E2FE", "#0F2551"}, {"#91B8FE", "#183775"}, {"#2E74F9", "#2550A6"}, {"#1F56BF", "#3A6FD8"}}},
    {AccentChoice::purple, "purple", {"#5B33B0", "#8257D9"}, {"#FFFFFF", "#FFFFFF"},
     {{"#DFDAFE", "#2D1B51"}, {"#B5A4FE", "#432875"}, {"#7E4DEC", "#603BA6"}, {"#5B33B0", "#8257D9"}}},
    {AccentChoice::pink, "pink", {"#A3277E", "#BE3A92"}, {"#FFFFFF", "#FFFFFF"},
     {{"#FED4EC", "#460F34"}, {"#F795D2", "#65164C"}, {"#D336A4", "#90226D"}, {"#A3277E", "#BE3A92"}}},
    {AccentChoice::graphite, "graphite", {"#2C2C2E", "#AEAEB2"}, {"#FFFFFF", "#0B0B0B"},
     {{"#CDCDCF", "#3F3F41"}, {"#9F9FA1", "#5A5A5D"}, {"#535356", "#808084"}, {"#2C2C2E", "#AEAEB2"}}},
};

// No bounds check: the enum value is the array index, so teal (3) must be the fourth row. A new
// choice needs its row at the same position, or other accents take on the wrong colours.
const AccentRow& row(AccentChoice choice) { return kRows[static_cast<int>(choice)]; }

AdaptiveColor pair(const char* const (&p)[2])
{
    return adaptiveHexColor(QString::fromLatin1(p[0]), QString::fromLatin1(p[1]));
}
AccentShade shade(const char* const (&p)[2]) { return {QLatin1String(p[0]), QLatin1String(p[1])}; }

// The parsed form of the table. It is filled once and then read as const, so references into the
// hashes stay valid for the rest of the run.
struct AccentTables {
    QHash<AccentChoice, AdaptiveColor> fill;
    QHash<AccentChoice, QList<AdaptiveColor>> heat;
    AccentTables()
    {
        for (const AccentRow& r : kRows) {
            fill.insert(r.choice, pair(r.fill));
            QList<AdaptiveColor> shades;
            for (const auto& h : r.heat) shades.append(pair(h));
            heat.insert(r.choice, shades);
        }
    }
};

const AccentTables& tables()
{
    static const AccentTables t;
    return t;
}

}  // namespace

const QList<AccentChoice>& allAccentChoices()
{
    static const QList<AccentChoice> all = [] {
        QList<AccentChoice> list;
        for (const AccentRow& r : kRows) list.append(r.choice);
        return list;
    }();
    return all;
}

QString accentRawValue(AccentChoice choice) { return QLatin1String(row(choice).raw); }

// The match is exact and case-sensitive: "teal" is found, while "Teal" or an empty string gives
// nullopt, and the caller picks the fallback.
std::optional<AccentChoice> accentFromRawValue(const QString& raw)
{
    for (const AccentRow& r : kRows)
        if (raw == QLatin1String(r.raw)) return r.choice;
    return std::nullopt;
}

QString accentTitle(AccentChoice choice) { return kitText(QStringLiteral("accent.") + accentRawValue(choice)); }

// The iterator is dereferenced without a check against the end, so `choice` must have a row in the
// table.
const AdaptiveColor& accentColor(AccentChoice choice) { return *tables().fill.constFind(choice); }

const QList<AdaptiveColor>& accentHeatmapShades(AccentChoice choice) { return *tables().heat.constFind(choice); }

const AdaptiveColor& graphiteInk()
{
    // The same two values stand in the graphite row's `ink`, which widgetAccent reads; change both
    // together or the app and the widget will differ.
    static const AdaptiveColor ink = adaptiveHexColor(u"#FFFFFF", u"#0B0B0B");
    return ink;
}

AdaptiveColor accentInk(AccentChoice choice)
{
    return choice == AccentChoice::graphite ? graphiteInk() : AdaptiveColor{Qt::white, Qt::white};
}

WidgetAccentColors widgetAccent(AccentChoice choice)
{
    const AccentRow& r = row(choice);
    // The light ink is fixed white and the dark one comes from the row, so graphite yields
    // "#FFFFFF" / "#0B0B0B", in agreement with accentInk.
    WidgetAccentColors colors{shade(r.fill), AccentShade{QStringLiteral("#FFFFFF"), QLatin1String(r.ink[1])}, {}};
    for (const auto& h : r.heat) colors.heat.append(shade(h));
    return colors;
}

AccentStore::AccentStore(platform::UserDefaults* defaults, QObject* parent) : QObject(parent), m_defaults(defaults)
{
    const auto stored = m_defaults->stringValue(kPreferenceKey);
    // Falling back to burgundy does not write anything: an unknown stored text stays in the
    // preferences until setChoice replaces it.
    m_choice = stored ? accentFromRawValue(*stored).value_or(AccentChoice::burgundy) : AccentChoice::burgundy;
}

AccentStore& AccentStore::shared()
{
    return locale::sharedStore<AccentStore>();
}

void AccentStore::setChoice(AccentChoice choice)
{
    // Compared before m_choice is overwritten. Choosing burgundy when nothing is stored therefore
    // saves "burgundy" without a signal, as the visible accent stays the same.
    const bool changed = choice != m_choice;
    m_choice = choice;
    m_defaults->setString(kPreferenceKey, accentRawValue(choice));
    // Emitted last, so a listener that reads choice() or the preference already finds the new
    // value.
    if (changed) Q_EMIT choiceChanged(choice);
}

}  // namespace pennrook::ui

#include "moc_Accent.cpp"
