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

// What the desktop asks the application to open, kept until it can act: a click on one of the
// agent's reminders, a click on a notification of the application's own, and a link of the
// application's scheme (from a widget, another start of the program or any program that opens a
// URL). Every one of them takes this one path, however it arrived.
//
// The agent starts the application for a click, and the desktop starts it for a link, so either
// usually arrives before the session has been checked, the account's document loaded and the lock
// opened; acted on then, a link would find no page to show and "Mark as Paid" would change nothing
// while the agent had already withdrawn the reminder. It waits until an account is signed in here
// (for a reminder: the account it was made for), its document loaded (the cache and the first
// pull, so what another device changed meanwhile is there) and editing allowed: the lock keeps it
// waiting until the owner opens it. Then it does what it asks, as a route does. When that cannot
// come (nobody is signed in, another account is, demonstration data are shown to a reminder, the
// document could not be loaded) or "Mark as Paid" itself cannot be done (the bill or card is gone,
// the change was not saved), the window says why (`WindowNavigation::reminderNotice`); a link or a
// click on the notification itself then just leaves the window as it is, on the sign-in view or
// the account shown.
class OpeningHandOver : public QObject {
    Q_OBJECT
public:
    // Openings that wait at most (the agent keeps no more for the application); the oldest go first.
    static constexpr qsizetype kMostWaiting = 20;

    // `currentAccount`: the local account key reminders are made for now (empty: nobody's).
    OpeningHandOver(AppModel& model, std::function<QString()> currentAccount, QObject* parent = nullptr);

    // Something to open that leads to `route`: a reminder's click names the `account` it was made
    // for; a link or a notification of the application names none (whoever is signed in). Acts at
    // once when it can and nothing waits before it.
    void add(std::optional<QString> account, NotificationRoute route);
    // A link's place, for whoever is signed in: the window came to the front when it arrived.
    void addLink(NotificationRoute route);
    qsizetype waiting() const { return m_waiting.size(); }

    // What "Mark as Paid" of `key` ("bill:" or "card:" and an id) would mark in `document`: the
    // bill's or card's name; none when the document has no such record.
    static std::optional<QString> payableName(const model::AppData& document, const QString& key);

Q_SIGNALS:
    // An opening was acted on or given up (tests wait for it).
    void settled();

private:
    struct Click {
        std::optional<QString> account;  // none: for whoever is signed in
        NotificationRoute route;
        bool raised = false;  // the window came to the front when it arrived
    };
    void append(Click click);
    enum class Readiness { wait, ready, signedOut, otherAccount, notLoaded };

    Readiness readiness(const Click& click);
    // Acts on or gives up every click whose outcome is known now, in the order they came.
    void settle();
    // Settles at the event loop's next turn, once the change under way is complete.
    void scheduleSettle();
    void followStore();
    void refuse(const Click& click, Readiness why);
    static QCoro::Task<> act(QPointer<OpeningHandOver> self, Click click);
    static QCoro::Task<> settleAfter(QPointer<OpeningHandOver> self, platform::SharedTask<> load);

    AppModel& m_model;
    std::function<QString()> m_currentAccount;
    QList<Click> m_waiting;
    QPointer<DocumentView> m_followed;
    platform::SharedTask<> m_awaitedLoad;
    bool m_acting = false;
    bool m_settleQueued = false;
};

}  // namespace pennrook::app
