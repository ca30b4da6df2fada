/*
 * Supplies the English and Indonesian wording for the main navigation, for load and save problems
 * and for the choice offered when two devices changed the same data. One function returns the
 * constant table, and no row in it takes a placeholder.
 */
#include "locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// Keys are identifiers, not the visible words: nav.cards shows "Wallet" and nav.more shows
// "Settings". To reword a label, change its texts and leave the key, since a lookup by the old key
// would no longer match. The discard, keep and later labels answer the question in
// nav.syncConflictMessage, so reword them together.
constexpr BuiltInText kNavTexts[] = {
    {u"nav.spending", u"Spending", u"Belanja"},
    {u"nav.cards", u"Wallet", u"Dompet"},
    {u"nav.bills", u"Bills", u"Tagihan"},
    {u"nav.more", u"Settings", u"Pengaturan"},
    {u"nav.assets", u"Assets", u"Aset"},
    {u"nav.add", u"Add", u"Tambah"},
    {u"nav.scanReceipt", u"Scan Receipt", u"Scan Struk"},
    {u"nav.fromScreenshot", u"From a Screenshot", u"Dari Screenshot"},
    {u"nav.notifications", u"Notifications", u"Notifikasi"},
    {u"nav.account", u"Account", u"Akun"},
    {u"nav.offline", u"Offline, showing saved data", u"Offline, menampilkan data tersimpan"},
    {u"nav.loadUnreadable", u"This app version can't read your data. Try again later or open Pennrook on the web.",
     u"Versi app ini belum bisa membaca datamu. Coba lagi nanti atau buka Pennrook di web."},
    {u"nav.saveFailedTitle", u"Couldn't save", u"Gagal menyimpan"},
    {u"nav.saveTooLarge", u"Your data is too large to sync. Remove some large items and try again.",
     u"Datamu terlalu besar untuk disinkronkan. Hapus beberapa item besar, lalu coba lagi."},
    {u"nav.saveNotReady", u"Your data is still loading. Wait a moment, then try saving again.",
     u"Datamu masih dimuat. Tunggu sebentar, lalu coba simpan lagi."},
    {u"nav.discardMyChanges", u"Discard My Changes", u"Buang Perubahan Saya"},
    {u"nav.keepMyChanges", u"Keep My Changes", u"Pakai Perubahan Saya"},
    {u"nav.decideLater", u"Later", u"Nanti"},
    {u"nav.syncConflictTitle", u"Changed on Two Devices", u"Berubah di Dua Perangkat"},
    {u"nav.syncConflictMessage", u"The same data was changed here and on another device. Which changes do you want to keep?",
     u"Data yang sama diubah di sini dan di perangkat lain. Mau pakai perubahan yang mana?"},
};

}  // namespace

// Gives out both languages at once; choosing one is left to the caller.
BuiltInFamily navigation() { return kNavTexts; }

}  // namespace pennrook::locale::families
