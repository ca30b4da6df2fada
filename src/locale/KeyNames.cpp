/*
 * Turns the name Qt gives a modifier key into a text key through a small table, then localizes it.
 * The translator lets through just the "QShortcut" context on the main thread and takes the
 * language from the shared store.
 */
#include "locale/KeyNames.h"

#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

namespace pennrook::locale {

QString modifierKeyName(QStringView qtName, AppLanguage language)
{
    static constexpr struct {
        QStringView qt;
        QStringView key;
    } kNames[] = {{u"Ctrl", u"keys.ctrl"}, {u"Shift", u"keys.shift"}, {u"Alt", u"keys.alt"}};
    for (const auto& name : kNames)
        if (name.qt == qtName) return localize(name.key, {}, language);
    return {};
}

QString KeyNamesTranslator::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!context || !sourceText || qstrcmp(context, "QShortcut") != 0) return {};
    // The language the app shows is the main thread's; elsewhere Qt's own name stands.
    const QCoreApplication* app = QCoreApplication::instance();
    // The store's language is a plain member read without a lock, hence the thread check comes
    // before it is touched.
    if (!app || QThread::currentThread() != app->thread()) return {};
    return modifierKeyName(QLatin1StringView(sourceText).toString(), LanguageStore::shared().language());
}

}  // namespace pennrook::locale
