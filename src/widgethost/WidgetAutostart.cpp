/*
 * Builds, writes and deletes the one desktop entry file that the session reads at login. The
 * object holds just two strings and looks at the disk anew on each call. Both ways of writing get
 * their text from entryText first, so a program path it refuses ends in an error before the file
 * is touched. Failures come back as text for the caller to report.
 */
#include "widgethost/WidgetAutostart.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>

namespace pennrook::widgethost {

namespace {

// Inside double quotes of an Exec line these characters need escapes, and "%" starts a field code.
bool autostartQuotable(const QString& path)
{
    // Control characters are refused along with the quoting ones: a line break in the path would
    // end the Exec line and start another key.
    if (!QDir::isAbsolutePath(path)) return false;
    for (const QChar c : path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == u'"' || c == u'\\' || c == u'$' || c == u'`' || c == u'%')
            return false;
    return true;
}

}  // namespace

WidgetAutostart::WidgetAutostart(QString entryPath, QString program)
    : m_entryPath(std::move(entryPath)), m_program(std::move(program))
{
}

QString WidgetAutostart::defaultEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/app.pennrook.widgets.desktop");
}

std::expected<QString, QString> WidgetAutostart::entryText() const
{
    if (!autostartQuotable(m_program))
        return std::unexpected(QStringLiteral("a program path an autostart entry cannot hold: ") + m_program);
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Pennrook Widgets\n"
                          "Comment=Shows Pennrook's widgets on the desktop\n"
                          "Exec=\"")
        + m_program
        // Started with the session, it stays in the tray and on the desktop: the gallery is for the
        // user to ask for.
        + QStringLiteral("\" --background\n"
                         "NoDisplay=true\n"
                         "X-GNOME-Autostart-enabled=true\n");
}

std::expected<void, QString> WidgetAutostart::install() const
{
    auto text = entryText();
    if (!text) return std::unexpected(text.error());
    // The autostart folder is the desktop's, shared with other programs: made when missing, its
    // mode otherwise left alone.
    const QString folder = QFileInfo(m_entryPath).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return std::unexpected(QStringLiteral("cannot make the folder ") + folder);
    // QSaveFile collects the text in a temporary file and puts it in place on commit, so a failure
    // before that leaves an existing entry whole.
    QSaveFile file(m_entryPath);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(m_entryPath + QStringLiteral(": ") + file.errorString());
    // Set before any text is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = text->toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return std::unexpected(m_entryPath + QStringLiteral(": ") + file.errorString());
    return {};
}

std::expected<void, QString> WidgetAutostart::installIfDifferent() const
{
    auto text = entryText();
    if (!text) return std::unexpected(text.error());
    QFile current(m_entryPath);
    // A symbolic link counts as different whatever its target holds, and the size limit keeps
    // readAll from loading a huge file. An entry that is missing or cannot be read also falls
    // through to install.
    if (!QFileInfo(m_entryPath).isSymLink() && current.open(QIODevice::ReadOnly) && current.size() < 64 * 1024 &&
        current.readAll() == text->toUtf8())
        return {};
    return install();
}

std::expected<void, QString> WidgetAutostart::remove() const
{
    QFileInfo info(m_entryPath);
    // exists() follows links and is false for one whose target is gone, so isSymLink is asked too;
    // otherwise a dangling link would be left in place.
    if (!info.exists() && !info.isSymLink()) return {};
    if (!QFile::remove(m_entryPath)) return std::unexpected(QStringLiteral("cannot remove ") + m_entryPath);
    return {};
}

}  // namespace pennrook::widgethost
