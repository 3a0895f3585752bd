/*
 * Drives the help window as a reader would, with mouse and keyboard, on two sample files that
 * differ in title. The first group of tests uses a Viewer directly and looks at the page address,
 * the text, the contents tree and the painted pixels. The second goes through HelpWindowSlot,
 * which makes the window on demand, uses it again and takes it along when it goes. Tests that
 * click or count pixels first show the window and wait until it is exposed, since positions and
 * painting depend on that.
 */
#include <QApplication>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>

#include "chmfixture.h"
#include "help/chmfile.h"
#include "help/helpbrowser.h"
#include "help/helpviewer.h"
#include "help/helpwindowslot.h"

using namespace vantelle::help;
using namespace Qt::StringLiterals;

namespace {

const QString helper = QStringLiteral(VANTELLE_RUN_DIR "/vantelle-chm");

// A viewer that reads through the helper of the runnable folder.
struct Viewer : HelpViewer
{
    // Set on construction, so that the path is known before the first openFile.
    Viewer() { setHelperPath(helper); }
};

// The path alone, without the fragment; tests that care about the fragment compare source()
// instead.
QString shownPath(const HelpViewer &viewer)
{
    return viewer.browser()->source().path();
}

// Clicks the first link whose target is `href`, where it is drawn.
bool clickLink(HelpBrowser *browser, const QString &href)
{
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(browser->document());
            // Behind the first character rather than before it, so that the click falls on the
            // link and not on its outer edge.
            cursor.setPosition(fragment.position() + 1);
            const QPoint at = browser->cursorRect(cursor).center();
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
            return true;
        }
    }
    return false;
}

// Counts the pixels of exactly this colour in a fresh rendering of the widget. RGB32 gives one
// QRgb for each pixel, and the mask leaves its top byte out of the comparison.
int countPixels(QWidget *widget, QRgb colour)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += (line[x] & 0xffffff) == (colour & 0xffffff);
    }
    return count;
}

QTreeWidgetItem *contentsItem(const HelpViewer &viewer, const QString &name)
{
    // The search has to be recursive, because pages may lie below a heading; without it only
    // top-level entries would be found.
    const QList<QTreeWidgetItem *> found
        = viewer.contents()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

QList<HelpViewer *> helpWindows()
{
    QList<HelpViewer *> windows;
    // Hidden and minimised windows are listed too, so a viewer left behind cannot go unnoticed.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *viewer = qobject_cast<HelpViewer *>(widget))
            windows << viewer;
    }
    return windows;
}

} // namespace

class TestHelpViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void opensAtDefaultTopic();
    void contentsEntryShowsItsPage();
    void headingWithoutPageOnlyFolds();
    void relativeLinkAndPictureResolveInside();
    void backAndForward();
    void missingPageSaysSo();
    void webLinksGoToTheHandler();
    void neverReadsLocalFiles();
    void keepsPageWhenOtherFileFails();

    void missingFileOpensNothing();
    void secondRequestRaisesTheSameWindow();
    void otherFileReplacesTheShownOne();
    void helpWindowDoesNotKeepProgramRunning();
    void closedWindowIsMadeAnew();
    void windowGoesWithItsSlot();

private:
    QTemporaryDir m_dir;
    QString m_first;
    QString m_second;
    QString m_outside;
};

void TestHelpViewer::initTestCase()
{
    // One font and size for the windows made later, so that page layout, and with it the places
    // clicked, does not follow the desktop's settings.
    QApplication::setFont(QFont(u"AR PL UMing TW"_s, 11));
    QVERIFY(m_dir.isValid());
    m_outside = m_dir.filePath(u"outside.png"_s);
    QFile outside(m_outside);
    QVERIFY(outside.open(QIODevice::WriteOnly));
    // The same green that neverReadsLocalFiles looks for; the two must change together.
    outside.write(helptest::solidPng(0x00ff00));
    // Closed here so that the picture is complete on disk before the samples that refer to it are
    // built.
    outside.close();
    m_first = helptest::buildSampleChm(m_dir.filePath(u"first"_s), u"第一份說明"_s, m_outside);
    m_second = helptest::buildSampleChm(m_dir.filePath(u"second"_s), u"第二份說明"_s, m_outside);
    QVERIFY(!m_first.isEmpty());
    QVERIFY(!m_second.isEmpty());
}

void TestHelpViewer::cleanupTestCase()
{
    // Runs after the last test: no viewer may have outlived the test that made it.
    QVERIFY(helpWindows().isEmpty());
}

void TestHelpViewer::opensAtDefaultTopic()
{
    Viewer viewer;
    QVERIFY(viewer.openFile(m_first));
    QCOMPARE(viewer.windowTitle(), u"第一份說明"_s);
    // Pages are addressed by chm: URLs with the path from the root of the file.
    QCOMPARE(viewer.browser()->source(), QUrl(u"chm:/index.html"_s));
    QVERIFY(viewer.browser()->toPlainText().contains(u"第二頁連結"_s));
    QVERIFY(!viewer.findChild<QToolButton *>(u"HelpBack"_s)->isEnabled());
    QVERIFY(!viewer.findChild<QToolButton *>(u"HelpForward"_s)->isEnabled());
    // The contents tree follows the page from the start, without a click.
    QCOMPARE(viewer.contents()->currentItem()->text(0), u"首頁"_s);
    QCOMPARE(viewer.contents()->topLevelItemCount(), 2);
}

void TestHelpViewer::contentsEntryShowsItsPage()
{
    Viewer viewer;
    QVERIFY(viewer.openFile(m_first));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QTreeWidgetItem *item = contentsItem(viewer, u"第二頁"_s);
    QVERIFY(item);
    QTreeWidget *tree = viewer.contents();
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // tree itself.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    QCOMPARE(shownPath(viewer), u"/sub/Page2.html"_s);
    QVERIFY(viewer.browser()->toPlainText().contains(u"回首頁"_s));

    // The keyboard way: move to an entry and press Return.
    tree->setFocus();
    // Puts the current entry where the arrow keys would; Return then opens it.
    tree->setCurrentItem(contentsItem(viewer, u"首頁"_s));
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(shownPath(viewer), u"/index.html"_s);
}

void TestHelpViewer::headingWithoutPageOnlyFolds()
{
    Viewer viewer;
    QVERIFY(viewer.openFile(m_first));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QTreeWidgetItem *heading = contentsItem(viewer, u"章節"_s);
    // The heading has to start out open, or the single click below would unfold it and the test
    // would prove nothing.
    QVERIFY(heading && heading->isExpanded());
    QTest::mouseClick(viewer.contents()->viewport(), Qt::LeftButton, {},
        viewer.contents()->visualItemRect(heading).center());
    QVERIFY(!heading->isExpanded());
    QCOMPARE(shownPath(viewer), u"/index.html"_s);
}

void TestHelpViewer::relativeLinkAndPictureResolveInside()
{
    Viewer viewer;
    QVERIFY(viewer.openFile(m_first));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // No red on the first page, so the red counted after the click can only come from the second.
    QCOMPARE(countPixels(viewer.browser()->viewport(), qRgb(255, 0, 0)), 0);

    QVERIFY(clickLink(viewer.browser(), u"sub/Page2.html"_s));
    QCOMPARE(shownPath(viewer), u"/sub/Page2.html"_s);
    QCOMPARE(viewer.contents()->currentItem()->text(0), u"第二頁"_s);
    // ../IMG/Red.PNG is stored as img/red.png: a 16 x 16 red square.
    QCOMPARE(countPixels(viewer.browser()->viewport(), qRgb(255, 0, 0)), 16 * 16);
    // ../style.css colours the heading.
    const QTextBlock heading = viewer.browser()->document()->findBlockByNumber(0);
    QCOMPARE(heading.text(), u"第二頁"_s);
    // The blue is the #0000ff that style.css gives to h1, so the style sheet was found from inside
    // the sub folder.
    QCOMPARE(heading.begin().fragment().charFormat().foreground().color(), QColor(0, 0, 255));

    QVERIFY(clickLink(viewer.browser(), u"../index.html#top"_s));
    // Compares the whole address, because the fragment must survive and shownPath would drop it.
    QCOMPARE(viewer.browser()->source(), QUrl(u"chm:/index.html#top"_s));
}

void TestHelpViewer::backAndForward()
{
    Viewer viewer;
    QVERIFY(viewer.openFile(m_first));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    auto *back = viewer.findChild<QToolButton *>(u"HelpBack"_s);
    auto *forward = viewer.findChild<QToolButton *>(u"HelpForward"_s);
    auto *home = viewer.findChild<QToolButton *>(u"HelpHome"_s);

    viewer.showTopic(u"sub/Page2.html"_s);
    // Paths given to showTopic start at the root of the file: although /sub/Page2.html is showing,
    // this leads to /sub/page3.html and not to /sub/sub/page3.html.
    viewer.showTopic(u"sub/page3.html"_s);
    QVERIFY(back->isEnabled());
    QVERIFY(!forward->isEnabled());

    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(shownPath(viewer), u"/sub/Page2.html"_s);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(shownPath(viewer), u"/index.html"_s);
    // The history is now index, Page2, page3 with the reader at its first page, so there is only a
    // way forward.
    QVERIFY(!back->isEnabled());
    QVERIFY(forward->isEnabled());
    QCOMPARE(viewer.contents()->currentItem()->text(0), u"首頁"_s);

    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(shownPath(viewer), u"/sub/Page2.html"_s);
    // Home is a new visit, not a step back. From Page2 it drops page3 from the way forward and
    // leaves index, Page2, index, which is why Back then returns to Page2.
    QTest::mouseClick(home, Qt::LeftButton);
    QCOMPARE(shownPath(viewer), u"/index.html"_s);
    QVERIFY(!forward->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(shownPath(viewer), u"/sub/Page2.html"_s);
}

void TestHelpViewer::missingPageSaysSo()
{
    Viewer viewer;
    QVERIFY(viewer.openFile(m_first));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QVERIFY(clickLink(viewer.browser(), u"nowhere.html"_s));
    // The address changes to the page asked for even though the file does not hold it; only the
    // text tells the reader.
    QCOMPARE(shownPath(viewer), u"/nowhere.html"_s);
    QVERIFY(viewer.browser()->toPlainText().contains(u"找不到此頁"_s));
}

void TestHelpViewer::webLinksGoToTheHandler()
{
    Viewer viewer;
    QList<QUrl> opened;
    viewer.setLinkHandler([&](const QUrl &url) { opened << url; });
    QVERIFY(viewer.openFile(m_first));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QVERIFY(clickLink(viewer.browser(), u"http://example.com/manual"_s));
    // Handed over once, and the browser itself stays on its page.
    QCOMPARE(opened, QList<QUrl> { QUrl(u"http://example.com/manual"_s) });
    QCOMPARE(shownPath(viewer), u"/index.html"_s);
}

// The third page points at a green picture beside the help file with a file: URL.
void TestHelpViewer::neverReadsLocalFiles()
{
    Viewer viewer;
    QVERIFY(viewer.openFile(m_first));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.showTopic(u"sub/page3.html"_s);
    // Makes sure that the page really loaded; on an empty page the absence of green would mean
    // nothing.
    QVERIFY(viewer.browser()->toPlainText().contains(u"第三頁"_s));
    QCOMPARE(countPixels(viewer.browser()->viewport(), qRgb(0, 255, 0)), 0);
    // Asks for the local file directly as well. The answer is a valid QVariant without bytes,
    // which is not equal to an invalid one.
    QCOMPARE(viewer.browser()->loadResource(
                 QTextDocument::ImageResource, QUrl::fromLocalFile(m_outside)),
        QVariant(QByteArray()));
}

void TestHelpViewer::keepsPageWhenOtherFileFails()
{
    Viewer viewer;
    QVERIFY(viewer.openFile(m_first));
    viewer.showTopic(u"sub/Page2.html"_s);
    // A path that is no help file is refused with false, and the title, page and text stay. A
    // damaged help file is different: it opens and shows a message.
    QVERIFY(!viewer.openFile(m_dir.filePath(u"first/index.html"_s)));
    QCOMPARE(viewer.windowTitle(), u"第一份說明"_s);
    QCOMPARE(shownPath(viewer), u"/sub/Page2.html"_s);
    QVERIFY(viewer.browser()->toPlainText().contains(u"回首頁"_s));
}

void TestHelpViewer::missingFileOpensNothing()
{
    HelpWindowSlot slot({}, helper);
    // A missing file, a file of another kind and an empty path: none of them may leave a window
    // behind, not even a hidden one.
    slot.show(m_dir.filePath(u"no-such.chm"_s));
    slot.show(m_dir.filePath(u"first/index.html"_s));
    slot.show(QString());
    QVERIFY(!slot.viewer());
    QVERIFY(helpWindows().isEmpty());
}

void TestHelpViewer::secondRequestRaisesTheSameWindow()
{
    HelpWindowSlot slot({}, helper);
    slot.show(m_first);
    HelpViewer *viewer = slot.viewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QVERIFY(viewer->isWindow());
    // Without a parent the window stands on its own and is not deleted along with another widget;
    // the slot takes care of that.
    QVERIFY(!viewer->parentWidget());
    QCOMPARE(shownPath(*viewer), u"/index.html"_s);

    viewer->showTopic(u"sub/Page2.html"_s);
    // Minimised first, so the next request has to restore the window and not merely find it.
    viewer->showMinimized();
    slot.show(m_first);
    QCOMPARE(slot.viewer(), viewer);
    QCOMPARE(helpWindows(), QList<HelpViewer *> { viewer });
    QVERIFY(!(viewer->windowState() & Qt::WindowMinimized));
    // Asked again, it shows the default topic; Back returns to where the reader was.
    QCOMPARE(shownPath(*viewer), u"/index.html"_s);
    // Showing the default topic again added a visit: index, Page2, index. One step back is
    // therefore Page2.
    QTest::mouseClick(viewer->findChild<QToolButton *>(u"HelpBack"_s), Qt::LeftButton);
    QCOMPARE(shownPath(*viewer), u"/sub/Page2.html"_s);

    // A request that cannot be met leaves the open window and its page as they were.
    slot.show(m_dir.filePath(u"no-such.chm"_s));
    QCOMPARE(slot.viewer(), viewer);
    QCOMPARE(shownPath(*viewer), u"/sub/Page2.html"_s);
}

void TestHelpViewer::otherFileReplacesTheShownOne()
{
    QList<QUrl> opened;
    HelpWindowSlot slot([&](const QUrl &url) { opened << url; }, helper);
    slot.show(m_first);
    HelpViewer *viewer = slot.viewer();
    QVERIFY(viewer);
    viewer->showTopic(u"sub/Page2.html"_s);
    slot.show(m_second);
    QCOMPARE(slot.viewer(), viewer);
    QCOMPARE(viewer->windowTitle(), u"第二份說明"_s);
    // Both files have index.html as their default topic: the page must still be reloaded.
    QCOMPARE(shownPath(*viewer), u"/index.html"_s);
    // The sample's title also stands in its page text, which tells the two files apart where the
    // address cannot.
    QVERIFY(viewer->browser()->toPlainText().contains(u"第二份說明"_s));
    // The history of the first file is gone, since its addresses would now lead into the second.
    QVERIFY(!viewer->findChild<QToolButton *>(u"HelpBack"_s)->isEnabled());

    // The window the slot made hands web links to the slot's handler.
    QVERIFY(clickLink(viewer->browser(), u"http://example.com/manual"_s));
    QCOMPARE(opened, QList<QUrl> { QUrl(u"http://example.com/manual"_s) });
}

void TestHelpViewer::helpWindowDoesNotKeepProgramRunning()
{
    HelpWindowSlot slot({}, helper);
    slot.show(m_first);
    QVERIFY(slot.viewer());
    // With this attribute set, Qt would count the help window among those that keep the program
    // running after the main window has closed.
    QVERIFY(!slot.viewer()->testAttribute(Qt::WA_QuitOnClose));
}

void TestHelpViewer::closedWindowIsMadeAnew()
{
    HelpWindowSlot slot({}, helper);
    slot.show(m_first);
    // A QPointer turns null when the window is deleted, where a plain pointer would dangle.
    QPointer<HelpViewer> viewer = slot.viewer();
    QVERIFY(viewer);
    viewer->close();
    // Polled, as the deletion may wait for the event loop after close() has returned.
    QTRY_VERIFY(!viewer);
    QVERIFY(!slot.viewer());
    slot.show(m_first);
    QVERIFY(slot.viewer());
    QCOMPARE(slot.viewer()->windowTitle(), u"第一份說明"_s);
    QCOMPARE(helpWindows().size(), 1);
}

void TestHelpViewer::windowGoesWithItsSlot()
{
    // Declared outside the block, so that it can still be asked once the slot is gone.
    QPointer<HelpViewer> viewer;
    {
        HelpWindowSlot slot({}, helper);
        slot.show(m_first);
        viewer = slot.viewer();
        QVERIFY(viewer);
    }
    // Checked at once, without running the event loop: the slot must delete its window directly
    // when it is destroyed.
    QVERIFY(!viewer);
    QVERIFY(helpWindows().isEmpty());
}

QTEST_MAIN(TestHelpViewer)
#include "tst_help_viewer.moc"
