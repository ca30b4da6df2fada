#include "model/admin/AdminDisplay.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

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
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const QStringList pieces = QString::fromLatin1(kAlpha3Pairs).split(u' ', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) t.insert(pieces[i], pieces[i + 1]);
        return t;
    }();
    return table;
}

QString wordsOf(const QString& key)
{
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
    const QString upper = code->toUpper();
    if (upper.size() == 2) {
        const bool letters = upper[0] >= u'A' && upper[0] <= u'Z' && upper[1] >= u'A' && upper[1] <= u'Z';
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
        const char32_t scalar = char32_t(c.unicode()) + 127397;
        const char32_t one[] = {scalar};
        flag += QString::fromUcs4(one, 1);
    }
    return flag;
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
    if (b < 1048576) return QString::number(qint64(std::round(double(b) / 1024.0))) + QStringLiteral(" KB");
    return QString::asprintf("%.1f MB", double(b) * 9.5367431640625e-7);
}

QString adminErrorSourceLabel(const QString& source)
{
    if (!source.startsWith(QLatin1String("client"))) return QStringLiteral("Server");
    QString rest = source.toLower().mid(6);
    qsizetype i = 0;
    while (i < rest.size() && (rest[i] == u':' || rest[i] == u'-')) ++i;
    rest = rest.mid(i);
    if (rest == QLatin1String("ios")) return QStringLiteral("iOS");
    if (rest == QLatin1String("android")) return QStringLiteral("Android");
    return QStringLiteral("Web");
}

QList<AdminContextRow> adminContextRows(const std::optional<QString>& context)
{
    QList<AdminContextRow> rows;
    if (!context) return rows;
    const QByteArray utf8 = context->toUtf8();
    if (utf8.size() > kAdminContextLimit) return rows;
    const auto doc = platform::JsonDocument::parse(utf8, 16);
    if (!doc) return rows;
    const platform::JsonReader root = doc->root();
    if (!root.isObject()) return rows;
    root.forEachMember([&](std::string_view key, const platform::JsonReader& value) {
        QString text;
        if (value.isString()) {
            text = QString::fromUtf8(value.stringView().data(), qsizetype(value.stringView().size()));
        } else {
            platform::JsonWriter writer(256);
            writer.copy(value);
            text = QString::fromUtf8(writer.finish().value_or(QByteArray()));
        }
        if (text.size() > kAdminContextValueLimit) text = text.left(kAdminContextValueLimit) + u'…';
        rows.append({QString::fromUtf8(key.data(), qsizetype(key.size())), std::move(text)});
    });
    std::stable_sort(rows.begin(), rows.end(), [](const AdminContextRow& a, const AdminContextRow& b) {
        return a.key < b.key;
    });
    return rows;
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
    return known.isEmpty() ? adminContextLabel(key) : known;
}

QString adminAlertSymbolName(const std::optional<QString>& destination, const QString& title)
{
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

QString adminMissingFigure() { return QStringLiteral("\u2014"); }

const QLocale& adminUSEnglish()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

}  // namespace pennrook::model::admin
