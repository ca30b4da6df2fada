#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusVariant>

namespace pennrook::platform {

// The desktop's light/dark choice, as the XDG desktop portal publishes it.
enum class DesktopColorScheme { noPreference = 0, preferDark = 1, preferLight = 2 };

// Reads the desktop's colour-scheme setting ("org.freedesktop.appearance" "color-scheme") and its
// animation switch ("org.gnome.desktop.interface" "enable-animations") from the settings portal on
// the session bus, and follows both as the desktop changes them. Qt 6.4 knows neither.
//
// Reads are asynchronous: until the portal answers (or when there is no portal, as on a bare X
// session) the scheme is `noPreference` and animations are on, which the app shows as light with
// motion. Lives on the main thread.
class ColorScheme : public QObject {
    Q_OBJECT
public:
    explicit ColorScheme(const QDBusConnection& bus, QObject* parent = nullptr);
    // The process-wide reader on the session bus, created on first use.
    static ColorScheme& shared();

    DesktopColorScheme scheme() const { return m_scheme; }
    bool prefersDark() const { return m_scheme == DesktopColorScheme::preferDark; }
    bool animationsEnabled() const { return m_animationsEnabled; }

    // Asks the portal again (the reader also does so once when created).
    void refresh();

    static constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
    static constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";

Q_SIGNALS:
    void schemeChanged(pennrook::platform::DesktopColorScheme scheme);
    void animationsEnabledChanged(bool enabled);

private Q_SLOTS:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void read(const QString& nameSpace, const QString& key, bool legacy = false);
    void apply(const QString& nameSpace, const QString& key, const QVariant& value);

    QDBusConnection m_bus;
    DesktopColorScheme m_scheme = DesktopColorScheme::noPreference;
    bool m_animationsEnabled = true;
};

}  // namespace pennrook::platform
