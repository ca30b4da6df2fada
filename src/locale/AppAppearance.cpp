/*
 * Turns the three appearances into stored text and title keys and keeps the current one in step
 * with the defaults. A call of the setter and a change signal for the key lead to the same field,
 * and appearanceChanged goes out only when that field takes a new value.
 */
#include "locale/AppAppearance.h"

#include "platform/UserDefaults.h"
#include "locale/Localize.h"
#include "locale/SharedStore.h"

#include <array>

namespace pennrook::locale {

namespace {

struct AppearanceFacts {
    AppAppearance appearance;
    const char16_t* raw;
    const char16_t* titleKey;
};

// Indexed by the enumerator's number in rawValue and title, so the rows must keep the order of
// AppAppearance; with two swapped, the wrong text would be stored.
constexpr std::array<AppearanceFacts, 3> kAppearances{{
    {AppAppearance::system, u"System", u"common.system"},
    {AppAppearance::light, u"Light", u"common.light"},
    {AppAppearance::dark, u"Dark", u"common.dark"},
}};

constexpr std::array<AppAppearance, 3> kAllAppearances{AppAppearance::system, AppAppearance::light, AppAppearance::dark};

}  // namespace

QString rawValue(AppAppearance appearance) { return QString::fromUtf16(kAppearances[size_t(appearance)].raw); }

std::optional<AppAppearance> appearanceFromRawValue(QStringView raw)
{
    // Case counts: "dark" matches no row, and the store then falls back to system.
    for (const auto& f : kAppearances)
        if (raw == QStringView(f.raw)) return f.appearance;
    return std::nullopt;
}

std::span<const AppAppearance> allAppearances() { return kAllAppearances; }

QString title(AppAppearance appearance) { return localize(kAppearances[size_t(appearance)].titleKey); }

AppAppearanceStore::AppAppearanceStore(platform::UserDefaults* defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults)
{
    m_appearance = appearanceFromRawValue(m_defaults->stringValue(keys::appearance, QString()))
                       .value_or(AppAppearance::system);
    // The store is the context object, so the connection ends with it.
    connect(&*m_defaults, &platform::UserDefaults::changed, this, [this](const QString& key) {
        if (key == keys::appearance) reread();
    });
}

AppAppearanceStore& AppAppearanceStore::shared() { return sharedStore<AppAppearanceStore>(); }

void AppAppearanceStore::setAppearance(AppAppearance appearance)
{
    m_defaults->setString(keys::appearance, rawValue(appearance));
    // The write above normally re-reads through the change signal; set it here as well for the
    // case where the stored text already was this value.
    if (appearance != m_appearance) {
        m_appearance = appearance;
        Q_EMIT appearanceChanged(appearance);
    }
}

void AppAppearanceStore::reread()
{
    const AppAppearance now = appearanceFromRawValue(m_defaults->stringValue(keys::appearance, QString()))
                                  .value_or(AppAppearance::system);
    // When setAppearance's own write arrives here first, this updates the field and signals; the
    // setter then finds no difference, so one change gives one signal.
    if (now == m_appearance) return;
    m_appearance = now;
    Q_EMIT appearanceChanged(now);
}

}  // namespace pennrook::locale

#include "moc_AppAppearance.cpp"
