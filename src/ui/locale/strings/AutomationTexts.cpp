#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

BuiltInFamily automation() { return {}; }

}  // namespace pennrook::locale::families
