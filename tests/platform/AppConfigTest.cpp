/*
 * Checks which server, website and support mailbox settings are accepted and what a lookup yields
 * when one is refused. The server lookup reports an error for a bad value, while the website and
 * mailbox lookups fall back to their defaults. The lookup tests work on process-wide state, the
 * environment and UserDefaults::standard(), so each creates a TempHome before its first lookup.
 */
#include "platform/AppConfig.h"
#include "platform/UserDefaults.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace appConfigTest {

namespace AppConfig = pennrook::platform::AppConfig;
using pennrook::platform::UserDefaults;

TEST(AppConfig, ServerOriginRules)
{
    struct Case {
        const char* text;
        const char* expected;  // nullptr: refused
    };
    const Case cases[] = {
        {"https://api.example.com", "https://api.example.com"},
        {"https://api.example.com/", "https://api.example.com"},
        {"https://api.example.com:8443", "https://api.example.com:8443"},
        {"http://127.0.0.1:8765", "http://127.0.0.1:8765"},
        {"http://localhost:9000", "http://localhost:9000"},
        {"http://[::1]:9000", "http://[::1]:9000"},
        {"http://127.1.2.3", "http://127.1.2.3"},
        {"http://api.example.com", nullptr},   // token in the clear over the network
        {"http://192.168.1.10:8765", nullptr},
        {"ftp://127.0.0.1", nullptr},
        {"https://api.example.com/v1", nullptr},  // an origin, not a path
        {"https://user:pw@api.example.com", nullptr},
        {"not a url", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = AppConfig::validateServerOrigin(QString::fromUtf8(c.text));
        if (c.expected) {
            // The assertion has to stop the test here, because the next line dereferences r, which
            // holds no URL after a refusal.
            ASSERT_TRUE(r.has_value()) << r.error().toStdString();
            EXPECT_EQ(r->toString(), QString::fromUtf8(c.expected));
        } else {
            EXPECT_FALSE(r.has_value());
        }
    }
}

TEST(AppConfig, EnvironmentThenPreferenceThenDefault)
{
    testsupport::TempHome home;
    // A value inherited from the shell would take precedence and hide the default expected next.
    qunsetenv(AppConfig::kServerUrlEnv);
    EXPECT_EQ(AppConfig::serverBaseUrl()->toString(), AppConfig::defaultServerUrl());

    UserDefaults::standard().setString(QString::fromLatin1(AppConfig::kServerUrlKey),
                                       QStringLiteral("https://prefs.example.com"));
    EXPECT_EQ(AppConfig::serverBaseUrl()->toString(), QStringLiteral("https://prefs.example.com"));

    qputenv(AppConfig::kServerUrlEnv, "http://127.0.0.1:4321");
    EXPECT_EQ(AppConfig::serverBaseUrl()->toString(), QStringLiteral("http://127.0.0.1:4321"));
    qputenv(AppConfig::kServerUrlEnv, "http://example.com");
    EXPECT_FALSE(AppConfig::serverBaseUrl().has_value());
    // The variable belongs to the whole process, so leaving it set would change server lookups in
    // later tests.
    qunsetenv(AppConfig::kServerUrlEnv);

    EXPECT_EQ(AppConfig::applicationId(), AppConfig::defaultApplicationId());
}

TEST(AppConfig, WebsiteAndSupportMailboxFollowThePreferencesOnlyWhenSafe)
{
    testsupport::TempHome home;
    EXPECT_EQ(AppConfig::websiteOrigin().toString(), AppConfig::defaultWebsiteOrigin());
    EXPECT_EQ(AppConfig::supportEmail(), AppConfig::defaultSupportEmail());

    auto& prefs = UserDefaults::standard();
    const QString site = QString::fromLatin1(AppConfig::kWebsiteKey);
    const QString mail = QString::fromLatin1(AppConfig::kSupportEmailKey);
    prefs.setString(site, QStringLiteral("https://staging.pennrook.test"));
    prefs.setString(mail, QStringLiteral(" help@staging.pennrook.test "));
    EXPECT_EQ(AppConfig::websiteOrigin().toString(), QStringLiteral("https://staging.pennrook.test"));
    EXPECT_EQ(AppConfig::supportEmail(), QStringLiteral("help@staging.pennrook.test"));

    // Legal links never go out over plain HTTP or to another kind of address; a mail link never
    // gains recipients or headers from the setting.
    for (const char* bad : {"http://127.0.0.1:8000", "javascript:alert(1)", "file:///etc", "https://x.test/path"}) {
        // Each bad value replaces the last one, so the default can only come from refusing it. The
        // first would pass as a server origin, where plain HTTP to loopback is allowed, but not as
        // a website.
        prefs.setString(site, QString::fromUtf8(bad));
        EXPECT_EQ(AppConfig::websiteOrigin().toString(), AppConfig::defaultWebsiteOrigin()) << bad;
    }
    for (const char* bad : {"a@b.test?bcc=x@y.test", "a@b.test,x@y.test", "a@b.test&body=hi", "a b@c.test", "nobody",
                            "a@b@c.test", "@b.test", "a@.test"}) {
        prefs.setString(mail, QString::fromUtf8(bad));
        EXPECT_EQ(AppConfig::supportEmail(), AppConfig::defaultSupportEmail()) << bad;
    }
}

}  // namespace appConfigTest
