#pragma once

#include <QCoro/QCoroTask>
#include <QtTest/QTest>

#include <utility>

namespace testsupport {

// Runs a task to its end; the test's own event loop turns meanwhile.
template <class T>
T run(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}
inline void run(QCoro::Task<>&& task) { QCoro::waitFor(std::move(task)); }

// Waits until `done` holds, turning the event loop; generous, for a loaded machine.
template <class F>
bool eventually(F done, int ms = 15000)
{
    return QTest::qWaitFor(done, ms);
}

}  // namespace testsupport
