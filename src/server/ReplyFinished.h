#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkReply>

#include <coroutine>
#include <memory>
#include <utility>

namespace pennrook::server {

// Resumes the awaiting coroutine once the reply finishes, or once it is destroyed unfinished (its
// network manager went away first), whichever comes first.
class ReplyFinished {
public:
    explicit ReplyFinished(QNetworkReply* reply) : m_reply(reply) {}
    bool await_ready() const noexcept { return !m_reply || m_reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        auto done = std::make_shared<bool>(false);
        auto resume = [awaiting, done] {
            if (std::exchange(*done, true)) return;
            awaiting.resume();
        };
        QObject::connect(m_reply, &QNetworkReply::finished, m_reply, resume);
        // Destroyed unfinished (its manager, and so its client, is going away): resume later, not
        // inside the destructors.
        QObject::connect(m_reply, &QObject::destroyed, QCoreApplication::instance(), resume, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}

private:
    QPointer<QNetworkReply> m_reply;
};

}  // namespace pennrook::server
