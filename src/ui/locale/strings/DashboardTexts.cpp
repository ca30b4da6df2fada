#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

BuiltInFamily dashboard() { return {}; }

}  // namespace pennrook::locale::families
