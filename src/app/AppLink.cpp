/*
 * Takes a link from URL to route in three steps: the URL becomes parts, the parts a place, and the
 * place a notification route. The functions keep no state.
 */
#include "app/AppLink.h"

namespace pennrook::app {

std::optional<QStringList> appLinkParts(const QUrl& url, const QString& scheme)
{
    // `QUrl` gives the scheme in lower case, so `scheme` must be lower case to match.
    if (url.scheme().isEmpty() || url.scheme() != scheme) return std::nullopt;
    QStringList parts;
    const QString path = url.path(QUrl::FullyDecoded);
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) parts.append(part);
    const QString host = url.host(QUrl::FullyDecoded);
    if (host != u"open") parts.prepend(host);
    return parts;
}

std::optional<AppLink> appLinkTarget(const QStringList& parts)
{
    using Target = AppLink::Target;
    if (parts.isEmpty()) return std::nullopt;
    const QString& first = parts.constFirst();
    if (first == u"add") return AppLink{Target::add, {}};
    if (first == u"bills") return AppLink{Target::bills, {}};
    if (first == u"budget") return AppLink{Target::budget, {}};
    if (first == u"spending") return AppLink{Target::spending, {}};
    if (first == u"dashboard") return AppLink{Target::dashboard, {}};
    if (first == u"cards") return AppLink{Target::cards, {}};
    // "card" without an id falls back to the cards page.
    if (first == u"card") return parts.size() > 1 ? AppLink{Target::card, parts.at(1)} : AppLink{Target::cards, {}};
    return std::nullopt;
}

NotificationRoute appLinkRoute(const AppLink& link)
{
    using Kind = NotificationRoute::Kind;
    switch (link.target) {
    case AppLink::Target::add: return {Kind::addEntry, {}};
    case AppLink::Target::bills: return {Kind::bills, {}};
    case AppLink::Target::budget: return {Kind::budget, {}};
    case AppLink::Target::spending: return {Kind::spending, {}};
    case AppLink::Target::dashboard: return {Kind::dashboard, {}};
    case AppLink::Target::cards: return {Kind::card, {}};
    case AppLink::Target::card: return {Kind::card, link.cardId};
    }
    return {Kind::card, {}};
}

}  // namespace pennrook::app
