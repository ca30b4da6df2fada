/*
 * Keeps one process-wide list of reload callbacks and runs those whose store still lives, in the
 * order they were registered.
 */
#include "platform/ActiveAccount.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

namespace pennrook::platform::ActiveAccount {

namespace {

struct Follower {
    QPointer<QObject> store;
    std::function<void()> reload;
};

QList<Follower>& followers()
{
    // Built on first use, so following does not depend on the order of static initialization.
    static QList<Follower> list;
    return list;
}

}  // namespace

void follow(QObject* store, std::function<void()> reload)
{
    followers().append(Follower{QPointer<QObject>(store), std::move(reload)});
}

void announceChange()
{
    QList<Follower>& list = followers();
    list.removeIf([](const Follower& follower) { return follower.store.isNull(); });
    // A copy: a store's reload may make another store that follows too.
    const QList<Follower> now = list;
    // Checked again for each store, since an earlier reload may have destroyed a later one.
    for (const Follower& follower : now)
        if (follower.store) follower.reload();
}

}  // namespace pennrook::platform::ActiveAccount
