#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

// Which card picture addresses the application may fetch, with or without the session's token, and
// which it may ask the server to delete. A picture source comes from the synchronised document (and
// so from anyone who can write to it, a household partner included): it decides nothing about where
// the session token goes or what gets deleted beyond these rules.
namespace pennrook::model::cards {

// The longest inline ("data:") source decoded, in characters, and the most bytes downloaded for one
// picture. The photo flow keeps its inline pictures far below the first (300,000 characters).
inline constexpr qsizetype kMaxInlineArtChars = 8 * 1024 * 1024;
inline constexpr qint64 kMaxArtDownloadBytes = 16 * 1024 * 1024;

inline constexpr auto kArtPrefix = "/api/card-art/";
inline constexpr auto kArtCatalogPrefix = "/api/card-art/catalog/";

bool isInlineArt(const QString& source);
// The picture bytes of an inline source: the Base64 text after the first comma; nothing when there
// is no comma, the text is too long or is not Base64.
std::optional<QByteArray> inlineArtBytes(const QString& source);

// The origin of the server ("https://host[:port]") without a path.
QString originText(const QUrl& serverBase);
bool isSameOrigin(const QUrl& a, const QUrl& b);
bool isLoopbackHost(const QString& host);

// The address a (canonical, not inline) source is downloaded from: a path on the server ("/..."),
// or an absolute https address. Plain http only to the server itself when that is a loopback
// development server. Never another scheme (file:, qrc:, ftp:, ...), never an address carrying a
// user name or password. Nothing when refused.
std::optional<QUrl> artDownloadUrl(const QString& source, const QUrl& serverBase);
// The session token goes only to the server's own origin, and only for its card pictures.
bool artCarriesToken(const QUrl& url, const QUrl& serverBase);

// The server path to delete for a picture the user uploaded: a relative path or an address of the
// server's own origin whose normalised path lies directly under "/api/card-art/" (not in
// "catalog/"), without "..", "." or encoded characters. Nothing for any other source; the server
// answers a deletion only for the account that made the upload.
std::optional<QString> artUploadDeletionPath(const std::optional<QString>& source, const QUrl& serverBase);

}  // namespace pennrook::model::cards
