#include "platform/Cancellation.h"

namespace pennrook::platform {

namespace detail {

bool CancelState::cancel()
{
    bool expected = false;
    if (!m_cancelled.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) return false;
    Q_EMIT cancelled();
    return true;
}

}  // namespace detail

CancellationSource::CancellationSource() : m_state(std::make_shared<detail::CancelState>()) {}

QMetaObject::Connection CancellationToken::onCancel(QObject* context, std::function<void()> fn) const
{
    if (!m_state) return {};
    // Connected first, checked second, so a cancel on another thread in between is never missed;
    // the once-flag keeps `fn` from running twice when both paths see it.
    auto once = std::make_shared<std::atomic<bool>>(false);
    auto runOnce = [once, fn = std::move(fn)] {
        if (!once->exchange(true)) fn();
    };
    auto connection =
        QObject::connect(m_state.get(), &detail::CancelState::cancelled, context, runOnce, Qt::QueuedConnection);
    if (m_state->isCancelled()) QMetaObject::invokeMethod(context, runOnce, Qt::QueuedConnection);
    return connection;
}

}  // namespace pennrook::platform

#include "moc_Cancellation.cpp"
