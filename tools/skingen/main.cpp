// Paints the Vantelle skin into a folder of PNG files, or the desktop icons.
//   vantelle_skingen <skin-dir> [--preview <file>] [--scale 2]
//   vantelle_skingen --icons <dir> <icon-name>
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

#include "appicons.h"
#include "preview.h"
#include "sheet.h"

using namespace vantelle::skingen;

// The exit status is 0 once the chosen output is written, 1 when an output step fails and 2 when
// the arguments are refused, since showHelp(2) prints the usage and ends the process instead of
// returning.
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
    const QCommandLineOption scaleOption(QStringLiteral("scale"),
        QStringLiteral("Write only NAME@Nx.png at N times the pixels (Qt picks them on "
                       "scaled screens)."),
        QStringLiteral("N"), QStringLiteral("1"));
    parser.addOption(scaleOption);
    const QCommandLineOption iconsOption(QStringLiteral("icons"),
        QStringLiteral("Write the hicolor icon tree named by the argument instead."),
        QStringLiteral("dir"));
    parser.addOption(iconsOption);
    parser.process(app);
    // Here the single positional argument is the icon name, not an output folder, and --scale and
    // --preview are not consulted.
    if (parser.isSet(iconsOption)) {
        if (parser.positionalArguments().size() != 1)
            parser.showHelp(2);
        const QString error
            = writeAppIcons(parser.value(iconsOption), parser.positionalArguments().constFirst());
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    QDir dir(parser.positionalArguments().constFirst());
    // mkpath on "." creates the folder itself with any missing parents, and also succeeds when it
    // already exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir.path()));
        return 1;
    }
    // toInt gives 0 for text that is not a number, so "--scale big" is refused by the same range
    // check as 0 or 5.
    const int scale = parser.value(scaleOption).toInt();
    if (scale < 1 || scale > 4)
        parser.showHelp(2);
    for (const auto &picture : skinPictures()) {
        const QImage image = renderPicture(picture, scale);
        QString name = picture.fileName;
        if (scale > 1)
            name.insert(name.lastIndexOf(u'.'), QStringLiteral("@%1x").arg(scale));
        const QString path = dir.filePath(name);
        // A QImage that could not be allocated is null and measures 0x0, so the size test catches
        // it before saving. Files written before a failure stay in the folder.
        if (image.size() != picture.size * scale || !image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(name));
    }
    if (parser.isSet(previewOption)) {
        // The sheet is composed from plain-named files in the skin folder, so this has to follow
        // the loop. The path itself is used as given, not resolved against that folder.
        const QString path = parser.value(previewOption);
        if (!composePreview(dir).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
