/*
 * Builds compiled help files for tests out of content held in memory. buildSampleChm puts together
 * a fixed set of pages, a style sheet, a picture, a contents file and a project, then hands them
 * to compileChm, which writes them to disk and runs chmcmd on them as a child process. The sources
 * stay in the folder afterwards, so a test can compare what it reads from the CHM with the file it
 * came from. Failures are reported as an empty path, which callers have to check. describe goes
 * the other way and flattens a parsed table of contents into one line of text.
 */
#include "chmfixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "catalogue/big5.h"

namespace helptest {

// A failed write, a chmcmd that does not start, time out or a non-zero exit code, and an absent
// output file all end in the same empty string, so the caller cannot tell them apart.
QString compileChm(const QString &folder, const QByteArray &project, const Files &files)
{
    const QDir dir(folder);
    for (const auto &[name, bytes] : files) {
        // Creates the parent folders of each file, and with them `folder` itself. When `files` is
        // empty nothing creates it, so it must exist already or opening the project below fails.
        dir.mkpath(QFileInfo(dir.filePath(name)).path());
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
    }
    QFile hhp(dir.filePath(QStringLiteral("project.hhp")));
    if (!hhp.open(QIODevice::WriteOnly) || hhp.write(project) != project.size())
        return {};
    // Closing flushes QFile's buffer; otherwise chmcmd could read a project that is still partly
    // in memory. The files in the loop above are closed by their destructors.
    hhp.close();

    // The output name is taken from the project text, so callers state it once. The prefix is 14
    // characters long: "Compiled file=sample.chm" leaves "sample.chm", and trimmed() drops a
    // carriage return if the line has one.
    QString chmName;
    for (const QByteArray &line : project.split('\n')) {
        if (line.startsWith("Compiled file="))
            chmName = QString::fromLatin1(line.mid(14).trimmed());
    }
    QProcess chmcmd;
    chmcmd.setWorkingDirectory(folder);
    chmcmd.start(QStringLiteral(VANTELLE_CHMCMD),
        { QStringLiteral("--no-html-scan"), QStringLiteral("project.hhp") });
    // waitForFinished also returns false when the program could not be started, so that case ends
    // here without a separate check. The limit is 60 seconds.
    if (!chmcmd.waitForFinished(60000) || chmcmd.exitCode() != 0)
        return {};
    // An exit code of 0 is not taken as proof; the CHM has to be there too.
    const QString chm = dir.filePath(chmName);
    return QFile::exists(chm) ? chm : QString();
}

QByteArray big5(const QString &text)
{
    return vantelle::big5::encodeLine(text);
}

QByteArray solidPng(unsigned rgb)
{
    // Format_RGB32 ignores the alpha byte, so a plain 0xff0000 gives opaque red.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(rgb);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString buildSampleChm(const QString &folder, const QString &title, const QString &outsidePicture)
{
    // %1 is the page title and %2 the way to the style sheet, which differs by folder: "style.css"
    // at the top, "../style.css" from sub. Passing both to one arg() call keeps a "%2" inside a
    // title from being replaced.
    const QString head = QStringLiteral("<html><head><meta charset=\"big5\"><title>%1</title>"
                                        "<link rel=\"stylesheet\" type=\"text/css\" href=\"%2\">"
                                        "</head><body>");
    // Some references differ from the stored names on purpose: "../IMG/Red.PNG" against
    // img/red.png, and "sub\Page2.html" with a backslash in the contents. nowhere.html has no file
    // behind it. Correcting these would take away what readers of the sample are meant to cope
    // with.
    const Files files = {
        { QStringLiteral("index.html"),
            big5(head.arg(title, QStringLiteral("style.css"))
                + QStringLiteral("<h1 id=\"top\">%1</h1>"
                                 "<p><a href=\"sub/Page2.html\">第二頁連結</a></p>"
                                 "<p><a href=\"http://example.com/manual\">外部連結</a></p>"
                                 "<p><a href=\"nowhere.html\">不存在的頁</a></p>"
                                 "</body></html>")
                      .arg(title)) },
        { QStringLiteral("sub/Page2.html"),
            big5(head.arg(QStringLiteral("第二頁"), QStringLiteral("../style.css"))
                + QStringLiteral(
                    "<h1>第二頁</h1><p><img src=\"../IMG/Red.PNG\"></p>"
                    "<p><a href=\"../index.html#top\">回首頁</a></p></body></html>")) },
        { QStringLiteral("sub/page3.html"),
            big5(head.arg(QStringLiteral("第三頁"), QStringLiteral("../style.css"))
                + QStringLiteral("<h1>第三頁</h1><p><img src=\"%1\"></p></body></html>")
                      .arg(QUrl::fromLocalFile(outsidePicture).toString())) },
        { QStringLiteral("style.css"), QByteArrayLiteral("h1 { color: #0000ff; }\n") },
        { QStringLiteral("img/red.png"), solidPng(0xff0000) },
        { QStringLiteral("toc.hhc"),
            big5(QStringLiteral(
                "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML><BODY>\n"
                "<OBJECT type=\"text/site properties\"><param name=\"ImageType\" value=\"Folder\">"
                "</OBJECT>\n<UL>\n"
                "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"首頁\">"
                "<param name=\"Local\" value=\"index.html\"></OBJECT>\n"
                "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"章節\"></OBJECT>\n"
                "<UL>\n"
                "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"第二頁\">"
                "<param name=\"Local\" value=\"sub\\Page2.html\"></OBJECT>\n"
                "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"第三頁\">"
                "<param name=\"Local\" value=\"sub/page3.html\"></OBJECT>\n"
                "</UL>\n</UL>\n</BODY></HTML>\n")) },
    };
    // The title is appended as Big5 bytes, like the pages. The pages, style sheet and picture are
    // listed under [FILES] because chmcmd runs with --no-html-scan; a file added above needs a
    // line here as well.
    const QByteArray project = QByteArrayLiteral("[OPTIONS]\n"
                                                 "Compiled file=sample.chm\n"
                                                 "Default topic=index.html\n"
                                                 "Contents file=toc.hhc\n"
                                                 "Language=0x404\n"
                                                 "Title=")
        + big5(title)
        + QByteArrayLiteral("\n\n[FILES]\n"
                            "index.html\nsub/Page2.html\nsub/page3.html\nstyle.css\nimg/red.png\n");
    return compileChm(folder, project, files);
}

QString describe(const QList<vantelle::help::TocEntry> &entries)
{
    QStringList parts;
    for (const vantelle::help::TocEntry &entry : entries) {
        // Depth first: an entry's children follow its page directly in parentheses, and an entry
        // without children gets none. A heading that has no page keeps its "=", which shows that
        // its path is empty.
        QString part = entry.name + u'=' + entry.local;
        if (!entry.children.isEmpty())
            part += QStringLiteral("(") + describe(entry.children) + u')';
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace helptest
