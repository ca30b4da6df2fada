/*
 * Decides from a picture source whether it is decoded in place or downloaded, whether a request
 * for it may carry the session token, and which server path a deletion names. Addresses are
 * compared with the server base by scheme, host and port, and paths are tested in their encoded
 * form. A refused source gives nullopt or false, so callers treat refusal as an ordinary result.
 * The functions share no state and need no order of calls.
 */
#include "model/cards/CardArtAddress.h"

#include <QtNetwork/QHostAddress>

namespace pennrook::model::cards {

namespace {

// Fills in the implied port so that an https address with ":443" and one without a port compare
// equal in isSameOrigin. A scheme other than https falls back to 80.
int defaultPort(const QUrl& url)
{
    return url.port(url.scheme() == u"https" ? 443 : 80);
}

// A file name of an upload: letters, digits, ".", "_" and "-", not starting with ".".
bool isPlainName(QStringView name)
{
    if (name.isEmpty() || name.startsWith(u'.')) return false;
    for (QChar c : name) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                        c == u'.' || c == u'_' || c == u'-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool isInlineArt(const QString& source)
{
    return source.startsWith(u"data:");
}

std::optional<QByteArray> inlineArtBytes(const QString& source)
{
    // The length is tested before decoding, so an oversized source costs no decoding work. The
    // text between "data:" and the comma is not examined: "data:image/png;base64,AAAA" gives three
    // zero bytes.
    if (!isInlineArt(source) || source.size() > kMaxInlineArtChars) return std::nullopt;
    const qsizetype comma = source.indexOf(u',');
    if (comma < 0) return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(source.mid(comma + 1).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return *decoded;
}

QString originText(const QUrl& serverBase)
{
    return serverBase.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo |
                               QUrl::StripTrailingSlash);
}

bool isSameOrigin(const QUrl& a, const QUrl& b)
{
    return !a.host().isEmpty() && a.scheme() == b.scheme() &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0) return true;
    // QHostAddress parses address literals only. A host name leaves it null, which counts as not
    // loopback.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

std::optional<QUrl> artDownloadUrl(const QString& source, const QUrl& serverBase)
{
    if (isInlineArt(source) || source.isEmpty()) return std::nullopt;
    QString text = source;
    if (source.startsWith(u'/')) {
        // "//host/..." names another host; a server path has one slash.
        if (source.startsWith(u"//") || !serverBase.isValid()) return std::nullopt;
        text = originText(serverBase) + source;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    if (!url.userName().isEmpty() || !url.password().isEmpty()) return std::nullopt;
    if (url.scheme() == u"https") return url;
    // The origin test includes the port: with a server base on localhost port 8080, a picture on
    // localhost port 9000 is refused.
    if (url.scheme() == u"http" && isLoopbackHost(url.host()) && isSameOrigin(url, serverBase)) return url;
    return std::nullopt;
}

bool artCarriesToken(const QUrl& url, const QUrl& serverBase)
{
    if (!isSameOrigin(url, serverBase) || !url.userName().isEmpty()) return false;
    // The encoded form keeps escapes visible to the "%" test below; decoded, "%2F" would already
    // read as "/".
    const QString path = url.path(QUrl::FullyEncoded);
    if (!path.startsWith(QLatin1StringView(kArtPrefix))) return false;
    // The path the server sees: nothing that could climb out of the picture folder.
    return !path.contains(u'%') && !path.contains(u"/./") && !path.contains(u"/../") && !path.endsWith(u"/..") &&
           !path.contains(u'\\');
}

std::optional<QString> artUploadDeletionPath(const std::optional<QString>& source, const QUrl& serverBase)
{
    if (!source || !source->contains(QLatin1StringView(kArtPrefix))) return std::nullopt;
    QString path;
    if (source->startsWith(u'/')) {
        if (source->startsWith(u"//")) return std::nullopt;
        // The host only makes the server path parse as an absolute address and is dropped again:
        // path() returns neither host, query nor fragment.
        const QUrl url(QStringLiteral("http://placeholder") + *source, QUrl::StrictMode);
        if (!url.isValid()) return std::nullopt;
        path = url.path(QUrl::FullyEncoded);
    } else {
        const QUrl url(*source, QUrl::StrictMode);
        if (!url.isValid() || !isSameOrigin(url, serverBase)) return std::nullopt;
        if (!url.userName().isEmpty() || !url.password().isEmpty()) return std::nullopt;
        path = url.path(QUrl::FullyEncoded);
    }
    const QString prefix = QString::fromLatin1(kArtPrefix);
    if (!path.startsWith(prefix) || path.startsWith(QLatin1StringView(kArtCatalogPrefix))) return std::nullopt;
    // One plain file name under the folder: no further folders, no "..", no encoded "/" or dots.
    const QStringView name = QStringView(path).mid(prefix.size());
    // "catalog" without a trailing slash gets past the catalogue prefix test above but names that
    // folder itself, so it is excluded by name.
    if (name == u"catalog" || !isPlainName(name)) return std::nullopt;
    return path;
}

}  // namespace pennrook::model::cards
