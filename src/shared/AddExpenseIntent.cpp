/*
 * Hands a request from one process to another as a stored flag plus a bus message. The flag is set
 * before the message goes out, because a receiver may look for it as soon as the message arrives.
 */
#include "shared/AddExpenseIntent.h"

#include "platform/IntentsBus.h"
#include "platform/UserDefaults.h"

namespace pennrook::shared {

void AddExpenseIntent::perform(platform::UserDefaults& group, const QDBusConnection& bus)
{
    group.setBool(QString::fromLatin1(kPendingKey), true);
    platform::IntentsBus::requestAddExpense(bus);
}

void AddExpenseIntent::perform() { perform(platform::UserDefaults::appGroup(), QDBusConnection::sessionBus()); }

bool AddExpenseIntent::takePending(platform::UserDefaults& group)
{
    const QString key = QString::fromLatin1(kPendingKey);
    group.reload();  // the extension writes the file from its own process
    if (!group.boolValue(key, false)) return false;
    // Removing the flag makes each request count once: the next call returns false until perform
    // sets it again.
    group.remove(key);
    return true;
}

}  // namespace pennrook::shared
