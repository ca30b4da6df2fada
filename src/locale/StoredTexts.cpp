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
    QSet<QString> all;
    const QHash<QString, QStringList> each = storedTemplatesOfEach(QList<QStringView>(keys));
    for (const QStringList& texts : each)
        for (const QString& text : texts) all.insert(text);
    QStringList out(all.begin(), all.end());
    out.sort();
    return out;
}

QHash<QString, QStringList> storedTemplatesOfEach(const QList<QStringView>& keys)
{
    // Each language's own text of a key; one without it would show the English text, which is
    // among them already. A language's whole table is built only where the window reads it.
    QHash<QString, QSet<QString>> found;
    for (const QStringView key : keys) found[key.toString()];
    for (const AppLanguage language : AppLanguage::allCases()) {
        const QHash<QString, QString> texts = StringTables::shared().textsOf(language, keys);
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) found[it.key()].insert(it.value());
    }
    QHash<QString, QStringList> out;
    for (auto it = found.begin(); it != found.end(); ++it) {
        for (const QString& text : earlierTemplates().value(it.key())) it->insert(text);
        QStringList texts(it->begin(), it->end());
        texts.sort();
        out.insert(it.key(), std::move(texts));
    }
    return out;
}

}  // namespace pennrook::locale
