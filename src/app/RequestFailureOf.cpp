/*
 * Translates a server error into the failure type the views receive, matching kind to kind and
 * passing the error's text along unchanged.
 */
#include "app/RequestFailureOf.h"

#include "server/APIError.h"

namespace pennrook::app {

RequestFailure requestFailureOf(const server::APIError& error)
{
    using Kind = RequestFailure::Kind;
    switch (error.kind()) {
    case server::APIError::Kind::server: return RequestFailure(Kind::server, error.text());
    case server::APIError::Kind::decoding: return RequestFailure(Kind::decoding, error.text());
    case server::APIError::Kind::transport: return RequestFailure(Kind::transport, error.text());
    case server::APIError::Kind::unauthorized: return RequestFailure(Kind::unauthorized, error.text());
    case server::APIError::Kind::encoding: return RequestFailure(Kind::encoding, error.text());
    }
    // Reached only when kind() holds none of the values above; such an error counts as a transport
    // failure.
    return RequestFailure(Kind::transport, error.text());
}

}  // namespace pennrook::app
