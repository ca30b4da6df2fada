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

// A form of an English count text for the counts ICU's rules set apart ("bills.daysLeft#one"), as the
// translated tables give theirs. English alone has them: Indonesian writes every count alike.
struct BuiltInForm {
    const char16_t* key;
    const char16_t* en;
};

using BuiltInForms = std::span<const BuiltInForm>;

}  // namespace pennrook::locale
