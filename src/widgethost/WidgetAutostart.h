#pragma once

#include <QtCore/QString>

#include <expected>

namespace pennrook::widgethost {

// The desktop's autostart entry that starts the widget host with the session, present while any
// widget is placed.
class WidgetAutostart {
public:
    // `entryPath`: the entry's file; `program`: the host's absolute path, which the entry starts.
    WidgetAutostart(QString entryPath, QString program);

    // "<config folder>/autostart/app.pennrook.widgets.desktop".
    static QString defaultEntryPath();

    // Writes the entry (owner-only, replaced in one step). A program path the entry's Exec line
    // could only hold with escapes is refused: it would be read back by the desktop's own parser,
    // and a mistake there would start something else.
    std::expected<void, QString> install() const;
    // Writes the entry unless the file already holds exactly its text.
    std::expected<void, QString> installIfDifferent() const;
    // Removes the entry; no entry is no failure.
    std::expected<void, QString> remove() const;

    // The entry's text.
    std::expected<QString, QString> entryText() const;

    const QString& entryPath() const { return m_entryPath; }

private:
    QString m_entryPath;
    QString m_program;
};

}  // namespace pennrook::widgethost
