#include "platform/SerialWorker.h"

#include "platform/SoftAssert.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

namespace pennrook::platform {

SerialWorker::SerialWorker(const QString& name)
{
    m_thread.setObjectName(name);
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
    joinApplicationEnd();
}

SerialWorker::~SerialWorker() { end(); }

void SerialWorker::end()
{
    leaveApplicationEnd();
    if (!m_context) return;
    // The quit request queues behind the work already sent, so that work runs to its end.
    QThread* thread = &m_thread;
    QMetaObject::invokeMethod(m_context, [thread] { thread->quit(); }, Qt::QueuedConnection);
    m_thread.wait();
    // The thread has stopped, so its context can be deleted from here.
    delete std::exchange(m_context, nullptr);
}

void SerialWorker::post(std::function<void()> job, std::coroutine_handle<> resume)
{
    QObject* app = QCoreApplication::instance();
    Q_ASSERT_X(app && QThread::currentThread() == app->thread(), "SerialWorker::run",
               "awaited from the GUI thread only");
    // Ended with the application object: nothing runs any more, and nobody is left to resume.
    PENNROOK_ASSERT(m_context, return);
    QMetaObject::invokeMethod(
        m_context,
        [job = std::move(job), resume, app] {
            job();
            QMetaObject::invokeMethod(app, [resume] { resume.resume(); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

}  // namespace pennrook::platform
