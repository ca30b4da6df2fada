#pragma once

#include "platform/ReminderAgentProtocol.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>

namespace pennrook::agent {

// The agent's pending reminders on the disk: one owner-only file (0600) per account in an
// owner-only folder (0700), replaced in one step on every change, so a crash or a power cut leaves
// the old list or the new one. The file is named after a digest of the account key, so no key can
// name a path; the key itself is kept inside.
// A reminder the agent showed and the notification server still shows: the account, the reminder,
// the number the server gave it and the unique name of the server's connection that gave it.
struct ShownReminder {
    QString account;
    platform::AgentRequest request;
    uint number = 0;
    QString server;
    bool operator==(const ShownReminder&) const = default;
};

// What the agent shows, as the agent started after it (a restart, an update) finds it: the
// reminders on screen and the identity of the bus they were shown on, since server names are
// given anew on every bus.
struct ShownReminders {
    QString bus;
    QList<ShownReminder> shown;
    bool operator==(const ShownReminders&) const = default;
};

class ReminderStore {
public:
    explicit ReminderStore(QString folder);

    const QString& folder() const { return m_folder; }

    // Every account with a readable file. A file that cannot be read is set aside (kept for a look
    // by hand) and counts as no reminders.
    QHash<QString, QList<platform::AgentRequest>> loadAll() const;
    // Writes the account's list; an empty list removes its file.
    std::expected<void, QString> save(const QString& account, const QList<platform::AgentRequest>& requests) const;

    QString pathFor(const QString& account) const;

    // The reminders on screen, in a file of their own beside the accounts' (owner-only, replaced in
    // one step). A file that cannot be read is set aside and counts as nothing shown; an entry
    // that does not read is left out.
    ShownReminders loadShown() const;
    // Writes the list; nothing shown removes the file.
    std::expected<void, QString> saveShown(const ShownReminders& shown) const;
    QString shownPath() const;

private:
    QString m_folder;
};

}  // namespace pennrook::agent
