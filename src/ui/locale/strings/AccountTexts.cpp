#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// The account operations' own texts and the accent names so far; the settings pages add theirs here.
constexpr BuiltInText kTexts[] = {
    {u"accent.burgundy", u"Burgundy", u"Burgundi"},
    {u"accent.orange", u"Orange", u"Oranye"},
    {u"accent.green", u"Green", u"Hijau"},
    {u"accent.teal", u"Teal", u"Hijau Toska"},
    {u"accent.blue", u"Blue", u"Biru"},
    {u"accent.purple", u"Purple", u"Ungu"},
    {u"accent.pink", u"Pink", u"Merah Muda"},
    {u"accent.graphite", u"Graphite", u"Grafit"},
    {u"widgets.newBadge", u"New", u"Baru"},
    {u"account.lockedTitle", u"Pennrook is locked", u"Pennrook terkunci"},
    {u"account.deleteAccountConnError", u"Couldn't delete your account. Check your connection.",
     u"Gagal menghapus akunmu. Cek koneksimu."},
    // The app lock and the card details kept on this computer.
    {u"account.unlock", u"Unlock", u"Buka Kunci"},
    {u"account.unlockReason", u"Unlock Pennrook", u"Buka kunci Pennrook"},
    {u"account.signOut", u"Sign out", u"Keluar"},
    {u"account.security", u"Security", u"Keamanan"},
    {u"cardDetails.title", u"Card Details", u"Detail Kartu"},
    {u"account.searchCurrencyPlaceholder", u"Search currency", u"Cari mata uang"},
    {u"account.currencyAll", u"All Currencies", u"Semua Mata Uang"},
    {u"account.noCurrencyMatch", u"No currency matches your search.", u"Tidak ada mata uang yang cocok."},
};

}  // namespace

BuiltInFamily accountAndSettings() { return kTexts; }

}  // namespace pennrook::locale::families
