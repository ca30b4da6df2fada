#include "locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// What the conflict alert says of each collision; the records and fields are named by the labels
// their own pages and forms use.
constexpr BuiltInText kMergeTexts[] = {
    {u"merge.line", u"{where}: here {mine}, on the other device {theirs}", u"{where}: di sini {mine}, di perangkat lain {theirs}"},
    {u"merge.deleted", u"deleted", u"dihapus"},
    {u"merge.changed", u"changed", u"diubah"},
};

}  // namespace

BuiltInFamily syncMerge() { return kMergeTexts; }

}  // namespace pennrook::locale::families
