// Build step: decodes the skin pictures listed in skin.qrc, and their 2x paintings, into
// a C++ table (skinpixels.cpp) and names them (skinpicturelist.h), so that the program
// shows them without reading or decoding a PNG file at start-up.
//   vantelle_skinpixelgen SKIN_QRC SKIN_2X_DIR PIXELS_CPP LIST_H
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

// The pictures' paths as skin.qrc lists them, relative to its folder.
QStringList listedFiles(const QString &qrc)
{
    QFile file(qrc);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList files;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"file")
            files << xml.readElementText().trimmed();
    }
    return xml.hasError() ? QStringList() : files;
}

// glyph_down -> GlyphDown
QByteArray enumName(const QString &stem)
{
    QByteArray name;
    bool upper = true;
    for (const QChar ch : stem) {
        if (ch == u'_') {
            upper = true;
            continue;
        }
        name += char(upper ? ch.toUpper().toLatin1() : ch.toLatin1());
        upper = false;
    }
    return name;
}

bool decode(const QString &path, QImage &image, QByteArray &error)
{
    QImageReader reader(path);
    if (!reader.read(&image)) {
        error = QFile::encodeName(path) + ": " + reader.errorString().toUtf8();
        return false;
    }
    return true;
}

// The format QPixmap keeps a decoded picture in: opaque ones as they come, the others
// premultiplied, so that the program can show the pixels without converting them.
QImage::Format shownFormat(const QImage &image)
{
    return image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

// One array holds all pictures of a scale, one after the other: the design-size ones,
// which a window shows at start-up, share pages only with each other, apart from the 2x
// ones that the program touches only on scaled screens.
class PixelBlob
{
public:
    PixelBlob(const char *name, const char *attributes)
        : m_name(name)
        , m_attributes(attributes)
    {
    }

    // Appends the picture; gives the C++ expression for its first pixel.
    QByteArray append(const QByteArray &picture, const QImage &image)
    {
        const QByteArray start = m_name + " + " + QByteArray::number(m_count);
        m_text += "// " + picture + '\n';
        int column = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                m_text += "0x" + QByteArray::number(line[x], 16).rightJustified(8, '0') + ',';
                if (++column == 12 || x + 1 == image.width()) {
                    m_text += '\n';
                    column = 0;
                }
            }
        }
        m_count += qsizetype(image.width()) * image.height();
        return start;
    }

    QByteArray definition() const
    {
        if (m_count == 0)
            return {}; // no empty arrays in C++
        return "alignas(64) " + m_attributes + "const quint32 " + m_name + "[] = {\n" + m_text
            + "};\n\n";
    }

private:
    QByteArray m_name;
    QByteArray m_attributes;
    QByteArray m_text;
    qsizetype m_count = 0;
};

// Leaves an unchanged file alone, so that what includes it is not rebuilt.
bool writeIfChanged(const QString &path, const QByteArray &bytes)
{
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return true;
    old.close();
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size()
        && out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5 && argc != 6) {
        std::fprintf(
            stderr, "usage: %s SKIN_QRC SKIN_2X_DIR PIXELS_CPP LIST_H [LATER,...]\n", argv[0]);
        return 2;
    }
    // Pictures that no window shows at start-up (the About window's): their design-size
    // pixels go with the 2x ones, so that the start-up pictures lie on fewer pages.
    const QStringList later
        = argc == 6 ? QString::fromLatin1(argv[5]).split(u',', Qt::SkipEmptyParts) : QStringList();
    const QString qrc = QFile::decodeName(argv[1]);
    const QDir sharpDir(QFile::decodeName(argv[2]));
    const QStringList files = listedFiles(qrc);
    if (files.isEmpty()) {
        std::fprintf(stderr, "%s: no pictures listed\n", argv[1]);
        return 1;
    }

    // The 2x pictures go to a section that GNU ld puts in a segment of its own at the end
    // of the file: the kernel maps the page cache's large folios whole, but never past a
    // mapping, so they stay out of memory until a scaled screen shows them.
    PixelBlob plainPixels("PlainPixels", "");
    PixelBlob sharpPixels("SharpPixels", "VANTELLE_SKIN_2X_SECTION ");
    PixelBlob laterPixels("LaterPixels", "VANTELLE_SKIN_2X_SECTION ");
    QByteArray table = "} // namespace\n\n"
                       "const SkinPictureData SkinPictureTable[SkinPictureCount] = {\n";
    QByteArray names
        = "// Generated by vantelle_skinpixelgen from resources/skin.qrc; do not edit.\n"
          "#pragma once\n\n"
          "namespace vantelle::ui {\n\n"
          "// The skin's pictures, in the order of skin.qrc.\n"
          "enum class SkinPicture {\n";
    const QDir qrcDir = QFileInfo(qrc).absoluteDir();
    for (const QString &file : files) {
        const QString stem = QFileInfo(file).completeBaseName();
        QImage plain, sharp;
        QByteArray error;
        if (!decode(qrcDir.filePath(file), plain, error)
            || !decode(sharpDir.filePath(stem + QStringLiteral("@2x.png")), sharp, error)) {
            std::fprintf(stderr, "%s\n", error.constData());
            return 1;
        }
        const QImage::Format format = shownFormat(plain);
        plain = plain.convertToFormat(format);
        sharp = sharp.convertToFormat(format);
        const QByteArray name = stem.toLatin1();
        PixelBlob &design = later.contains(stem) ? laterPixels : plainPixels;
        table += "    { \"" + name + "\", " + (format == QImage::Format_RGB32 ? "false" : "true")
            + ",\n      { " + QByteArray::number(plain.width()) + ", "
            + QByteArray::number(plain.height()) + ", " + design.append(name, plain)
            + " },\n      { " + QByteArray::number(sharp.width()) + ", "
            + QByteArray::number(sharp.height()) + ", " + sharpPixels.append(name, sharp)
            + " } },\n";
        names += "    " + enumName(stem) + ",\n";
    }
    table += "};\n\n} // namespace vantelle::ui\n";
    names += "};\n\ninline constexpr int SkinPictureCount = " + QByteArray::number(files.size())
        + ";\n\n} // namespace vantelle::ui\n";
    const QByteArray pixels
        = "// Generated by vantelle_skinpixelgen from resources/skin.qrc; do not edit.\n"
          "#include \"ui/skinpixels.h\"\n\n"
          "#if defined(__GNUC__) && defined(__ELF__)\n"
          "#define VANTELLE_SKIN_2X_SECTION "
          "__attribute__((section(\".lrodata.vantelle_skin2x\")))\n"
          "#else\n"
          "#define VANTELLE_SKIN_2X_SECTION\n"
          "#endif\n\n"
          "namespace vantelle::ui {\n\n"
          "namespace {\n\n"
        + plainPixels.definition() + laterPixels.definition() + sharpPixels.definition();

    const QString source = QFile::decodeName(argv[3]);
    const QString header = QFile::decodeName(argv[4]);
    if (!writeIfChanged(source, pixels + table) || !writeIfChanged(header, names)) {
        std::fprintf(stderr, "cannot write %s or %s\n", argv[3], argv[4]);
        return 1;
    }
    return 0;
}
