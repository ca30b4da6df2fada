// pennrook-gallery: draws every component of the kit (and every page and sheet, as they arrive) in
// the light and the dark appearance into PNG files, so a person can review the screens without
// running the app. With --check it draws everything in English and Indonesian, writes nothing, and
// fails on what a person would see as broken: a key shown in place of its text, a warning Qt
// printed while drawing, or a crash (the exit status).

#include "program/Composition.h"
#include "gallery/Gallery.h"

#include "platform/UserDefaults.h"
#include "ui/Theme.h"
#include "locale/KeyNames.h"
#include "locale/LanguageStore.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <cstdio>

using namespace pennrook;

namespace {

// The gallery changes the appearance and the language as it draws: it keeps its preferences in a
// home of its own, never the user's.
void useHomeOf(const QTemporaryDir& home)
{
    const QString root = home.path();
    const std::pair<const char*, QString> folders[] = {
        {"HOME", root},
        {"XDG_CONFIG_HOME", root + QStringLiteral("/.config")},
        {"XDG_DATA_HOME", root + QStringLiteral("/.local/share")},
        {"XDG_CACHE_HOME", root + QStringLiteral("/.cache")},
        {"XDG_STATE_HOME", root + QStringLiteral("/.local/state")},
    };
    for (const auto& [name, path] : folders) {
        QDir().mkpath(path);
        qputenv(name, path.toLocal8Bit());
    }
    const QString runtime = root + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    platform::UserDefaults::resetSharedSuites();
}

void print(const QString& line) { std::fprintf(stdout, "%s\n", qPrintable(line)); }

}  // namespace

int main(int argc, char** argv)
{
    // Pictures only: no window ever needs a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "pennrook-gallery: no temporary folder for the preferences\n");
        return 2;
    }
    useHomeOf(home);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pennrook"));
    // The key names of the menus and hints in the language drawn, as the app writes them.
    QApplication::installTranslator(new pennrook::locale::KeyNamesTranslator(&app));
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Draws the kit's components, pages and sheets into PNG files."));
    options.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder that receives ui-kit-gallery/ and page-gallery/."),
                                 QStringLiteral("folder"));
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("Draw everything in English and Indonesian and fail on missing texts, "
                                                  "Qt warnings or texts that look like keys; writes files only with --out."));
    const QCommandLineOption only(QStringLiteral("only"), QStringLiteral("Draw only this shot (repeatable)."),
                                  QStringLiteral("name"));
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("List the shots."));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("Language code to draw in (default en)."), QStringLiteral("code"));
    // The check of every shot takes minutes on one core: the test suite runs it in shares at once.
    const QCommandLineOption share(QStringLiteral("share"),
                                   QStringLiteral("Draw only every Nth shot from the Kth on, given as K/N (K from 1)."),
                                   QStringLiteral("K/N"));
    options.addOptions({out, check, only, list, language, share});
    options.process(app);
    // Pages and sheets draw with the other areas' parts and in the main window's frame as in the
    // application: every area is registered the way main() does it.
    if (const auto registered = program::registerAreas(); !registered) {
        std::fprintf(stderr, "pennrook-gallery: the areas do not fit together:\n%s\n",
                     qPrintable(registered.error().message()));
        return 2;
    }

    const auto& shots = gallery::Registry::shared().shots();
    if (options.isSet(list)) {
        for (const gallery::Shot& shot : shots) print(shot.folder + QLatin1Char('/') + shot.name);
        return 0;
    }
    const QStringList wanted = options.values(only);
    for (const QString& name : wanted)
        if (!gallery::Registry::shared().find(name)) {
            std::fprintf(stderr, "pennrook-gallery: no shot named %s (see --list)\n", qPrintable(name));
            return 2;
        }
    int shareIndex = 0;
    int shareCount = 1;
    if (options.isSet(share)) {
        const QStringList parts = options.value(share).split(QLatin1Char('/'));
        bool kOk = false;
        bool nOk = false;
        if (parts.size() == 2) {
            shareIndex = parts[0].toInt(&kOk) - 1;
            shareCount = parts[1].toInt(&nOk);
        }
        if (!kOk || !nOk || shareCount < 1 || shareIndex < 0 || shareIndex >= shareCount) {
            std::fprintf(stderr, "pennrook-gallery: --share wants K/N with 1 <= K <= N\n");
            return 2;
        }
    }
    if (!options.isSet(check) && !options.isSet(out)) {
        std::fprintf(stderr, "pennrook-gallery: give --out FOLDER, or --check\n");
        return 2;
    }

    QList<locale::AppLanguage> languages;
    if (options.isSet(language)) {
        const auto chosen = locale::AppLanguage::fromCode(options.value(language));
        if (!chosen) {
            std::fprintf(stderr, "pennrook-gallery: unknown language %s\n", qPrintable(options.value(language)));
            return 2;
        }
        languages.append(*chosen);
    } else if (options.isSet(check)) {
        languages = {locale::AppLanguage::en, locale::AppLanguage::id};
    } else {
        languages = {locale::AppLanguage::en};
    }

    ui::Theme::shared().applyToApplication();
    const QString folder = options.value(out);
    // Pictures are kept at twice their size; a check that keeps none draws at the size shown,
    // which finds the same missing texts and warnings in a quarter of the pixels.
    const double pixelRatio = folder.isEmpty() ? 1.0 : 2.0;
    QStringList problems;
    int written = 0;
    for (const locale::AppLanguage l : languages) {
        locale::LanguageStore::shared().setLanguage(l);
        // The app's own direction follows its language: sheets and menus a shot opens mirror too.
        QGuiApplication::setLayoutDirection(l.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        for (std::size_t i = 0; i < shots.size(); ++i) {
            const gallery::Shot& shot = shots[i];
            if (!wanted.isEmpty() && !wanted.contains(shot.name)) continue;
            if (static_cast<int>(i % static_cast<std::size_t>(shareCount)) != shareIndex) continue;
            for (const gallery::Appearance appearance : {gallery::Appearance::light, gallery::Appearance::dark}) {
                const QString file = gallery::relativeFilePath(shot, appearance);
                QStringList found;
                const QImage image = gallery::renderShot(shot, appearance, pixelRatio, &found);
                for (const QString& p : found) problems.append(l.code() + QStringLiteral(" ") + p);
                // Only the first language's pictures are kept: the files are named without it.
                if (folder.isEmpty() || l != languages.first()) continue;
                const QString path = folder + QLatin1Char('/') + file;
                QDir().mkpath(QFileInfo(path).absolutePath());
                if (!image.save(path)) {
                    problems.append(QStringLiteral("cannot write ") + path);
                    continue;
                }
                ++written;
            }
        }
    }
    if (!folder.isEmpty()) print(QStringLiteral("%1 pictures in %2").arg(written).arg(QDir(folder).absolutePath()));
    for (const QString& p : problems) print(p);
    if (!problems.isEmpty()) {
        print(QStringLiteral("%1 problems").arg(problems.size()));
        return 1;
    }
    return 0;
}
