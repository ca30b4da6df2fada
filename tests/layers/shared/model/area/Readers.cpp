// Read by the model's shared-state check's own test, never compiled.
NameStore& NameStore::shared()
{
    static NameStore store;
    return store;
}

// NameStore::shared() is never read below.
QString name(const QString& key, locale::AppLanguage language, const Looks& looks)
{
    const auto rates = currency::FxContext::shared().snapshot();
    if (language == locale::LanguageStore::shared().language()) return looks.name(key);
    return NameStore::shared().name(key);  // the names of the process
}

// What was worked out from the arguments alone, kept: no store is read.
QDateTime readDate(const QString& text) { return platform::KeptCaches::shared().of<Dates>().read(text); }
