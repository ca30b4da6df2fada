// The reminders agent's files, read at the agent's start: one account's pending reminders, and what
// the agent showed (the same input, as that file). The account's file is named after the account it
// holds (the input's "account", when it has one), as the agent names it; a file named otherwise is
// set aside. What loads has an id, a time and pairs of actions (and, shown, an account and a
// server's number), and the agent's next save of it reads back the same.

#include "FuzzSupport.h"

#include "agent/ReminderStore.h"
#include "platform/JsonReader.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

using namespace pennrook;

PENNROOK_FUZZ_TARGET(agent_files)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString named = QJsonDocument::fromJson(bytes).object().value(QStringLiteral("account")).toString();
    const agent::ReminderStore store(fuzz::emptyFolder());
    fuzz::writeFile(store.pathFor(named), bytes);

    const auto loaded = store.loadAll();
    PENNROOK_FUZZ_CHECK(loaded.size() <= 1);
    for (auto it = loaded.cbegin(); it != loaded.cend(); ++it) {
        for (const platform::AgentRequest& request : *it) {
            PENNROOK_FUZZ_CHECK(!request.id.isEmpty() && request.fireAt.isValid());
            PENNROOK_FUZZ_CHECK(request.actions.size() % 2 == 0);
        }
        PENNROOK_FUZZ_CHECK(store.save(it.key(), *it).has_value());
        PENNROOK_FUZZ_CHECK(store.loadAll().value(it.key()) == *it);
    }

    fuzz::writeFile(store.shownPath(), bytes);
    const agent::ShownReminders shown = store.loadShown();
    for (const agent::ShownReminder& entry : shown.shown) {
        PENNROOK_FUZZ_CHECK(!entry.account.isEmpty() && entry.number > 0);
        PENNROOK_FUZZ_CHECK(!entry.request.id.isEmpty() && entry.request.fireAt.isValid());
        PENNROOK_FUZZ_CHECK(entry.request.actions.size() % 2 == 0);
    }
    PENNROOK_FUZZ_CHECK(store.saveShown(shown).has_value());
    PENNROOK_FUZZ_CHECK(shown.shown.isEmpty() || store.loadShown() == shown);
    return 0;
}
