#pragma once

#include "model/cards/CardArtCatalog.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// What the card picture gallery shows: the rows of a kind filtered by country or by a search, the
// country chips and the "more" menu. Pure; the sheet passes the catalogue rows and the languages.
namespace pennrook::model::cards {

inline const QString kAllCountries = QStringLiteral("all");

// The gallery's tab for a card type: pay-later and debit keep theirs, every other type is credit.
CreditLineType initialArtKind(CreditLineType type);
// The row whose full-size picture address is exactly `source` (over all kinds, table order).
std::optional<CardArtOption> preselectedArt(const std::optional<QString>& source, const QUrl& serverBase,
                                         const QList<CardArtOption>& rows = cardArtCatalog());
// The search text as matched: blanks around it trimmed, lower-cased; empty means no search.
QString artQuery(const QString& search);
QList<QString> allArtCountries(const QList<CardArtOption>& rows = cardArtCatalog());
QHash<QString, qsizetype> artCountryCounts(CreditLineType kind, const QList<CardArtOption>& rows = cardArtCatalog());
// The system region, else the app language's region, when the catalogue has it; else "all".
QString defaultArtCountry(const QString& systemRegion, const QString& languageRegion,
                       const QList<CardArtOption>& rows = cardArtCatalog());
QList<CardArtOption> filteredArtOptions(CreditLineType kind, const QString& country, const QString& search,
                                     const QString& localeId, const QList<CardArtOption>& rows = cardArtCatalog());
QList<QString> quickArtCountries(CreditLineType kind, const QString& defaultCountry, const QString& country,
                              const QString& localeId, const QList<CardArtOption>& rows = cardArtCatalog());
QList<QString> moreArtCountries(CreditLineType kind, const QString& defaultCountry, const QString& country,
                             const QString& localeId, const QList<CardArtOption>& rows = cardArtCatalog());

}  // namespace pennrook::model::cards
