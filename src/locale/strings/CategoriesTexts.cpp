/*
 * Supplies the texts for managing categories as constant rows of key, English text and Indonesian
 * text, handed out through a single function. Counted texts mostly come in pairs: the "One" row
 * writes the number 1 into the sentence, and the "Other" row takes {count}. The caller has to
 * choose between them, because the "Other" row given 1 would read "1 subcategories" in English.
 * Indonesian needs no plural, yet both rows carry its text so that either key works in both
 * languages. A count of zero has a row of its own just for use in transactions,
 * "categories.usedInNone".
 */
#include "locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// The category manager, its edit, subcategory and reorder sheets, then the texts of its dialogs and
// notices.
constexpr BuiltInText kCategoriesTexts[] = {
    {u"categories.reorder", u"Reorder", u"Urutkan"},
    {u"categories.builtInSection", u"Built-in", u"Bawaan"},
    {u"categories.customSection", u"Your categories", u"Kategorimu"},
    {u"categories.addNew", u"Add a category", u"Tambah kategori"},
    {u"categories.addCategory", u"New Category", u"Kategori Baru"},
    {u"categories.editCategory", u"Edit Category", u"Ubah Kategori"},
    {u"categories.setByApp", u"Set by the app", u"Diatur oleh aplikasi"},
    {u"categories.subcategories", u"Subcategories", u"Subkategori"},
    {u"categories.subcategoryCountOne", u"1 subcategory", u"1 subkategori"},
    {u"categories.subcategoryCountOther", u"{count} subcategories", u"{count} subkategori"},
    {u"categories.delete", u"Delete", u"Hapus"},
    {u"categories.reset", u"Restore Original Name", u"Kembalikan Nama Asli"},
    {u"categories.namePlaceholder", u"Name", u"Nama"},
    {u"categories.iconAndColor", u"Colour", u"Warna"},
    {u"categories.searchIcons", u"Search icons", u"Cari ikon"},
    {u"categories.noIconsFound", u"No icons match.", u"Tidak ada ikon yang cocok."},
    {u"categories.editSubcategoryTitle", u"Edit Subcategory", u"Ubah Subkategori"},
    {u"categories.addSubcategoryTitle", u"New Subcategory", u"Subkategori Baru"},
    {u"categories.addSubcategory", u"Add Subcategory", u"Tambah Subkategori"},
    {u"categories.noSubcategoriesYet", u"No subcategories yet.", u"Belum ada subkategori."},
    {u"categories.assetCategory", u"Asset Category", u"Kategori Aset"},
    {u"categories.deleteButton", u"Delete {name}", u"Hapus {name}"},
    {u"categories.deleteCategory", u"Delete Category", u"Hapus Kategori"},
    {u"categories.deleteHidden", u"Hidden from pickers. Past records keep the name.", u"Disembunyikan dari pilihan. Catatan lama tetap memakai namanya."},
    {u"categories.deleteKeepsAssetOne", u"Its 1 asset keeps “{name}”.", u"1 asetnya tetap memakai “{name}”."},
    {u"categories.deleteKeepsAssetOther", u"Its {count} assets keep “{name}”.", u"{count} asetnya tetap memakai “{name}”."},
    {u"categories.deleteKeepsOne", u"Its 1 past transaction keeps “{name}”.", u"1 transaksi lamanya tetap memakai “{name}”."},
    {u"categories.deleteKeepsOther", u"Its {count} past transactions keep “{name}”.", u"{count} transaksi lamanya tetap memakai “{name}”."},
    {u"categories.deleteSubsOne", u"Its 1 subcategory is removed too.", u"1 subkategorinya ikut dihapus."},
    {u"categories.deleteSubsOther", u"Its {count} subcategories are removed too.", u"{count} subkategorinya ikut dihapus."},
    {u"categories.deleteTitle", u"Delete {name}?", u"Hapus {name}?"},
    {u"categories.deletedToast", u"{name} deleted", u"{name} dihapus"},
    {u"categories.edit", u"Edit", u"Ubah"},
    {u"categories.expenseCategory", u"Expense Category", u"Kategori Pengeluaran"},
    {u"categories.incomeCategory", u"Income Category", u"Kategori Pemasukan"},
    {u"categories.keepApart", u"Keep {old} and {name} apart.", u"Pisahkan {old} dan {name}."},
    {u"categories.lockedFootnote", u"Built-in categories can be renamed but not deleted.", u"Kategori bawaan bisa diganti nama tapi tidak bisa dihapus."},
    {u"categories.mergeDetail", u"Everything in {old} moves to {name}, and {old} goes away.", u"Semua isi {old} pindah ke {name}, lalu {old} dihapus."},
    {u"categories.mergeInto", u"Merge into {name}", u"Gabungkan ke {name}"},
    {u"categories.moreIcons", u"More Icons", u"Ikon Lainnya"},
    {u"categories.nameExists", u"“{name}” already exists", u"“{name}” sudah ada"},
    {u"categories.newSubcategory", u"New Subcategory", u"Subkategori Baru"},
    {u"categories.noCustomYet", u"No categories of your own yet", u"Belum ada kategori buatanmu"},
    {u"categories.noSubcategoriesChip", u"No subcategories", u"Tanpa subkategori"},
    {u"categories.pickAnotherName", u"Pick another name.", u"Pilih nama lain."},
    {u"categories.removeSubKeepsOne", u"Its 1 transaction keeps the name.", u"1 transaksinya tetap memakai nama ini."},
    {u"categories.removeSubKeepsOther", u"Its {count} transactions keep the name.", u"{count} transaksinya tetap memakai nama ini."},
    {u"categories.removeSubTitle", u"Remove “{name}”?", u"Hapus “{name}”?"},
    {u"categories.removedToast", u"“{name}” removed", u"“{name}” dihapus"},
    {u"categories.reorderHint", u"Drag to change the order in the pickers.", u"Geser untuk mengubah urutan di pilihan."},
    {u"categories.reorderSubHint", u"Drag to change the order of the subcategories.", u"Geser untuk mengubah urutan subkategori."},
    {u"categories.setByAppInfo", u"This category is used by the app's own records, so it can't be changed.", u"Kategori ini dipakai catatan aplikasi sendiri, jadi tidak bisa diubah."},
    {u"categories.showInPicker", u"Show in Pickers", u"Tampilkan di Pilihan"},
    {u"categories.showInPickerOff", u"Hidden from pickers", u"Disembunyikan dari pilihan"},
    {u"categories.showInPickerOn", u"Shown in pickers", u"Ditampilkan di pilihan"},
    {u"categories.sortAZ", u"A to Z", u"A sampai Z"},
    {u"categories.sortMostUsed", u"Most used", u"Paling sering dipakai"},
    {u"categories.swipeEditDeleteHint", u"Right-click a category to edit or delete it.", u"Klik kanan kategori untuk mengubah atau menghapusnya."},
    {u"categories.usedByAssetOne", u"Used by 1 asset", u"Dipakai 1 aset"},
    {u"categories.usedByAssetOther", u"Used by {count} assets", u"Dipakai {count} aset"},
    {u"categories.usedInNone", u"Not used yet", u"Belum dipakai"},
    {u"categories.usedInOne", u"Used in 1 transaction", u"Dipakai di 1 transaksi"},
    {u"categories.usedInOther", u"Used in {count} transactions", u"Dipakai di {count} transaksi"},
};

}  // namespace

// Placeholders must match between the two languages of a row. {name} is the category or
// subcategory concerned; in the merge texts {old} is the one that goes away and {name} the one
// that stays. "categories.mergeDetail" holds {old} twice, so filling it must replace both: with
// Snacks and Food it reads "Everything in Snacks moves to Food, and Snacks goes away." Some keys
// share a wording, such as "categories.newSubcategory" and "categories.addSubcategoryTitle", and
// rewording one leaves the other as it was. The curly quotes are part of the texts, so the source
// must be read as UTF-8.
BuiltInFamily categories() { return kCategoriesTexts; }

}  // namespace pennrook::locale::families
