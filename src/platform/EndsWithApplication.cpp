#include "platform/EndsWithApplication.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace pennrook::platform {

namespace {

// Never destroyed, so that an owner that is itself a static can still leave at the program's end.
struct Members {
    std::mutex mutex;
    std::vector<EndsWithApplication*> list;
    bool routineAdded = false;
};

std::atomic<bool> exiting{false};
std::atomic<bool> workLeftRunning{false};

Members& members()
{
    static auto* m = new Members;
    return *m;
}

void endMembers()
{
    std::vector<EndsWithApplication*> ending;
    {
        Members& m = members();
        const std::lock_guard lock(m.mutex);
        ending = std::exchange(m.list, {});
        // The next application object, if the process makes one, gets the routine anew.
        m.routineAdded = false;
    }
    // The most recent first: a later owner may hand work to an earlier one's threads.
    for (auto it = ending.rbegin(); it != ending.rend(); ++it) (*it)->endWithApplication();
}

}  // namespace

bool endApplicationWorkForExit()
{
    exiting.store(true);
    endMembers();
    return workLeftRunning.load();
}

bool endingForExit() { return exiting.load(); }

void noteWorkLeftRunning() { workLeftRunning.store(true); }

void EndsWithApplication::joinApplicationEnd()
{
    Members& m = members();
    const std::lock_guard lock(m.mutex);
    if (std::find(m.list.begin(), m.list.end(), this) == m.list.end()) m.list.push_back(this);
    if (!m.routineAdded) {
        m.routineAdded = true;
        qAddPostRoutine(endMembers);
    }
}

void EndsWithApplication::leaveApplicationEnd()
{
    Members& m = members();
    const std::lock_guard lock(m.mutex);
    std::erase(m.list, this);
}

}  // namespace pennrook::platform
