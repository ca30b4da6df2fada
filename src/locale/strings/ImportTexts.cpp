/*
 * Supplies the wording, in English and Indonesian, for importing transactions from CSV, for backup
 * and restore, and for a mixed group of widget, partner sync and currency messages. The rows sit
 * in one constant table and leave through a single function, so a caller gets the csv, audit and
 * dataTransfer keys together as one family. Nothing is formatted here: values named in braces are
 * still placeholders when the table is handed over. The table is fixed at compile time, so no
 * setup call has to come first.
 */
#include "locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// A row holds the key, then English, then Indonesian. Swapping the last two still compiles,
// because all three are the same kind of literal. Placeholder names are spelled alike in both
// languages, while the words around them may move. With count 12, duplicates 3 and transfers 2,
// csv.summary reads "12 new · 3 already imported · 2 transfers skipped". Renaming a placeholder
// means changing both languages and the code that fills it. csv.rateHint and
// audit.currencyUnavailable name IDR in their text, so they must stay in step with
// AppData::baseCurrencyCode().
constexpr BuiltInText kImportTexts[] = {
    {u"csv.title", u"Import CSV", u"Impor CSV"},
    {u"csv.hint", u"Bring in transactions exported from a bank or another app.", u"Masukkan transaksi yang diekspor dari bank atau aplikasi lain."},
    {u"csv.intro", u"Pick a CSV file, check how its columns are read, then import the new rows.", u"Pilih file CSV, cek cara kolomnya dibaca, lalu impor baris yang baru."},
    {u"csv.dateOrder", u"Date order", u"Urutan tanggal"},
    {u"csv.decimal", u"Decimal mark", u"Tanda desimal"},
    {u"csv.currency", u"Currency", u"Mata uang"},
    {u"csv.rate", u"Rate", u"Kurs"},
    {u"csv.rateHint", u"Amounts are converted to IDR at this rate.", u"Jumlah dikonversi ke IDR dengan kurs ini."},
    {u"csv.none", u"None", u"Tidak ada"},
    {u"csv.preview", u"Preview", u"Pratinjau"},
    {u"csv.add", u"Import", u"Impor"},
    {u"csv.summary", u"{count} new · {duplicates} already imported · {transfers} transfers skipped", u"{count} baru · {duplicates} sudah diimpor · {transfers} transfer dilewati"},
    {u"csv.transferHint", u"Transfers between your own accounts are skipped.", u"Transfer antar rekening sendiri dilewati."},
    {u"csv.empty", u"No new transactions to import.", u"Tidak ada transaksi baru untuk diimpor."},
    {u"csv.back", u"Back", u"Kembali"},
    {u"csv.date", u"Date", u"Tanggal"},
    {u"csv.amount", u"Amount", u"Jumlah"},
    {u"csv.outflow", u"Outflow", u"Keluar"},
    {u"csv.inflow", u"Inflow", u"Masuk"},
    {u"csv.type", u"Type", u"Jenis"},
    {u"csv.category", u"Category", u"Kategori"},
    {u"csv.subcategory", u"Subcategory", u"Subkategori"},
    {u"csv.description", u"Description", u"Deskripsi"},
    {u"csv.payee", u"Payee", u"Penerima"},
    {u"csv.account", u"Account", u"Rekening"},
    {u"csv.csvCurrency", u"Currency column", u"Kolom mata uang"},
    {u"csv.success", u"Import finished", u"Impor selesai"},
    {u"csv.formatHint", u"Comma, semicolon or tab separated, with a header row.", u"Dipisah koma, titik koma, atau tab, dengan baris judul."},
    {u"csv.fileHint", u"Choose a JSON backup or CSV transaction history", u"Pilih backup JSON atau riwayat transaksi CSV"},

    {u"audit.partnerSyncBeforeJoin", u"Your data is synced before joining your partner.", u"Datamu disinkronkan sebelum bergabung dengan partner."},
    {u"audit.partnerSyncBeforeLeave", u"Your data is synced before disconnecting.", u"Datamu disinkronkan sebelum memutuskan koneksi."},
    {u"audit.widgetSafeToSpend", u"Safe to spend", u"Aman dibelanjakan"},
    {u"audit.widgetNextDue", u"Next due", u"Jatuh tempo berikutnya"},
    {u"audit.widgetRemainingLimit", u"Remaining limit", u"Sisa limit"},
    {u"audit.widgetAddExpense", u"Add expense", u"Tambah pengeluaran"},
    {u"audit.widgetSpendingThisMonth", u"Spending this month", u"Pengeluaran bulan ini"},
    {u"audit.currencyUnavailable", u"Exchange rate unavailable. Try again when online. Your data stays in IDR.", u"Kurs belum tersedia. Coba lagi saat online. Datamu tetap dalam IDR."},
    {u"audit.backupPreview", u"{cards} cards · {assets} assets · {transactions} transactions · {receipts} receipts", u"{cards} kartu · {assets} aset · {transactions} transaksi · {receipts} struk"},
    {u"audit.backupMediaUnavailable", u"A card photo couldn't be included. Export again when online.", u"Foto kartu belum bisa disertakan. Ekspor lagi saat online."},
    {u"audit.currencyInput", u"Input currency: {currency}", u"Mata uang input: {currency}"},

    {u"dataTransfer.title", u"Backup and restore", u"Backup dan pulihkan"},
    {u"dataTransfer.backupCurrent", u"Current backup", u"Backup terakhir"},
    {u"dataTransfer.noBackupYet", u"No backup yet", u"Belum ada backup"},
    {u"dataTransfer.exportedOn", u"Exported {relative} · {date}", u"Diekspor {relative} · {date}"},
    {u"dataTransfer.noBackupHint", u"Export a backup to keep a copy of your data in a file.", u"Ekspor backup untuk menyimpan salinan datamu dalam file."},
    {u"dataTransfer.privacyHint", u"The backup file is not encrypted. Keep it somewhere safe.", u"File backup tidak dienkripsi. Simpan di tempat yang aman."},
    {u"dataTransfer.automationReceipts", u"Capture receipts", u"Struk tangkapan"},
    {u"dataTransfer.localPreferences", u"Preferences on this device", u"Preferensi di perangkat ini"},
    {u"dataTransfer.export", u"Export backup", u"Ekspor backup"},
    {u"dataTransfer.exportHint", u"Saves all your data into one file.", u"Menyimpan semua datamu dalam satu file."},
    {u"dataTransfer.import", u"Import data", u"Impor data"},
    {u"dataTransfer.importHint", u"Replaces the data of this account with a backup file.", u"Mengganti data akun ini dengan file backup."},
    {u"dataTransfer.inThisBackup", u"In this backup", u"Isi backup ini"},
    {u"dataTransfer.cards", u"Cards", u"Kartu"},
    {u"dataTransfer.bills", u"Bills", u"Tagihan"},
    {u"dataTransfer.transactions", u"Transactions", u"Transaksi"},
    {u"dataTransfer.assetsGoals", u"Assets and goals", u"Aset dan target"},
    {u"dataTransfer.loansMortgage", u"Loans and mortgages", u"Pinjaman dan KPR"},
    {u"dataTransfer.invalidFile", u"This doesn't look like a valid backup. Pick another file.", u"Sepertinya ini bukan file backup yang valid. Pilih file lain."},
    {u"dataTransfer.replaceTitle", u"Replace your data?", u"Ganti datamu?"},
    {u"dataTransfer.replaceMessage", u"Everything in this account is replaced by the backup. This can't be undone.", u"Semua data di akun ini diganti dengan backup. Ini tidak bisa dibatalkan."},
    {u"dataTransfer.replaceConfirm", u"Replace", u"Ganti"},
    {u"dataTransfer.invalidData", u"Invalid data: {path}", u"Data tidak valid: {path}"},
    {u"dataTransfer.fileTooLarge", u"This file is too large to import.", u"File ini terlalu besar untuk diimpor."},
    {u"dataTransfer.receiptsLeftOut", u"Receipt images were left out.", u"Gambar struk tidak disertakan."},
};

}  // namespace

// Three key prefixes travel in this one result, and the prefix is what keeps csv.title and
// dataTransfer.title apart, so it is part of the key and can't be shortened. The array is private
// to this file through the unnamed namespace, which leaves this function as the way to reach it.
// It has static storage and outlives each call, so the result stays usable even where it only
// refers to the rows. The array length is deduced, so a new row needs no count updated here.
BuiltInFamily importAuditTransfer() { return kImportTexts; }

}  // namespace pennrook::locale::families
