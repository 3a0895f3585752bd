// The real main window over a read-only style installation: catalogue from the program's
// folder (spelt as a copy from Windows), personal effects and previews in the user's folders.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "folders/folders.h"
#include "windowharness.h"

using namespace Qt::Literals::StringLiterals;
using vantelle::ExeDir;
using vantelle::Folders;

// Each test first arranges whatever must already lie in the catalogue or the user's folders, then
// calls openWindow(), then drives the window by clicks and checks the harness's recorded messages,
// opened pages and the files on disk.
class TestInstalledWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void catalogueCopiedFromWindows();
    void previewGoesToTheCacheWithItsImages();
    void previewFolderThatCannotBeMadeIsNamed();
    void personalEffectsFromTheDataRoot();
    void boxWritesIntoTheDataRoot();

private:
    // Kept apart from init() so that a test can place an index, a plug-in or a blocking file
    // before the window exists.
    void openWindow();
    std::unique_ptr<WindowHarness> h;
    // Holds the data and cache roots, separate from the harness's catalogue, so a file written to
    // the wrong side shows up. init() replaces the harness first, so the old one is gone before
    // its user folder is deleted.
    std::unique_ptr<QTemporaryDir> user;
    // Ends in a slash, as preview() does, because callers append names directly.
    QString data() const { return user->path() + u"/data/"_s; }
    QString preview() const { return user->path() + u"/cache/preview/"_s; }
};

// Builds a fresh harness and user folder for every test, leaving the user's side empty.
void TestInstalledWindow::init()
{
    h = std::make_unique<WindowHarness>();
    user = std::make_unique<QTemporaryDir>();
    // Windows spells the folders and files as it likes.
    h->fx.writeText(u"system/jsp.vrn"_s,
        iniText({ "[Good]", "Number=1", "Good001=1|向導|0|Recorder.VRN|", "[Picture]", "Number=1",
            "Picture001=0|輪播|2|Slide1.png|photo.png|" }));
    // The record above says "Recorder.VRN" while the library is installed as "RECORDER.vrn", so an
    // exact lookup would miss it.
    h->fx.installPlugin(u"recorder.vrn"_s, u"RECORDER.vrn"_s);
    h->fx.write(u"PICTURE/001.BOS"_s, "<img src=\"Slide1.png\"><img src=\"photo.png\">");
    // One image differs in case from the record and the page, the other matches exactly, which
    // covers both ways of finding a file.
    h->fx.write(u"images/SLIDE1.PNG"_s, "slide");
    h->fx.write(u"images/photo.png"_s, "photo");
}

void TestInstalledWindow::openWindow()
{
    // The folders are given outright instead of through Folders::decide(), so neither permissions
    // nor environment variables affect these tests.
    const Folders folders
        = Folders::installed(h->fx.exeDir(), data(), user->path() + u"/cache/preview"_s);
    // Creates the index if there is none and keeps one that a test has already written.
    QCOMPARE(folders.preparePersonalIndex(), QString());
    h->window = std::make_unique<vantelle::ui::TForm_Main>(folders, h->seam);
    h->window->show();
    // Simulated clicks and typing need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(h->window.get()));
}

void TestInstalledWindow::catalogueCopiedFromWindows()
{
    openWindow();
    // The wizard's library differs in case from its record; it still starts.
    h->clickRow(0);
    QVERIFY(h->window->pluginSlot().shown());
    h->click("ToolButton_Picture");
    // Row 0 now belongs to the picture list, since the button above changed what the rows show.
    h->clickRow(0);
    QCOMPARE(h->code()->toPlainText(), u"<img src=\"Slide1.png\"><img src=\"photo.png\">"_s);
    // A file that could not be found would be reported to the user, so an empty list shows that
    // every spelling was resolved.
    QVERIFY(h->seam.messages.isEmpty());
}

void TestInstalledWindow::previewGoesToTheCacheWithItsImages()
{
    openWindow();
    h->click("ToolButton_Picture");
    h->clickRow(0);
    h->click("SpeedButton_Preview");
    // The conditional keeps the failure text from reading the first message of an empty list.
    QVERIFY2(h->seam.messages.isEmpty(),
        qPrintable(h->seam.messages.isEmpty() ? QString() : h->seam.messages[0].text));
    QCOMPARE(h->seam.opened.size(), 1);
    QCOMPARE(h->seam.opened[0].url, QUrl::fromLocalFile(preview() + u"example.htm"_s));
    // The page file gets a charset line in front, ended by CR LF, while the code itself is
    // unchanged.
    QCOMPARE(Fixture::readFile(preview() + u"example.htm"_s),
        QByteArray("<meta charset=\"big5\">\r\n<img src=\"Slide1.png\"><img src=\"photo.png\">"));
    // Named as the page names them, found whatever their case in the catalogue.
    QCOMPARE(Fixture::readFile(preview() + u"Slide1.png"_s), QByteArray("slide"));
    QCOMPARE(Fixture::readFile(preview() + u"photo.png"_s), QByteArray("photo"));
    // The catalogue's images folder is where a portable program puts its previews; an installed
    // one must leave it alone.
    QVERIFY(!QFile::exists(h->fx.path(u"images/example.htm"_s)));
}

void TestInstalledWindow::previewFolderThatCannotBeMadeIsNamed()
{
    // A file where the cache folder should be.
    QFile blocker(user->path() + u"/cache"_s);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Opening still succeeds, because only the personal index is prepared here and the data root
    // is not blocked.
    openWindow();
    h->click("SpeedButton_Preview");
    // A failed folder stops the preview before anything is opened, and the user gets a single
    // message about it.
    QCOMPARE(h->seam.opened.size(), 0);
    QCOMPARE(h->seam.messages.size(), 1);
    const QString text = h->seam.messages[0].text;
    // The final slash is cut off, so the check holds whether or not the message writes the folder
    // with one.
    QVERIFY2(text.contains(preview().chopped(1)), qPrintable(text));
    QVERIFY2(text.contains(u"不是資料夾"_s), qPrintable(text));
    QCOMPARE(h->seam.messages[0].caption, u"警告"_s);
}

void TestInstalledWindow::personalEffectsFromTheDataRoot()
{
    // Everything is written before openWindow(), whose index preparation leaves an existing file
    // as it is.
    QVERIFY(QDir().mkpath(data() + u"system"_s));
    QFile index(data() + u"system/personal.vrn"_s);
    QVERIFY(index.open(QIODevice::WriteOnly));
    // The first record is relative to the data root. The second holds a Windows path that cannot
    // exist here, so only its "personal\002.htm" tail can lead to the file, which is stored as
    // 002.HTM.
    index.write("[Personal]\r\nNumber=2\r\nPersonal001=0|Mine|0|personal/001.htm|\r\n"
                "Personal002=0|Win|0|D:\\web\\personal\\002.htm|\r\n");
    index.close();
    QVERIFY(QDir().mkpath(data() + u"personal"_s));
    for (const auto &[name, code] :
        { std::pair { u"001.htm"_s, "mine" }, { u"002.HTM"_s, "win" } }) {
        QFile file(data() + u"personal/"_s + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(code);
    }
    openWindow();
    // A relative path is taken from the data root, never from the working folder.
    QDir::setCurrent(h->fx.root());
    h->click("ToolButton_Personal");
    // Both records are counted.
    QCOMPARE(h->label(), u"個人特效：2個"_s);
    h->clickRow(0);
    QCOMPARE(h->code()->toPlainText(), u"mine"_s);
    h->clickRow(1);
    QCOMPARE(h->code()->toPlainText(), u"win"_s);
    QVERIFY(h->seam.messages.isEmpty());
}

void TestInstalledWindow::boxWritesIntoTheDataRoot()
{
    // The plug-in has to be in the catalogue's system folder before the window opens; its source
    // path comes from a build definition.
    QVERIFY(QFile::copy(
        QStringLiteral(PERSONALBOX_PLUGIN_FILE), h->fx.path(u"system/personaladd.vrn"_s)));
    openWindow();
    h->trigger("Personal_Jsp");
    auto *box = h->child("Panel_Code")->findChild<QWidget *>(u"PersonalBoxForm"_s);
    // Stops here if the box did not appear, because the lines below use the pointer.
    QVERIFY(box);
    QTest::keyClicks(box->findChild<QLineEdit *>(u"LineEdit_Name"_s), u"Mine"_s);
    QTest::keyClicks(box->findChild<QPlainTextEdit *>(u"PlainTextEdit_Code"_s), u"<b>x</b>"_s);
    QTest::mouseClick(box->findChild<QPushButton *>(u"PushButton_Save"_s), Qt::LeftButton);

    // The index started with no effects, so the first one saved becomes number 001, and its path
    // is stored relative to the data root.
    QVERIFY(Fixture::readFile(data() + u"system/personal.vrn"_s)
                .contains("Personal001=0|Mine|0|personal/001.htm|"));
    QCOMPARE(Fixture::readFile(data() + u"personal/001.htm"_s), QByteArray("<b>x</b>"));
    // Neither a code folder nor an index may appear in the program's own folder.
    QVERIFY(!QFile::exists(h->fx.path(u"personal"_s)));
    QVERIFY(!QFile::exists(h->fx.path(u"system/personal.vrn"_s)));

    // Its preview goes to the cache too.
    QTest::mouseClick(box->findChild<QPushButton *>(u"PushButton_Preview"_s), Qt::LeftButton);
    // The box previews under a file name of its own, so it does not overwrite the main window's
    // example.htm.
    QCOMPARE(Fixture::readFile(preview() + u"personalbox-preview.htm"_s),
        QByteArray("<meta charset=\"big5\">\r\n<b>x</b>"));

    // The saved effect is listed in the window that is already open, without a restart.
    h->click("ToolButton_Personal");
    h->clickRow(0);
    QCOMPARE(h->code()->toPlainText(), u"<b>x</b>"_s);
}

// Starts a full QApplication, which the real widgets need.
QTEST_MAIN(TestInstalledWindow)
#include "tst_installedwindow.moc"
