/*
 * Command-line front end that renders each catalogue picture in turn and writes it with its
 * thumbnail. It returns 2 when the folder option is missing, 1 when a folder or file cannot be
 * written, and 0 otherwise.
 */
#include "CardArtRender.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>

#include <cstdio>

// Writes the catalogue's pictures into a folder laid out as the server publishes them:
// <out>/<file> and <out>/thumbs/<file without extension>.webp.
int main(int argc, char** argv)
{
    // Must exist before the WebP check, since Qt looks up its image format plugins through the
    // application object.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders the card picture catalogue's generic designs."));
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder to write into."),
                                       QStringLiteral("dir"));
    parser.addOption(outOption);
    parser.process(app);
    if (!parser.isSet(outOption)) {
        std::fprintf(stderr, "pennrook-card-art: --out is required\n");
        return 2;
    }
    const QDir out(parser.value(outOption));
    // Creates the output folder too, as the parent of "thumbs"; folders that already exist are
    // fine.
    if (!out.mkpath(QStringLiteral("thumbs"))) {
        std::fprintf(stderr, "pennrook-card-art: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    int written = 0;
    for (const QString& file : cardart::catalogueFiles()) {
        QFile picture(out.filePath(file));
        if (!picture.open(QIODevice::WriteOnly) || picture.write(cardart::pictureBytes(file, cardart::Packing::usual)) < 0) return 1;
        if (const auto thumb = cardart::thumbnailBytes(file)) {
            QFile thumbFile(out.filePath(QStringLiteral("thumbs/") + cardart::thumbnailName(file)));
            if (!thumbFile.open(QIODevice::WriteOnly) || thumbFile.write(*thumb) < 0) return 1;
        }
        // Counts pictures, not files: one that got no thumbnail still counts.
        ++written;
    }
    std::printf("%d pictures in %s\n", written, qPrintable(out.path()));
    return 0;
}
