// A look-up of "cards.uncategorized" in a comment is not reported.
QString groupTitle(const QString& key)
{
    if (key.isEmpty()) return localize(u"cards.uncategorized");  // found
    return categoryLabel(key);
}
QString crumb(const QString& sub) { return sub.isEmpty() ? localize(QStringLiteral("cards.uncategorized")) : sub; }  // found
// The other names of the app are no concern of the check.
QString other() { return localize(u"spending.other"); }
