// The one look-up of the name: not reported.
QString uncategorisedLabel(locale::AppLanguage language) { return locale::localize(u"cards.uncategorized", {}, language); }
