#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>

namespace pennrook::model::categories {

// A text the program carries in English and Indonesian, which the other languages' tables translate.
struct TranslationSource {
    QString english;
    QString indonesian;
    bool operator==(const TranslationSource&) const = default;
};

// Every key the main table of a language other than English and Indonesian holds, with the two texts
// it is written from: the built-in texts, and the names of the built-in categories and vocabularies
// under "categoryLabel.". The desktop overlay's keys are those of the English overlay resource.
QMap<QString, TranslationSource> translationTableKeys();

}  // namespace pennrook::model::categories
