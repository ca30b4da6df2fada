// A reminder as it comes over the session bus: in the agent's Replace (from the application) and
// in the application's Invoke (a click the agent hands back). The input is the request's
// dictionary, one "key=type:value" line per entry, with the bus's type letters: s, x (64-bit),
// i, u, t, d, b ("true"), as and av (items separated by tabs), ay; any other type is a string.
// A request that reads has an id and a time, pairs of actions, and survives the agent's file and
// the bus unchanged; its route leads somewhere in the application.

#include "FuzzSupport.h"

#include "agent/ReminderStore.h"
#include "app/NotificationResponder.h"
#include "platform/ReminderAgentProtocol.h"

using namespace pennrook;

namespace {

QVariant busValue(QStringView type, const QString& text)
{
    if (type == u"x") return qlonglong(text.toLongLong());
    if (type == u"t") return qulonglong(text.toULongLong());
    if (type == u"i") return text.toInt();
    if (type == u"u") return text.toUInt();
    if (type == u"d") return text.toDouble();
    if (type == u"b") return text == u"true";
    if (type == u"as") return text.split(u'\t');
    if (type == u"av") {
        QVariantList list;
        for (const QString& item : text.split(u'\t')) list.append(item);
        return list;
    }
    if (type == u"ay") return text.toUtf8();
    return text;
}

QVariantMap busDictionary(const QString& input)
{
    QVariantMap map;
    for (const QString& line : input.split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0) continue;
        const QString value = line.mid(equals + 1);
        const qsizetype colon = value.indexOf(u':');
        if (colon < 0) map.insert(line.left(equals), value);
        else map.insert(line.left(equals), busValue(QStringView(value).left(colon), value.mid(colon + 1)));
    }
    return map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialize();
    const QVariantMap map = busDictionary(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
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
