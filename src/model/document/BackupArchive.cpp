/*
 * Turns the bytes of a backup, a state wrapper or a bare document into a checked archive, and
 * writes archives back as JSON. Reading settles the wrapper form first, then checks the raw
 * document, decodes it and checks the result, and only for version 2 goes on to the files,
 * preferences and account key. A bad file path or size fails the whole read, while a refused
 * preference or account key is just dropped. The preference functions share one key list: a key
 * must be on it, and its value must then pass the rule for that key.
 */
#include "model/document/BackupArchive.h"

#include "locale/BaseCurrency.h"
#include "model/document/DocumentFields.h"

namespace pennrook::model {

using platform::PropertyList;

namespace {

// Bytes travel as Base64 text.
struct Base64Bytes {
    QByteArray bytes;
    static std::expected<Base64Bytes, DecodeError> decode(const JsonReader& reader)
    {
        auto text = reader.toString();
        if (!text) return std::unexpected(std::move(text.error()));
        auto decoded = QByteArray::fromBase64Encoding(text->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // Qt's decoder accepts text without its padding, so the length is tested as well: "QQ=="
        // passes, while "QQ" is refused although it would give the same byte.
        if (!decoded || text->size() % 4 != 0)
            return std::unexpected(reader.error(DecodeError::Kind::dataCorrupted,
                                                QStringLiteral("Encountered Data is not valid Base64.")));
        return Base64Bytes{std::move(*decoded)};
    }
    void encode(JsonWriter& w) const { w.string(QString::fromLatin1(bytes.toBase64())); }
};

// The text names the part of the file that was refused, not a message for the user.
InvalidDocument invalid(const char* path) { return InvalidDocument::data(QString::fromLatin1(path)); }

// A local account key names a folder; one that could lead elsewhere is not carried on.
bool isSafeAccountKey(const QString& key)
{
    // An empty key is refused too, since it would name no folder of its own.
    if (key.isEmpty() || key.contains(u'/') || key.contains(u'\\') || key.contains(QLatin1String(".."))) return false;
    return std::none_of(key.begin(), key.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

}  // namespace

std::expected<QMap<QString, QByteArray>, DecodeError> json::Base64Files::decode(const JsonReader& reader)
{
    // Going through Base64Bytes gives each value the strict decoding above; the loop then strips
    // the wrapper to leave plain bytes.
    auto encoded = reader.decode<QMap<QString, Base64Bytes>>();
    if (!encoded) return std::unexpected(std::move(encoded.error()));
    QMap<QString, QByteArray> files;
    for (auto it = encoded->cbegin(); it != encoded->cend(); ++it) files.insert(it.key(), it.value().bytes);
    return files;
}

void json::Base64Files::encode(JsonWriter& w, const QMap<QString, QByteArray>& files)
{
    w.beginObject();
    // QMap iterates in key order, so equal maps are written in the same order.
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        w.key(it.key());
        Base64Bytes{it.value()}.encode(w);
    }
    w.endObject();
}

std::expected<BackupArchive::Header, DecodeError> BackupArchive::Header::decode(const JsonReader& reader)
{
    return platform::decodeRecord<BackupArchive::Header>(reader);
}

void BackupArchive::Header::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

// Decodes the fields only. The marker, version, path and preference rules are applied in read, so
// this alone does not make an archive from outside acceptable.
std::expected<BackupArchive, DecodeError> BackupArchive::decode(const JsonReader& reader)
{
    return platform::decodeRecord<BackupArchive>(reader);
}

void BackupArchive::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

std::expected<BackupArchive, DocumentError> BackupArchive::read(const QByteArray& bytes)
{
    // Tested before parsing, so an oversized file costs no parse. A file of exactly maxFileBytes
    // is still accepted.
    if (bytes.size() > maxFileBytes) return std::unexpected(DocumentError(invalid("backup")));
    auto parsed = platform::JsonDocument::parse(bytes);
    if (!parsed) return std::unexpected(DocumentError(std::move(parsed.error())));
    const JsonReader root = parsed->root();
    if (!root.isObject()) return std::unexpected(DocumentError(invalid("backup")));

    // From here on, state is the reader of the document itself, whichever wrapper it came in.
    // version2 stays false for every form but a version 2 backup, and decides whether the extras
    // are read at the end.
    JsonReader state;
    bool version2 = false;
    // The order of these tests matters: "data" wins over "state", so a file with both is held to
    // the rules of a full backup.
    if (root.contains("data")) {
        auto header = root.decode<Header>();
        if (!header) return std::unexpected(DocumentError(std::move(header.error())));
        // An unknown version, such as 3, is refused here rather than read in part.
        if (header->app != appMarker || (header->version != 1 && header->version != 2) || !root.member("data").isObject())
            return std::unexpected(DocumentError(invalid("backup version or data")));
        state = root.member("data");
        version2 = header->version == 2;
    } else if (root.contains("state")) {
        // The state wrapper carries no version; one that does is refused instead of being guessed
        // at.
        if (!root.member("state").isObject() || root.contains("version"))
            return std::unexpected(DocumentError(invalid("state wrapper")));
        state = root.member("state");
    } else if (root.contains("app") || root.contains("version")) {
        // With neither "data" nor "state", these members point to a damaged backup, so it must not
        // fall through and be taken for a bare document.
        return std::unexpected(DocumentError(invalid("backup wrapper")));
    } else {
        state = root;
    }

    // Both lists must be present as arrays, though they may be empty. This keeps an unrelated JSON
    // object from being read as a document with nothing in it.
    if (!state.member("creditLines").isArray() || !state.member("assets").isArray())
        return std::unexpected(DocumentError(invalid("missing state collections")));
    // The currency may stand on the wrapper, in the document or in both, and each one found must
    // match. A missing or non-text value passes this test. For a bare document the two readers are
    // the same.
    for (const JsonReader& holder : {root, state}) {
        const JsonReader base = holder.member("baseCurrency");
        if (base.isString() && QString::fromUtf8(base.stringView()) != AppData::baseCurrencyCode())
            return std::unexpected(DocumentError(invalid("unsupported base currency")));
    }

    // Works on the raw JSON, before decoding turns it into typed fields; the validation further
    // down works on the decoded document. Both must pass.
    if (auto checked = StateValidation::checkDocument(state, true); !checked)
        return std::unexpected(DocumentError(std::move(checked.error())));

    // The document is decoded from its own text, so decoding errors name keys from its top.
    JsonWriter copy(bytes.size());
    copy.copy(state);
    auto stateBytes = copy.finish();
    if (!stateBytes) return std::unexpected(DocumentError(std::move(stateBytes.error())));
    auto document = platform::decodeJson<AppData>(*stateBytes);
    if (!document) return std::unexpected(DocumentError(std::move(document.error())));
    if (auto valid = StateValidation::validate(*document); !valid) return std::unexpected(std::move(valid.error()));

    // Version 1 backups, state wrappers and bare documents all come out as version 1 with only the
    // document filled in: files, preferences and source account stay unset, even if a version 1
    // file has such members.
    if (!version2) {
        BackupArchive archive;
        archive.version = 1;
        archive.data = std::move(*document);
        return archive;
    }
    // The rest of the archive, around the document decoded above.
    auto archive = platform::decodeRecord<BackupArchive>(root, "data");
    if (!archive) return std::unexpected(DocumentError(std::move(archive.error())));
    // Puts in the document that has passed both checks; without this the archive would go back
    // with a default one.
    archive->data = std::move(*document);
    // One bad file refuses the whole archive, unlike the two steps below, which drop what they do
    // not accept and carry on.
    if (auto files = archive->validateLocalFiles(); !files) return std::unexpected(DocumentError(std::move(files.error())));
    if (archive->preferences) archive->preferences = filteringPreferences(*archive->preferences);
    if (archive->sourceAccount && !isSafeAccountKey(*archive->sourceAccount)) archive->sourceAccount.reset();
    return std::move(*archive);
}

// Stops at the first file that breaks a rule. An archive without files passes.
std::expected<void, InvalidDocument> BackupArchive::validateLocalFiles() const
{
    if (!localFiles) return {};
    for (auto it = localFiles->cbegin(); it != localFiles->cend(); ++it) {
        const QString& path = it.key();
        bool ok = true;
        if (path != automationFile) {
            // Skipping empty parts makes "Receipts//a.jpg" split into the same two pieces as
            // "Receipts/a.jpg". Joining them again and comparing with the path is what refuses the
            // first, and a leading or trailing slash as well. The comparisons are case-sensitive,
            // so "a.JPG" fails.
            const QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
            // A name before ".jpg", and not a hidden one.
            ok = pieces.size() == 2 && pieces[0] == receiptsFolder && pieces[1].endsWith(QLatin1String(".jpg"))
                 && pieces[1].size() > 4 && !pieces[1].startsWith(u'.') && pieces.join(u'/') == path;
        }
        // These files are written into the account's folder later: nothing that could lead out of
        // it or cut a file name short.
        ok = ok && !path.contains(QLatin1String("..")) && !path.contains(u'\\')
             && std::none_of(path.begin(), path.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
        ok = ok && it.value().size() <= maxLocalFileBytes;
        if (!ok) return std::unexpected(invalid("attachment path or size"));
    }
    return {};
}

// The gate for isAllowedPreference: a key not listed here is refused whatever its value. A new key
// that gets no rule of its own there is accepted only with a boolean value.
const QList<QString>& BackupArchive::allowedPreferenceKeys()
{
    static const QList<QString> keys = {
        QStringLiteral("app.pennrook.categoryIconOverrides"),
        QStringLiteral("app.pennrook.categoryColorOverrides"),
        QStringLiteral("app.pennrook.appearance"),
        QStringLiteral("app.pennrook.accentColor"),
        QStringLiteral("app.pennrook.language"),
        QStringLiteral("cards.stackStyle"),
        QStringLiteral("startPage.wallet"),
        QStringLiteral("startPage.bills"),
        QStringLiteral("startPage.assets"),
        QStringLiteral("mac.walletDisplay"),
        QStringLiteral("mac.startPage"),
        QStringLiteral("mac.textSize"),
        QStringLiteral("mac.showInMenuBar"),
        QStringLiteral("app.pennrook.currencyCode"),
        QStringLiteral("app.pennrook.showDecimals"),
        QStringLiteral("app.pennrook.showCurrencySymbol"),
        QStringLiteral("app.pennrook.colorCodeAmounts"),
        QStringLiteral("app.pennrook.showMainUnderAmounts"),
        QStringLiteral("app.pennrook.reduceMotion"),
        QStringLiteral("autoPrice.mode"),
        QStringLiteral("app.pennrook.reminders.enabled"),
        QStringLiteral("app.pennrook.reminders.leadDay"),
        QStringLiteral("app.pennrook.notifications.confirmPaid"),
        QStringLiteral("app.pennrook.notifications.statementClosing"),
        QStringLiteral("app.pennrook.notifications.limitAndBudget"),
        QStringLiteral("app.pennrook.notifications.dailyReminder"),
        QStringLiteral("app.pennrook.notifications.dailyHour"),
        QStringLiteral("app.pennrook.notifications.recaps"),
        QStringLiteral("app.pennrook.notifications.milestones"),
        QStringLiteral("app.pennrook.notifications.hideAmounts"),
        QStringLiteral("app.pennrook.notifications.paydayDay"),
    };
    return keys;
}

// The texts are matched exactly, including case: "Dark" is accepted and "dark" is not. A default
// in defaultPreference for one of these keys has to be in its list, or the filter would drop it on
// restore.
const QMap<QString, QList<QString>>& BackupArchive::preferenceChoices()
{
    const auto list = [](std::initializer_list<const char*> values) {
        QList<QString> out;
        for (const char* v : values) out.append(QString::fromLatin1(v));
        return out;
    };
    static const QMap<QString, QList<QString>> choices = {
        {QStringLiteral("app.pennrook.appearance"), list({"System", "Light", "Dark"})},
        {QStringLiteral("app.pennrook.accentColor"),
         list({"burgundy", "orange", "green", "teal", "blue", "purple", "pink", "graphite"})},
        {QStringLiteral("app.pennrook.language"),
         list({"en", "id", "es", "pt-BR", "fr", "de", "ru", "ja", "ko", "zh-Hans", "zh-Hant", "hi", "ar"})},
        {QStringLiteral("cards.stackStyle"), list({"compact", "expanded", "spotlight", "byBank"})},
        {QStringLiteral("startPage.wallet"), list({"credit", "debit", "other"})},
        {QStringLiteral("startPage.bills"), list({"bills", "mortgage", "installment"})},
        {QStringLiteral("startPage.assets"), list({"assets", "goals", "netWorth"})},
        {QStringLiteral("mac.walletDisplay"), list({"stack", "grid"})},
        {QStringLiteral("mac.startPage"),
         list({"creditCards", "debitCards", "otherCards", "rewards", "transactions", "budget", "statistics", "bills",
               "loans", "installments", "assets", "portfolio", "netWorth", "goals", "captureInbox"})},
        {QStringLiteral("mac.textSize"), list({"small", "standard", "large", "larger"})},
    };
    return choices;
}

// Goes from the cheap tests to the costly ones: key, size, then parsing the property list. After
// that the first rule that fits the key gives the answer, so a rule for a single key must come
// before the boolean test at the end.
bool BackupArchive::isAllowedPreference(const QString& key, const QByteArray& bytes)
{
    if (!allowedPreferenceKeys().contains(key)) return false;
    if (bytes.size() > maxPreferenceBytes) return false;
    const auto dictionary = PropertyList::readDictionary(bytes);
    if (!dictionary || !dictionary->contains(QStringLiteral("value"))) return false;
    const PropertyList::Value value = dictionary->value(QStringLiteral("value"));
    // Null when the value is not text; the text rules below test it before use.
    const QString* text = std::get_if<QString>(&value);

    // The two override maps are JSON held as data inside the property list. Icons map text to
    // text; colours map text to a whole number from 0 to 7. An empty map "{}" passes both.
    if (key.endsWith(QLatin1String("Overrides"))) {
        const QByteArray* json = std::get_if<QByteArray>(&value);
        if (!json) return false;
        if (key.endsWith(QLatin1String("IconOverrides")))
            return platform::decodeJson<QMap<QString, QString>>(*json).has_value();
        const auto colours = platform::decodeJson<QMap<QString, qint64>>(*json);
        return colours && std::all_of(colours->cbegin(), colours->cend(), [](qint64 c) { return c >= 0 && c <= 7; });
    }
    // Checks the form only: "EUR" passes, "eur" and "EURO" do not.
    if (key == QLatin1String("app.pennrook.currencyCode"))
        return text && text->size() == 3
               && std::all_of(text->begin(), text->end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
    if (key == QLatin1String("autoPrice.mode"))
        return text && (*text == QLatin1String("direct") || *text == QLatin1String("review"));
    if (const auto choices = preferenceChoices().constFind(key); choices != preferenceChoices().cend())
        return text && choices->contains(*text);

    std::optional<qint64> whole;
    if (const qint64* i = std::get_if<qint64>(&value)) whole = *i;
    // A whole number may also arrive as a real: 19.0 becomes 19, while 19.5 leaves whole empty and
    // so fails the number rules. The finite and 1e18 tests come before the conversion because
    // casting a double outside the range of qint64 is undefined.
    if (const double* d = std::get_if<double>(&value); d && std::isfinite(*d) && *d == std::trunc(*d) && std::fabs(*d) < 1e18)
        whole = qint64(*d);
    if (key == QLatin1String("app.pennrook.reminders.leadDay"))
        return whole && (*whole == 0 || *whole == 1 || *whole == 3 || *whole == 7);
    if (key == QLatin1String("app.pennrook.notifications.dailyHour")) return whole && *whole >= 8 && *whole <= 20;
    if (key == QLatin1String("app.pennrook.notifications.paydayDay")) return whole && *whole >= 0 && *whole <= 31;
    // The keys left over are switches. A number such as 1 does not count as true.
    return std::holds_alternative<bool>(value);
}

// Refused entries vanish without an error, and kept ones keep their exact bytes.
QMap<QString, QByteArray> BackupArchive::filteringPreferences(const QMap<QString, QByteArray>& preferences)
{
    QMap<QString, QByteArray> kept;
    for (auto it = preferences.cbegin(); it != preferences.cend(); ++it)
        if (isAllowedPreference(it.key(), it.value())) kept.insert(it.key(), it.value());
    return kept;
}

std::optional<PropertyList::Value> BackupArchive::defaultPreference(const QString& key)
{
    using V = PropertyList::Value;
    // The language and the keys starting with "mac." have no entry, so a caller must handle an
    // empty result. The type of each value matters as much as its content: the override maps are
    // bytes and the numbers qint64, as isAllowedPreference expects. The currency code is read
    // once, when the table is first built.
    static const QMap<QString, V> defaults = {
        {QStringLiteral("app.pennrook.categoryIconOverrides"), V(QByteArray("{}"))},
        {QStringLiteral("app.pennrook.categoryColorOverrides"), V(QByteArray("{}"))},
        {QStringLiteral("app.pennrook.appearance"), V(QStringLiteral("System"))},
        {QStringLiteral("app.pennrook.accentColor"), V(QStringLiteral("burgundy"))},
        {QStringLiteral("cards.stackStyle"), V(QStringLiteral("compact"))},
        {QStringLiteral("startPage.wallet"), V(QStringLiteral("credit"))},
        {QStringLiteral("startPage.bills"), V(QStringLiteral("bills"))},
        {QStringLiteral("startPage.assets"), V(QStringLiteral("assets"))},
        {QStringLiteral("app.pennrook.currencyCode"), V(locale::baseCurrencyCode())},
        {QStringLiteral("app.pennrook.showDecimals"), V(false)},
        {QStringLiteral("app.pennrook.showCurrencySymbol"), V(false)},
        {QStringLiteral("app.pennrook.colorCodeAmounts"), V(true)},
        {QStringLiteral("app.pennrook.showMainUnderAmounts"), V(true)},
        {QStringLiteral("app.pennrook.reduceMotion"), V(false)},
        {QStringLiteral("autoPrice.mode"), V(QStringLiteral("direct"))},
        {QStringLiteral("app.pennrook.reminders.enabled"), V(false)},
        {QStringLiteral("app.pennrook.reminders.leadDay"), V(qint64(1))},
        {QStringLiteral("app.pennrook.notifications.confirmPaid"), V(true)},
        {QStringLiteral("app.pennrook.notifications.statementClosing"), V(true)},
        {QStringLiteral("app.pennrook.notifications.limitAndBudget"), V(true)},
        {QStringLiteral("app.pennrook.notifications.dailyReminder"), V(true)},
        {QStringLiteral("app.pennrook.notifications.dailyHour"), V(qint64(19))},
        {QStringLiteral("app.pennrook.notifications.recaps"), V(true)},
        {QStringLiteral("app.pennrook.notifications.milestones"), V(true)},
        {QStringLiteral("app.pennrook.notifications.hideAmounts"), V(false)},
        {QStringLiteral("app.pennrook.notifications.paydayDay"), V(qint64(0))},
    };
    if (const auto it = defaults.constFind(key); it != defaults.cend()) return *it;
    return std::nullopt;
}

// The "value" key must match the one isAllowedPreference looks up, or every stored preference
// would be refused on restore.
QByteArray BackupArchive::encodePreferenceValue(const PropertyList::Value& value)
{
    return PropertyList::writeBinaryDictionary({{QStringLiteral("value"), value}});
}

}  // namespace pennrook::model
