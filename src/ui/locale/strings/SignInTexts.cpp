#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

BuiltInFamily signIn() { return {}; }

}  // namespace pennrook::locale::families
