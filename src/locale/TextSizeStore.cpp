/*
 * Maps each text-size preference to its stored name, scale factor and title through one constant
 * table, and keeps the user's choice in the defaults. The store reads the choice once when it is
 * constructed; later changes go through setPreference(), which writes them back and notifies
 * listeners.
 */
#include "locale/TextSizeStore.h"

#include "platform/UserDefaults.h"
#include "locale/SharedStore.h"
#include "locale/Localize.h"

#include <array>
#include <cmath>

namespace pennrook::locale {

namespace {

struct SizeFacts {
    TextSizePreference preference;
    const char16_t* raw;
    double factor;
    const char16_t* titleKey;
};

constexpr std::array<SizeFacts, 4> kSizes{{
    {TextSizePreference::small, u"small", 0.93, u"mac.textSizeSmall"},
    {TextSizePreference::standard, u"standard", 1.0, u"mac.textSizeDefault"},
    {TextSizePreference::large, u"large", 1.08, u"mac.textSizeLarge"},
    {TextSizePreference::larger, u"larger", 1.16, u"mac.textSizeLarger"},
}};

constexpr std::array<TextSizePreference, 4> kAllTextSizes{TextSizePreference::small, TextSizePreference::standard,
                                                 TextSizePreference::large, TextSizePreference::larger};

// The enum value is the row number, so the rows of kSizes must stand in the order of the enum's
// cases.
const SizeFacts& sizeFacts(TextSizePreference p) { return kSizes[size_t(p)]; }

}  // namespace

QString rawValue(TextSizePreference preference) { return QString::fromUtf16(sizeFacts(preference).raw); }

std::optional<TextSizePreference> textSizeFromRawValue(QStringView raw)
{
    for (const auto& f : kSizes)
        if (raw == QStringView(f.raw)) return f.preference;
    return std::nullopt;
}

std::span<const TextSizePreference> allTextSizes() { return kAllTextSizes; }

double scaleFactor(TextSizePreference preference) { return sizeFacts(preference).factor; }

QString title(TextSizePreference preference) { return localize(sizeFacts(preference).titleKey); }

// Doubling before rounding gives the half-point grid: 10 points at "larger" is 11.6, doubled 23.2,
// rounded 23, so 11.5. The standard size returns early, so 11.25 stays 11.25 instead of becoming
// 11.5.
double scaledSize(double points, TextSizePreference preference)
{
    if (preference == TextSizePreference::standard) return points;
    return std::round(2.0 * points * scaleFactor(preference)) / 2.0;
}

// m_defaults must stay declared before m_preference, whose initialiser reads through it. An
// unknown stored value gives the standard size and is not overwritten here.
TextSizeStore::TextSizeStore(platform::UserDefaults* defaults, QObject* parent)
    : QObject(parent),
      m_defaults(defaults),
      m_preference(textSizeFromRawValue(m_defaults->stringValue(keys::textSize, QString()))
                       .value_or(TextSizePreference::standard))
{
}

TextSizeStore& TextSizeStore::shared() { return sharedStore<TextSizeStore>(); }

void TextSizeStore::setPreference(TextSizePreference preference)
{
    // Compared before the assignment, which would hide the change. Listeners are told last, when
    // both the member and the stored value are new.
    const bool differs = preference != m_preference;
    m_preference = preference;
    m_defaults->setString(keys::textSize, rawValue(preference));
    if (differs) Q_EMIT preferenceChanged(preference);
}

}  // namespace pennrook::locale

#include "moc_TextSizeStore.cpp"
