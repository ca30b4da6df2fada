/*
 * Measures how busy the process is while its event loop runs with no input from the probe. An
 * event filter on the application counts layout, paint and timer events for one window of time,
 * and the processor clock is read at both ends. The resulting report judges itself with quiet(),
 * and settling repeats whole windows until one is quiet or the time is up.
 */
#include "support/IdleProbe.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEvent>
#include <QtCore/QHash>
#include <QtCore/QTimerEvent>
#include <QtTest/QTest>

#include <algorithm>
#include <ctime>

namespace testsupport {

namespace {

// Time used by all threads of the process together, cut to whole microseconds.
std::chrono::microseconds processCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::nanoseconds(t.tv_nsec));
}

// Gives, for example, QLabel "clock" in QWidget "bar", going no further up than the direct parent.
// The name is built while the event is delivered, since the object may be gone when the report is
// read.
QString receiverName(const QObject* o)
{
    QString name = QString::fromLatin1(o->metaObject()->className());
    if (!o->objectName().isEmpty()) name += u" \"" + o->objectName() + u'"';
    if (const QObject* parent = o->parent()) {
        name += u" in " + QString::fromLatin1(parent->metaObject()->className());
        if (!parent->objectName().isEmpty()) name += u" \"" + parent->objectName() + u'"';
    }
    return name;
}

class IdleCounter : public QObject {
public:
    IdleReport report;
    // Keyed by receiver and timer number, so two timers of one object don't add up to a busy one.
    QHash<QPair<const QObject*, int>, int> ticks;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::LayoutRequest:
            ++report.layoutPasses;
            break;
        case QEvent::Paint:
        case QEvent::UpdateRequest:
            ++report.paints;
            break;
        case QEvent::Timer: {
            const int n = ++ticks[{watched, static_cast<QTimerEvent*>(event)->timerId()}];
            report.busiestTimerTicks = std::max(report.busiestTimerTicks, n);
            // A first tick counts towards the busiest timer but isn't listed by receiver. A timer
            // that ticks five times is therefore listed with 4.
            if (n < 2) return false;
            break;
        }
        default:
            return false;
        }
        ++report.receivers[QString::fromLatin1(QEvent::staticMetaObject.enumerator(QEvent::staticMetaObject.indexOfEnumerator("Type"))
                                                   .valueToKey(event->type())) +
                           u" → " + receiverName(watched)];
        // False lets the event go on to its receiver, so watching doesn't change what the program
        // does.
        return false;
    }
};

}  // namespace

bool IdleReport::quiet() const
{
    // A timer may tick once in the window (a clock, a poll); frames of an animation tick many times.
    // Processor time beyond half the window is a loop, however the machine is loaded.
    return layoutPasses == 0 && paints == 0 && busiestTimerTicks < 2 && cpu < window / 2;
}

std::string IdleReport::describe() const
{
    QString text = QStringLiteral("over %1 ms: %2 layout passes, %3 paints, busiest timer %4 ticks, %5 ms of processor time")
                       .arg(window.count())
                       .arg(layoutPasses)
                       .arg(paints)
                       .arg(busiestTimerTicks)
                       .arg(double(cpu.count()) / 1000.0, 0, 'f', 1);
    // The map is ordered by name, so its pairs are turned round to sort by count; the eight
    // largest are printed.
    QList<QPair<int, QString>> busiest;
    for (auto it = receivers.cbegin(); it != receivers.cend(); ++it) busiest.append({it.value(), it.key()});
    std::sort(busiest.begin(), busiest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (qsizetype i = 0; i < std::min<qsizetype>(busiest.size(), 8); ++i)
        text += QStringLiteral("\n  %1 × %2").arg(busiest[i].first).arg(busiest[i].second);
    return text.toStdString();
}

IdleReport watchIdle(std::chrono::milliseconds window)
{
    IdleCounter counter;
    counter.report.window = window;
    // The counter lives on this stack frame, so the filter comes off again before the return.
    QCoreApplication::instance()->installEventFilter(&counter);
    const std::chrono::microseconds cpuBefore = processCpu();
    QTest::qWait(int(window.count()));
    counter.report.cpu = processCpu() - cpuBefore;
    QCoreApplication::instance()->removeEventFilter(&counter);
    return counter.report;
}

IdleReport idleAfterSettling(std::chrono::milliseconds window, std::chrono::milliseconds settle)
{
    QElapsedTimer since;
    since.start();
    // Each round starts from zero, so an animation in an earlier window doesn't spoil a later one.
    // The limit is checked only between windows: with 150 and 3000 ms, a window begun at 2950
    // still runs to about 3100.
    IdleReport report = watchIdle(window);
    while (!report.quiet() && since.elapsed() < settle.count()) report = watchIdle(window);
    return report;
}

}  // namespace testsupport
