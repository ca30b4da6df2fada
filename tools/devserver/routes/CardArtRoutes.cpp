#include "CardArtRender.h"
#include "DevServer.h"
#include "Households.h"
#include "Messages.h"

#include <QtCore/QBuffer>
#include <QtCore/QHash>
#include <QtGui/QImageReader>
#include <boost/json/array.hpp>

#include <boost/json/object.hpp>

// Card pictures: the catalogue (our own generic designs, drawn on first request and kept in memory)
// and the pictures users upload for their own cards.
//
//   GET    /api/card-art/catalog/<file>          the catalogue picture (PNG)
//   GET    /api/card-art/catalog/thumbs/<name>   its thumbnail (WebP)
//   POST   /api/card-art  (image/jpeg body)      -> {url: "/api/card-art/<name>.jpg"}
//   GET    /api/card-art/<name>                  an upload, for its owner and the owner's partner
//   DELETE /api/card-art/<name>                  an upload, by the account that made it only
namespace devserver {
namespace {

constexpr qsizetype kMaxUploadBytes = 2 * 1024 * 1024;
// Far beyond the app's card photos (1200 pixels wide), and small enough that decoding one stays
// cheap: a 2 MiB JPEG can announce a picture that would take gigabytes to decode.
constexpr int kMaxUploadSide = 4096;

// A file name as the server hands them out: letters, digits, ".", "_" and "-", not starting with ".".
bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name.size() > 200 || name.startsWith(u'.')) return false;
    for (QChar c : name) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                        c == u'.' || c == u'_' || c == u'-';
        if (!ok) return false;
    }
    return true;
}

QHttpServerResponse bytesReply(const QByteArray& mime, const QByteArray& bytes)
{
    QHttpServerResponse response(mime, bytes);
    // A browser that reached a picture must take it as the type given, never guess HTML from it.
    response.setHeader(QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff"));
    return response;
}

class Catalogue {
public:
    Catalogue()
    {
        for (const QString& file : cardart::catalogueFiles()) {
            m_files.insert(file, true);
            m_thumbs.insert(cardart::thumbnailName(file), file);
        }
    }
    std::optional<QByteArray> picture(const QString& file)
    {
        if (!m_files.contains(file)) return std::nullopt;
        auto& slot = m_pictures[file];
        if (slot.isEmpty()) slot = cardart::pictureBytes(file);
        return slot;
    }
    std::optional<QByteArray> thumbnail(const QString& name)
    {
        const auto file = m_thumbs.constFind(name);
        if (file == m_thumbs.constEnd()) return std::nullopt;
        auto& slot = m_thumbnailBytes[name];
        if (slot.isEmpty()) {
            const auto bytes = cardart::thumbnailBytes(*file);
            if (!bytes) return std::nullopt;
            slot = *bytes;
        }
        return slot;
    }

private:
    QHash<QString, bool> m_files;
    QHash<QString, QString> m_thumbs;
    QHash<QString, QByteArray> m_pictures;
    QHash<QString, QByteArray> m_thumbnailBytes;
};

bool looksLikeJpeg(const QByteArray& bytes)
{
    return bytes.size() > 3 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xD8 && quint8(bytes[2]) == 0xFF;
}

// Why `bytes` is not a picture to keep: a JPEG only, decoded whole (three magic bytes prove
// nothing about what follows them), within the size a card photo could have.
std::optional<QString> uploadRefusal(const QByteArray& bytes)
{
    if (!looksLikeJpeg(bytes)) return messages::notJpeg;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QByteArrayLiteral("jpeg"));
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid()) return messages::unreadableJpeg;
    if (size.width() > kMaxUploadSide || size.height() > kMaxUploadSide) return messages::pictureTooWide(kMaxUploadSide);
    if (reader.read().isNull()) return messages::unreadableJpeg;
    return std::nullopt;
}

// What an account keeps now: how many pictures, and their bytes together.
struct StoredPictures {
    int count = 0;
    qint64 bytes = 0;
};

std::optional<StoredPictures> storedPictures(DevServer& server, qint64 accountId)
{
    auto q = server.query(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(LENGTH(bytes)), 0) FROM card_art WHERE account_id = ?"),
                          {accountId});
    if (!q || !q->next()) return std::nullopt;
    return StoredPictures{.count = q->value(0).toInt(), .bytes = q->value(1).toLongLong()};
}

QHttpServerResponse upload(DevServer& server, const Caller& caller, const QHttpServerRequest& request)
{
    const QByteArray body = request.body();
    if (body.size() > kMaxUploadBytes) return DevServer::error(Status::PayloadTooLarge, messages::tooLarge);
    if (const auto refusal = uploadRefusal(body)) return DevServer::error(Status::BadRequest, *refusal);
    const auto stored = storedPictures(server, caller.accountId);
    if (!stored) return DevServer::failed();
    const Settings& settings = server.settings();
    if (stored->count >= settings.cardArtPerAccount)
        return DevServer::error(Status::InsufficientStorage, messages::cardArtQuota(settings.cardArtPerAccount));
    if (stored->bytes + body.size() > qint64(settings.cardArtMiBPerAccount) * 1024 * 1024)
        return DevServer::error(Status::InsufficientStorage, messages::cardArtBytesQuota(settings.cardArtMiBPerAccount));
    const QString name = QString::fromLatin1(DevServer::newToken().left(32)) + QStringLiteral(".jpg");
    if (!server.query(QStringLiteral("INSERT INTO card_art (name, account_id, bytes, created_at) VALUES (?, ?, ?, ?)"),
                      {name, caller.accountId, body, server.nowText()}))
        return DevServer::failed();
    return DevServer::json(boost::json::object{{"url", jsonString(QStringLiteral("/api/card-art/") + name)}});
}

QHttpServerResponse readUpload(DevServer& server, const Caller& caller, const QString& name)
{
    if (!isPlainName(name)) return DevServer::error(Status::NotFound, QStringLiteral("Not found."));
    auto q = server.query(QStringLiteral("SELECT account_id, bytes FROM card_art WHERE name = ?"), {name});
    if (!q) return DevServer::failed();
    if (!q->next()) return DevServer::error(Status::NotFound, QStringLiteral("Not found."));
    const qint64 owner = q->value(0).toLongLong();
    // The owner's partner sees the owner's cards, pictures included; nobody else does.
    bool allowed = owner == caller.accountId;
    if (!allowed) {
        const auto household = householdOf(server, caller.accountId);
        allowed = household && household->partner.id == owner;
    }
    if (!allowed) return DevServer::error(Status::NotFound, QStringLiteral("Not found."));
    return bytesReply(QByteArrayLiteral("image/jpeg"), q->value(1).toByteArray());
}

QHttpServerResponse deleteUpload(DevServer& server, const Caller& caller, const QString& name)
{
    if (!isPlainName(name)) return DevServer::error(Status::NotFound, QStringLiteral("Not found."));
    auto q = server.query(QStringLiteral("DELETE FROM card_art WHERE name = ? AND account_id = ?"), {name, caller.accountId});
    if (!q) return DevServer::failed();
    // Someone else's upload and a missing one look alike.
    if (q->numRowsAffected() < 1) return DevServer::error(Status::NotFound, QStringLiteral("Not found."));
    return DevServer::ok();
}

}  // namespace

DEVSERVER_ROUTES(cardArt)
{
    if (auto r = server.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS card_art (name TEXT PRIMARY KEY, "
                                            "account_id INTEGER NOT NULL, bytes BLOB NOT NULL, created_at TEXT NOT NULL)"));
        !r)
        return r;
    server.onAccountDeleted([&server](qint64 accountId) {
        server.query(QStringLiteral("DELETE FROM card_art WHERE account_id = ?"), {accountId});
    });

    auto catalogue = std::make_shared<Catalogue>();
    server.http().route(QStringLiteral("/api/card-art/catalog/thumbs/<arg>"), Method::Get,
                        [catalogue](const QString& name, const QHttpServerRequest&) {
                            const auto bytes = catalogue->thumbnail(name);
                            if (!bytes) return DevServer::error(Status::NotFound, QStringLiteral("Not found."));
                            return bytesReply(QByteArrayLiteral("image/webp"), *bytes);
                        });
    server.http().route(QStringLiteral("/api/card-art/catalog/<arg>"), Method::Get,
                        [catalogue](const QString& file, const QHttpServerRequest&) {
                            const auto bytes = catalogue->picture(file);
                            if (!bytes) return DevServer::error(Status::NotFound, QStringLiteral("Not found."));
                            return bytesReply(QByteArrayLiteral("image/png"), *bytes);
                        });

    server.takeMediaType(QStringLiteral("/api/card-art"), QByteArrayLiteral("image/jpeg"));
    server.limitBody(QStringLiteral("/api/card-art"), kMaxUploadBytes);
    server.routeAuthed(QStringLiteral("/api/card-art"), Method::Post,
                       [&server](const Caller& caller, const QHttpServerRequest& request) {
                           return upload(server, caller, request);
                       });
    server.http().route(QStringLiteral("/api/card-art/<arg>"), Method::Get,
                        [&server](const QString& name, const QHttpServerRequest& request) {
                            const auto caller = server.authenticate(request);
                            if (!caller) return DevServer::unauthorized();
                            return readUpload(server, *caller, name);
                        });
    server.http().route(QStringLiteral("/api/card-art/<arg>"), Method::Delete,
                        [&server](const QString& name, const QHttpServerRequest& request) {
                            const auto caller = server.authenticate(request);
                            if (!caller) return DevServer::unauthorized();
                            return deleteUpload(server, *caller, name);
                        });

    if (server.settings().testMode) {
        // Test mode: every request head the server saw, to show what a client did not send.
        server.route(QStringLiteral("/api/test/access-log"), Method::Get, [&server](const QHttpServerRequest&) {
            boost::json::array entries;
            for (const auto& e : server.accessLog())
                entries.push_back(boost::json::object{{"method", jsonString(QString::fromLatin1(e.method))},
                                                      {"path", jsonString(QString::fromLatin1(e.path))},
                                                      {"authorized", e.authorized}});
            return DevServer::json(boost::json::object{{"requests", std::move(entries)}});
        });
        server.route(QStringLiteral("/api/test/access-log"), Method::Delete, [&server](const QHttpServerRequest&) {
            server.clearAccessLog();
            return DevServer::ok();
        });
    }
    return {};
}

}  // namespace devserver
