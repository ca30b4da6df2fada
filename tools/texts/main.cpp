// pennrook-texts: what a translation table still lacks. For each language other than English and
// Indonesian the main table ("strings-<code>.json") holds every built-in key and every category
// label key, and the overlay ("strings-mac-<code>.json") every key of the English overlay.
//
//   pennrook-texts --dir resources/translations             every key with its English and Indonesian text
//   pennrook-texts --dir resources/translations --missing de the keys the German tables lack, and those
//                                                            they hold that nothing reads
#include "model/categories/TranslationKeys.h"
#include "locale/AppLanguage.h"
#include "platform/JsonReader.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTextStream>

#include <cstdio>

using namespace pennrook;

namespace {

// A file that can't be opened, isn't valid JSON or has a root other than an object gives an empty
// object, with no message. The caller can't tell this from an empty table, so a language with no
// file yet simply lacks every key.
QJsonObject readObject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject source(const QString& english, const QString& indonesian)
{
    return QJsonObject{{QStringLiteral("en"), english}, {QStringLiteral("id"), indonesian}};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("dir"), QStringLiteral("The translation folder."), QStringLiteral("folder")});
    parser.addOption({QStringLiteral("missing"), QStringLiteral("Only what this language's tables lack."),
                      QStringLiteral("code")});
    parser.process(app);
    // showHelp ends the process with exit code 2, so the code below runs only when a folder was
    // given.
    if (!parser.isSet(QStringLiteral("dir"))) parser.showHelp(2);
    const QString dir = parser.value(QStringLiteral("dir"));

    const QJsonObject overlayEnglish = readObject(dir + QStringLiteral("/strings-mac-en.json"));
    const QJsonObject overlayIndonesian = readObject(dir + QStringLiteral("/strings-mac-id.json"));
    QJsonObject mainTable, overlay;
    // Without --missing both tables stay empty, and the loops below list every key without
    // consulting them.
    if (parser.isSet(QStringLiteral("missing"))) {
        const QString code = parser.value(QStringLiteral("missing"));
        const auto language = locale::AppLanguage::fromCode(code);
        // The empty result must be tested first, since an unknown code leaves nothing to
        // dereference. Built-in languages are refused with the same exit code as a usage error.
        if (!language || language->isBuiltIn()) {
            std::fprintf(stderr, "pennrook-texts: %s is not a translated language\n", qPrintable(code));
            return 2;
        }
        mainTable = readObject(dir + QStringLiteral("/strings-") + code + QStringLiteral(".json"));
        overlay = readObject(dir + QStringLiteral("/strings-mac-") + code + QStringLiteral(".json"));
    }
    const bool onlyMissing = parser.isSet(QStringLiteral("missing"));

    QJsonObject lacking, lackingOverlay;
    const auto keys = model::categories::translationTableKeys();
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        // Only the presence of the key counts: one whose value is an empty string is treated as
        // translated and is not listed.
        if (onlyMissing && mainTable.contains(it.key())) continue;
        lacking.insert(it.key(), source(it->english, it->indonesian));
    }
    // The English overlay alone decides which keys are expected. A key missing from the Indonesian
    // overlay is still listed, with an empty "id" text.
    for (auto it = overlayEnglish.constBegin(); it != overlayEnglish.constEnd(); ++it) {
        if (onlyMissing && overlay.contains(it.key())) continue;
        lackingOverlay.insert(it.key(), source(it.value().toString(), overlayIndonesian.value(it.key()).toString()));
    }
    QJsonObject out{{QStringLiteral("main"), lacking}, {QStringLiteral("overlay"), lackingOverlay}};
    if (onlyMissing) {
        // Both tables share this object, and insert replaces an earlier value. If a key is unknown
        // in both, the overlay's text is the one reported. Each table is checked against its own
        // key set, so an overlay key placed in the main table shows up here unless it is a main
        // key too.
        QJsonObject extra;
        for (auto it = mainTable.constBegin(); it != mainTable.constEnd(); ++it)
            if (!keys.contains(it.key())) extra.insert(it.key(), it.value());
        for (auto it = overlay.constBegin(); it != overlay.constEnd(); ++it)
            if (!overlayEnglish.contains(it.key())) extra.insert(it.key(), it.value());
        out.insert(QStringLiteral("extra"), extra);
    }
    // Only the JSON goes to stdout, while the language error goes to stderr, so the output can be
    // piped to a parser.
    QTextStream(stdout) << QJsonDocument(out).toJson(QJsonDocument::Indented);
    return 0;
}
