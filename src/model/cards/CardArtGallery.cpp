/*
 * Works out what the picture gallery shows: the card type and picture it opens with, the countries
 * it offers and the rows that match. Results are computed afresh from the rows passed in, with no
 * state kept between calls. quickArtCountries and moreArtCountries divide the countries between
 * them, so both need the same arguments or a country may appear twice or not at all.
 */
#include "model/cards/CardArtGallery.h"

#include <QtCore/QCollator>
#include <QtCore/QLocale>

#include <algorithm>

namespace pennrook::model::cards {

namespace {

bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

}  // namespace

CreditLineType initialArtKind(CreditLineType type)
{
    // Types other than paylater and debit card open on the credit card pictures.
    if (type == CreditLineType::paylater || type == CreditLineType::debitCard) return type;
    return CreditLineType::creditCard;
}

std::optional<CardArtOption> preselectedArt(const std::optional<QString>& source, const QUrl& serverBase,
                                         const QList<CardArtOption>& rows)
{
    if (!source) return std::nullopt;
    // An exact text comparison: a relative path or an older version hash finds no row, so the
    // source should go through canonicalArtURL first.
    for (const auto& row : rows)
        if (artPictureUrl(row, serverBase) == *source) return row;
    return std::nullopt;
}

QString artQuery(const QString& search)
{
    // Trims tabs and Unicode spaces, the no-break space included, but not line breaks. A search of
    // blanks alone becomes empty, which filteredArtOptions treats as no search.
    qsizetype start = 0;
    qsizetype end = search.size();
    while (start < end && isBlank(search[start])) ++start;
    while (end > start && isBlank(search[end - 1])) --end;
    return search.mid(start, end - start).toLower();
}

QList<QString> allArtCountries(const QList<CardArtOption>& rows)
{
    // Keeps the order in which countries first appear in the rows.
    QList<QString> out;
    for (const auto& row : rows)
        if (!out.contains(row.countryCode())) out.append(row.countryCode());
    return out;
}

QHash<QString, qsizetype> artCountryCounts(CreditLineType kind, const QList<CardArtOption>& rows)
{
    QHash<QString, qsizetype> counts;
    for (const auto& row : rows)
        if (row.type == kind) ++counts[row.countryCode()];
    return counts;
}

QString defaultArtCountry(const QString& systemRegion, const QString& languageRegion, const QList<CardArtOption>& rows)
{
    const auto countries = allArtCountries(rows);
    // Row codes are lower-case while regions may come as "US", hence the lowering before the
    // lookup. The system region wins over the language's region.
    if (!systemRegion.isEmpty() && countries.contains(systemRegion.toLower())) return systemRegion.toLower();
    if (!languageRegion.isEmpty() && countries.contains(languageRegion.toLower())) return languageRegion.toLower();
    return kAllCountries;
}

QList<CardArtOption> filteredArtOptions(CreditLineType kind, const QString& country, const QString& search,
                                     const QString& localeId, const QList<CardArtOption>& rows)
{
    const QString q = artQuery(search);
    QList<CardArtOption> out;
    QHash<QString, QString> names;
    for (const auto& row : cardArtOptions(kind, rows)) {
        const QString code = row.countryCode();
        // The country filter applies only without a search; a search runs over all countries of
        // the card type.
        if (q.isEmpty()) {
            if (country == kAllCountries || code == country) out.append(row);
            continue;
        }
        // Looks up each country's name once per call, since many rows share a code.
        auto name = names.constFind(code);
        if (name == names.constEnd()) name = names.insert(code, artCountryName(code, localeId));
        // The country name is part of the searched text, so typing a country in the user's
        // language finds its cards. The query must match as one run: bank and product words match
        // together only in this order.
        const QString haystack = (row.bankName + u' ' + row.productName + u' ' + *name).toLower();
        if (haystack.contains(q)) out.append(row);
    }
    return out;
}

QList<QString> quickArtCountries(CreditLineType kind, const QString& d, const QString& country, const QString& localeId,
                              const QList<CardArtOption>& rows)
{
    const auto counts = artCountryCounts(kind, rows);
    QList<QString> ranked;
    for (const QString& code : allArtCountries(rows))
        if (code != d && counts.value(code) >= 1) ranked.append(code);
    // Countries with the most cards of this type come first; equal counts are ordered by name.
    std::sort(ranked.begin(), ranked.end(), [&](const QString& a, const QString& b) {
        if (counts.value(a) != counts.value(b)) return counts.value(a) > counts.value(b);
        return artCountryName(a, localeId) < artCountryName(b, localeId);
    });
    QList<QString> out{kAllCountries};
    if (d != kAllCountries) out.append(d);
    // Gives at most eight entries: kAllCountries with seven ranked codes, or kAllCountries and d
    // with six. The selected country is appended below if it is not among them, making nine, so
    // the selection stays visible.
    out.append(ranked.mid(0, d == kAllCountries ? 7 : 6));
    if (!out.contains(country)) out.append(country);
    return out;
}

QList<QString> moreArtCountries(CreditLineType kind, const QString& d, const QString& country, const QString& localeId,
                             const QList<CardArtOption>& rows)
{
    const auto chips = quickArtCountries(kind, d, country, localeId, rows);
    QList<QString> others;
    for (const QString& code : allArtCountries(rows))
        if (code != d) others.append(code);
    // Sorts by the rules of the user's language, so accented names stand where a reader expects
    // them and not after "z".
    QCollator collator{QLocale(localeId)};
    std::sort(others.begin(), others.end(), [&](const QString& a, const QString& b) {
        return collator.compare(artCountryName(a, localeId), artCountryName(b, localeId)) < 0;
    });
    QList<QString> ordered{kAllCountries};
    if (d != kAllCountries) ordered.append(d);
    ordered.append(others);
    QList<QString> out;
    // Countries without a card of this type are not ranked as chips, so they end up here unless
    // they are d or the selected country.
    for (const QString& code : ordered)
        if (!chips.contains(code)) out.append(code);
    return out;
}

}  // namespace pennrook::model::cards
