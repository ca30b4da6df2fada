// A reminder as it comes over the session bus: in the agent's Replace (from the application) and
// in the application's Invoke (a click the agent hands back). The input is the request's
// dictionary, one "key=type:value" line per entry, with the bus's type letters: s, x (64-bit),
// i, u, t, d, b ("true"), as and av (items separated by tabs), ay; any other type is a string.
// A request that reads has an id and a time, pairs of actions, and survives the agent's file and
// the bus unchanged; its route leads somewhere in the application.

#include "BusValues.h"
#include "FuzzSupport.h"

#include "agent/ReminderStore.h"
#include "app/NotificationResponder.h"
#include "platform/ReminderAgentProtocol.h"

using namespace pennrook;

PENNROOK_FUZZ_TARGET(agent_request)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const QVariantMap map = fuzz::busDictionary(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    const auto request = platform::AgentRequest::fromMap(map);
    if (!request) return 0;
    PENNROOK_FUZZ_CHECK(!request->id.isEmpty() && request->fireAt.isValid());
    PENNROOK_FUZZ_CHECK(request->actions.size() % 2 == 0);
    PENNROOK_FUZZ_CHECK(platform::AgentRequest::fromMap(request->toMap()) == request);
    (void)app::NotificationResponder::reminderRoute(request->route);

    // The agent answers Replace once the request is on the disk: it must read back from there.
    const agent::ReminderStore store(fuzz::emptyFolder());
    const QString account = QStringLiteral("local:fuzz");
    PENNROOK_FUZZ_CHECK(store.save(account, {*request}).has_value());
    const auto loaded = store.loadAll();
    PENNROOK_FUZZ_CHECK(loaded.value(account) == QList<platform::AgentRequest>{*request});
    return 0;
}
