#pragma once

#include <QtCore/QString>

#include <optional>

namespace pennrook::platform {

// The running application's version, as its build recorded it: the short version ("1.4.2") and
// the build number. Either may be missing in a build that did not set it; callers leave out what
// is missing instead of sending an empty value.
struct AppVersionInfo {
    std::optional<QString> shortVersion;
    std::optional<QString> buildNumber;

    static AppVersionInfo current();
    bool operator==(const AppVersionInfo&) const = default;
};

}  // namespace pennrook::platform
