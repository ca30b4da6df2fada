#pragma once

#include "platform/Cancellation.h"
#include "platform/EndsWithApplication.h"
#include "server/ReplyBodies.h"

#include <QtCore/QByteArray>
#include <QtCore/QThread>
#include <QtNetwork/QNetworkRequest>

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace pennrook::server {

// A thread of its own with a network manager, for the requests that carry a whole document out or
// back (a push, a pull). The network layer reads an upload in pieces of 16 KiB, and asks each of
// them of the thread its manager lives on, then hands the reply's body over the same way: from the
// GUI thread's manager, a push of a few megabytes woke that thread several hundred times while it
// went out and came back, and an edit made meanwhile waited behind those turns. Here only the
// request and its outcome cross between the threads.
//
// Ended with its owner or with the application object, whichever comes first: the requests still
// out are then abandoned.
class NetworkThread : platform::EndsWithApplication {
public:
    NetworkThread();
    ~NetworkThread();

    struct Request {
        QNetworkRequest request;
        QByteArray method;
        std::optional<QByteArray> body;
        std::vector<QByteArray> pieces;  // the body in pieces, instead of `body`
        platform::CancellationToken cancellation;
    };
    class Awaiter;
    // Sends the request; the awaiting coroutine resumes on the GUI thread with its outcome.
    [[nodiscard]] Awaiter send(Request request);

private:
    struct Exchange;
    void start(std::shared_ptr<Exchange> exchange);
    static void finish(const std::shared_ptr<Exchange>& exchange, Exchanged outcome);
    void end();
    void endWithApplication() override { end(); }

    QThread m_thread;
    QObject* m_context = nullptr;  // lives on m_thread
    QNetworkAccessManager* m_network = nullptr;  // made and ended on m_thread
};

class NetworkThread::Awaiter {
public:
    Awaiter(NetworkThread* thread, std::shared_ptr<Exchange> exchange);
    bool await_ready() const noexcept { return false; }
    // Does not wait once the thread has ended: the request is then abandoned.
    bool await_suspend(std::coroutine_handle<> awaiting);
    Exchanged await_resume();

private:
    NetworkThread* m_thread;
    std::shared_ptr<Exchange> m_exchange;
};

}  // namespace pennrook::server
