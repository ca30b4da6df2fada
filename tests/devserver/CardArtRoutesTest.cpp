/*
 * Checks the card picture routes over HTTP: the public catalogue with its thumbnails, the pictures
 * each account uploads, and the access log of the test mode. JPEGs are made in memory and sent
 * through the fixture's upload method with an account's token; the URL in the reply is then used
 * to fetch or delete the picture. The allowance tests restart the server with small limits, so
 * that a few uploads fill them, and do so before they register accounts.
 */
#include "DevServerApi.h"

#include <QtCore/QBuffer>
#include <QtCore/QRandomGenerator>
#include <QtGui/QImage>

#include <boost/json/array.hpp>

#include <gtest/gtest.h>

namespace cardArtRoutesTest {

namespace json = boost::json;
using devservertest::Reply;

namespace {

// Encodes a picture in one flat colour, which compresses to very little. The size can be chosen so
// that a test can go past the server's pixel limit while the file stays small.
QByteArray smallJpeg(QSize size = QSize(64, 40))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x2B, 0x5B, 0x4A));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QBuffer writes straight into `bytes`, so the array is complete once save returns and needs
    // no flush.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

// A photo of noise: a JPEG as large as a real card photo, or larger.
QByteArray noisyJpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed gives the same noise on every run, so the file size that the byte allowance
    // test relies on doesn't vary by chance.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // All 32 random bits can go in: Format_RGB32 ignores the top byte, so the other three give
        // a random colour. Noise hardly compresses, which is what makes the file large.
        for (int x = 0; x < image.width(); ++x) line[x] = random.generate();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

class CardArtRoutes : public devservertest::LiveServer {
protected:
    // Sends a picture as a raw request because the body isn't JSON and tests need to declare a
    // wrong type. It puts in a token each time; the check without one builds its own request.
    Reply upload(const QByteArray& token, const QByteArray& body, const QByteArray& type = "image/jpeg")
    {
        return api.raw(api.rawRequest("POST", QStringLiteral("/api/card-art"), body,
                                      {"Content-Type: " + type, "Authorization: Bearer " + token}));
    }
};

}  // namespace

TEST_F(CardArtRoutes, CatalogueServesPicturesAndWebpThumbnailsOfItsFilesOnly)
{
    // No token is sent: catalogue pictures are open to everyone, unlike uploads.
    const Reply picture = api.get(QStringLiteral("/api/card-art/catalog/id-bca-blibli-mastercard-e3fa8de250d3.png"));
    ASSERT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, QByteArray("image/png"));
    // Decoding the body proves that a real picture arrived, not just the right header.
    const QImage decoded = QImage::fromData(picture.body);
    EXPECT_EQ(decoded.size(), QSize(1000, 630));

    const Reply thumb = api.get(QStringLiteral("/api/card-art/catalog/thumbs/id-bca-blibli-mastercard-e3fa8de250d3.webp"));
    ASSERT_EQ(thumb.status, 200);
    EXPECT_EQ(thumb.contentType, QByteArray("image/webp"));
    EXPECT_EQ(QImage::fromData(thumb.body, "WEBP").width(), 640);

    // Three ways to miss: a name the catalogue lacks, an encoded slash that would turn into
    // "../secret" if decoded into a path, and a real picture asked for as .png under thumbs, where
    // the .webp name is the one served.
    for (const char* path : {"/api/card-art/catalog/unknown-000000000000.png", "/api/card-art/catalog/..%2Fsecret",
                             "/api/card-art/catalog/thumbs/id-bca-blibli-mastercard-e3fa8de250d3.png"})
        EXPECT_EQ(api.get(QString::fromLatin1(path)).status, 404) << path;
}

TEST_F(CardArtRoutes, UploadsAreKeptPerAccountAndDeletedOnlyByTheirOwner)
{
    const QByteArray ann = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    const QByteArray bob = api.registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob"));
    const QByteArray jpeg = smallJpeg();

    const Reply stored = upload(ann, jpeg);
    ASSERT_EQ(stored.status, 200) << stored.body.constData();
    const QString url = stored.text("url");
    ASSERT_TRUE(url.startsWith(QStringLiteral("/api/card-art/"))) << url.toStdString();
    // Uploads must not land under the catalogue path, which is served without a token.
    ASSERT_FALSE(url.contains(QStringLiteral("catalog")));

    const Reply own = api.get(url, ann);
    EXPECT_EQ(own.status, 200);
    // The bytes come back exactly as sent, so the server doesn't encode the picture anew.
    EXPECT_EQ(own.body, jpeg);
    EXPECT_EQ(own.contentType, QByteArray("image/jpeg"));
    // A browser must not take it for anything else.
    EXPECT_EQ(own.headers.value("x-content-type-options"), QByteArray("nosniff"));
    // Without a token the answer is 401; with another account's valid token it is 404, as if the
    // picture didn't exist.
    EXPECT_EQ(api.get(url).status, 401);
    EXPECT_EQ(api.get(url, bob).status, 404);  // another account's upload is not there for Bob

    EXPECT_EQ(api.del(url, bob).status, 404);
    // Asked again after Bob's attempt, since a 404 to him alone wouldn't prove that the picture
    // was left in place.
    EXPECT_EQ(api.get(url, ann).status, 200);
    EXPECT_EQ(api.del(url, ann).status, 200);
    EXPECT_EQ(api.get(url, ann).status, 404);
}

TEST_F(CardArtRoutes, UploadRefusesWhatIsNoJpegAndSaysWhy)
{
    const QByteArray ann = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    // The bytes a JPEG file begins with. They pass a look at the start of the file and nothing
    // more, which the second row uses to reach the decoding step.
    const QByteArray jpegMagic("\xFF\xD8\xFF", 3);
    struct Case {
        const char* what;
        QByteArray body;
        QByteArray type;
        int status;
        QString error;
    };
    // The first rows differ in how far they get: text and PNG fail on their first bytes though
    // declared as image/jpeg, the page fails in decoding, and the 5000 x 8 picture fails on its
    // width alone, with a height far below 4096.
    const Case cases[] = {
        {"text", "not a picture at all", "image/jpeg", 400, QStringLiteral("The picture must be a JPEG.")},
        {"a page behind JPEG's first bytes", jpegMagic + "<html><script>alert(1)</script></html>", "image/jpeg", 400,
         QStringLiteral("The picture could not be read as a JPEG.")},
        {"a PNG", [] {
             // The lambda is called on the spot to yield the bytes of a genuine PNG, so the row
             // fails for its format and not for being damaged.
             QByteArray png;
             QBuffer buffer(&png);
             buffer.open(QIODevice::WriteOnly);
             QImage(8, 8, QImage::Format_RGB32).save(&buffer, "PNG");
             return png;
         }(),
         "image/jpeg", 400, QStringLiteral("The picture must be a JPEG.")},
        {"a picture wider than any card photo", smallJpeg(QSize(5000, 8)), "image/jpeg", 400,
         QStringLiteral("The picture must be at most 4096 pixels wide and high.")},
        // Another media type is refused at the door, and told which one the route takes.
        {"a JPEG sent as text", smallJpeg(), "text/plain", 415,
         QStringLiteral("This request's body must be image/jpeg (Content-Type: image/jpeg).")},
    };
    for (const Case& c : cases) {
        const Reply r = upload(ann, c.body, c.type);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.error(), c.error) << c.what;
    }
    // Picture and type are both fine here, so the 401 is due to the missing token alone.
    EXPECT_EQ(api.raw(api.rawRequest("POST", QStringLiteral("/api/card-art"), smallJpeg(), {"Content-Type: image/jpeg"})).status,
              401);
    // JSON routes still take JSON only.
    const Reply notJson = api.raw(api.rawRequest("POST", QStringLiteral("/api/heartbeat"), smallJpeg(),
                                                 {"Content-Type: image/jpeg", "Authorization: Bearer " + ann}));
    // The token is valid, so the refusal is about the type. The message differs from the one the
    // picture route gives, because each route names what it takes.
    EXPECT_EQ(notJson.status, 415);
    EXPECT_EQ(notJson.error(), QStringLiteral("Request bodies must be JSON (Content-Type: application/json)."));
}

TEST_F(CardArtRoutes, EachAccountKeepsAtMostItsAllowanceOfPictures)
{
    server.setExtraArguments({QStringLiteral("--test-mode"), QStringLiteral("--card-art-per-account"), QStringLiteral("3")});
    ASSERT_TRUE(server.restart()) << server.error().toStdString();
    const QByteArray ann = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    const QByteArray bob = api.registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob"));
    QStringList urls;
    for (int i = 0; i < 3; ++i) {
        // The same bytes each time: identical pictures aren't merged, and each upload takes up a
        // place of its own.
        const Reply stored = upload(ann, smallJpeg());
        ASSERT_EQ(stored.status, 200) << stored.body.constData();
        urls.append(stored.text("url"));
    }
    // The fourth picture against an allowance of three. The message repeats the configured number,
    // so it changes with the argument above.
    const Reply full = upload(ann, smallJpeg());
    EXPECT_EQ(full.status, 507);
    EXPECT_EQ(full.error(), QStringLiteral("An account can keep at most 3 card pictures. Remove a picture from a card "
                                           "before adding another."));
    // The allowance is the account's own, and a removed picture frees its place.
    EXPECT_EQ(upload(bob, smallJpeg()).status, 200);
    ASSERT_EQ(api.del(urls.front(), ann).status, 200);
    EXPECT_EQ(upload(ann, smallJpeg()).status, 200);
}

TEST_F(CardArtRoutes, EachAccountKeepsAtMostItsAllowanceOfPictureBytes)
{
    server.setExtraArguments({QStringLiteral("--test-mode"), QStringLiteral("--card-art-mib-per-account"), QStringLiteral("1")});
    ASSERT_TRUE(server.restart()) << server.error().toStdString();
    const QByteArray ann = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    const QByteArray bob = api.registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob"));
    const QByteArray photo = noisyJpeg(QSize(800, 560));
    constexpr qsizetype kMiB = 1024 * 1024;
    // These two bounds make the counts below work out. Above 349525 bytes, three photos exceed the
    // 1048576 of a mebibyte. With photo and small picture together under 524288, two photos and a
    // small picture are sure to fit. They are assertions because the encoder decides the real
    // size.
    ASSERT_GT(photo.size(), kMiB / 3);
    ASSERT_LT(photo.size() + smallJpeg().size(), kMiB / 2);

    const Reply first = upload(ann, photo);
    ASSERT_EQ(first.status, 200) << first.body.constData();
    ASSERT_EQ(upload(ann, photo).status, 200);
    // Two fit in the mebibyte, a third does not: refused with the reason, whatever the count.
    const Reply full = upload(ann, photo);
    EXPECT_EQ(full.status, 507);
    EXPECT_EQ(full.error(), QStringLiteral("An account can keep at most 1 MB of card pictures. Remove a picture from a card "
                                           "before adding another."));
    // The refused photo took up no space, so a small picture still fits beside the two stored
    // ones.
    EXPECT_EQ(upload(ann, smallJpeg()).status, 200);  // what still fits is taken
    // The allowance is the account's own, and a removed picture frees its bytes.
    EXPECT_EQ(upload(bob, photo).status, 200);
    ASSERT_EQ(api.del(first.text("url"), ann).status, 200);
    // With the first photo gone, one photo and the small picture remain, and the second bound
    // above guarantees room for another photo.
    EXPECT_EQ(upload(ann, photo).status, 200);
}

TEST_F(CardArtRoutes, AccessLogRecordsEveryRequestHeadInTestMode)
{
    // Empties the log so that the positions checked below start at the health request and not at
    // anything sent earlier.
    ASSERT_EQ(api.del(QStringLiteral("/api/test/access-log")).status, 200);
    api.get(QStringLiteral("/health"));
    // "abc" is no issued token, yet the entry is expected to say authorized: the flag records that
    // the request carried credentials, not that they were valid.
    api.get(QStringLiteral("/api/card-art/catalog/none.png"), "abc");
    const Reply log = api.get(QStringLiteral("/api/test/access-log"));
    ASSERT_EQ(log.status, 200);
    const auto& requests = log.member("requests")->as_array();
    // At least two, not exactly two, which leaves room for the request that fetches the log to be
    // listed itself.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].as_object().at("path").as_string(), "/health");
    EXPECT_FALSE(requests[0].as_object().at("authorized").as_bool());
    EXPECT_EQ(requests[1].as_object().at("path").as_string(), "/api/card-art/catalog/none.png");
    EXPECT_TRUE(requests[1].as_object().at("authorized").as_bool());
}

}  // namespace cardArtRoutesTest
