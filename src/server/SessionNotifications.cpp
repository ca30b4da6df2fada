#include "server/SessionNotifications.h"

namespace pennrook::server {

SessionNotifications& SessionNotifications::shared()
{
    static SessionNotifications* const instance = new SessionNotifications;  // lives as long as the process
    return *instance;
}

}  // namespace pennrook::server

#include "moc_SessionNotifications.cpp"
