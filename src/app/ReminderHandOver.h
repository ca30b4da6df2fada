#pragma once

#include "interface/NotificationRoute.h"
#include "platform/SharedTask.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace pennrook::model {
struct AppData;
}

namespace pennrook::app {

class AppModel;
class DocumentView;

// Clicks on the agent's reminders, handed over to the application, kept until they can act.
//
// The agent starts the application for a click when it does not run, so a click usually arrives
// before the session has been checked, the account's document loaded and the lock opened; acted on
// then, "Mark as Paid" would change nothing while the agent had already withdrawn the reminder. A
// click waits until the account it was made for is signed in here, its document loaded (the cache
// and the first pull, so what another device changed meanwhile is there) and editing allowed: the
// lock keeps it waiting until the owner opens it. Then it does what it asks, as a click on a
// notification does while the application runs. When that cannot come (nobody is signed in,
// another account is, demonstration data are shown, the document could not be loaded) or "Mark as
// Paid" itself cannot be done (the bill or card is gone, the change was not saved), the window
// says why (`WindowNavigation::reminderNotice`); a click on the notification itself then just
// leaves the window as it is.
class ReminderHandOver : public QObject {
    Q_OBJECT
public:
    // Clicks that wait at most (the agent keeps no more for the application); the oldest go first.
    static constexpr qsizetype kMostWaiting = 20;

    // `currentAccount`: the local account key reminders are made for now (empty: nobody's).
    ReminderHandOver(AppModel& model, std::function<QString()> currentAccount, QObject* parent = nullptr);

    // A click on a reminder of `account` that leads to `route`.
    void add(QString account, NotificationRoute route);
    qsizetype waiting() const { return m_waiting.size(); }

    // What "Mark as Paid" of `key` ("bill:" or "card:" and an id) would mark in `document`: the
    // bill's or card's name; none when the document has no such record.
    static std::optional<QString> payableName(const model::AppData& document, const QString& key);

Q_SIGNALS:
    // A click was acted on or given up (tests wait for it).
    void settled();

private:
    struct Click {
        QString account;
        NotificationRoute route;
    };
    enum class Readiness { wait, ready, signedOut, otherAccount, notLoaded };

    Readiness readiness(const Click& click);
    // Acts on or gives up every click whose outcome is known now, in the order they came.
    void settle();
    // Settles at the event loop's next turn, once the change under way is complete.
    void scheduleSettle();
    void followStore();
    void refuse(const Click& click, Readiness why);
    static QCoro::Task<> act(QPointer<ReminderHandOver> self, Click click);
    static QCoro::Task<> settleAfter(QPointer<ReminderHandOver> self, platform::SharedTask<> load);

    AppModel& m_model;
    std::function<QString()> m_currentAccount;
    QList<Click> m_waiting;
    QPointer<DocumentView> m_followed;
    platform::SharedTask<> m_awaitedLoad;
    bool m_acting = false;
    bool m_settleQueued = false;
};

}  // namespace pennrook::app
