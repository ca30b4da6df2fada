#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>

#include <chrono>
#include <string>

namespace testsupport {

// What the process did while nobody touched it: the layout passes, paints and timer ticks its
// objects received, and the processor time it used. A window left alone must receive no layout pass
// and no paint; a timer may tick now and then (a clock, a poll), never as an animation's frames do.
// Counting events holds on a busy machine, where processor time alone would say little.
struct IdleReport {
    std::chrono::milliseconds window{};
    int layoutPasses = 0;
    int paints = 0;
    // The ticks of the busiest timer, and every receiver of an event counted, by class and name.
    int busiestTimerTicks = 0;
    QMap<QString, int> receivers;
    std::chrono::microseconds cpu{};

    bool quiet() const;
    std::string describe() const;
};

// Watches the process for `window` while the event loop runs.
IdleReport watchIdle(std::chrono::milliseconds window);

// Lets what was started run to its end (an opening animation, a fade) and then watches: the first
// quiet window is returned, else the last one once `settle` has passed.
IdleReport idleAfterSettling(std::chrono::milliseconds window = std::chrono::milliseconds(150),
                             std::chrono::milliseconds settle = std::chrono::milliseconds(3000));

}  // namespace testsupport
