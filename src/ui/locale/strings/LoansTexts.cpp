#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

BuiltInFamily loans() { return {}; }

}  // namespace pennrook::locale::families
