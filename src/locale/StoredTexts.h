#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <initializer_list>

namespace pennrook::locale {

// Every text, in every language, that a key's template has been written with into stored records:
// today's texts of all thirteen languages and the ones a translation used before it was reworded.
// A description the program wrote in a user's data ("Übertrag von BCA") is recognised by its
// template for as long as the data lives, so rewording a translation must not orphan what it wrote.
// A key without a text in a language adds nothing for it. Safe from any thread.
QStringList storedTemplates(QStringView key);
// The stored texts of several keys together, each language read once.
QStringList storedTemplates(std::initializer_list<QStringView> keys);
// The stored texts of each of several keys, by key, each language read once.
QHash<QString, QStringList> storedTemplatesOfEach(const QList<QStringView>& keys);

}  // namespace pennrook::locale
