// What reaches the application through its own bus service, "org.pennrook.Pennrook". The first
// byte picks the interface:
// - "org.pennrook.Pennrook", AddExpense: the call carries nothing, and the request itself waits in
//   the preferences shared with the widgets (a file any of the user's programs can write); the rest
//   of the input is that file. Taking the request removes it and nothing else, once.
// - "org.pennrook.Pennrook.Reminders1", Invoke(s account, s action, a{sv} request): the rest holds
//   the account, the action and the request's dictionary (one "key=type:value" line per entry, as
//   in agent_request), separated by NUL. A click that reads names an account and a reminder that
//   goes over the bus again unchanged; its route leads to a place of the application.

#include "BusValues.h"
#include "FuzzSupport.h"

#include "app/NotificationResponder.h"
#include "app/ReminderClickService.h"
#include "platform/UserDefaults.h"
#include "shared/AddExpenseIntent.h"

#include <QtCore/QDir>

#include <algorithm>

using namespace pennrook;

namespace PENNROOK_FUZZ_FILE {

void addExpense(QByteArrayView file)
{
    const QString path = QDir(fuzz::emptyFolder()).filePath(QStringLiteral("group.json"));
    fuzz::writeFile(path, file);
    platform::UserDefaults group(path);
    const QString flag = QString::fromLatin1(shared::AddExpenseIntent::kPendingKey);
    QStringList others = group.keys();
    others.removeAll(flag);
    const bool waiting = group.boolValue(flag).value_or(false);
    PENNROOK_FUZZ_CHECK(shared::AddExpenseIntent::takePending(group) == waiting);
    // Taken once: the flag is gone and every other preference stays.
    PENNROOK_FUZZ_CHECK(!shared::AddExpenseIntent::takePending(group));
    QStringList after = group.keys();
    after.removeAll(flag);
    std::sort(others.begin(), others.end());
    std::sort(after.begin(), after.end());
    PENNROOK_FUZZ_CHECK(after == others);
}

void invoke(const QString& arguments)
{
    const QStringList parts = arguments.split(QChar(u'\0'));
    const auto click =
        app::ReminderClickService::readClick(parts.value(0), parts.value(1), fuzz::busDictionary(parts.value(2)));
    if (!click) return;
    PENNROOK_FUZZ_CHECK(!click->account.isEmpty() && click->action == parts.value(1));
    PENNROOK_FUZZ_CHECK(!click->request.id.isEmpty() && click->request.fireAt.isValid());
    PENNROOK_FUZZ_CHECK(platform::AgentRequest::fromMap(click->request.toMap()) == click->request);
    const app::NotificationRoute route = app::NotificationResponder::reminderRoute(click->request.route);
    using Kind = app::NotificationRoute::Kind;
    // Only the routes to one card or one plan carry a payload, and it is what follows their prefix.
    if (route.kind == Kind::card || route.kind == Kind::installment)
        PENNROOK_FUZZ_CHECK(click->request.route.endsWith(route.payload));
    else
        PENNROOK_FUZZ_CHECK(route.payload.isEmpty());
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(app_bus)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    if (size == 0) return 0;
    const QByteArrayView rest(data + 1, qsizetype(size - 1));
    if (data[0] % 2 == 0) addExpense(rest);
    else invoke(QString::fromUtf8(rest));
    return 0;
}
