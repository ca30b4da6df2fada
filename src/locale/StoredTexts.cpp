#include "locale/StoredTexts.h"

#include "locale/AppLanguage.h"
#include "locale/StringTable.h"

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

QStringList storedTemplates(QStringView key) { return storedTemplates({key}); }

QStringList storedTemplates(std::initializer_list<QStringView> keys)
{
    // Each language's own text of a key; one without it would show the English text, which is
    // among them already. A language's whole table is built only where the window reads it.
    QSet<QString> all;
    for (const AppLanguage language : AppLanguage::allCases()) {
        const QHash<QString, QString> texts = StringTables::shared().textsOf(language, QList<QStringView>(keys));
        for (const QString& text : texts) all.insert(text);
    }
    for (const QStringView key : keys)
        for (const QString& text : earlierTemplates().value(key.toString())) all.insert(text);
    QStringList out(all.begin(), all.end());
    out.sort();
    return out;
}

}  // namespace pennrook::locale
