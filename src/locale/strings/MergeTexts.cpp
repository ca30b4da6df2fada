#include "locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// What the conflict alert says of each collision; the records and fields are named by the labels
// their own pages and forms use.
constexpr BuiltInText kMergeTexts[] = {
    {u"merge.line", u"{where}: here {mine}, on the other device {theirs}", u"{where}: di sini {mine}, di perangkat lain {theirs}"},
    {u"merge.deleted", u"deleted", u"dihapus"},
    {u"merge.changed", u"changed", u"diubah"},
    // The other side is the household partner, named.
    {u"merge.linePartner", u"{where}: here {mine}, with {partner} {theirs}", u"{where}: di sini {mine}, di {partner} {theirs}"},
    // A value of the partner's that this user's answer replaced, in the notice the partner gets.
    {u"merge.partnerNoticeLine", u"{where}: {mine} (yours was {theirs})", u"{where}: {mine} (punyamu {theirs})"},
    // A record this device holds that the server's copy lacks, with nothing to tell why.
    {u"merge.notOnServer", u"{where}: not on the server: it may have been deleted on another device, or never arrived",
     u"{where}: tidak ada di server: mungkin sudah dihapus di perangkat lain, atau tidak pernah sampai"},
    // A typed text, in the language's own quotes.
    {u"merge.quoted", u"\u201C{text}\u201D", u"\u201C{text}\u201D"},
};

}  // namespace

BuiltInFamily syncMerge() { return kMergeTexts; }

}  // namespace pennrook::locale::families
