#include "server/ErrorReport.h"

#include <gtest/gtest.h>

namespace errorReportTest {

using pennrook::server::ErrorReport;
using pennrook::server::redactErrorReport;
using pennrook::server::scrubSecrets;

namespace {

const QString kHex64 = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
const QString kBase64Url = QStringLiteral("Zk3q9Xb2_Lw8RtV1mN4pQ7sYc0HdJ6aEfG5uK2iO-Wz");

struct TextCase {
    const char* what;
    QString input;
    QString expected;
};

}  // namespace

// Free text, as a message or any context value that is not secret by its key.
TEST(ErrorReportScrubber, CutsSecretShapesOutOfFreeText)
{
    const TextCase cases[] = {
        // Hexadecimal tokens, wherever they stand.
        {"hex alone", QStringLiteral("got ") + kHex64, QStringLiteral("got [redacted]")},
        {"hex after _", QStringLiteral("token_") + kHex64 + QStringLiteral(" refused"),
         QStringLiteral("token_[redacted] refused")},
        {"hex after 0x", QStringLiteral("key 0x") + kHex64.left(32), QStringLiteral("key 0x[redacted]")},
        {"hex after letters", QStringLiteral("sess") + kHex64, QStringLiteral("sess[redacted]")},
        {"upper-case hex", QStringLiteral("id ") + kHex64.toUpper(), QStringLiteral("id [redacted]")},
        {"16 hex digits", QStringLiteral("id 0123456789abcdef."), QStringLiteral("id [redacted].")},
        // Base64 and JSON web tokens.
        {"base64url token", QStringLiteral("token ") + kBase64Url + QStringLiteral(" expired"),
         QStringLiteral("token [redacted] expired")},
        {"padded base64", QStringLiteral("got k3Q9xB2Lw8RtV1mN4pQ7sYc0Hd+J6a/E==!"), QStringLiteral("got [redacted]!")},
        {"jwt", QStringLiteral("jwt eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl ok"),
         QStringLiteral("jwt [redacted] ok")},
        // Passwords and other secret-named values.
        {"password=", QStringLiteral("login password=hunter2 user=ann"),
         QStringLiteral("login password=[redacted] user=ann")},
        {"quoted password", QStringLiteral("password = \"two words\" then"),
         QStringLiteral("password = \"[redacted]\" then")},
        {"form body", QStringLiteral("email=a%40b.c&pwd=s3cr3t&pass=x&pin=1234"),
         QStringLiteral("email=a%40b.c&pwd=[redacted]&pass=[redacted]&pin=[redacted]")},
        {"colon pairs", QStringLiteral("otp: 123456, cvv: 987, cardNumber: 4111-1111"),
         QStringLiteral("otp: [redacted], cvv: [redacted], cardNumber: [redacted]")},
        {"codes", QStringLiteral("inviteCode=K7P2QX codes=123456 newCode=654321"),
         QStringLiteral("inviteCode=[redacted] codes=[redacted] newCode=[redacted]")},
        {"api key header", QStringLiteral("X-Api-Key: abc123"), QStringLiteral("X-Api-Key: [redacted]")},
        {"JSON member", QStringLiteral(R"(body {"email":"a@b.c","password":"hun\"ter2","pin":1234})"),
         QStringLiteral(R"(body {"email":"a@b.c","password":"[redacted]","pin":"[redacted]"})")},
        {"JSON member spaced", QStringLiteral(R"({"newPassword" : "x", "inviteCode": "K7P2QX"})"),
         QStringLiteral(R"({"newPassword" : "[redacted]", "inviteCode": "[redacted]"})")},
        {"escaped JSON", QStringLiteral(R"(sent "{\"password\":\"hunter2\",\"ok\":true}")"),
         QStringLiteral(R"(sent "{\"password\":\"[redacted]\",\"ok\":true}")")},
        // Addresses: queries, fragments and user information go; the path stays.
        {"absolute query", QStringLiteral("Error transferring https://h/api/x?code=123456&a=b - timeout"),
         QStringLiteral("Error transferring https://h/api/x?[redacted] - timeout")},
        {"absolute fragment", QStringLiteral("opened https://h/cb#access_token=abc"),
         QStringLiteral("opened https://h/cb#[redacted]")},
        {"relative query", QStringLiteral("GET /api/auth/reset?token=abc&x=1 failed"),
         QStringLiteral("GET /api/auth/reset?[redacted] failed")},
        {"relative fragment", QStringLiteral("(/join#K7P2QX)"), QStringLiteral("(/join#[redacted])")},
        {"dotted relative", QStringLiteral("at ../cb?state=1"), QStringLiteral("at ../cb?[redacted]")},
        {"bare query", QStringLiteral("query ?code=1&x=2"), QStringLiteral("query ?[redacted]")},
        {"user information", QStringLiteral("proxy http://ann:pa55@proxy:8080/ down"),
         QStringLiteral("proxy http://[redacted]@proxy:8080/ down")},
        // Credentials of every scheme and spacing.
        {"bearer", QStringLiteral("header Authorization: Bearer abc.def sent"),
         QStringLiteral("header Authorization: Bearer [redacted] sent")},
        {"bearer tab", QStringLiteral("bearer\tabc"), QStringLiteral("bearer [redacted]")},
        {"bearer newline", QStringLiteral("Bearer\n  abc"), QStringLiteral("Bearer [redacted]")},
        {"bearer no-break space", QStringLiteral("Bearer\u00A0abc"), QStringLiteral("Bearer [redacted]")},
        {"bearer em space", QStringLiteral("Bearer\u2003abc"), QStringLiteral("Bearer [redacted]")},
        {"bearer escaped", QStringLiteral(R"(Bearer\tabc)"), QStringLiteral("Bearer [redacted]")},
        {"bearer url-encoded", QStringLiteral("Bearer%20abc"), QStringLiteral("Bearer [redacted]")},
        {"basic", QStringLiteral("sent Basic dXNlcjpwYXNz now"), QStringLiteral("sent Basic [redacted] now")},
        {"basic header", QStringLiteral("Authorization: Basic YW5uOnNlY3JldA=="),
         QStringLiteral("Authorization: Basic [redacted]")},
        {"other scheme", QStringLiteral("Proxy-Authorization: Digest abc"),
         QStringLiteral("Proxy-Authorization: Digest [redacted]")},
        {"no scheme", QStringLiteral("authorization=abc"), QStringLiteral("authorization=[redacted]")},
        {"cookie", QStringLiteral("Cookie: sid=abc; theme=dark\nnext"), QStringLiteral("Cookie: [redacted]\nnext")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scrubSecrets(c.input), c.expected);
    }
}

// What a report needs to be useful stays as it was.
TEST(ErrorReportScrubber, LeavesDiagnosticsReadable)
{
    const QString kept[] = {
        QStringLiteral("Request failed (500)."),
        QStringLiteral("NSURLErrorDomain -1009"),
        QStringLiteral("Sign-in failed (password): QNetworkReply 3 /api/auth/login"),
        QStringLiteral("status code 500, error code -1009, code=-1009, code: QNetworkReply 3, statusCode=401"),
        QStringLiteral(R"({"code":500,"statusCode":"404","errorCode":"-1009","ok":false})"),
        QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427"),
        QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427"),
        QStringLiteral("/api/auth/sessions/42"),
        QStringLiteral("/Users/Ann2/Library/Caches/pennrook2024/cached_state.json"),
        QStringLiteral("QNetworkAccessManager2 failed in QNetworkReplyHttpImpl"),
        QStringLiteral("internationalization and/or localization? Done."),
        QStringLiteral("Basic checks failed"),
        QStringLiteral("Incorrect email or password."),
        QStringLiteral("at 2024-05-01T10:00:00Z after 12.3 s, 1700000000000 ms, pointer 0x7ffd5a3b2c0"),
        QStringLiteral("shipping spinner opinion passport compass footprint barcode=123456"),
        QStringLiteral("X-Pennrook-App-Version: 2.5.1, Content-Type: application/json"),
        QStringLiteral("https://example.com/api/x done"),
        QStringLiteral("countryCode=ID currencyCode=IDR"),
    };
    for (const auto& text : kept) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(scrubSecrets(text), text);
    }
}

// Context values: a key that names a secret loses its whole value; any other goes through the
// free-text scrubber.
TEST(ErrorReportScrubber, RedactsContextValuesByTheirKeys)
{
    struct Case {
        QString key;
        QString value;
        QString expected;
    };
    const QString r = QStringLiteral("[redacted]");
    const Case cases[] = {
        {QStringLiteral("password"), QStringLiteral("hunter22"), r},
        {QStringLiteral("newPassword"), QStringLiteral("x"), r},
        {QStringLiteral("sessionToken"), QStringLiteral("x"), r},
        {QStringLiteral("api_key"), QStringLiteral("x"), r},
        {QStringLiteral("X-API-Key"), QStringLiteral("x"), r},
        {QStringLiteral("pwd"), QStringLiteral("x"), r},
        {QStringLiteral("user_pass"), QStringLiteral("x"), r},
        {QStringLiteral("PIN"), QStringLiteral("1234"), r},
        {QStringLiteral("newPin"), QStringLiteral("1234"), r},
        {QStringLiteral("otp"), QStringLiteral("123456"), r},
        {QStringLiteral("cvv"), QStringLiteral("123"), r},
        {QStringLiteral("cardNumber"), QStringLiteral("4111111111111111"), r},
        {QStringLiteral("card_number"), QStringLiteral("4111"), r},
        {QStringLiteral("inviteCode"), QStringLiteral("K7P2QX"), r},
        {QStringLiteral("codes"), QStringLiteral("123456,654321"), r},
        {QStringLiteral("oldCode"), QStringLiteral("123456"), r},
        {QStringLiteral("code"), QStringLiteral("K7P2QX"), r},
        {QStringLiteral("code"), QStringLiteral("1234"), r},
        {QStringLiteral("identityToken"), QStringLiteral("x"), r},
        {QStringLiteral("Cookie"), QStringLiteral("sid=1"), r},
        // Codes that say what went wrong stay.
        {QStringLiteral("code"), QStringLiteral("QNetworkReply -3"), QStringLiteral("QNetworkReply -3")},
        {QStringLiteral("code"), QStringLiteral("-1009"), QStringLiteral("-1009")},
        {QStringLiteral("code"), QStringLiteral("500"), QStringLiteral("500")},
        {QStringLiteral("statusCode"), QStringLiteral("500"), QStringLiteral("500")},
        {QStringLiteral("status"), QStringLiteral("500"), QStringLiteral("500")},
        {QStringLiteral("errorCode"), QStringLiteral("-1009"), QStringLiteral("-1009")},
        {QStringLiteral("error_code"), QStringLiteral("1009"), QStringLiteral("1009")},
        {QStringLiteral("reportId"), QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427"),
         QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427")},
        {QStringLiteral("path"), QStringLiteral("/api/auth/login"), QStringLiteral("/api/auth/login")},
        {QStringLiteral("seconds"), QStringLiteral("12.3"), QStringLiteral("12.3")},
        {QStringLiteral("shipping"), QStringLiteral("express"), QStringLiteral("express")},
        {QStringLiteral("passport"), QStringLiteral("ID"), QStringLiteral("ID")},
        // Other keys' values are scrubbed as text.
        {QStringLiteral("error"), QStringLiteral("got ") + kHex64, QStringLiteral("got [redacted]")},
        {QStringLiteral("url"), QStringLiteral("/api/x?pin=1"), QStringLiteral("/api/x?[redacted]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " = " + c.value.toStdString());
        const ErrorReport out = redactErrorReport({QStringLiteral("s"), QStringLiteral("m"), {{c.key, c.value}}});
        EXPECT_EQ(out.context.value(c.key), c.expected);
    }
    const ErrorReport message = redactErrorReport({QStringLiteral("s"), QStringLiteral("Bearer ") + kHex64, {}});
    EXPECT_EQ(message.message, QStringLiteral("Bearer [redacted]"));
}

}  // namespace errorReportTest
