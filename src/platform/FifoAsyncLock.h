#pragma once

#include <coroutine>
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace pennrook::platform {

// An asynchronous mutex for coroutines on one thread (the GUI thread): it serialises sequences that
// read state, suspend (file write, network answer, work on another thread) and write the state back.
//
//   auto hold = co_await lock.acquire();
//   if (!hold.owns()) co_return;          // the lock was destroyed while we waited
//   ...                                   // read, suspend, write
//   hold.release();                       // or let `hold` go out of scope
//
// Fairness is strict first-in, first-out: taking a free lock never suspends; releasing hands the
// lock to the oldest waiter without freeing it in between, so a task that asks at that moment
// queues behind the waiters (no barging). The waiter is resumed through the event loop, never from
// inside `release()`, so a holder's release never runs the next holder's code on its own stack.
//
// Not re-entrant; not a thread lock. Every call happens on the thread that owns the lock.
class FifoAsyncLock {
    struct Waiter {
        std::coroutine_handle<> handle;
        const char* label = nullptr;
        bool abandoned = false;
    };
    struct State {
        bool locked = false;
        std::deque<Waiter*> waiters;
    };

public:
    // Proof of holding the lock. Move-only; releases once, on `release()` or destruction. A hold
    // outliving its lock is inert.
    class Hold {
    public:
        Hold() = default;
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

        // False for a waiter whose lock was destroyed before it got its turn.
        bool owns() const { return m_owns; }
        explicit operator bool() const { return m_owns; }
        void release();

    private:
        friend class FifoAsyncLock;
        explicit Hold(std::weak_ptr<State> state) : m_state(std::move(state)), m_owns(true) {}
        std::weak_ptr<State> m_state;
        bool m_owns = false;
    };

    class Awaiter {
    public:
        bool await_ready() noexcept;
        void await_suspend(std::coroutine_handle<> handle);
        Hold await_resume() noexcept;

    private:
        friend class FifoAsyncLock;
        explicit Awaiter(std::shared_ptr<State> state, const char* label) : m_state(std::move(state))
        {
            m_waiter.label = label;
        }
        std::shared_ptr<State> m_state;
        Waiter m_waiter;
    };

    FifoAsyncLock() = default;
    // Waiters still queued are resumed (through the event loop) with a hold that does not own.
    ~FifoAsyncLock();
    FifoAsyncLock(const FifoAsyncLock&) = delete;
    FifoAsyncLock& operator=(const FifoAsyncLock&) = delete;

    // `label` names the waiting site for diagnostics (shown by `waiterLabels`).
    [[nodiscard]] Awaiter acquire(const char* label = "acquire()") { return Awaiter(m_state, label); }

    // True while someone holds the lock, including the hand-over to the next waiter.
    bool isLocked() const { return m_state->locked; }
    std::size_t waiterCount() const { return m_state->waiters.size(); }
    // The labels of the waiters, oldest first.
    std::vector<const char*> waiterLabels() const;

private:
    static void releaseState(State& state);
    static void resumeLater(std::coroutine_handle<> handle);

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace pennrook::platform
