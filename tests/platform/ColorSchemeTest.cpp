/*
 * Runs ColorScheme against a fake settings portal on a private bus, so the outcome does not depend
 * on the desktop the tests run under. Each test fills the portal's table, publishes the portal,
 * then builds a reader on a second connection; calls and signals cross the daemon between the two.
 * Replies and signals arrive only while the event loop runs, so the tests wait on signal spies
 * before they check values. The table must be filled before the portal is published and the reader
 * built, or the first reads find nothing.
 */
#include "platform/ColorScheme.h"

#include <QtCore/QProcess>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace colorSchemeTest {

using pennrook::platform::ColorScheme;
using pennrook::platform::DesktopColorScheme;

namespace {

// A stand-in for the desktop's settings portal: answers ReadOne (or only the older Read) from a
// table and announces changes the way the real portal does.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    QHash<QString, QVariant> values;  // "namespace/key" -> value
    // Makes ReadOne fail as an unknown method while Read goes on answering from the same table.
    bool legacyOnly = false;

public Q_SLOTS:
    // Qt fills the trailing QDBusMessage with the incoming call; it is not an argument the caller
    // sends.
    QDBusVariant ReadOne(const QString& ns, const QString& key, const QDBusMessage& message)
    {
        if (legacyOnly) {
            // A delayed reply stops Qt from sending the return value itself. Without it the caller
            // would be sent the empty variant as well as the error.
            message.setDelayedReply(true);
            m_bus->send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                                 QStringLiteral("no ReadOne here")));
            return {};
        }
        return lookup(ns, key, message);
    }
    QDBusVariant Read(const QString& ns, const QString& key, const QDBusMessage& message)
    {
        // The old method wraps the value in a second variant.
        const QDBusVariant inner = lookup(ns, key, message);
        // A stored uint 1 leaves as a variant holding a variant holding 1. For a missing key,
        // lookup has already sent an error and turned the automatic reply off, so this value goes
        // nowhere.
        return QDBusVariant(QVariant::fromValue(inner));
    }

public:
    void setBus(QDBusConnection* bus) { m_bus = bus; }
    void announce(const QString& ns, const QString& key, const QVariant& value)
    {
        // The table changes before the signal goes out, so a read made in response to it finds the
        // new value.
        values.insert(ns + QLatin1Char('/') + key, value);
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        // The QDBusVariant makes the third argument travel as a D-Bus variant; a bare uint would
        // give the signal another signature.
        signal << ns << key << QVariant::fromValue(QDBusVariant(value));
        m_bus->send(signal);
    }

private:
    QDBusVariant lookup(const QString& ns, const QString& key, const QDBusMessage& message)
    {
        const auto it = values.constFind(ns + QLatin1Char('/') + key);
        if (it == values.constEnd()) {
            message.setDelayedReply(true);
            m_bus->send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                                 QStringLiteral("no such setting")));
            return {};
        }
        return QDBusVariant(*it);
    }
    // Borrowed from the fixture, and set before the portal is published, since error replies are
    // sent through it.
    QDBusConnection* m_bus = nullptr;
};

// A private session bus for one test, with the fake portal on its own connection.
class ColorSchemeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With --nofork the daemon stays the direct child of QProcess, so terminate() in TearDown
        // reaches it. The address is printed on standard output, which SetUp reads.
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                        QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(m_daemon.waitForStarted(5000));
        ASSERT_TRUE(m_daemon.waitForReadyRead(5000));
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        portalBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_address, QStringLiteral("portal")));
        ASSERT_TRUE(portalBus->isConnected());
        portal.setBus(portalBus.get());
    }
    void TearDown() override
    {
        // Connection names are shared by the whole process. Dropping both lets the next test use
        // the same names for its own daemon.
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        QDBusConnection::disconnectFromBus(QStringLiteral("app"));
        m_daemon.terminate();
        m_daemon.waitForFinished(3000);
    }
    void publishPortal()
    {
        // The object is registered before the service name, so a client that sees the name can
        // already call it.
        ASSERT_TRUE(portalBus->registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                              QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(portalBus->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }
    QDBusConnection appBus() { return QDBusConnection::connectToBus(m_address, QStringLiteral("app")); }

    FakePortal portal;
    std::unique_ptr<QDBusConnection> portalBus;

private:
    QProcess m_daemon;
    QString m_address;
};

}  // namespace

TEST_F(ColorSchemeTest, ReadsTheDesktopChoiceAndFollowsItsChanges)
{
    // The value 1 is read as a preference for dark, and 2 below as one for light.
    portal.values.insert(QStringLiteral("org.freedesktop.appearance/color-scheme"), QVariant::fromValue(uint(1)));
    publishPortal();
    ColorScheme reader(appBus());
    EXPECT_EQ(reader.scheme(), DesktopColorScheme::noPreference);  // nothing until the portal answers
    QSignalSpy changed(&reader, &ColorScheme::schemeChanged);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_TRUE(reader.prefersDark());

    portal.announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                    QVariant::fromValue(uint(2)));
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(reader.scheme(), DesktopColorScheme::preferLight);

    // A code the portal may add later counts as no preference.
    portal.announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                    QVariant::fromValue(uint(7)));
    // Coming from preferLight, the fall to noPreference is a change of value, so there is a signal
    // to wait for.
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(reader.scheme(), DesktopColorScheme::noPreference);
}

TEST_F(ColorSchemeTest, FallsBackToTheOlderReadMethod)
{
    portal.legacyOnly = true;
    portal.values.insert(QStringLiteral("org.freedesktop.appearance/color-scheme"), QVariant::fromValue(uint(1)));
    portal.values.insert(QStringLiteral("org.gnome.desktop.interface/enable-animations"), false);
    publishPortal();
    ColorScheme reader(appBus());
    QSignalSpy scheme(&reader, &ColorScheme::schemeChanged);
    QSignalSpy motion(&reader, &ColorScheme::animationsEnabledChanged);
    // Both answers may arrive during one wait, and wait() sees only emissions made after it
    // starts. Checking the count first keeps the second line from waiting for a signal already
    // recorded.
    ASSERT_TRUE(scheme.count() > 0 || scheme.wait(5000));
    ASSERT_TRUE(motion.count() > 0 || motion.wait(5000));
    EXPECT_TRUE(reader.prefersDark());
    EXPECT_FALSE(reader.animationsEnabled());
}

TEST_F(ColorSchemeTest, WithoutAPortalTheDefaultsStay)
{
    ColorScheme reader(appBus());
    reader.refresh();
    QSignalSpy changed(&reader, &ColorScheme::schemeChanged);
    // A pass takes the full 300 ms, because the test has to see that no signal comes.
    EXPECT_FALSE(changed.wait(300));
    EXPECT_EQ(reader.scheme(), DesktopColorScheme::noPreference);
    EXPECT_TRUE(reader.animationsEnabled());
}

}  // namespace colorSchemeTest

#include "ColorSchemeTest.moc"
