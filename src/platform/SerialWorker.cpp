#include "platform/SerialWorker.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

namespace pennrook::platform {

SerialWorker::SerialWorker(const QString& name)
{
    m_thread.setObjectName(name);
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

SerialWorker::~SerialWorker()
{
    // The quit request queues behind the work already sent, so that work runs to its end.
    QThread* thread = &m_thread;
    QMetaObject::invokeMethod(m_context, [thread] { thread->quit(); }, Qt::QueuedConnection);
    m_thread.wait();
    // The thread has stopped, so its context can be deleted from here.
    delete m_context;
}

void SerialWorker::post(std::function<void()> job, std::coroutine_handle<> resume)
{
    QObject* app = QCoreApplication::instance();
    Q_ASSERT_X(app && QThread::currentThread() == app->thread(), "SerialWorker::run",
               "awaited from the GUI thread only");
    QMetaObject::invokeMethod(
        m_context,
        [job = std::move(job), resume, app] {
            job();
            QMetaObject::invokeMethod(app, [resume] { resume.resume(); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

}  // namespace pennrook::platform
