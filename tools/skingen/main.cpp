// Paints the Vantelle skin into a folder of PNG files.
//   vantelle_skingen <skin-dir> [--preview <file>]
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

#include "preview.h"
#include "sheet.h"

using namespace vantelle::skingen;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Paints the Vantelle skin and icons."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("skin-dir"), QStringLiteral("Output folder."));
    const QCommandLineOption previewOption(QStringLiteral("preview"),
        QStringLiteral("Also write a check sheet of the frame and glyphs."),
        QStringLiteral("file"));
    parser.addOption(previewOption);
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    QDir dir(parser.positionalArguments().constFirst());
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir.path()));
        return 1;
    }
    for (const auto &picture : skinPictures()) {
        const QImage image = renderPicture(picture);
        const QString path = dir.filePath(picture.fileName);
        if (image.size() != picture.size || !image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(picture.fileName));
    }
    if (parser.isSet(previewOption)) {
        const QString path = parser.value(previewOption);
        if (!composePreview(dir).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
