/*
 * Carries preferences between the defaults store and the map of encoded values that a backup
 * holds. collect walks the archive's allowed keys, pairs each with a default that also fixes the
 * type to read, and keeps what the archive accepts. restore decodes such a map into the defaults,
 * and reloadStores then brings the live stores in line with them, so it has to run after restore.
 * Both directions rewrite the key of a per-account preference with the active account's suffix.
 */
#include "settings/BackupPreferences.h"

#include "interface/PriceQuotes.h"
#include "locale/AmountDisplayStore.h"
#include "locale/AppLanguage.h"
#include "locale/LanguageStore.h"
#include "locale/TextSizeStore.h"
#include "model/document/BackupArchive.h"
#include "model/categories/CategoryOverrideStores.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "ui/Accent.h"

namespace pennrook::settings::BackupPreferences {

using Value = platform::PropertyList::Value;

namespace {

// The match is by suffix and case-sensitive, so an allowed key that ends this way becomes
// per-account without being listed here.
bool isPerAccountPreference(const QString& key)
{
    return key.endsWith(QLatin1String("IconOverrides")) || key.endsWith(QLatin1String("ColorOverrides"));
}

// With the active account key "abc", a key ending in "IconOverrides" gets ".abc" appended, and
// other keys pass through unchanged. The account is looked up at each call, so a restore writes
// under the account active at that moment, whichever one the backup was made from.
QString preferenceStorageKey(const QString& key, const platform::UserDefaults& defaults)
{
    return isPerAccountPreference(key) ? key + u'.' + model::categories::activeLocalAccountKey(defaults) : key;
}

// The default of the keys whose default is this page's own rather than the archive's (preference
// keys, spelt so that no one takes them for texts to look up).
std::optional<Value> pageDefault(const QString& key, const QString& languageInUse)
{
    // The caller supplies the language, so a backup made with no language stored still records the
    // one in use.
    if (key == QLatin1String("app.pennrook.language")) return Value(languageInUse);
    if (key == QLatin1String("mac.walletDisplay")) return Value(QStringLiteral("stack"));
    if (key == QLatin1String("mac.startPage")) return Value(QStringLiteral("creditCards"));
    if (key == QLatin1String("mac.textSize")) return Value(QStringLiteral("standard"));
    if (key == QLatin1String("mac.showInMenuBar")) return Value(true);
    return std::nullopt;
}

// What is stored under the key, read as the kind its default has: a Boolean must be stored as one,
// a whole number as a number that is neither a Boolean nor fractional.
std::optional<Value> storedPreference(const platform::UserDefaults& defaults, const QString& storageKey, const Value& kind)
{
    // Only a missing key returns nullopt, which is what makes collect fall back to the default; a
    // stored value of the wrong kind must not be replaced by it.
    if (!defaults.contains(storageKey)) return std::nullopt;
    if (std::holds_alternative<bool>(kind)) {
        if (auto v = defaults.boolValue(storageKey)) return Value(*v);
    } else if (std::holds_alternative<qint64>(kind)) {
        if (auto v = defaults.intValue(storageKey)) return Value(*v);
    } else if (std::holds_alternative<QString>(kind)) {
        if (auto v = defaults.stringValue(storageKey)) return Value(*v);
    } else if (std::holds_alternative<QByteArray>(kind)) {
        if (auto v = defaults.dataValue(storageKey)) return Value(*v);
    }
    // Something of another kind is stored: it is not carried (the check below would refuse it).
    return Value(QString());
}

}  // namespace

QMap<QString, QByteArray> collect(const platform::UserDefaults& defaults, const QString& languageInUse)
{
    QMap<QString, QByteArray> out;
    for (const QString& key : model::BackupArchive::allowedPreferenceKeys()) {
        // The page's default wins over the archive's. A key with neither is left out, because
        // there would be no kind to read the stored value as.
        std::optional<Value> fallback = pageDefault(key, languageInUse);
        if (!fallback) fallback = model::BackupArchive::defaultPreference(key);
        if (!fallback) continue;
        const Value value = storedPreference(defaults, preferenceStorageKey(key, defaults), *fallback).value_or(*fallback);
        const QByteArray bytes = model::BackupArchive::encodePreferenceValue(value);
        // A value that does not encode or is not accepted drops out alone, and the rest of the
        // export goes on.
        if (!bytes.isEmpty() && model::BackupArchive::isAllowedPreference(key, bytes)) out.insert(key, bytes);
    }
    return out;
}

void restore(const QMap<QString, QByteArray>& preferences, platform::UserDefaults& defaults)
{
    for (auto it = preferences.cbegin(); it != preferences.cend(); ++it) {
        const auto dictionary = platform::PropertyList::readDictionary(it.value());
        if (!dictionary || !dictionary->contains(QStringLiteral("value"))) continue;
        const QString key = preferenceStorageKey(it.key(), defaults);
        const Value value = dictionary->value(QStringLiteral("value"));
        // The decoded type picks the setter, so a Boolean goes back as a Boolean, the form
        // storedPreference needs to read it again. A kind not listed here writes nothing.
        if (const bool* b = std::get_if<bool>(&value))
            defaults.setBool(key, *b);
        else if (const qint64* i = std::get_if<qint64>(&value))
            defaults.setInt(key, *i);
        else if (const double* d = std::get_if<double>(&value))
            defaults.setDouble(key, *d);
        else if (const QString* s = std::get_if<QString>(&value))
            defaults.setString(key, *s);
        else if (const QByteArray* data = std::get_if<QByteArray>(&value))
            defaults.setData(key, *data);
    }
}

void reloadStores(const platform::UserDefaults& defaults)
{
    locale::AmountDisplayStore::shared().reloadFromDefaults();
    // Accent, language and text size change only when the stored text converts to a known value;
    // otherwise the store keeps its current choice.
    if (const auto accent = ui::accentFromRawValue(defaults.stringValue(QStringLiteral("app.pennrook.accentColor"), {})))
        ui::AccentStore::shared().setChoice(*accent);
    if (const auto language = locale::AppLanguage::fromCode(defaults.stringValue(QStringLiteral("app.pennrook.language"), {})))
        locale::LanguageStore::shared().setLanguage(*language);
    if (const auto size = locale::textSizeFromRawValue(defaults.stringValue(QStringLiteral("mac.textSize"), {})))
        locale::TextSizeStore::shared().setPreference(*size);
    model::categories::CategoryIconStore::shared().load();
    model::categories::CategoryColorStore::shared().load();
    // The price service writes the mode back on every set; only a change is handed to it.
    const QString mode = defaults.stringValue(QStringLiteral("autoPrice.mode"), {});
    app::PriceQuotes& prices = app::PriceQuotes::shared();
    // Text that is neither of the two names leaves the mode as it is.
    if (mode == u"direct" && prices.mode() != app::PriceQuotes::Mode::direct) prices.setMode(app::PriceQuotes::Mode::direct);
    if (mode == u"review" && prices.mode() != app::PriceQuotes::Mode::review) prices.setMode(app::PriceQuotes::Mode::review);
}

}  // namespace pennrook::settings::BackupPreferences
