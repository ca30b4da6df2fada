/*
 * Loads the compiled-in picture table and translates between its rows, server addresses and
 * country labels. The table is parsed on first use and kept for the life of the process; artByStem
 * stores indexes into that same list, so they mean nothing for a filtered or sorted copy.
 * canonicalArtURL ties the two together: it cuts an address down to a file stem, finds the row
 * through artByStem and rebuilds the address with the row's file name.
 */
#include "model/cards/CardArtCatalog.h"

#include "model/cards/CardArtAddress.h"
#include "platform/JsonReader.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace pennrook::model::cards {

namespace {

std::optional<CreditLineType> typeFromRaw(QStringView raw)
{
    // Uses the same name table as the JSON code, so the type column must be spelled exactly like
    // an entry there; a new enum value needs no change here.
    for (const auto& [value, name] : platform::JsonEnumTable<CreditLineType>::entries)
        if (raw == QLatin1StringView(name.data(), qsizetype(name.size()))) return value;
    return std::nullopt;
}

bool isLowerAscii(QChar c)
{
    return c >= u'a' && c <= u'z';
}

bool isLowerHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
}

// "-" and 12 lower-case hexadecimal digits at the end of `name`.
bool endsWithVersion(QStringView name)
{
    // 13 is the dash plus 12 digits. The size test comes first because the index would be negative
    // for a shorter name. Upper-case digits do not count as a version.
    if (name.size() < 13 || name[name.size() - 13] != u'-') return false;
    return std::all_of(name.end() - 12, name.end(), isLowerHex);
}

QString withoutExtension(const QString& file)
{
    const qsizetype dot = file.lastIndexOf(u'.');
    return dot < 0 ? file : file.left(dot);
}

QString extensionOf(const QString& file)
{
    const qsizetype dot = file.lastIndexOf(u'.');
    return dot < 0 ? QString() : file.mid(dot + 1);
}

QString fromIcu(const icu::UnicodeString& text)
{
    // getBuffer() is not guaranteed to end in a null, so the length is passed along. Both classes
    // hold UTF-16, which makes the cast a plain copy of code units.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace

QString CardArtOption::countryCode() const
{
    return artCountryCode(file);
}

QList<CardArtOption> parseCardArtTable(const QByteArray& utf8)
{
    QList<CardArtOption> rows;
    const QString text = QString::fromUtf8(utf8);
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Accepts tables with Windows line ends; a "\r" left in place would become part of the
        // file name.
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const auto fields = line.split(u'\t');
        if (fields.size() != 5) continue;
        const auto type = typeFromRaw(fields[3]);
        // Only the id, type and file are required; a row with an empty bank or product name is
        // kept.
        if (!type || fields[0].isEmpty() || fields[4].isEmpty()) continue;
        rows.append(CardArtOption{fields[0].toString(), fields[1].toString(), fields[2].toString(), *type,
                                  fields[4].toString()});
    }
    return rows;
}

const QList<CardArtOption>& cardArtCatalog()
{
    // The list is built once, so references to it and indexes into it stay valid. If the resource
    // cannot be opened, the empty list is what stays for the rest of the run.
    static const QList<CardArtOption> rows = [] {
        QFile file(QStringLiteral(":/catalogues/card-art.tsv"));
        if (!file.open(QIODevice::ReadOnly)) return QList<CardArtOption>();
        return parseCardArtTable(file.readAll());
    }();
    return rows;
}

QList<CardArtOption> cardArtOptions(CreditLineType type, const QList<CardArtOption>& rows)
{
    QList<CardArtOption> out;
    for (const auto& row : rows)
        if (row.type == type) out.append(row);
    // QString's operator< compares UTF-16 code units; scalar order differs only for characters
    // beyond the basic plane against U+E000..U+FFFF, so compare as UCS-4 to stay exact.
    std::stable_sort(out.begin(), out.end(), [](const CardArtOption& a, const CardArtOption& b) {
        if (a.bankName != b.bankName) return a.bankName.toUcs4() < b.bankName.toUcs4();
        return a.productName.toUcs4() < b.productName.toUcs4();
    });
    return out;
}

QString artCountryCode(const QString& file)
{
    // These names have their first dash beyond index 2, so the rule below would give "id" for
    // them. They are matched whole, extension included.
    static const QString legacyUs[] = {QStringLiteral("amex-gold-card.jpg"),
                                       QStringLiteral("capital-one-venture-rewards.jpg"),
                                       QStringLiteral("discover-it-cash-back.jpg")};
    for (const auto& name : legacyUs)
        if (file == name) return QStringLiteral("us");
    // A country prefix is two letters and a dash: "us-gold.png" gives "us", while "gold-card.png"
    // has its dash at index 4 and gives "id". A dash at index 2 also guarantees that file[0] and
    // file[1] exist.
    const qsizetype dash = file.indexOf(u'-');
    if (dash != 2) return QStringLiteral("id");
    if (!isLowerAscii(file[0]) || !isLowerAscii(file[1])) return QStringLiteral("id");
    return file.left(2);
}

QString artCountryName(const QString& code, const QString& localeId)
{
    const QString lower = code.toLower();
    const QByteArray id = localeId.toUtf8();
    const icu::Locale locale(id.constData());
    QString language = QString::fromLatin1(locale.getLanguage());
    // The default serves only the table lookup below; ICU still gets the locale as it was parsed.
    if (language.isEmpty()) language = QStringLiteral("en");
    const QString script = QString::fromLatin1(locale.getScript());

    // Must come before the table, whose "zh" row holds the simplified spellings and would match
    // traditional Chinese too.
    if (language == u"zh" && script == u"Hant") {
        if (lower == u"cn") return QStringLiteral("中國");
        if (lower == u"mm") return QStringLiteral("緬甸");
    }
    struct Own {
        const char16_t* language;
        const char16_t* china;
        const char16_t* myanmar;
    };
    static constexpr Own own[] = {
        {u"en", u"China", u"Myanmar"},      {u"id", u"China", u"Myanmar"},  {u"ar", u"الصين", u"ميانمار"},
        {u"de", u"China", u"Myanmar"},      {u"es", u"China", u"Myanmar"},  {u"fr", u"Chine", u"Myanmar"},
        {u"hi", u"चीन", u"म्यांमार"},           {u"ja", u"中国", u"ミャンマー"},   {u"ko", u"중국", u"미얀마"},
        {u"pt", u"China", u"Mianmar"},      {u"ru", u"Китай", u"Мьянма"},   {u"zh", u"中国", u"缅甸"},
    };
    // The table overrides ICU's names for these two countries. A language without a row falls
    // through to ICU.
    if (lower == u"cn" || lower == u"mm") {
        for (const auto& row : own)
            if (language == QStringView(row.language))
                return QString::fromUtf16(lower == u"cn" ? row.china : row.myanmar);
    }
    const QString upper = code.toUpper();
    const QByteArray region = upper.toLatin1();
    // An ICU locale with an empty language and just a region, which is all getDisplayCountry needs
    // to name the country.
    const icu::Locale regionLocale("", region.constData());
    icu::UnicodeString name;
    regionLocale.getDisplayCountry(locale, name);
    const QString result = fromIcu(name);
    if (result.isEmpty()) return upper;
    return result;
}

QString flagEmoji(const QString& code)
{
    QString out;
    for (char32_t scalar : code.toUcs4()) {
        // Moves "A" (65) to U+1F1E6 (127462), the first regional indicator: "US" becomes U+1F1FA
        // U+1F1F8. Lower-case letters land on other characters, so codes from artCountryCode must
        // be upper-cased first.
        const char32_t shifted = scalar + 127397;
        if (shifted > 0x10FFFF || (shifted >= 0xD800 && shifted <= 0xDFFF)) continue;
        out.append(QString::fromUcs4(&shifted, 1));
    }
    return out;
}

QString artStem(const QString& file)
{
    QString name = withoutExtension(file);
    // "us-gold-0123456789ab.png" becomes "us-gold", so pictures that differ only in version or
    // extension share one stem.
    if (endsWithVersion(name)) name.chop(13);
    return name;
}

const QHash<QString, qsizetype>& artByStem()
{
    static const QHash<QString, qsizetype> table = [] {
        QHash<QString, qsizetype> t;
        const auto& rows = cardArtCatalog();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QString key = artStem(rows[i].file);
            // The test keeps the first row of a repeated stem; a plain insert would replace it
            // with the last.
            if (!t.contains(key)) t.insert(key, i);
        }
        return t;
    }();
    return table;
}

std::optional<QUrl> canonicalArtURL(const QString& source, const QUrl& serverBase)
{
    if (!serverBase.isValid() || serverBase.host().isEmpty()) return std::nullopt;
    const QString text = source.startsWith(u'/') ? originText(serverBase) + source : source;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    // The server's own origin only (scheme, host and port), never with credentials in the address.
    if (!isSameOrigin(url, serverBase) || !url.userName().isEmpty() || !url.password().isEmpty())
        return std::nullopt;
    // The path as sent: an encoded "/" or ".." must not pass for a plain file name.
    const QString path = url.path(QUrl::FullyEncoded);
    const QString prefix = QString::fromLatin1(kArtCatalogPath);
    if (!path.startsWith(prefix)) return std::nullopt;
    QString rest = path.mid(prefix.size());
    bool thumbnail = false;
    if (rest.startsWith(u"thumbs/")) {
        thumbnail = true;
        rest = rest.mid(7);
    }
    // Leaves exactly one unescaped file name, whose stem can then be looked up.
    if (rest.contains(u'/') || rest.contains(u'%') || rest.isEmpty()) return std::nullopt;
    // With a row file "us-gold-0123456789ab.png", a request for "us-gold-aaaaaaaaaaaa.jpg" is
    // looked up as "us-gold" and comes back with the row's name.
    const auto found = artByStem().constFind(artStem(rest));
    if (found == artByStem().constEnd()) return std::nullopt;
    const CardArtOption& row = cardArtCatalog()[*found];
    const QString extension = extensionOf(rest);
    QString newRest;
    if (thumbnail) {
        // Thumbnails exist under ".webp" only, whatever the row's own extension, and a ".webp"
        // outside "thumbs/" is refused below.
        if (extension != u"webp") return std::nullopt;
        newRest = QStringLiteral("thumbs/") + withoutExtension(row.file) + QStringLiteral(".webp");
    } else {
        // The extension need not equal the row's, since the row's file name replaces it. A name
        // without an extension is refused.
        if (extension != u"png" && extension != u"jpg" && extension != u"jpeg") return std::nullopt;
        newRest = row.file;
    }
    QUrl out = url;
    // DecodedMode takes the file name literally, so a "%" in the table would be escaped and not
    // read as an escape.
    out.setPath(prefix + newRest, QUrl::DecodedMode);
    return out;
}

bool isCatalogArt(const QString& source, const QUrl& serverBase)
{
    return canonicalArtURL(source, serverBase).has_value();
}

// Builds the exact text that preselectedArt compares a stored source with; a change of form here
// stops stored pictures from being recognised.
QString artPictureUrl(const CardArtOption& option, const QUrl& serverBase)
{
    return originText(serverBase) + QString::fromLatin1(kArtCatalogPath) + option.file;
}

QString artThumbnailUrl(const CardArtOption& option, const QUrl& serverBase)
{
    return originText(serverBase) + QString::fromLatin1(kArtThumbsPath) + withoutExtension(option.file) +
           QStringLiteral(".webp");
}

}  // namespace pennrook::model::cards
