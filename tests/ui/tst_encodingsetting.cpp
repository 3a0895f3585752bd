// The page encoding setting in the settings menu, and the bytes Preview and Save write in
// each encoding.
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "settings/usersettings.h"
#include "windowharness.h"

using namespace Qt::StringLiterals;
using vantelle::charset::PageEncoding;

// Checks that the chosen page encoding reaches three places: the checked menu item, the stored
// settings and the bytes of a written page. Most tests trigger a menu action, then Preview, Save
// or Copy, and compare the result byte for byte or by its opening declaration. Stored values are
// read through a fresh UserSettings, so that they come from storage and not from the window. The
// last test goes the other way and checks how a code file's own declaration decides the way it is
// read. The declaration to Qt's type system lets an encoding be a column of test data.
Q_DECLARE_METATYPE(PageEncoding)

class TestEncodingSetting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuPair();
    void rememberedBetweenRuns();
    void unwritableSettings();
    void pages_data();
    void pages();
    void copyLeavesTheText();
    void personalCodeReadByDeclaration_data();
    void personalCodeReadByDeclaration();
};

namespace {

void writeCatalogue(const Fixture &fx)
{
    fx.writeText(u"system/jsp.vrn"_s, u"[Time]\nNumber=1\nTime001=0|鐘|0|\n"_s);
    fx.writeText(u"time/001.bos"_s, u"<p>鐘</p>"_s);
}

// Gives null if the window has no action of that name; menuPair() checks for this before it uses
// the pair.
QAction *action(const WindowHarness &h, const char *name)
{
    return h.window->findChild<QAction *>(QLatin1String(name));
}

// A page that declares nothing in its first 1024 bytes, and declares UTF-8 after them.
const QString Filler = u"<!-- "_s + QString(1100, u'x') + u" -->\n"_s;

} // namespace

void TestEncodingSetting::menuPair()
{
    WindowHarness h;
    h.open();
    QAction *big5 = action(h, "Set_Big5");
    QAction *utf8 = action(h, "Set_Utf8");
    QVERIFY(big5 && utf8);
    QCOMPARE(big5->text(), u"網頁編碼：Big5"_s);
    QCOMPARE(utf8->text(), u"網頁編碼：UTF-8"_s);
    QVERIFY(big5->isCheckable() && utf8->isCheckable());
    // Sharing one exclusive group is what unchecks one item when the other is triggered.
    QVERIFY(big5->actionGroup() && big5->actionGroup() == utf8->actionGroup());
    QVERIFY(big5->actionGroup()->isExclusive());
    QVERIFY(h.child<QMenu>("PopupMenu_Set")->actions().contains(utf8));
    QVERIFY(big5->isChecked()); // the default
    QVERIFY(!utf8->isChecked());

    utf8->trigger();
    QVERIFY(utf8->isChecked());
    QVERIFY(!big5->isChecked());
    QCOMPARE(vantelle::settings::UserSettings().pageEncoding(), PageEncoding::Utf8);
    h.click("SpeedButton_Preview");
    // No effect was chosen here, yet the page starts with the declaration, so the setting takes
    // effect without a restart.
    QVERIFY(h.fx.read(u"images/example.htm"_s).startsWith("<meta charset=\"utf-8\">\r\n"));

    big5->trigger();
    QVERIFY(big5->isChecked());
    QCOMPARE(vantelle::settings::UserSettings().pageEncoding(), PageEncoding::Big5);
    QVERIFY(h.seam.messages.isEmpty());
}

void TestEncodingSetting::rememberedBetweenRuns()
{
    WindowHarness h;
    h.open();
    action(h, "Set_Utf8")->trigger();
    // The first window must be gone before the second opens, so that the choice can reach it only
    // through the stored settings.
    h.window.reset();
    h.open();
    QVERIFY(action(h, "Set_Utf8")->isChecked());
    QVERIFY(!action(h, "Set_Big5")->isChecked());
}

void TestEncodingSetting::unwritableSettings()
{
    // Root is not held back by the folder's mode, so the write would succeed and there would be no
    // failure to check.
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders");
    WindowHarness h;
    const QString folder = QFileInfo(vantelle::settings::UserSettings().filePath()).absolutePath();
    // The folder may not exist before the first write, and chmod needs it to.
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    h.open();
    // No check stands between the two chmod calls, since a failing one would return and leave the
    // folder read-only.
    action(h, "Set_Utf8")->trigger();
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    QCOMPARE(h.seam.messages.size(), 1);
    QCOMPARE(h.seam.messages[0].caption, u"警告"_s);
    QCOMPARE(h.seam.messages[0].style, 0x10u);
    QVERIFY(h.seam.messages[0].text.contains(vantelle::settings::UserSettings().filePath()));
    // What is checked is what is in force.
    QVERIFY(action(h, "Set_Big5")->isChecked());
    // Preview must agree with the menu: the choice that could not be stored is not used for pages
    // either.
    h.click("SpeedButton_Preview");
    QVERIFY(h.fx.read(u"images/example.htm"_s).startsWith("<meta charset=\"big5\">\r\n"));
}

void TestEncodingSetting::pages_data()
{
    QTest::addColumn<bool>("save"); // Save, else Preview
    QTest::addColumn<PageEncoding>("encoding");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("bytes");

    // 中文 is A4A4 A4E5 in Big5 and E4B8AD E69687 in UTF-8; 😀 is not in Big5.
    const QByteArray big5Body = "<p>\xA4\xA4\xA4\xE5 &#128512;</p>";
    // U+1F600 is 128512 in decimal. The Big5 page carries it as that numeric reference, the UTF-8
    // page as its own four bytes.
    const QByteArray utf8Body = "<p>\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80</p>";
    const QString body = u"<p>中文 😀</p>"_s;
    // The filler is plain ASCII, so Latin-1 gives its exact bytes. Written pages end lines with
    // CRLF, so the expected bytes need it too.
    const QByteArray filler = Filler.toLatin1().replace("\n", "\r\n");
    struct Case
    {
        const char *name;
        QString code;
        QByteArray big5;
        QByteArray utf8;
    };
    // A page without a declaration gets one in front. One that declares another encoding has just
    // the name replaced, with its quotes kept: 'UTF-8' becomes 'big5'. One that already fits stays
    // as it is, capitals included. In the last case the filler is 1110 characters long, so the
    // declaration behind it counts as absent: a new one goes in front and the old one is left
    // alone.
    const Case cases[] = {
        { "no declaration", body, "<meta charset=\"big5\">\r\n" + big5Body,
            "<meta charset=\"utf-8\">\r\n" + utf8Body },
        { "big5 meta", u"<meta charset=\"big5\">\n"_s + body,
            "<meta charset=\"big5\">\r\n" + big5Body, "<meta charset=\"utf-8\">\r\n" + utf8Body },
        { "utf-8 meta", u"<meta charset='UTF-8'>\n"_s + body,
            "<meta charset='big5'>\r\n" + big5Body, "<meta charset='UTF-8'>\r\n" + utf8Body },
        { "http-equiv",
            u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"_s + body,
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">\r\n" + big5Body,
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
                + utf8Body },
        { "declaration past 1024 bytes", Filler + u"<meta charset=\"utf-8\">\n"_s + body,
            "<meta charset=\"big5\">\r\n" + filler + "<meta charset=\"utf-8\">\r\n" + big5Body,
            "<meta charset=\"utf-8\">\r\n" + filler + "<meta charset=\"utf-8\">\r\n" + utf8Body },
    };
    // Two commands, five cases and two encodings make 20 rows, each with its own name.
    for (const bool save : { false, true }) {
        for (const Case &c : cases) {
            QTest::addRow("%s, Big5, %s", save ? "Save" : "Preview", c.name)
                << save << PageEncoding::Big5 << c.code << c.big5;
            QTest::addRow("%s, UTF-8, %s", save ? "Save" : "Preview", c.name)
                << save << PageEncoding::Utf8 << c.code << c.utf8;
        }
    }
}

void TestEncodingSetting::pages()
{
    QFETCH(bool, save);
    QFETCH(PageEncoding, encoding);
    QFETCH(QString, code);
    QFETCH(QByteArray, bytes);
    WindowHarness h;
    writeCatalogue(h.fx);
    h.open();
    action(h, encoding == PageEncoding::Utf8 ? "Set_Utf8" : "Set_Big5")->trigger();
    h.click("ToolButton_Time");
    h.clickRow(0);
    h.code()->setPlainText(code);
    if (save) {
        QDir().mkpath(h.fx.path(u"out"_s));
        // The answer must be waiting before the click, because the save command asks for a file
        // name while it runs.
        h.seam.saveAnswers.enqueue(h.fx.path(u"out/page.html"_s));
        h.click("SpeedButton_Save");
        QCOMPARE(h.fx.read(u"out/page.html"_s), bytes);
    } else {
        h.click("SpeedButton_Preview");
        QCOMPARE(h.fx.read(u"images/example.htm"_s), bytes);
    }
    // The changed declaration and the numeric reference belong to the written page only and must
    // not find their way back into the box.
    QCOMPARE(h.code()->toPlainText(), code); // the code box keeps what it held
}

void TestEncodingSetting::copyLeavesTheText()
{
    WindowHarness h;
    h.open();
    action(h, "Set_Utf8")->trigger();
    h.code()->setPlainText(u"<p>中文 😀</p>"_s);
    h.click("SpeedButton_Copy");
    // Copy adds no declaration and leaves the 😀 as a character: the page encoding is for written
    // files.
    QCOMPARE(QApplication::clipboard()->text(), u"<p>中文 😀</p>"_s);
}

void TestEncodingSetting::personalCodeReadByDeclaration_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QByteArray utf8 = QString(u"<p>中文 😀</p>"_s).toUtf8();
    QTest::newRow("UTF-8 declared") << QByteArray("<meta charset=\"utf-8\">\r\n" + utf8)
                                    << u"<meta charset=\"utf-8\">\n<p>中文 😀</p>"_s;
    // The mark alone settles the encoding, without a declaration, and is not part of the text.
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBF" + utf8) << u"<p>中文 😀</p>"_s;
    QTest::newRow("Big5, nothing declared")
        << QByteArray("<p>\xA4\xA4\xA4\xE5</p>") << u"<p>中文</p>"_s;
    // The declaration is not enough: A4 cannot begin a UTF-8 character, so the bytes are read as
    // Big5 after all.
    QTest::newRow("Big5 under a UTF-8 declaration")
        << QByteArray("<meta charset=\"utf-8\">\r\n<p>\xA4\xA4\xA4\xE5</p>")
        << u"<meta charset=\"utf-8\">\n<p>中文</p>"_s;
}

void TestEncodingSetting::personalCodeReadByDeclaration()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    WindowHarness h;
    h.fx.write(u"personal/001.htm"_s, bytes);
    // The record names the code file by its absolute path, so the catalogue has to be put together
    // at run time.
    h.fx.write(u"system/personal.vrn"_s,
        "[Personal]\r\nNumber=1\r\nPersonal001=0|mine|0|"
            + QFile::encodeName(h.fx.path(u"personal/001.htm"_s)) + "|\r\n");
    h.open();
    h.click("ToolButton_Personal");
    h.clickRow(0);
    QCOMPARE(h.code()->toPlainText(), text);
    // The effect code files of the catalogue stay Big5 whatever they declare.
    h.fx.writeText(u"system/jsp.vrn"_s, u"[Time]\nNumber=1\nTime001=0|鐘|0|\n"_s);
    // The same bytes as before, now in an effect of the catalogue.
    h.fx.write(u"time/001.bos"_s, bytes);
    h.click("ToolButton_Time");
    h.clickRow(0);
    // For the rows in UTF-8 this expects the text that Big5 decoding makes of those bytes. The
    // line ends are changed because the box gives LF where the file has CRLF.
    QCOMPARE(h.code()->toPlainText(), vantelle::big5::decode(bytes).replace(u"\r\n"_s, u"\n"_s));
}

QTEST_MAIN(TestEncodingSetting)
#include "tst_encodingsetting.moc"
