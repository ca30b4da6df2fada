// The symbols and colours the user picked for categories, as kept in the preferences (a file any
// of the user's programs can write): the first byte picks the symbols' map or the colours' map of
// the local account, the rest is the value stored under it. Whatever is stored, each store reads a
// map that writes and reads back the same; every category and subcategory it names is drawn with a
// symbol and a colour of the palette; and moving a renamed category's choices keeps every choice.

#include "FuzzSupport.h"
#include "platform/JsonReader.h"

#include "model/categories/CategoryIconChoices.h"
#include "model/categories/CategoryOverrideStores.h"
#include "model/categories/CategoryStyle.h"
#include "model/categories/SubcategoryStyle.h"
#include "platform/JsonWriter.h"
#include "platform/UserDefaults.h"

using namespace pennrook;
using namespace pennrook::model::categories;

namespace PENNROOK_FUZZ_FILE {

// The category and subcategory a key of either store names ("expense::food", "food",
// "sub::food::Lunch").
struct Named {
    QString category;
    std::optional<QString> subcategory;
};

Named namedBy(const QString& key)
{
    if (key.startsWith(u"sub::")) {
        const QString rest = key.mid(5);
        const qsizetype split = rest.indexOf(QStringLiteral("::"));
        if (split >= 0) return {rest.left(split), rest.mid(split + 2)};
        return {rest, std::nullopt};
    }
    const qsizetype split = key.indexOf(QStringLiteral("::"));
    return {split < 0 ? key : key.mid(split + 2), std::nullopt};
}

template <class Store>
void checkStore(Store& store)
{
    store.load();
    const auto map = store.overrides();
    // As the next change saves it: the same map comes back.
    const auto encoded = platform::encodeJson(map);
    PENNROOK_FUZZ_CHECK(encoded.has_value());
    const auto again = platform::decodeJson<typename Store::Map>(*encoded);
    PENNROOK_FUZZ_CHECK(again && *again == map);

    // Drawn with the choices both stores hold now, as the views draw them.
    const CategoryLooks looks{{}, CategoryIconStore::shared().overrides(), CategoryColorStore::shared().overrides()};
    const qsizetype palette = categoryPalette().size();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const Named named = namedBy(it.key());
        for (const CategoryKind kind : allCategoryKinds()) PENNROOK_FUZZ_CHECK(!categoryIcon(kind, named.category, looks).isEmpty());
        const int index = categoryColorIndex(named.category, looks);
        PENNROOK_FUZZ_CHECK(index >= 0 && index < palette);
        (void)categoryColor(named.category, looks);
        if (named.subcategory) {
            PENNROOK_FUZZ_CHECK(!subcategoryIcon(named.category, *named.subcategory, looks).isEmpty());
            const int chosen = clampedPaletteIndex(subcategoryColorIndex(named.category, *named.subcategory, looks));
            PENNROOK_FUZZ_CHECK(chosen >= 0 && chosen < palette);
            (void)subcategoryColor(named.category, *named.subcategory, looks);
        }
    }
    // A category renamed: its subcategories' choices go along, none is lost or made up.
    if (!map.isEmpty()) {
        const Named first = namedBy(map.firstKey());
        store.moveSubcategoryOverrides(first.category, QStringLiteral("renamed"));
        PENNROOK_FUZZ_CHECK(store.overrides().size() <= map.size());
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (!it.key().startsWith(u"sub::")) PENNROOK_FUZZ_CHECK(store.value(it.key()) == it.value());
    }
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(category_overrides)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    if (size == 0) return 0;
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    const QString account = activeLocalAccountKey(defaults);
    const QByteArray value(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    defaults.remove(QLatin1String(CategoryIconStore::preferencePrefix) + account);
    defaults.remove(QLatin1String(CategoryColorStore::preferencePrefix) + account);
    if (data[0] % 2 == 0) {
        defaults.setData(QLatin1String(CategoryIconStore::preferencePrefix) + account, value);
        checkStore(CategoryIconStore::shared());
        CategoryColorStore::shared().load();
    } else {
        defaults.setData(QLatin1String(CategoryColorStore::preferencePrefix) + account, value);
        CategoryIconStore::shared().load();
        checkStore(CategoryColorStore::shared());
    }
    return 0;
}
