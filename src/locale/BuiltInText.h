#pragma once

#include <span>

namespace pennrook::locale {

// One key of a built-in family with its English and Indonesian texts. Both languages always have
// the same keys, so the family holds them side by side.
struct BuiltInText {
    const char16_t* key;
    const char16_t* en;
    const char16_t* id;
};

using BuiltInFamily = std::span<const BuiltInText>;

}  // namespace pennrook::locale
