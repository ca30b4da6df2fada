#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

BuiltInFamily installments() { return {}; }

}  // namespace pennrook::locale::families
