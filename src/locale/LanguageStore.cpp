/*
 * Keeps the chosen language in memory and in the defaults, picking the starting value from the
 * stored code or else the system's list. A change goes to memory, then to the defaults, and is
 * announced last, so a slot that reads either place finds the new language.
 */
#include "locale/LanguageStore.h"

#include "platform/UserDefaults.h"
#include "locale/SharedStore.h"

namespace pennrook::locale {

// m_language is read through m_defaults, so m_defaults has to stay declared first: members are
// initialised in declaration order.
LanguageStore::LanguageStore(platform::UserDefaults* defaults, QObject* parent)
    : QObject(parent),
      m_defaults(defaults),
      m_language(storedLanguage(*m_defaults, AppLanguage::systemPreferredLanguages()))
{
    // Connected first, so that anyone told of a change reads the new revision.
    connect(this, &LanguageStore::languageChanged, this, [this] { ++m_revision; });
}

LanguageStore& LanguageStore::shared() { return sharedStore<LanguageStore>(); }

AppLanguage LanguageStore::storedLanguage()
{
    return storedLanguage(platform::UserDefaults::standard(), AppLanguage::systemPreferredLanguages());
}

AppLanguage LanguageStore::storedLanguage(const platform::UserDefaults& defaults,
                                          const QStringList& preferredLanguages)
{
    // A stored code that fromCode rejects counts as none at all.
    if (const auto stored = defaults.stringValue(keys::language))
        if (const auto language = AppLanguage::fromCode(*stored)) return *language;
    return AppLanguage::systemChoice(preferredLanguages);
}

void LanguageStore::setLanguage(AppLanguage language)
{
    const bool changed = language != m_language;
    m_language = language;
    m_defaults->setString(keys::language, language.code());
    if (changed) Q_EMIT languageChanged(language);
    Q_EMIT widgetSnapshotDue();
}

}  // namespace pennrook::locale

#include "moc_LanguageStore.cpp"
