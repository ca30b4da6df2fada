#pragma once

#include "FuzzSupport.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

#include <optional>

namespace pennrook::fuzz {

// Whether a value a reader made writes and reads back as itself: what is read from outside is
// kept in files of our own, and a value that changes on the way would change the user's data.
// A value that cannot be written (a number that is not finite) counts as not coming back.
template <class T>
bool writesAndReadsBack(const T& value)
{
    const auto encoded = platform::encodeJson(value);
    if (!encoded) return false;
    const auto again = platform::decodeJson<T>(*encoded);
    return again && *again == value;
}

// A reply decoded as the application decodes it, or nothing; one that does not decode still says
// where and why, for the line that reports the failure.
template <class Reply>
std::optional<Reply> decodedOrExplained(const QByteArray& body)
{
    auto decoded = platform::decodeJson<Reply>(body);
    if (decoded) return std::move(*decoded);
    PENNROOK_FUZZ_CHECK(!decoded.error().message().isEmpty());
    return std::nullopt;
}

}  // namespace pennrook::fuzz
