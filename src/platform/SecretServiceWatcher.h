#pragma once

#include <QtCore/QObject>

#include <functional>
#include <memory>
#include <mutex>

class QDBusConnection;

namespace pennrook::platform {

// Hears, on the session bus, every sign that an item of the Secret Service may have changed: the
// collections' ItemCreated, ItemChanged and ItemDeleted (of any collection: items are looked up in
// all of them), the service's collection signals, and the service leaving the bus or arriving on
// it. Each one calls the callback; what changed is not looked at, since finding out would cost the
// very call the callback's owner wants to avoid.
//
// Lives on the application's main thread (signals arrive through its event loop). `stop` may be
// called from any thread: the callback is not called once it returns.
class SecretServiceWatcher : public QObject {
    Q_OBJECT
public:
    explicit SecretServiceWatcher(std::function<void()> onChange);

    // Subscribes on `bus`; false when the bus refused. Returns after the bus has taken the
    // subscriptions, so no change made after it is missed.
    bool start(const QDBusConnection& bus);
    void stop();

private Q_SLOTS:
    void changed();

private:
    std::mutex m_mutex;
    std::function<void()> m_onChange;
};

}  // namespace pennrook::platform
