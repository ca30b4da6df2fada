#pragma once

#include "model/document/CreditLine.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace pennrook::model::cards {

// One row of the built-in card picture catalogue: a bank's card product, the card type it is offered
// for and the picture file the server publishes for it.
struct CardArtOption {
    QString id;
    QString bankName;
    QString productName;
    CreditLineType type = CreditLineType::creditCard;
    QString file;

    // Two lower-case letters taken from the file name ("id" when the name carries none).
    QString countryCode() const;

    bool operator==(const CardArtOption&) const = default;
};

// The catalogue is data (":/catalogues/card-art.tsv", compiled in): the rows are kept in the order of
// that table, which matters where the first of two rows wins.
inline constexpr auto kArtCatalogPath = "/api/card-art/catalog/";
inline constexpr auto kArtThumbsPath = "/api/card-art/catalog/thumbs/";

const QList<CardArtOption>& cardArtCatalog();
// Reads rows in the table's format: id, bank, product, stored type, file, separated by tabs; "#"
// starts a comment line. Rows that are not complete are skipped.
QList<CardArtOption> parseCardArtTable(const QByteArray& utf8);

// The rows of one card type sorted by bank name, then product name, by Unicode scalar values (so
// issuers written in lower case come after the capitalised ones); ties keep table order.
QList<CardArtOption> cardArtOptions(CreditLineType type, const QList<CardArtOption>& rows = cardArtCatalog());

QString artCountryCode(const QString& file);
// The country's name in the locale (an ICU locale identifier such as "pt_BR" or "zh_Hant");
// the upper-cased code itself when ICU has no name for it.
QString artCountryName(const QString& code, const QString& localeId);
// Regional indicator letters of an upper-case two-letter code: the flag, where a font draws one.
QString flagEmoji(const QString& code);

// The file's stem: the name without its extension and without a trailing "-" and 12 hexadecimal
// digits (the version of the picture).
QString artStem(const QString& file);
// Stem to row index, first row wins; built once.
const QHash<QString, qsizetype>& artByStem();

// The current address of a catalogue picture given in any spelling (relative or absolute, an older
// version hash, .jpg or .jpeg for .png, a thumbnail): nothing when the source is not a catalogue
// picture of `serverBase`'s origin.
std::optional<QUrl> canonicalArtURL(const QString& source, const QUrl& serverBase);
bool isCatalogArt(const QString& source, const QUrl& serverBase);

// The full-size picture and the gallery thumbnail of a row.
QString artPictureUrl(const CardArtOption& option, const QUrl& serverBase);
QString artThumbnailUrl(const CardArtOption& option, const QUrl& serverBase);

}  // namespace pennrook::model::cards
