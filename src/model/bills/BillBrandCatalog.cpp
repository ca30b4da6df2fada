// The built-in catalogue of bill brands. The rows are data, compiled in from
// resources/catalogues/bill-brands.json (one brand per line, in catalogue order); the rules that use
// them are in BillBrand.cpp. Colours of rows without a widely known brand colour are muted dark
// tones; a test keeps the set of light colours exactly as the icon drawing expects.

#include "model/bills/BillBrand.h"

#include "platform/JsonFields.h"
#include "platform/SoftAssert.h"

#include <QtCore/QFile>

// A row as the catalogue file writes it: keys left out take the value of a plain brand.
template <>
struct pennrook::platform::JsonFields<pennrook::model::bills::BillBrand> {
    using R = pennrook::model::bills::BillBrand;
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("name", &R::name),
        field::required("hex", &R::hex),
        field::required("category", &R::category),
        field::required("keywords", &R::keywords),
        field::orDefault("initial", &R::initial),
        field::optional("artworkBackgroundHex", &R::artworkBackgroundHex),
        field::orDefault("exactKeywords", &R::exactKeywords),
        field::optional("artworkInset", &R::artworkInset),
        field::orDefault("requiresWordStart", &R::requiresWordStart),
    };
};

template <>
struct pennrook::platform::JsonCodec<pennrook::model::bills::BillBrand> {
    static std::expected<pennrook::model::bills::BillBrand, DecodeError> decode(const JsonReader& reader)
    {
        return decodeRecord<pennrook::model::bills::BillBrand>(reader);
    }
    static void encode(JsonWriter& writer, const pennrook::model::bills::BillBrand& brand) { encodeRecord(writer, brand); }
};

namespace pennrook::model::bills {

namespace {

QList<BillBrand> readCatalogue()
{
    QFile file(QStringLiteral(":/catalogues/bill-brands.json"));
    const bool opened = file.open(QIODevice::ReadOnly);
    PENNROOK_ASSERT(opened, return {});
    auto rows = platform::decodeJson<QList<BillBrand>>(file.readAll());
    if (!rows) qWarning("The bill brand catalogue does not read: %s", qPrintable(rows.error().message()));
    PENNROOK_ASSERT(rows.has_value(), return {});
    return std::move(*rows);
}

}  // namespace

const QList<BillBrand>& BillBrand::all()
{
    static const QList<BillBrand> catalogue = readCatalogue();
    return catalogue;
}

}  // namespace pennrook::model::bills
