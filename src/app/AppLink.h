#pragma once

#include "interface/NotificationRoute.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <optional>

namespace pennrook::app {

// Where a link of the application's URL scheme leads. Links come from outside the application (the
// widgets, any program that opens a URL), so they only ever name a place to show.
struct AppLink {
    enum class Target { add, bills, budget, spending, dashboard, cards, card };
    Target target = Target::cards;
    QString cardId;  // with `card`
    bool operator==(const AppLink&) const = default;
};

// The link's parts: its decoded path parts, with the host in front unless the host is the neutral
// "open". None when the link is not of `scheme` (compared exactly): such a link is not ours at all.
std::optional<QStringList> appLinkParts(const QUrl& url, const QString& scheme);

// The place the parts name; none for no parts, an empty first part or an unknown one. Parts after
// the ones that count are ignored.
std::optional<AppLink> appLinkTarget(const QStringList& parts);

// The route that shows the link's place, so that a link opens as a notification's click does (the
// cards page is the card route of no card).
NotificationRoute appLinkRoute(const AppLink& link);

}  // namespace pennrook::app
