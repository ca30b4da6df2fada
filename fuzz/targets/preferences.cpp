// A preferences file (the application's own suite, or the one it shares with the widget
// extension), as the suite and the stores over it read it at start. Every value reads in every
// typed way; the suite's next write keeps every value as it was, type and all; the display stores
// and the category overrides read what they need from it; and an add-expense request the
// extension left is taken once.

#include "FuzzSupport.h"

#include "locale/AmountDisplayStore.h"
#include "locale/AppAppearance.h"
#include "locale/LanguageStore.h"
#include "locale/TextSizeStore.h"
#include "model/categories/CategoryOverrideStores.h"
#include "platform/UserDefaults.h"
#include "shared/AddExpenseIntent.h"

#include <QtCore/QDir>

#include <cmath>

using namespace pennrook;
using platform::UserDefaults;

namespace PENNROOK_FUZZ_FILE {

bool sameDouble(std::optional<double> a, std::optional<double> b)
{
    if (a && b && std::isnan(*a)) return std::isnan(*b);
    return a == b;
}

// The value under `key` read every way the application reads one, in `a` and in `b`, alike.
bool sameEveryWay(const UserDefaults& a, const UserDefaults& b, const QString& key)
{
    return a.boolValue(key) == b.boolValue(key) && a.intValue(key) == b.intValue(key)
           && sameDouble(a.doubleValue(key), b.doubleValue(key)) && a.stringValue(key) == b.stringValue(key)
           && a.stringListValue(key) == b.stringListValue(key) && a.dataValue(key) == b.dataValue(key)
           && a.stringMapValue(key) == b.stringMapValue(key) && a.stringMapListValue(key) == b.stringMapListValue(key);
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(preferences)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const QString path = QDir(fuzz::emptyFolder()).filePath(QStringLiteral("defaults.json"));
    fuzz::writeFile(path, QByteArrayView(data, qsizetype(size)));

    UserDefaults suite(path);
    const QStringList keys = suite.keys();
    for (const QString& key : keys) PENNROOK_FUZZ_CHECK(suite.contains(key) && sameEveryWay(suite, suite, key));

    const locale::AmountDisplayStore amounts(&suite);
    (void)amounts.currencyCode();
    const locale::AppAppearanceStore appearance(&suite);
    (void)rawValue(appearance.appearance());
    const locale::TextSizeStore textSize(&suite);
    PENNROOK_FUZZ_CHECK(std::isfinite(textSize.scaled(13)) && textSize.scaled(13) > 0);
    (void)locale::LanguageStore::storedLanguage(suite, {QStringLiteral("id-ID")});
    const auto suiteRef = [&suite]() -> UserDefaults& { return suite; };
    model::categories::CategoryIconStore icons(suiteRef);
    icons.load();
    model::categories::CategoryColorStore colors(suiteRef);
    colors.load();

    // Any write replaces the whole file: what was there reads back as it was.
    suite.setBool(QStringLiteral("fuzz.written"), true);
    if (!suite.lastWriteError().isEmpty()) fuzz::fail("the preferences could not be written");
    const UserDefaults reread(path);
    PENNROOK_FUZZ_CHECK(reread.keys().size() == suite.keys().size());
    for (const QString& key : keys) PENNROOK_FUZZ_CHECK(sameEveryWay(suite, reread, key));

    const QString pending = QString::fromLatin1(shared::AddExpenseIntent::kPendingKey);
    const bool waited = suite.boolValue(pending, false);
    PENNROOK_FUZZ_CHECK(shared::AddExpenseIntent::takePending(suite) == waited);
    PENNROOK_FUZZ_CHECK(!suite.boolValue(pending, false) && !shared::AddExpenseIntent::takePending(suite));
    return 0;
}
