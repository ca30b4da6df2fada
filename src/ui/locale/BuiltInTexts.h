#pragma once

#include "ui/locale/AppLanguage.h"

#include <QtCore/QHash>
#include <QtCore/QString>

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

// The families in the order in which they are merged into the built-in tables (a key met again
// would take the later family's text). Each area of the application adds its own family here, in
// its place in the order.
std::span<const BuiltInFamily> builtInFamilies();

// The built-in table of English or Indonesian (empty for the other languages), built once.
const QHash<QString, QString>& builtInTable(AppLanguage language);

}  // namespace pennrook::locale
