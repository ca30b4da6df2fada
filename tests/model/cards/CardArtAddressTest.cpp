#include "model/cards/CardArtAddress.h"

#include <gtest/gtest.h>

namespace cardArtAddressTest {

namespace Address = pennrook::model::cards;

namespace {

const QUrl kServer(QStringLiteral("https://api.pennrook.test"));
const QUrl kDevServer(QStringLiteral("http://127.0.0.1:8765"));

}  // namespace

TEST(CardArtAddress, DownloadsOnlyOverHttpsOrToTheLoopbackDevelopmentServer)
{
    struct Case {
        const char* source;
        QUrl server;
        const char* expected;  // nullptr: refused
    };
    const Case cases[] = {
        {"/api/card-art/abc.jpg", kServer, "https://api.pennrook.test/api/card-art/abc.jpg"},
        {"https://cdn.example.com/card.png", kServer, "https://cdn.example.com/card.png"},
        {"/api/card-art/abc.jpg", kDevServer, "http://127.0.0.1:8765/api/card-art/abc.jpg"},
        {"http://127.0.0.1:8765/api/card-art/abc.jpg", kDevServer, "http://127.0.0.1:8765/api/card-art/abc.jpg"},
        {"http://127.0.0.1:9999/card.png", kDevServer, nullptr},
        {"http://cdn.example.com/card.png", kServer, nullptr},
        {"http://127.0.0.1:8765/api/card-art/abc.jpg", kServer, nullptr},
        {"file:///etc/passwd", kServer, nullptr},
        {"qrc:/catalogues/card-art.tsv", kServer, nullptr},
        {"ftp://cdn.example.com/card.png", kServer, nullptr},
        {"https://user:secret@cdn.example.com/card.png", kServer, nullptr},
        {"//cdn.example.com/card.png", kServer, nullptr},
        {"card.png", kServer, nullptr},
        {"", kServer, nullptr},
    };
    for (const auto& c : cases) {
        const auto url = Address::artDownloadUrl(QString::fromUtf8(c.source), c.server);
        if (!c.expected) {
            EXPECT_FALSE(url) << c.source;
            continue;
        }
        ASSERT_TRUE(url) << c.source;
        EXPECT_EQ(url->toString(), QString::fromUtf8(c.expected));
    }
}

TEST(CardArtAddress, TheTokenGoesOnlyToTheServersOwnCardPictures)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://api.pennrook.test/api/card-art/abc.jpg", true},
        {"https://api.pennrook.test/api/card-art/catalog/x.png", true},
        {"https://API.pennrook.test:443/api/card-art/abc.jpg", true},
        {"https://api.pennrook.test/api/auth/status", false},
        {"https://api.pennrook.test/api/card-art/../auth/account", false},
        {"https://api.pennrook.test/api/card-art/%2e%2e/auth/account", false},
        {"https://api.pennrook.test:8443/api/card-art/abc.jpg", false},
        {"http://api.pennrook.test/api/card-art/abc.jpg", false},
        {"https://api.pennrook.test.evil.example/api/card-art/abc.jpg", false},
        {"https://cdn.example.com/api/card-art/abc.jpg", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Address::artCarriesToken(QUrl(QString::fromUtf8(text)), kServer), expected) << text;
}

TEST(CardArtAddress, DeletesOnlyUploadsOnTheServersOwnOrigin)
{
    struct Case {
        const char* source;
        const char* path;  // nullptr: nothing is deleted
    };
    const Case cases[] = {
        {"/api/card-art/3f2a9c.jpg", "/api/card-art/3f2a9c.jpg"},
        {"https://api.pennrook.test/api/card-art/3f2a9c.jpg", "/api/card-art/3f2a9c.jpg"},
        {"https://api.pennrook.test/api/card-art/3f2a9c.jpg?x=1", "/api/card-art/3f2a9c.jpg"},
        {"https://api.pennrook.test/api/card-art/catalog/id-bca-blibli-mastercard-e3fa8de250d3.png", nullptr},
        {"/api/card-art/catalog", nullptr},
        {"/api/card-art/../auth/account", nullptr},
        {"/api/card-art/..", nullptr},
        {"/api/card-art/%2e%2e/auth/account", nullptr},
        {"/api/card-art/x%2Fy", nullptr},
        {"/api/card-art/sub/3f2a9c.jpg", nullptr},
        {"/api/card-art/", nullptr},
        {"/api/card-art/.hidden", nullptr},
        {"//evil.example/api/card-art/3f2a9c.jpg", nullptr},
        {"https://evil.example/api/card-art/3f2a9c.jpg", nullptr},
        {"http://api.pennrook.test/api/card-art/3f2a9c.jpg", nullptr},
        {"https://me:pw@api.pennrook.test/api/card-art/3f2a9c.jpg", nullptr},
        {"https://cdn.example.com/card.png", nullptr},
        {"/api/auth/account?x=/api/card-art/a.jpg", nullptr},
        {"data:image/jpeg;base64,/api/card-art/a", nullptr},
    };
    for (const auto& c : cases) {
        const auto path = Address::artUploadDeletionPath(QString::fromUtf8(c.source), kServer);
        if (!c.path) {
            EXPECT_FALSE(path) << c.source;
            continue;
        }
        ASSERT_TRUE(path) << c.source;
        EXPECT_EQ(*path, QString::fromUtf8(c.path));
    }
    EXPECT_FALSE(Address::artUploadDeletionPath(std::nullopt, kServer));
}

TEST(CardArtAddress, InlinePicturesAreBase64AfterTheFirstCommaWithinTheirLimit)
{
    EXPECT_EQ(Address::inlineArtBytes(QStringLiteral("data:image/png;base64,aGVsbG8=")), QByteArray("hello"));
    EXPECT_FALSE(Address::inlineArtBytes(QStringLiteral("data:image/png;base64")));
    EXPECT_FALSE(Address::inlineArtBytes(QStringLiteral("data:image/png;base64,@@@")));
    const QString huge = QStringLiteral("data:image/png;base64,") + QString(Address::kMaxInlineArtChars, u'A');
    EXPECT_FALSE(Address::inlineArtBytes(huge));
}

}  // namespace cardArtAddressTest
