#include "platform/FifoAsyncLock.h"

#include <QtCore/QTimer>

namespace pennrook::platform {

FifoAsyncLock::Hold::Hold(Hold&& other) noexcept
    : m_state(std::move(other.m_state)), m_owns(std::exchange(other.m_owns, false))
{
}

FifoAsyncLock::Hold& FifoAsyncLock::Hold::operator=(Hold&& other) noexcept
{
    if (this != &other) {
        release();
        m_state = std::move(other.m_state);
        m_owns = std::exchange(other.m_owns, false);
    }
    return *this;
}

FifoAsyncLock::Hold::~Hold()
{
    release();
}

void FifoAsyncLock::Hold::release()
{
    if (!m_owns) return;
    m_owns = false;
    if (auto state = m_state.lock()) releaseState(*state);
    m_state.reset();
}

bool FifoAsyncLock::Awaiter::await_ready() noexcept
{
    // Queued waiters imply a held lock, so testing the flag alone keeps the order.
    if (m_state->locked) return false;
    m_state->locked = true;
    return true;
}

void FifoAsyncLock::Awaiter::await_suspend(std::coroutine_handle<> handle)
{
    m_waiter.handle = handle;
    m_state->waiters.push_back(&m_waiter);
}

FifoAsyncLock::Hold FifoAsyncLock::Awaiter::await_resume() noexcept
{
    if (m_waiter.abandoned) return Hold();
    return Hold(m_state);
}

FifoAsyncLock::~FifoAsyncLock()
{
    // Nobody can hand the lock on any more: let each waiter run to its own check and stop.
    auto waiters = std::move(m_state->waiters);
    m_state->waiters.clear();
    m_state->locked = false;
    for (Waiter* w : waiters) {
        w->abandoned = true;
        resumeLater(w->handle);
    }
}

std::vector<const char*> FifoAsyncLock::waiterLabels() const
{
    std::vector<const char*> labels;
    for (const Waiter* w : m_state->waiters) labels.push_back(w->label);
    return labels;
}

void FifoAsyncLock::releaseState(State& state)
{
    if (state.waiters.empty()) {
        state.locked = false;
        return;
    }
    // The flag stays set through the hand-over: the resumed waiter is the new holder.
    Waiter* next = state.waiters.front();
    state.waiters.pop_front();
    resumeLater(next->handle);
}

void FifoAsyncLock::resumeLater(std::coroutine_handle<> handle)
{
    QTimer::singleShot(0, [handle] { handle.resume(); });
}

}  // namespace pennrook::platform
