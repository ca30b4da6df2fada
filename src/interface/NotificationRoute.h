#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace pennrook::app {

// A place in the application named from outside the current screen: a tapped reminder, the answer
// of the first-step question, a page that opens one card.
struct NotificationRoute {
    enum class Kind {
        card,          // payload: card id
        installment,   // payload: installment id
        markPaid,      // payload: "card:" or "bill:" and an id
        notifications,
        adminAlerts,
        bills,
        budget,
        spending,
        addEntry,
        dashboard,
        rewards,
        inbox,
        scanReceipt,
        addCard,
        addAsset,
    };
    Kind kind = Kind::bills;
    QString payload;
    // With `markPaid` on a card: the day key of the due the reminder was made for; empty when it
    // names none (its statement due next is marked then).
    QString due{};

    bool operator==(const NotificationRoute&) const = default;
};

// The one slot through which routes reach the main window: a writer replaces what waits there and
// posts `openNotifications`; the main window takes the route (read and cleared in one step) on
// that signal and each time it comes on screen. GUI thread only.
class PendingRoute : public QObject {
    Q_OBJECT
public:
    static PendingRoute& shared();

    // Replaces the waiting route (the one before is dropped unopened), then posts.
    void handOver(NotificationRoute route);
    std::optional<NotificationRoute> take();
    bool isEmpty() const { return !m_route.has_value(); }

Q_SIGNALS:
    // "pennrookOpenNotifications": a route may be waiting.
    void openNotifications();

private:
    std::optional<NotificationRoute> m_route;
};

}  // namespace pennrook::app
