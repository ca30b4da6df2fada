#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

BuiltInFamily importAuditTransfer() { return {}; }

}  // namespace pennrook::locale::families
