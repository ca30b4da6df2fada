#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

BuiltInFamily pricesAndTransfers() { return {}; }

}  // namespace pennrook::locale::families
