// The reminders agent's file of one account's pending reminders, read at the agent's start. The
// file is named after the account it holds (the input's "account", when it has one), as the agent
// names it; a file named otherwise is set aside. What loads has an id, a time and pairs of
// actions, and the agent's next save of it reads back the same.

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
    return 0;
}
