#include "platform/ColorScheme.h"

#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>

namespace pennrook::platform {

namespace {

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");
const QString kInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kAnimationsKey = QStringLiteral("enable-animations");

// The portal wraps values in one variant (ReadOne) or two (the older Read); take them all off.
QVariant unwrap(QVariant value)
{
    for (int depth = 0; depth < 4 && value.canConvert<QDBusVariant>() &&
                        value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument arg = qvariant_cast<QDBusArgument>(value);
        if (arg.currentType() == QDBusArgument::VariantType) return unwrap(QVariant::fromValue(qdbus_cast<QDBusVariant>(arg)));
    }
    return value;
}

}  // namespace

ColorScheme::ColorScheme(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus)
{
    if (!m_bus.isConnected()) return;
    // The slot's argument type is looked up by name; before anything else in the process has used
    // QDBusVariant that lookup fails and the subscription would silently not happen.
    qRegisterMetaType<QDBusVariant>();
    m_bus.connect(QLatin1String(kPortalService), QLatin1String(kPortalPath), QLatin1String(kSettingsInterface),
                  QStringLiteral("SettingChanged"), this,
                  SLOT(onSettingChanged(QString,QString,QDBusVariant)));
    refresh();
}

ColorScheme& ColorScheme::shared()
{
    static ColorScheme* reader = new ColorScheme(QDBusConnection::sessionBus());
    return *reader;
}

void ColorScheme::refresh()
{
    read(kAppearance, kColorSchemeKey);
    read(kInterface, kAnimationsKey);
}

void ColorScheme::read(const QString& nameSpace, const QString& key, bool legacy)
{
    if (!m_bus.isConnected()) return;
    // ReadOne is the current method; portals older than version 2 only have Read.
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                                                       QLatin1String(kSettingsInterface),
                                                       legacy ? QStringLiteral("Read") : QStringLiteral("ReadOne"));
    call << nameSpace << key;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, nameSpace, key, legacy](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusMessage reply = w->reply();
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                    apply(nameSpace, key, reply.arguments().constFirst());
                else if (!legacy && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
                    read(nameSpace, key, true);
                // Any other failure (no portal, no such setting) leaves the defaults in place.
            });
}

void ColorScheme::onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value)
{
    apply(nameSpace, key, value.variant());
}

void ColorScheme::apply(const QString& nameSpace, const QString& key, const QVariant& raw)
{
    const QVariant value = unwrap(raw);
    if (nameSpace == kAppearance && key == kColorSchemeKey) {
        bool ok = false;
        const uint code = value.toUInt(&ok);
        // Values the portal may add later mean nothing to us yet: no preference.
        const DesktopColorScheme scheme = ok && code <= 2 ? static_cast<DesktopColorScheme>(code)
                                                          : DesktopColorScheme::noPreference;
        if (scheme == m_scheme) return;
        m_scheme = scheme;
        Q_EMIT schemeChanged(scheme);
    } else if (nameSpace == kInterface && key == kAnimationsKey) {
        if (value.metaType() != QMetaType::fromType<bool>()) return;
        const bool enabled = value.toBool();
        if (enabled == m_animationsEnabled) return;
        m_animationsEnabled = enabled;
        Q_EMIT animationsEnabledChanged(enabled);
    }
}

}  // namespace pennrook::platform

#include "moc_ColorScheme.cpp"
