#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// The category manager, its edit, subcategory and reorder sheets, and the add-category chip of
// the transaction forms.
constexpr BuiltInText kTexts[] = {
    {u"categories.reorder", u"Reorder", u"Urutkan"},
    {u"categories.builtInSection", u"Built-in", u"Bawaan"},
    {u"categories.customSection", u"Your categories", u"Kategorimu"},
    {u"categories.addNew", u"Add new category", u"Tambah kategori baru"},
    {u"categories.addCategory", u"Add Category", u"Tambah Kategori"},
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
};

}  // namespace

BuiltInFamily categories() { return kTexts; }

}  // namespace pennrook::locale::families
