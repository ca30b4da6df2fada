/*
 * Checks, filters and converts a card's number, expiry and code between typed text, a value and
 * JSON. A stored secret passes a size limit, then `decode`, then `isValid` before a caller gets
 * it. `encode` writes the same three names that `decode` asks for, empty ones too, so the two must
 * change together.
 */
#include "model/cards/SecureCardDetails.h"
#include "platform/JsonReader.h"

namespace pennrook::model::cards {

namespace {

// Only "0" to "9": digits of other scripts (Arabic-Indic, full-width) are not card digits.
bool cardDetailsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// True for an empty text, so callers test the length themselves.
bool cardDetailsAllAsciiDigits(QStringView text)
{
    for (QChar c : text)
        if (!cardDetailsAsciiDigit(c)) return false;
    return true;
}

}  // namespace

bool SecureCardDetails::isValid() const
{
    if (!cardDetailsAllAsciiDigits(number) || number.size() < 12 || number.size() > 19) return false;
    if (!cvv.isEmpty() && (!cardDetailsAllAsciiDigits(cvv) || cvv.size() < 3 || cvv.size() > 4)) return false;
    if (!expiry.isEmpty()) {
        if (expiry.size() != 5 || expiry[2] != u'/') return false;
        // Both halves are checked before `toInt`, which would also accept a sign: "+1/30" stops
        // here instead of passing as month 1.
        if (!cardDetailsAllAsciiDigits(QStringView(expiry).left(2)) || !cardDetailsAllAsciiDigits(QStringView(expiry).right(2))) return false;
        const int month = QStringView(expiry).left(2).toInt();
        if (month < 1 || month > 12) return false;
    }
    return true;
}

QString SecureCardDetails::keepDigits(QStringView text, qsizetype limit)
{
    QString out;
    for (QChar c : text) {
        // Tested before appending, so "12a345" with a limit of 4 gives "1234" and a limit of 0
        // gives nothing.
        if (out.size() >= limit) break;
        if (cardDetailsAsciiDigit(c)) out.append(c);
    }
    return out;
}

std::optional<SecureCardDetails> SecureCardDetails::fromSecret(const QByteArray& secret)
{
    // Measured before decoding, so an oversized secret is never parsed.
    if (secret.size() > kMaxSecretBytes) return std::nullopt;
    auto details = platform::decodeJson<SecureCardDetails>(secret);
    if (!details || !details->isValid()) return std::nullopt;
    return std::move(*details);
}

std::expected<SecureCardDetails, platform::DecodeError> SecureCardDetails::decode(const platform::JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    SecureCardDetails d;
    d.number = o.required<QString>("number");
    d.expiry = o.required<QString>("expiry");
    d.cvv = o.required<QString>("cvv");
    return o.finish(std::move(d));
}

void SecureCardDetails::encode(platform::JsonWriter& writer) const
{
    writer.beginObject();
    writer.field("number", number);
    writer.field("expiry", expiry);
    writer.field("cvv", cvv);
    writer.endObject();
}

}  // namespace pennrook::model::cards
