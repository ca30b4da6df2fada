#pragma once

#include "locale/AppLanguage.h"
#include "locale/BuiltInText.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <span>

namespace pennrook::locale {

// The families in the order in which they are merged into the built-in tables (a key met again
// would take the later family's text). Each area of the application adds its own family here, in
// its place in the order.
std::span<const BuiltInFamily> builtInFamilies();

// The built-in table of English or Indonesian (empty for the other languages), built once.
const QHash<QString, QString>& builtInTable(AppLanguage language);

}  // namespace pennrook::locale
