#pragma once

#include <atomic>

namespace pennrook::platform {

// Named stretches of work that a benchmark times, to say where one commit or one start-up spends
// its time on each thread. Nothing is recorded until a hook is installed; until then a scope costs
// one atomic read. The hook is called on the thread that runs the scope, at its start and its end.
class PhaseProbe {
public:
    using Hook = void (*)(const char* phase, bool begin);

    // Installs `hook` for the whole process (none to remove it).
    static void install(Hook hook) { s_hook.store(hook, std::memory_order_release); }
    // Whether a hook is installed: work done only to be timed (waiting for a display to finish
    // what it was sent) is done only then.
    static bool installed() { return s_hook.load(std::memory_order_acquire) != nullptr; }

    class Scope {
    public:
        explicit Scope(const char* phase) : m_phase(phase), m_hook(s_hook.load(std::memory_order_acquire))
        {
            if (m_hook) m_hook(m_phase, true);
        }
        ~Scope()
        {
            if (m_hook) m_hook(m_phase, false);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const char* m_phase;
        Hook m_hook;
    };

private:
    static inline std::atomic<Hook> s_hook{nullptr};
};

}  // namespace pennrook::platform
