#pragma once

#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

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

}  // namespace pennrook::fuzz
