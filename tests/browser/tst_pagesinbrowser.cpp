// Pages saved in each page encoding, opened in headless Chromium under a locale that is
// not Chinese and under a Big5 one: they show the same text as the same page written by
// hand in UTF-8, Chinese and emoji included, in text, attributes, script and style.
#include <QActionGroup>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <unistd.h>

#include "windowharness.h"

using namespace Qt::StringLiterals;

class TestPagesInBrowser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void savedPagesShowTheirText_data();
    void savedPagesShowTheirText();

private:
    QString m_chromium;
    QTemporaryDir m_site;
};

namespace {

// 们 and 😀 are not in Big5; the rest is.
const QString PageText = uR"(<!DOCTYPE html>
<html>
<head>
<title>測試</title>
<style>#smile::after { content: "😀们" }</style>
</head>
<body>
<h1>我的網站首頁</h1>
<p id="smile" title="笑臉 😀">笑臉 😀 们</p>
<p id="script"></p>
<script>document.getElementById("script").textContent = "腳本 😀 们";</script>
</body>
</html>
)"_s;

// Opens each page in a window of its own (a frame would take the opener's encoding) and
// reports what it shows, as base64 so that nothing depends on how the report is decoded.
const QString Opener = uR"(<!DOCTYPE html><meta charset="utf-8"><body><pre id="out"></pre><script>
const pages = PAGES;
const report = {};
function next(i) {
  if (i === pages.length) {
    const json = JSON.stringify(report);
    document.getElementById("out").textContent = btoa(unescape(encodeURIComponent(json)));
    return;
  }
  const w = window.open(pages[i]);
  const poll = () => {
    if (w.location.href.endsWith(pages[i]) && w.document.readyState === "complete") {
      const d = w.document;
      const smile = d.getElementById("smile");
      report[pages[i]] = { text: d.body.innerText, title: smile.title,
                           after: getComputedStyle(smile, "::after").content,
                           encoding: d.characterSet };
      w.close();
      next(i + 1);
      return;
    }
    setTimeout(poll, 20);
  };
  poll();
}
next(0);
</script>
)"_s;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

void TestPagesInBrowser::initTestCase()
{
    m_chromium = QStandardPaths::findExecutable(u"chromium"_s);
    if (m_chromium.isEmpty())
        QSKIP("chromium is not installed (scripts/setup.sh installs it)");
    QVERIFY(m_site.isValid());

    // Saved by the window, once in each encoding.
    for (const char *item : { "Set_Big5", "Set_Utf8" }) {
        WindowHarness h;
        h.fx.writeText(u"system/jsp.vrn"_s, u"[Time]\nNumber=1\nTime001=0|頁|0|\n"_s);
        h.fx.writeText(u"time/001.bos"_s, u"x"_s);
        h.open();
        h.window->findChild<QAction *>(QLatin1String(item))->trigger();
        h.click("ToolButton_Time");
        h.clickRow(0);
        h.code()->setPlainText(PageText);
        const QString name = QLatin1String(item) + u".html"_s;
        h.seam.saveAnswers.enqueue(m_site.filePath(name));
        h.click("SpeedButton_Save");
        QVERIFY(QFile::exists(m_site.filePath(name)));
    }
    // The page as a person would write it in UTF-8; and, to show that the comparison sees
    // a wrong page, Big5 bytes under a UTF-8 declaration.
    QString reference = PageText;
    reference.replace(u"<head>\n"_s, u"<head>\n<meta charset=\"utf-8\">\n"_s);
    writeFile(m_site.filePath(u"reference.html"_s), reference.toUtf8());
    QString mislabelled = reference;
    mislabelled.remove(u"😀"_s).remove(u"们"_s);
    writeFile(m_site.filePath(u"mislabelled.html"_s), vantelle::big5::encode(mislabelled));
    QString opener = Opener;
    opener.replace(u"PAGES"_s,
        u"[\"reference.html\", \"Set_Big5.html\", \"Set_Utf8.html\", \"mislabelled.html\"]"_s);
    writeFile(m_site.filePath(u"opener.html"_s), opener.toUtf8());
}

void TestPagesInBrowser::savedPagesShowTheirText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::newRow("C.UTF-8") << u"C.UTF-8"_s << u"en-US"_s;
    QTest::newRow("zh_TW.Big5") << u"zh_TW.Big5"_s << u"zh-TW"_s;
}

void TestPagesInBrowser::savedPagesShowTheirText()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QTemporaryDir profile;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : { u"LANG"_s, u"LC_ALL"_s })
        env.insert(name, locale);
    env.insert(u"LANGUAGE"_s, language);
    QStringList arguments { u"--headless"_s, u"--disable-gpu"_s, u"--no-first-run"_s,
        u"--disable-background-networking"_s, u"--disable-component-update"_s, u"--disable-sync"_s,
        u"--user-data-dir="_s + profile.path(), u"--lang="_s + language,
        u"--disable-popup-blocking"_s, u"--allow-file-access-from-files"_s,
        u"--virtual-time-budget=20000"_s, u"--dump-dom"_s,
        QUrl::fromLocalFile(m_site.filePath(u"opener.html"_s)).toString() };
    if (geteuid() == 0)
        arguments.prepend(u"--no-sandbox"_s);
    QProcess chromium;
    chromium.setProcessEnvironment(env);
    chromium.start(m_chromium, arguments);
    QVERIFY2(chromium.waitForFinished(120000), "chromium did not finish");
    const QByteArray dom = chromium.readAllStandardOutput();
    const qsizetype start = dom.indexOf("<pre id=\"out\">");
    const qsizetype end = dom.indexOf("</pre>", start);
    QVERIFY2(start >= 0 && end > start, chromium.readAllStandardError().constData());
    const QByteArray encoded = dom.mid(start + 14, end - start - 14);
    QVERIFY2(!encoded.isEmpty(), "the pages did not all load");
    const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromBase64(encoded)).object();

    const QJsonObject reference = report[u"reference.html"_s].toObject();
    QVERIFY(reference[u"text"_s].toString().contains(u"我的網站首頁"_s));
    QVERIFY(reference[u"text"_s].toString().contains(u"笑臉 😀 们"_s));
    QVERIFY(reference[u"text"_s].toString().contains(u"腳本 😀 们"_s));
    QCOMPARE(reference[u"title"_s].toString(), u"笑臉 😀"_s);
    QCOMPARE(reference[u"after"_s].toString(), u"\"😀们\""_s);
    for (const QString &page : { u"Set_Big5.html"_s, u"Set_Utf8.html"_s }) {
        const QJsonObject shown = report[page].toObject();
        QVERIFY2(!shown.isEmpty(), qPrintable(page));
        for (const QString &key : { u"text"_s, u"title"_s, u"after"_s })
            QCOMPARE(shown[key].toString(), reference[key].toString());
    }
    QCOMPARE(report[u"Set_Big5.html"_s].toObject()[u"encoding"_s].toString(), u"Big5"_s);
    QCOMPARE(report[u"Set_Utf8.html"_s].toObject()[u"encoding"_s].toString(), u"UTF-8"_s);
    QVERIFY(!report[u"mislabelled.html"_s].toObject()[u"text"_s].toString().contains(
        u"我的網站首頁"_s));
}

QTEST_MAIN(TestPagesInBrowser)
#include "tst_pagesinbrowser.moc"
