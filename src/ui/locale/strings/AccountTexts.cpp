#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// The account operations' own texts so far; the settings pages add theirs here.
constexpr BuiltInText kTexts[] = {
    {u"account.deleteAccountConnError", u"Couldn't delete your account. Check your connection.",
     u"Gagal menghapus akunmu. Cek koneksimu."},
};

}  // namespace

BuiltInFamily accountAndSettings() { return kTexts; }

}  // namespace pennrook::locale::families
