#include "platform/AppConfig.h"
#include "platform/UserDefaults.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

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
    qunsetenv(AppConfig::kServerUrlEnv);
    EXPECT_EQ(AppConfig::serverBaseUrl()->toString(), AppConfig::defaultServerUrl());

    UserDefaults::standard().setString(QString::fromLatin1(AppConfig::kServerUrlKey),
                                       QStringLiteral("https://prefs.example.com"));
    EXPECT_EQ(AppConfig::serverBaseUrl()->toString(), QStringLiteral("https://prefs.example.com"));

    qputenv(AppConfig::kServerUrlEnv, "http://127.0.0.1:4321");
    EXPECT_EQ(AppConfig::serverBaseUrl()->toString(), QStringLiteral("http://127.0.0.1:4321"));
    qputenv(AppConfig::kServerUrlEnv, "http://example.com");
    EXPECT_FALSE(AppConfig::serverBaseUrl().has_value());
    qunsetenv(AppConfig::kServerUrlEnv);

    EXPECT_EQ(AppConfig::applicationId(), AppConfig::defaultApplicationId());
}
