/*
 * Turns raw codes, sizes, keys and error contexts into the texts the console shows. Most functions
 * look a value up in a small table and fall back to a dash, a general label or the key's own
 * words; the country functions share `adminCountryCode` as their gate. Error contexts take the
 * longest path: `adminContext` parses the JSON whole when it is short enough, and otherwise, or
 * when that parse fails, hands it to `ContextScanner`, which reads one member at a time. Both ways
 * collect members through `keepMember` and end in `contextOf`, so their rows have the same order
 * and cleaning.
 */
#include "model/admin/AdminDisplay.h"

#include "platform/CodePointOrder.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "platform/OutsideText.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QUrl>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace pennrook::model::admin {

namespace {

// ISO 3166-1 alpha-3 to alpha-2, as App Store reports and storefronts write countries.
constexpr const char* kAlpha3Pairs =
    "AFG AF ALB AL DZA DZ AND AD AGO AO ATG AG ARG AR ARM AM AUS AU AUT AT AZE AZ BHS BS BHR BH BGD BD BRB BB "
    "BLR BY BEL BE BLZ BZ BEN BJ BTN BT BOL BO BIH BA BWA BW BRA BR BRN BN BGR BG BFA BF BDI BI CPV CV KHM KH "
    "CMR CM CAN CA CAF CF TCD TD CHL CL CHN CN COL CO COM KM COG CG COD CD CRI CR CIV CI HRV HR CUB CU CYP CY "
    "CZE CZ DNK DK DJI DJ DMA DM DOM DO ECU EC EGY EG SLV SV GNQ GQ ERI ER EST EE SWZ SZ ETH ET FJI FJ FIN FI "
    "FRA FR GAB GA GMB GM GEO GE DEU DE GHA GH GRC GR GRD GD GTM GT GIN GN GNB GW GUY GY HTI HT HND HN HKG HK "
    "HUN HU ISL IS IND IN IDN ID IRN IR IRQ IQ IRL IE ISR IL ITA IT JAM JM JPN JP JOR JO KAZ KZ KEN KE KIR KI "
    "PRK KP KOR KR KWT KW KGZ KG LAO LA LVA LV LBN LB LSO LS LBR LR LBY LY LIE LI LTU LT LUX LU MAC MO MDG MG "
    "MWI MW MYS MY MDV MV MLI ML MLT MT MHL MH MRT MR MUS MU MEX MX FSM FM MDA MD MCO MC MNG MN MNE ME MAR MA "
    "MOZ MZ MMR MM NAM NA NRU NR NPL NP NLD NL NZL NZ NIC NI NER NE NGA NG MKD MK NOR NO OMN OM PAK PK PLW PW "
    "PSE PS PAN PA PNG PG PRY PY PER PE PHL PH POL PL PRT PT PRI PR QAT QA ROU RO RUS RU RWA RW KNA KN LCA LC "
    "VCT VC WSM WS SMR SM STP ST SAU SA SEN SN SRB RS SYC SC SLE SL SGP SG SVK SK SVN SI SLB SB SOM SO ZAF ZA "
    "SSD SS ESP ES LKA LK SDN SD SUR SR SWE SE CHE CH SYR SY TWN TW TJK TJ TZA TZ THA TH TLS TL TGO TG TON TO "
    "TTO TT TUN TN TUR TR TKM TM TUV TV UGA UG UKR UA ARE AE GBR GB USA US URY UY UZB UZ VUT VU VEN VE VNM VN "
    "YEM YE ZMB ZM ZWE ZW AIA AI BMU BM VGB VG CYM KY MSR MS TCA TC XKS XK";

const QHash<QString, QString>& alpha3Table()
{
    // Built once, at the first call, and shared by later ones; C++ makes threads that arrive
    // together wait for the first to finish.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const QStringList pieces = QString::fromLatin1(kAlpha3Pairs).split(u' ', Qt::SkipEmptyParts);
        // The pieces alternate between a three-letter key and its two-letter value, so "IDN ID"
        // stores ID under IDN. A last piece without a partner would be left out.
        for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) t.insert(pieces[i], pieces[i + 1]);
        return t;
    }();
    return table;
}

QString wordsOf(const QString& key)
{
    // "lastSync_at" becomes "Last sync at": a capital after a small letter starts a new word, as
    // does each "_" or "-", and only the first letter of the whole is made a capital again.
    QString out;
    for (const QChar c : key) {
        if (c == u'_' || c == u'-') {
            out += u' ';
            continue;
        }
        if (c.isUpper() && !out.isEmpty() && out.back().isLower()) out += u' ';
        out += c.toLower();
    }
    if (!out.isEmpty()) out[0] = out[0].toUpper();
    return out;
}

struct Label {
    const char* key;
    const char* label;
};

// An empty result means the key is not listed, and callers test for it to choose their fallback.
// The comparison minds case, so `platformName` lowers its code first.
QString labelFrom(const QString& key, std::initializer_list<Label> table)
{
    for (const Label& l : table)
        if (key == QLatin1String(l.key)) return QString::fromLatin1(l.label);
    return {};
}

const QString kNoText = QStringLiteral("—");

}  // namespace

std::optional<QString> adminCountryCode(const std::optional<QString>& code)
{
    if (!code || code->isEmpty()) return std::nullopt;
    // Capitals first, so "idn" finds IDN in the table and comes out as ID.
    const QString upper = code->toUpper();
    if (upper.size() == 2) {
        const bool letters = upper[0] >= u'A' && upper[0] <= u'Z' && upper[1] >= u'A' && upper[1] <= u'Z';
        // `AnyTerritory` is Qt's answer for a code it does not know, so two letters that name no
        // territory are refused rather than passed on.
        if (!letters || QLocale::codeToTerritory(upper) == QLocale::AnyTerritory) return std::nullopt;
        return upper;
    }
    const auto it = alpha3Table().constFind(upper);
    if (it == alpha3Table().constEnd()) return std::nullopt;
    return *it;
}

std::optional<QString> countryName(const std::optional<QString>& code)
{
    const auto alpha2 = adminCountryCode(code);
    if (!alpha2) return std::nullopt;
    // The empty language leaves a locale that holds a region alone, which ICU then names in the
    // language of `user`.
    const icu::Locale region("", alpha2->toLatin1().constData());
    const icu::Locale user(QLocale().name().toLatin1().constData());
    icu::UnicodeString name;
    region.getDisplayCountry(user, name);
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(name.getBuffer()), name.length());
    return text.isEmpty() ? *alpha2 : text;
}

std::optional<QString> countryFlag(const std::optional<QString>& code)
{
    const auto alpha2 = adminCountryCode(code);
    if (!alpha2) return std::nullopt;
    QString flag;
    for (const QChar c : *alpha2) {
        // Moves "A" (65) to 127462, which is U+1F1E6, the first regional indicator. "ID" becomes
        // U+1F1EE and U+1F1E9, which are drawn together as one flag. This relies on
        // `adminCountryCode` giving two capitals from A to Z.
        const char32_t scalar = char32_t(c.unicode()) + 127397;
        const char32_t one[] = {scalar};
        flag += QString::fromUcs4(one, 1);
    }
    return flag;
}

QString adminAppAddress(const QUrl& baseURL)
{
    if (baseURL.host().isEmpty()) return baseURL.toString();
    QUrl place = baseURL;
    // `authority` would include a user name and password, so they are taken out of the copy before
    // it is called.
    place.setUserInfo({});
    return place.authority(QUrl::FullyEncoded);  // "host", "host:port", "[::1]:port"
}

QString adminQuotedSearch(const QString& search, int limit)
{
    // `taken` counts characters and `units` their UTF-16 units, so a surrogate pair counts once
    // and the cut cannot fall inside it. With a limit of 3, "abcd" becomes "abc…" and "abc" stays
    // as it is.
    qsizetype units = 0;
    int taken = 0;
    for (; taken < limit && units < search.size(); ++taken)
        units += (search[units].isHighSurrogate() && units + 1 < search.size()) ? 2 : 1;
    if (units >= search.size()) return search;
    return search.left(units) + u'\u2026';
}

QString platformName(const std::optional<QString>& code)
{
    if (!code) return kNoText;
    const QString lower = code->toLower();
    const QString name = labelFrom(lower, {{"ios", "iOS"}, {"macos", "macOS"}, {"android", "Android"}, {"web", "Web"}});
    return name.isEmpty() ? kNoText : name;
}

QString adminByteSizeText(const std::optional<qint64>& bytes)
{
    if (!bytes) return kNoText;
    const qint64 b = *bytes;
    if (b < 1024) return QString::number(b) + QStringLiteral(" B");
    // Rounded to a whole number, so 1536 bytes (1.5) show as "2 KB". The unit is chosen before the
    // rounding, so 1048575 bytes show as "1024 KB".
    if (b < 1048576) return QString::number(qint64(std::round(double(b) / 1024.0))) + QStringLiteral(" KB");
    return QString::asprintf("%.1f MB", double(b) * 9.5367431640625e-7);
}

QString adminErrorSourceLabel(const QString& source)
{
    if (!source.startsWith(QLatin1String("client"))) return QStringLiteral("Server");
    // Drops the six letters of "client", and the loop then drops the separators: "client:iOS"
    // leaves "ios". A bare "client" and any platform not tested below end as "Web".
    QString rest = source.toLower().mid(6);
    qsizetype i = 0;
    while (i < rest.size() && (rest[i] == u':' || rest[i] == u'-')) ++i;
    rest = rest.mid(i);
    if (rest == QLatin1String("ios")) return QStringLiteral("iOS");
    if (rest == QLatin1String("android")) return QStringLiteral("Android");
    return QStringLiteral("Web");
}

namespace {

// A value's text as a row shows it: cut at the limit, with an ellipsis where it was cut.
QString cutValue(QString text)
{
    // The limit counts UTF-16 units and leaves out the ellipsis, so a cut text can be one unit
    // longer than it.
    if (text.size() <= kAdminContextValueLimit) return text;
    // Never between the two halves of a character beyond the first plane.
    const qsizetype at = text[kAdminContextValueLimit - 1].isHighSurrogate() ? kAdminContextValueLimit - 1 : kAdminContextValueLimit;
    return text.left(at) + u'\u2026';
}

// A string as it stands, anything else as compact JSON.
QString valueText(const platform::JsonReader& value)
{
    if (value.isString()) return QString::fromUtf8(value.stringView().data(), qsizetype(value.stringView().size()));
    platform::JsonWriter writer(256);
    writer.copy(value);
    // A writer that gives no result yields an empty text, so the row stays, with its key and a
    // blank value.
    return QString::fromUtf8(writer.finish().value_or(QByteArray()));
}

// The members of a context read so far, by key in the order of code points (the console's one order
// of keys), and a key given twice keeps its later value, as every reader of JSON objects does.
using ContextMembers = std::map<QString, QString, platform::CodePointLess>;

// The context came through the outside-text reader as one text, but its own escapes ("\\u202E") only
// become characters here: each key and value is made plain again as it is read.
void keepMember(ContextMembers& members, std::string_view key, const QString& value)
{
    // Keys are made plain before they enter the map, so two that become the same text share one
    // row, with the later value.
    members.insert_or_assign(platform::plainOutsideLine(QString::fromUtf8(key.data(), qsizetype(key.size()))),
                             platform::plainOutsideLines(value));
}

AdminContext contextOf(ContextMembers members, bool truncated, bool deep)
{
    AdminContext out;
    out.truncated = truncated;
    out.deep = deep;
    out.rows.reserve(qsizetype(members.size()));
    for (auto& [key, value] : members) out.rows.append({key, std::move(value)});
    return out;
}

// Reads a context that is too long or too deep to be parsed whole, one member at a time, over its
// first `kAdminContextLimit` bytes. Each value is parsed on its own; one nested too deeply is shown
// as sent. Nothing past the limit is looked at.
class ContextScanner {
public:
    // Only borrows the bytes of `text`, which must outlive the scanner. A window smaller than the
    // size is how `read` tells a text cut by the limit from one that simply ended.
    explicit ContextScanner(const QByteArray& text)
        : m_text(text.constData()), m_size(text.size()), m_window(std::min<qsizetype>(text.size(), kAdminContextLimit))
    {
    }

    // At the start of each turn `at` stands on the first unread byte that is not blank, or at the
    // window's end. None means that what was read is no JSON object, and the members gathered
    // until then are dropped with it.
    std::optional<AdminContext> read()
    {
        qsizetype at = space(0);
        if (at >= m_window || m_text[at] != '{') return std::nullopt;
        at = space(at + 1);
        if (at < m_window && m_text[at] == '}') return contextOf({}, false, false);
        ContextMembers members;
        bool deep = false;
        while (true) {
            if (at >= m_window) return contextOf(std::move(members), true, deep);
            if (m_text[at] != '"') return std::nullopt;
            const auto keyEnd = stringEnd(at, m_window);
            // A key that does not close gets no row. The rows before it are kept if the limit cut
            // it, while a text that itself ends there is not JSON.
            if (!keyEnd) return m_window < m_size ? std::optional(contextOf(std::move(members), true, deep)) : std::nullopt;
            // Parsed as a document of its own, so that the key's escapes are read. `keyText` is
            // only a view, so `key` has to stay alive until `keepMember` has copied it.
            const auto key = platform::JsonDocument::parse(QByteArray(m_text + at, *keyEnd - at), 1);
            if (!key || !key->root().isString()) return std::nullopt;
            const std::string_view keyText = key->root().stringView();
            at = space(*keyEnd);
            // The reading ended between a key and its value, here or after the colon; a key
            // without a value gets no row.
            if (at >= m_window) return contextOf(std::move(members), m_window < m_size, deep);
            if (m_text[at] != ':') return std::nullopt;
            at = space(at + 1);
            if (at >= m_window) return contextOf(std::move(members), m_window < m_size, deep);
            int depth = 0;
            const auto valueEnd = this->valueEnd(at, depth);
            if (!valueEnd) {
                // The value runs past the limit: what of it lies within is shown, and the reading ends.
                if (m_window == m_size) return std::nullopt;
                keepMember(members, keyText, partialValue(at));
                return contextOf(std::move(members), true, deep);
            }
            const QByteArray value(m_text + at, *valueEnd - at);
            // `depth` counts the value alone, not the object around it. A value this deep is never
            // parsed, so its bytes are shown without a check that they are valid JSON.
            if (depth >= kAdminContextDepth) {
                keepMember(members, keyText, cutValue(QString::fromUtf8(value)));
                deep = true;
            } else {
                const auto parsed = platform::JsonDocument::parse(value, kAdminContextDepth);
                if (!parsed) return std::nullopt;
                keepMember(members, keyText, cutValue(valueText(parsed->root())));
            }
            at = space(*valueEnd);
            if (at >= m_window) return contextOf(std::move(members), m_window < m_size, deep);
            if (m_text[at] == '}') return contextOf(std::move(members), false, deep);
            if (m_text[at] != ',') return std::nullopt;
            at = space(at + 1);
        }
    }

private:
    qsizetype space(qsizetype at) const
    {
        while (at < m_window && (m_text[at] == ' ' || m_text[at] == '\t' || m_text[at] == '\n' || m_text[at] == '\r')) ++at;
        return at;
    }
    // Past the closing quote of the string that opens at `at`; none when it does not close before `end`.
    std::optional<qsizetype> stringEnd(qsizetype at, qsizetype end) const
    {
        for (qsizetype i = at + 1; i < end; ++i) {
            if (m_text[i] == '\\') ++i;
            else if (m_text[i] == '"') return i + 1;
        }
        return std::nullopt;
    }
    // Past the value that begins at `at`, with how deeply it nests (0 for a bare value); none when
    // it does not end within the limit.
    std::optional<qsizetype> valueEnd(qsizetype at, int& depth) const
    {
        if (m_text[at] == '"') return stringEnd(at, m_window);
        if (m_text[at] != '{' && m_text[at] != '[') {
            qsizetype i = at;
            while (i < m_window && !std::strchr(",}] \t\n\r", m_text[i])) ++i;
            // A bare value that touches the window's end counts as unfinished, since "12" could be
            // the start of "1234".
            if (i >= m_window) return std::nullopt;
            return i;
        }
        // For {"a":[1]} `open` goes through 1, 2, 1 and 0, which leaves `depth` at 2.
        int open = 0;
        for (qsizetype i = at; i < m_window; ++i) {
            const char c = m_text[i];
            if (c == '"') {
                const auto end = stringEnd(i, m_window);
                if (!end) return std::nullopt;
                // Lands on the closing quote, which the loop's own step then passes. Strings are
                // skipped whole so that brackets inside them are not counted.
                i = *end - 1;
            } else if (c == '{' || c == '[') {
                depth = std::max(depth, ++open);
            } else if (c == '}' || c == ']') {
                if (--open == 0) return i + 1;
            }
        }
        return std::nullopt;
    }
    // What a row shows of a value cut by the limit: a string's characters up to there (read from
    // its escapes), anything else as sent.
    QString partialValue(qsizetype at) const
    {
        const qsizetype end = std::min(m_size, at + 6 * kAdminContextValueLimit + 16);
        if (m_text[at] != '"') return cutOff(QString::fromUtf8(m_text + at, std::min(end, m_window) - at));
        // Up to the last whole character: an escape, or a character of several bytes, is kept
        // only when it is complete.
        qsizetype i = at + 1;
        while (i < end && m_text[i] != '"') {
            qsizetype length = 1;
            // The first byte of a UTF-8 character tells its length: four bytes from F0, three from
            // E0, two from C0. It is made unsigned because a plain char may be negative there and
            // fail these comparisons.
            const auto byte = static_cast<unsigned char>(m_text[i]);
            if (byte == '\\') {
                length = i + 1 < end && m_text[i + 1] == 'u' ? 6 : 2;
                // A high surrogate goes with the escape of its low one.
                if (length == 6 && i + 2 < end && (m_text[i + 2] == 'd' || m_text[i + 2] == 'D') && i + 3 < end &&
                    std::strchr("89abAB", m_text[i + 3]))
                    length = 12;
            } else if (byte >= 0xF0) {
                length = 4;
            } else if (byte >= 0xE0) {
                length = 3;
            } else if (byte >= 0xC0) {
                length = 2;
            }
            if (i + length > end) break;
            i += length;
        }
        // The closing quote is put back so that the parser can accept the cut string; if it
        // refuses all the same, the bytes are shown as sent.
        QByteArray closed(m_text + at, i - at);
        closed += '"';
        const auto parsed = platform::JsonDocument::parse(closed, 1);
        return cutOff(parsed && parsed->root().isString() ? valueText(parsed->root()) : QString::fromUtf8(closed));
    }
    // A value's beginning, which always ends in an ellipsis.
    static QString cutOff(const QString& text)
    {
        // `cutValue` already adds an ellipsis to a longer text, so just one is added either way.
        return text.size() > kAdminContextValueLimit ? cutValue(text) : text + u'\u2026';
    }

    const char* m_text;
    qsizetype m_size;
    qsizetype m_window;
};

}  // namespace

AdminContext adminContext(const std::optional<QString>& context)
{
    if (!context) return {};
    // The limit is compared in UTF-8 bytes, as the scanner's window is. The array stays in this
    // scope because the scanner reads it through a pointer.
    const QByteArray utf8 = context->toUtf8();
    if (utf8.size() <= kAdminContextLimit) {
        // A failed parse may mean too deep or simply broken. Both go on to the scanner, and where
        // that gives none the context comes out empty.
        if (const auto doc = platform::JsonDocument::parse(utf8, kAdminContextDepth)) {
            const platform::JsonReader root = doc->root();
            if (!root.isObject()) return {};
            ContextMembers members;
            root.forEachMember([&](std::string_view key, const platform::JsonReader& value) {
                keepMember(members, key, cutValue(valueText(value)));
            });
            return contextOf(std::move(members), false, false);
        }
    }
    // Too long or too deep to be read in one go: the members that can be, one by one.
    return ContextScanner(utf8).read().value_or(AdminContext{});
}

QList<AdminContextRow> adminContextRows(const std::optional<QString>& context) { return adminContext(context).rows; }

std::optional<QString> adminContextNote(const AdminContext& context)
{
    // A context can be both cut and too deep; the note about the missing rows then wins.
    if (context.truncated)
        return QStringLiteral("The context is longer than the log shows: what follows these rows was left out.");
    if (context.deep) return QStringLiteral("Values nested more deeply than the log reads are shown as sent.");
    return std::nullopt;
}

QString adminContextLabel(const QString& key)
{
    const QString known = labelFrom(key, {{"appVersion", "App version"},
                                          {"build", "Build"},
                                          {"route", "Request"},
                                          {"url", "Address"},
                                          {"status", "Status code"},
                                          {"statusCode", "Status code"},
                                          {"platform", "Platform"},
                                          {"device", "Device"},
                                          {"deviceName", "Device"},
                                          {"os", "System version"},
                                          {"osVersion", "System version"}});
    return known.isEmpty() ? wordsOf(key) : known;
}

QString adminDataCountLabel(const QString& key)
{
    const QString known = labelFrom(key, {{"creditLines", "Cards"},
                                          {"spendingEntries", "Spending"},
                                          {"budgets", "Budgets"},
                                          {"bills", "Bills"},
                                          {"assets", "Assets"},
                                          {"goals", "Goals"},
                                          {"installments", "Installments"},
                                          {"mortgages", "Mortgages"},
                                          {"sharedLimitGroups", "Shared card limits"},
                                          {"netWorthHistory", "Net worth snapshots"},
                                          {"assetCategoryHistory", "Asset snapshots"},
                                          {"customCategories", "Custom categories"},
                                          {"builtInCategoryOverrides", "Edited categories"},
                                          {"customSubcategories", "Subcategories"},
                                          {"featuredGoalId", "Featured goal"},
                                          {"rewardRedemptions", "Reward redemptions"},
                                          {"sharingPreferences", "Partner sharing"},
                                          {"excludedCategories", "Hidden categories"}});
    // Looked up in three steps: this table, then the context labels, then the key's own words, so
    // an unlisted "savedViews" shows as "Saved views".
    return known.isEmpty() ? adminContextLabel(key) : known;
}

QString adminAlertSymbolName(const std::optional<QString>& destination, const QString& title)
{
    // A listed destination decides before the title does. An unlisted one falls through to the
    // title, where "Trial" is tested before "Billing", so a title with both gets the clock.
    if (destination) {
        const QString byDestination = labelFrom(*destination, {{"users", "person.badge.plus"},
                                                               {"feedback", "bubble.left"},
                                                               {"testers", "iphone"},
                                                               {"alerts", "bell"}});
        if (!byDestination.isEmpty()) return byDestination;
    }
    if (title.contains(QLatin1String("Trial"))) return QStringLiteral("clock");
    if (title.contains(QLatin1String("Billing")) || title.contains(QLatin1String("Refund")))
        return QStringLiteral("exclamationmark.circle");
    return QStringLiteral("creditcard");
}

// The same dash as `kNoText`, which is private to this file; the date texts use it through this
// function.
QString adminMissingFigure() { return QStringLiteral("\u2014"); }

const QLocale& adminUSEnglish()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

}  // namespace pennrook::model::admin
