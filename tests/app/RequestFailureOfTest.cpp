#include "app/RequestFailureOf.h"
#include "server/APIError.h"

#include <gtest/gtest.h>

namespace requestFailureOfTest {

using pennrook::app::RequestFailure;
using pennrook::app::requestFailureOf;
using pennrook::server::APIError;

// The views tell a refusal from a failed connection by the kind alone, and show a refusal's words:
// each kind must arrive as itself, with the words the server wrote.
TEST(RequestFailureOf, EveryKindArrivesAsItselfWithItsWords)
{
    pennrook::server::TransportError transport;
    transport.code = 1;
    transport.description = QStringLiteral("Connection refused");
    const std::pair<APIError, RequestFailure> cases[] = {
        {APIError::server(QStringLiteral("That username is already taken.")),
         RequestFailure::server(QStringLiteral("That username is already taken."))},
        {APIError::decoding(QStringLiteral("ok: missing")), RequestFailure(RequestFailure::Kind::decoding, QStringLiteral("ok: missing"))},
        {APIError::transport(transport), RequestFailure(RequestFailure::Kind::transport, QStringLiteral("Connection refused"))},
        {APIError::unauthorized(), RequestFailure(RequestFailure::Kind::unauthorized, QString())},
    };
    for (const auto& [error, expected] : cases) EXPECT_EQ(requestFailureOf(error), expected) << int(error.kind());
}

}  // namespace requestFailureOfTest
