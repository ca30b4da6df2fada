#include "locale/StoredTexts.h"

#include "locale/AppLanguage.h"
#include "locale/Localize.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

namespace pennrook::locale {

namespace {

// Templates a translation wrote into records before it was reworded, by key.
const QHash<QString, QStringList>& earlierTemplates()
{
    static const QHash<QString, QStringList> earlier{
        // German asset transfers once read as a carry-over ("Übertrag"); they are bookings now.
        {QStringLiteral("assetTransfer.fromDescription"), {QStringLiteral("Übertrag von {name}")}},
        {QStringLiteral("assetTransfer.toDescription"), {QStringLiteral("Übertrag an {name}")}},
    };
    return earlier;
}

}  // namespace

QStringList storedTemplates(QStringView key)
{
    QSet<QString> all;
    for (const AppLanguage language : AppLanguage::allCases()) {
        const QString text = localize(key, {}, language);
        if (text != key) all.insert(text);
    }
    for (const QString& text : earlierTemplates().value(key.toString())) all.insert(text);
    QStringList out(all.begin(), all.end());
    out.sort();
    return out;
}

}  // namespace pennrook::locale
