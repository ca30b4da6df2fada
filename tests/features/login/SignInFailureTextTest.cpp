/*
 * Sends a table of session errors through SessionSignIn::failureOf, which sorts each into a kind,
 * and hands the result to LoginView::failureText, which gives the line to display. Checking both
 * steps in one loop covers the whole way from a session's error to what the user reads.
 */
#include "app/SessionSignIn.h"
#include "interface/SignIn.h"
#include "features/login/LoginView.h"
#include "locale/Localize.h"
#include "platform/JsonWriter.h"
#include "server/SessionError.h"

#include <gtest/gtest.h>

namespace signInFailureTextTest {

using namespace pennrook;
using pennrook::locale::localize;

// Each way a session can fail, through the sign-in interface, ends in the line the screen has
// always shown for it.
TEST(SignInFailureText, EachSessionFailureShowsItsLine)
{
    server::TransportError offline;
    offline.code = 99;
    offline.description = QStringLiteral("Host unreachable");
    const platform::SecretStoreError keyring{platform::SecretStoreError::Kind::Unavailable, QStringLiteral("no bus")};
    // The kind is checked apart from the text because two kinds can share one line: unauthorized
    // and cancelled both read auth.sessionNotReady. Two errors can also share a kind and read
    // differently: the transport error carries code 99 and ends in " (99)", while the encoding
    // error shows the connection line with no number.
    const struct {
        server::SessionError error;
        app::SignInFailure::Kind kind;
        QString shown;
    } cases[] = {
        {server::APIError::server(QStringLiteral("Wrong password")), app::SignInFailure::Kind::server,
         QStringLiteral("Wrong password")},
        {server::APIError::decoding(QStringLiteral("missing token")), app::SignInFailure::Kind::decoding,
         localize(u"auth.invalidResponse")},
        {server::APIError::unauthorized(), app::SignInFailure::Kind::unauthorized, localize(u"auth.sessionNotReady")},
        {platform::Cancelled{}, app::SignInFailure::Kind::cancelled, localize(u"auth.sessionNotReady")},
        {keyring, app::SignInFailure::Kind::keyring, keyring.message()},
        {server::APIError::transport(offline), app::SignInFailure::Kind::connection,
         localize(u"auth.connectionError") + QStringLiteral(" (99)")},
        {server::APIError::encoding(platform::EncodeError{}), app::SignInFailure::Kind::connection,
         localize(u"auth.connectionError")},
    };
    for (const auto& c : cases) {
        const app::SignInFailure failure = app::SessionSignIn::failureOf(c.error);
        EXPECT_EQ(failure.kind, c.kind) << c.error.describe().toStdString();
        EXPECT_EQ(features::LoginView::failureText(failure), c.shown) << c.error.describe().toStdString();
    }
}

}  // namespace signInFailureTextTest
