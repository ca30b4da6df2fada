/*
 * Swaps the home variables for folders under one temporary root and restores them on destruction.
 * Each object saves what it finds, so nested ones must end in reverse order. The preference suites
 * are reset after the variables change, because their paths depend on them.
 */
#include "support/TempHome.h"

#include "platform/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace testsupport {

namespace {
const char* const kVars[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "XDG_RUNTIME_DIR"};
}

TempHome::TempHome() : m_dir(QDir::tempPath() + QStringLiteral("/pennrook-test-XXXXXX"))
{
    const QString root = m_dir.path();
    const QHash<QByteArray, QString> values{
        {"HOME", root},
        {"XDG_CONFIG_HOME", root + QStringLiteral("/.config")},
        {"XDG_DATA_HOME", root + QStringLiteral("/.local/share")},
        {"XDG_CACHE_HOME", root + QStringLiteral("/.cache")},
        {"XDG_STATE_HOME", root + QStringLiteral("/.local/state")},
        {"XDG_RUNTIME_DIR", root + QStringLiteral("/runtime")},
    };
    for (const char* var : kVars) {
        // An unset variable is saved as nullopt, so that the destructor unsets it instead of
        // leaving it empty.
        m_saved.insert(var, qEnvironmentVariableIsSet(var) ? std::optional(qgetenv(var)) : std::nullopt);
        const QString value = values.value(var);
        QDir().mkpath(value);
        QFile::setPermissions(value, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(var, value.toLocal8Bit());
    }
    pennrook::platform::UserDefaults::resetSharedSuites();
}

TempHome::~TempHome()
{
    // The temporary folder is removed after this body, when the variables no longer point into it.
    for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
        if (it.value()) qputenv(it.key().constData(), *it.value());
        else qunsetenv(it.key().constData());
    }
    pennrook::platform::UserDefaults::resetSharedSuites();
}

QString TempHome::configHome() const { return m_dir.path() + QStringLiteral("/.config"); }
QString TempHome::dataHome() const { return m_dir.path() + QStringLiteral("/.local/share"); }

}  // namespace testsupport
