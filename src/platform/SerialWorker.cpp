#include "platform/SerialWorker.h"

#include "platform/SoftAssert.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

namespace pennrook::platform {

namespace {
// How long the work running on a worker whose waiting work is dropped may take to end at the exit.
constexpr unsigned long kSerialRunningWorkGraceMs = 150;
}  // namespace

SerialWorker::SerialWorker(const QString& name, AtExit atExit) : m_atExit(atExit)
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
    const bool leaving = m_atExit == AtExit::dropWaiting && endingForExit();
    if (leaving) m_dropping = true;
    QMetaObject::invokeMethod(m_context, [thread] { thread->quit(); }, Qt::QueuedConnection);
    if (leaving) {
        // The program ends at once after this: the thread and its context are left to it.
        if (!m_thread.wait(kSerialRunningWorkGraceMs)) {
            noteWorkLeftRunning();
            m_context = nullptr;
            return;
        }
    } else {
        m_thread.wait();
    }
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
        [this, job = std::move(job), resume, app] {
            // Dropped at the exit: nobody is left to resume.
            if (m_dropping) return;
            job();
            QMetaObject::invokeMethod(app, [resume] { resume.resume(); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

}  // namespace pennrook::platform
