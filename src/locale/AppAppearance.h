#pragma once

#include "locale/PreferenceKeys.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>
#include <span>

namespace pennrook::locale {

// Whether the window follows the system's light or dark appearance; cases in display order.
enum class AppAppearance { system, light, dark };

// "System", "Light" or "Dark": what "app.pennrook.appearance" holds.
QString rawValue(AppAppearance appearance);
// Exact match; anything else gives no value.
std::optional<AppAppearance> appearanceFromRawValue(QStringView raw);
std::span<const AppAppearance> allAppearances();
// The localised name ("common.system", "common.light", "common.dark").
QString title(AppAppearance appearance);

// The appearance preference as the root view, the menu-bar content and the appearance settings
// read and write it. The preference is shared by those views through the defaults key, so the
// store follows every write of the key, its own or another's (a backup restore writes it too).
class AppAppearanceStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(pennrook::locale::AppAppearance appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged)
public:
    explicit AppAppearanceStore(platform::UserDefaults* defaults = nullptr, QObject* parent = nullptr);

    static AppAppearanceStore& shared();

    // The stored appearance; a missing or unknown value reads as `system`.
    AppAppearance appearance() const { return m_appearance; }
    void setAppearance(AppAppearance appearance);

Q_SIGNALS:
    void appearanceChanged(pennrook::locale::AppAppearance appearance);

private:
    void reread();

    DefaultsRef m_defaults;
    AppAppearance m_appearance = AppAppearance::system;
};

}  // namespace pennrook::locale

Q_DECLARE_METATYPE(pennrook::locale::AppAppearance)
