/*
 * Holds one waiting route in a process-wide object; storing comes before signalling because a
 * directly connected receiver may call take() inside the emit.
 */
#include "interface/NotificationRoute.h"

namespace pennrook::app {

PendingRoute& PendingRoute::shared()
{
    static PendingRoute* slot = new PendingRoute;  // lives as long as the process
    return *slot;
}

void PendingRoute::handOver(NotificationRoute route)
{
    m_route = std::move(route);
    Q_EMIT openNotifications();
}

std::optional<NotificationRoute> PendingRoute::take() { return std::exchange(m_route, std::nullopt); }

}  // namespace pennrook::app

#include "moc_NotificationRoute.cpp"
