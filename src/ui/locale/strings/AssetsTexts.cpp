#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

BuiltInFamily assetsGoalsCurrencies() { return {}; }

}  // namespace pennrook::locale::families
