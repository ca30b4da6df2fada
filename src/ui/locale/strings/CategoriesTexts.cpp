#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// The category texts: those the transaction forms show when they offer a new category; the
// category manager adds its own here.
constexpr BuiltInText kTexts[] = {
    {u"categories.addNew", u"Add new category", u"Tambah kategori baru"},
    {u"categories.addCategory", u"Add Category", u"Tambah Kategori"},
    {u"categories.namePlaceholder", u"Category name", u"Nama kategori"},
};

}  // namespace

BuiltInFamily categories() { return kTexts; }

}  // namespace pennrook::locale::families
