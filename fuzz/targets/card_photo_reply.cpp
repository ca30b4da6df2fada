// The server's reply to a card photo's upload ("/api/card-art"): {"url": text}, or null. The address
// becomes the card's picture, which the app fetches, may send the session's token with, and may ask
// the server to delete. Whatever the server names, the picture is fetched only from the server
// itself or over https, never from a file or another scheme and never with a user name in it; the
// token goes only to the server's own card pictures; only a picture directly under the upload
// folder is ever deleted.

#include "FuzzSupport.h"
#include "platform/JsonReader.h"

#include "interface/CardPhoto.h"
#include "model/cards/CardArtAddress.h"
#include "model/cards/CardArtCatalog.h"
#include "server/APIError.h"

using namespace pennrook;
namespace cards = model::cards;

PENNROOK_FUZZ_TARGET(card_photo_reply)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const auto reply = platform::decodeJson<app::CardPhoto::UploadResponse>(fuzz::bytesOf(data, size));
    if (!reply) {
        PENNROOK_FUZZ_CHECK(!server::describeDecodingError(reply.error()).isEmpty());
        return 0;
    }
    if (!reply->url) return 0;
    const QString& source = *reply->url;
    for (const QUrl& server : {QUrl(QStringLiteral("http://127.0.0.1:8765")), QUrl(QStringLiteral("https://api.pennrook.app"))}) {
        const QString canonical = cards::canonicalArtURL(source, server).value_or(QUrl()).toString(QUrl::FullyEncoded);
        for (const QString& picture : {source, canonical}) {
            if (picture.isEmpty() || cards::isInlineArt(picture)) continue;
            if (const auto fetched = cards::artDownloadUrl(picture, server)) {
                PENNROOK_FUZZ_CHECK(fetched->isValid() && fetched->userInfo().isEmpty());
                const bool own = cards::isSameOrigin(*fetched, server);
                PENNROOK_FUZZ_CHECK(fetched->scheme() == u"https" || (own && fetched->scheme() == u"http"));
                if (cards::artCarriesToken(*fetched, server)) PENNROOK_FUZZ_CHECK(own);
            }
            if (const auto deletion = cards::artUploadDeletionPath(picture, server)) {
                PENNROOK_FUZZ_CHECK(deletion->startsWith(QLatin1String(cards::kArtPrefix)));
                PENNROOK_FUZZ_CHECK(!deletion->startsWith(QLatin1String(cards::kArtCatalogPrefix)));
                const QString name = deletion->mid(qsizetype(qstrlen(cards::kArtPrefix)));
                PENNROOK_FUZZ_CHECK(!name.isEmpty() && !name.contains(u'/') && name != u".." && name != u"." && !name.contains(u'%'));
            }
        }
    }
    return 0;
}
