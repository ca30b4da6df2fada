#include "server/NetworkThread.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkAccessManager>

#include <optional>
#include <utility>

namespace pennrook::server {

struct NetworkThread::Exchange {
    Request request;
    std::coroutine_handle<> awaiting;
    QMetaObject::Connection cancelled;
    // The network thread's, until the outcome is handed over.
    QPointer<QNetworkReply> reply;
    std::optional<ArrivingBody> arriving;
    bool abortedByCaller = false;
    bool done = false;
    // Written on the network thread before the awaiting coroutine resumes, and read after.
    Exchanged outcome = Exchanged::abandonedOne();
};

// On the network thread: the first outcome holds, and the awaiting coroutine resumes with it on the
// GUI thread.
void NetworkThread::finish(const std::shared_ptr<Exchange>& exchange, Exchanged outcome)
{
    if (std::exchange(exchange->done, true)) return;
    exchange->outcome = std::move(outcome);
    exchange->arriving.reset();
    // Without the application object nobody is left to resume.
    if (QObject* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [exchange] { exchange->awaiting.resume(); }, Qt::QueuedConnection);
}

NetworkThread::NetworkThread()
{
    m_thread.setObjectName(QStringLiteral("network"));
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
    joinApplicationEnd();
}

NetworkThread::~NetworkThread() { end(); }

void NetworkThread::end()
{
    leaveApplicationEnd();
    if (!m_context) return;
    // The manager goes on its own thread, and with it the replies still out (their requests are
    // abandoned); then the thread stops.
    QThread* thread = &m_thread;
    QMetaObject::invokeMethod(
        m_context,
        [this, thread] {
            delete std::exchange(m_network, nullptr);
            thread->quit();
        },
        Qt::QueuedConnection);
    m_thread.wait();
    delete std::exchange(m_context, nullptr);
}

NetworkThread::Awaiter NetworkThread::send(Request request)
{
    auto exchange = std::make_shared<Exchange>();
    exchange->request = std::move(request);
    return Awaiter(this, std::move(exchange));
}

void NetworkThread::start(std::shared_ptr<Exchange> exchange)
{
    // A cancellation reaches the thread as a turn of its own, before the request leaves when it came
    // first.
    if (exchange->request.cancellation.canBeCancelled()) {
        std::weak_ptr<Exchange> weak = exchange;
        exchange->cancelled = exchange->request.cancellation.onCancel(m_context, [weak] {
            const auto cancelled = weak.lock();
            if (!cancelled || cancelled->done) return;
            cancelled->abortedByCaller = true;
            if (cancelled->reply) cancelled->reply->abort();
        });
    }
    QMetaObject::invokeMethod(
        m_context,
        [this, exchange = std::move(exchange)] {
            QNetworkRequest& request = exchange->request.request;
            if (exchange->abortedByCaller) {
                Exchanged cancelled;
                cancelled.abortedByCaller = true;
                cancelled.error = QNetworkReply::OperationCanceledError;
                cancelled.errorString = QStringLiteral("Operation canceled");
                cancelled.url = request.url();
                finish(exchange, std::move(cancelled));
                return;
            }
            if (!m_network) {
                m_network = new QNetworkAccessManager;
                // As the client's own manager: a token never follows a redirect to another origin.
                m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
            }
            const QByteArray& method = exchange->request.method;
            QNetworkReply* reply = nullptr;
            if (!exchange->request.pieces.empty()) {
                auto* pieces = new BodyPieces(std::move(exchange->request.pieces));
                request.setHeader(QNetworkRequest::ContentLengthHeader, pieces->size());
                reply = method == "POST"  ? m_network->post(request, pieces)
                        : method == "PUT" ? m_network->put(request, pieces)
                                          : m_network->sendCustomRequest(request, method, pieces);
                // Read until the reply is done, and gone with it.
                pieces->setParent(reply);
            } else if (const auto& body = exchange->request.body) {
                reply = method == "POST"  ? m_network->post(request, *body)
                        : method == "PUT" ? m_network->put(request, *body)
                                          : m_network->sendCustomRequest(request, method, *body);
            } else {
                reply = method == "GET" ? m_network->get(request) : m_network->sendCustomRequest(request, method);
            }
            exchange->reply = reply;
            exchange->arriving.emplace(reply);
            QObject::connect(reply, &QNetworkReply::finished, reply, [exchange, reply] {
                finish(exchange, exchangedOf(*reply, *exchange->arriving, exchange->abortedByCaller));
                reply->deleteLater();
            });
            // Gone unfinished: its manager was ended.
            QObject::connect(reply, &QObject::destroyed, m_context, [exchange] { finish(exchange, Exchanged::abandonedOne()); });
        },
        Qt::QueuedConnection);
}

NetworkThread::Awaiter::Awaiter(NetworkThread* thread, std::shared_ptr<Exchange> exchange)
    : m_thread(thread), m_exchange(std::move(exchange))
{
}

bool NetworkThread::Awaiter::await_suspend(std::coroutine_handle<> awaiting)
{
    if (!m_thread->m_context) return false;
    m_exchange->awaiting = awaiting;
    m_thread->start(m_exchange);
    return true;
}

Exchanged NetworkThread::Awaiter::await_resume()
{
    QObject::disconnect(m_exchange->cancelled);
    return std::move(m_exchange->outcome);
}

}  // namespace pennrook::server
