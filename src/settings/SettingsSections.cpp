/*
 * Holds the fixed facts of the settings sections in one table and answers questions about names,
 * titles, symbols, colours and grouping from it. The getters for a single section go through
 * facts(), which uses the enum value as the index, while the way back from a raw name is a linear
 * search. The orders in which sections are listed and grouped are kept apart from the table.
 */
#include "settings/SettingsSections.h"

#include "locale/Localize.h"

#include <array>

namespace pennrook::settings {

namespace {

struct SectionFacts {
    SettingsSection section;
    const char16_t* raw;
    const char16_t* titleKey;
    const char16_t* icon;
    int palette;  // entry of the palette, or -1 for the secondary text colour
};

// An entry's position must equal the numeric value of its section, because facts() does not
// compare the section field. Too few entries would still compile and leave null strings at the
// end, so the array size and the entries have to change together.
constexpr std::array<SectionFacts, 13> kSections{{
    {SettingsSection::account, u"account", u"nav.account", u"person.fill", 0},
    {SettingsSection::security, u"security", u"account.security", u"lock.fill", -1},
    {SettingsSection::partner, u"partner", u"account.householdTitle", u"person.2.fill", 4},
    {SettingsSection::categories, u"categories", u"mac.categories", u"tag.fill", 1},
    {SettingsSection::cardList, u"cardList", u"account.cardListRow", u"creditcard.fill", 0},
    {SettingsSection::dataTransfer, u"dataTransfer", u"dataTransfer.title", u"square.and.arrow.up", 2},
    {SettingsSection::autoPrices, u"autoPrices", u"price.settingsTitle", u"bolt.fill", 3},
    {SettingsSection::widgets, u"widgets", u"widgets.title", u"square.grid.2x2.fill", 6},
    {SettingsSection::appearance, u"appearance", u"account.appearance", u"circle.lefthalf.filled", -1},
    {SettingsSection::currency, u"currency", u"account.currencyRow", u"dollarsign", 2},
    {SettingsSection::language, u"language", u"account.language", u"globe", 0},
    {SettingsSection::notifications, u"notifications", u"nav.notifications", u"bell.fill", 7},
    {SettingsSection::about, u"about", u"account.appIconRow", u"info", -1},
}};

// Gives only the order of allSections(); lookups do not use it, so reordering it leaves facts()
// intact.
constexpr std::array<SettingsSection, 13> kOrder{
    SettingsSection::account,    SettingsSection::security,   SettingsSection::partner,
    SettingsSection::categories, SettingsSection::cardList,   SettingsSection::dataTransfer,
    SettingsSection::autoPrices, SettingsSection::widgets,    SettingsSection::appearance,
    SettingsSection::currency,   SettingsSection::language,   SettingsSection::notifications,
    SettingsSection::about,
};

const SectionFacts& facts(SettingsSection section) { return kSections[std::size_t(section)]; }

}  // namespace

QString rawValue(SettingsSection section) { return QString::fromUtf16(facts(section).raw); }

// The comparison is exact and case-sensitive: "cardList" is found, "cardlist" gives nullopt.
std::optional<SettingsSection> sectionFromRawValue(const QString& raw)
{
    for (const auto& f : kSections)
        if (raw == QStringView(f.raw)) return f.section;
    return std::nullopt;
}

std::span<const SettingsSection> allSections() { return kOrder; }

QString titleKey(SettingsSection section) { return QString::fromUtf16(facts(section).titleKey); }
QString title(SettingsSection section) { return locale::localize(facts(section).titleKey); }
QString icon(SettingsSection section) { return QString::fromUtf16(facts(section).icon); }

// A negative entry, as for security, appearance and about, selects the tertiary ink. Other entries
// index the chart palette, which needs at least eight colours because notifications uses entry 7.
const ui::AdaptiveColor& tileColor(SettingsSection section)
{
    const int entry = facts(section).palette;
    if (entry < 0) return ui::DesignTokens::inkTertiary();
    return ui::DesignTokens::chartPalette().at(entry);
}

// Built on the first call and kept, so the returned reference stays valid. The settings window
// checks against this list while nobody is signed in, so it must name the same sections as the
// signed-out groups of sidebarGroups().
const QList<SettingsSection>& accountSections()
{
    static const QList<SettingsSection> sections{SettingsSection::account, SettingsSection::appearance,
                                                 SettingsSection::language, SettingsSection::about};
    return sections;
}

QList<QList<SettingsSection>> sidebarGroups(bool signedIn)
{
    using S = SettingsSection;
    if (!signedIn) return {{S::account}, {S::appearance, S::language, S::about}};
    return {{S::account, S::security, S::partner},
            {S::categories, S::cardList, S::dataTransfer},
            {S::autoPrices, S::widgets},
            {S::appearance, S::currency, S::language, S::notifications},
            {S::about}};
}

}  // namespace pennrook::settings
