#pragma once

#include <QtCore/QTimeZone>

namespace pennrook::platform {

// The system's time zone, as QTimeZone::systemTimeZone() makes it, made again only when what it is
// made from changes: the TZ variable (looked at on every call), or the zone files (/etc/localtime,
// as a link and as the file it names, and /etc/timezone; looked at once a second at most, so a
// change there is seen within a second). Making the zone reads those files and finds the zone's
// rules, some 12 µs a call; the kept zone costs a read of the variable. Kept per thread, so that
// threads never wait for each other here.
QTimeZone systemTimeZone();

}  // namespace pennrook::platform
