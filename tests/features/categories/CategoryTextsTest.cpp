// Every text the category screens look up exists in English and Indonesian, with the same
// placeholders.

#include "locale/Localize.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace categoryTextsTest {

using pennrook::locale::AppLanguage;
using pennrook::locale::localize;

TEST(CategoryTexts, EveryKeyOfTheCategoryScreensExistsInBothBuiltInLanguages)
{
    // A key listed here is checked in both languages; a key that a screen starts to use is covered
    // only once it is added.
    const char16_t* const keys[] = {
        u"categories.reorder", u"categories.builtInSection", u"categories.customSection", u"categories.addNew",
        u"categories.addCategory", u"categories.editCategory", u"categories.setByApp", u"categories.subcategories",
        u"categories.subcategoryCountOne", u"categories.subcategoryCountOther", u"categories.delete",
        u"categories.reset", u"categories.namePlaceholder", u"categories.iconAndColor", u"categories.searchIcons",
        u"categories.noIconsFound", u"categories.editSubcategoryTitle", u"categories.addSubcategoryTitle",
        u"categories.addSubcategory", u"categories.noSubcategoriesYet", u"mac.categories",
        u"mac.categoriesRightClickHint", u"mac.renamed", u"mac.countTotalsBudgets", u"mac.delete2",
        u"mac.recordsUseKeepNameNo", u"spending.expenseType", u"spending.incomeType", u"nav.assets",
        u"widgets.newBadge", u"bills.delete", u"common.total", u"common.done", u"common.save", u"common.cancel",
        u"spending.categoryFilterTitle", u"spending.categoryFilterCounted", u"spending.categoryFilterOf",
        u"spending.categoryFilterReset", u"spending.categoryFilterEmpty", u"spending.categoryFilterHint",
    };
    // Matches a run of letters in braces, such as {count}. A name with digits or an underscore
    // would not be seen, and so not compared.
    static const QRegularExpression placeholder(QStringLiteral("\\{[A-Za-z]+\\}"));
    const auto placeholders = [](const QString& text) {
        QStringList out;
        for (auto it = placeholder.globalMatch(text); it.hasNext();) out << it.next().captured();
        // Sorted because word order differs between languages: "{used} of {total}" and "{total},
        // {used}" both give the same list. Repeats are kept, so a placeholder used twice in one
        // language must appear twice in the other.
        out.sort();
        return out;
    };
    for (const char16_t* key : keys) {
        const QString name = QString::fromUtf16(key);
        const QString english = localize(QStringView(key), {}, AppLanguage::en);
        const QString indonesian = localize(QStringView(key), {}, AppLanguage::id);
        // The test takes a result equal to the key as a missing text, so a translation spelled
        // exactly like its key would fail too.
        EXPECT_NE(english, name) << name.toStdString();
        EXPECT_NE(indonesian, name) << name.toStdString();
        EXPECT_EQ(placeholders(english), placeholders(indonesian)) << name.toStdString();
    }
}

}  // namespace categoryTextsTest
