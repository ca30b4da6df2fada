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

private:
    QString m_folder;
};

}  // namespace pennrook::agent
