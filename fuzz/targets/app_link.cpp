// A link of the application's scheme, from the widgets or any program that opens a URL, as the
// application reads it: its parts, then the place they name. A link of another scheme has no parts;
// a place is one of the pages, or a card by id. The link a widget writes for a card opens that
// card, for any id without the characters a link gives a meaning of its own ("/", "?", "#", "%").

#include "FuzzSupport.h"

#include "app/AppLink.h"
#include "shared/SharedLinks.h"
#include "shared/WidgetContainer.h"

using namespace pennrook;

PENNROOK_FUZZ_TARGET(app_link)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString scheme = shared::sharedURLScheme();
    const QUrl url(text);
    const auto parts = app::appLinkParts(url, scheme);
    PENNROOK_FUZZ_CHECK(parts.has_value() == (!url.scheme().isEmpty() && url.scheme() == scheme));
    if (parts)
        if (const auto link = app::appLinkTarget(*parts))
            PENNROOK_FUZZ_CHECK((link->target == app::AppLink::Target::card) == !link->cardId.isEmpty());

    // The input as a card id.
    const auto cardLink = shared::cardWidgetLink(text);
    if (!cardLink || text.isEmpty() || text.contains(u'/') || text.contains(u'?') || text.contains(u'#') || text.contains(u'%'))
        return 0;
    const auto cardParts = app::appLinkParts(*cardLink, scheme);
    PENNROOK_FUZZ_CHECK(cardParts.has_value());
    const auto opened = app::appLinkTarget(*cardParts);
    PENNROOK_FUZZ_CHECK(opened && opened->target == app::AppLink::Target::card && opened->cardId == text);
    return 0;
}
