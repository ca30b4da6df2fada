#pragma once

#include <QtCore/QObject>

#include <atomic>
#include <functional>
#include <memory>

namespace pennrook::platform {

// The failure of an operation that was cancelled or whose result became stale while it waited.
// A value, like every other failure: callers see it in their std::expected and usually end quietly.
struct Cancelled {
    bool operator==(const Cancelled&) const = default;
};

namespace detail {

// Shared between a source and its tokens. The flag may be read from any thread; `cancelled` is
// emitted on the thread that cancels, and receivers connect queued, so a cancellation never runs
// someone else's code inside the caller of cancel().
class CancelState : public QObject {
    Q_OBJECT
public:
    bool isCancelled() const { return m_cancelled.load(std::memory_order_acquire); }
    // True for the one call that flipped the flag.
    bool cancel();

Q_SIGNALS:
    void cancelled();

private:
    std::atomic<bool> m_cancelled{false};
};

}  // namespace detail

// Read side of a cancellation: handed to the work that should stop. A default token is never
// cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    bool isCancelled() const { return m_state && m_state->isCancelled(); }
    bool canBeCancelled() const { return bool(m_state); }

    // Runs `fn` in `context`'s thread, queued, once the token is cancelled (at once, still queued,
    // when it already is). The connection ends with `context`; the returned connection may be
    // disconnected earlier.
    QMetaObject::Connection onCancel(QObject* context, std::function<void()> fn) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : m_state(std::move(state)) {}
    std::shared_ptr<detail::CancelState> m_state;
};

// Owner side: whoever started the work keeps the source and cancels through it. Copies share one
// state. Cancelling is idempotent and may happen on any thread.
class CancellationSource {
public:
    CancellationSource();

    void cancel() const { m_state->cancel(); }
    bool isCancelled() const { return m_state->isCancelled(); }
    CancellationToken token() const { return CancellationToken(m_state); }

    bool operator==(const CancellationSource& other) const { return m_state == other.m_state; }

private:
    std::shared_ptr<detail::CancelState> m_state;
};

}  // namespace pennrook::platform
