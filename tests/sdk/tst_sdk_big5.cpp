// The SDK's toBig5, which plug-ins use for OutputCode, gives the bytes the program's own
// encoder writes.
#include <QtTest>

#include "catalogue/big5.h"
#include "vantelle_big5.h"

using namespace Qt::Literals::StringLiterals;

// Encodes the same text with the plug-in side's toBig5 and the program's big5::encode and compares
// the bytes. No expected bytes are written down, so the rows show that the two agree, not that
// either is right.
class TestSdkBig5 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchesTheProgram_data();
    void matchesTheProgram();
};

void TestSdkBig5::matchesTheProgram_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("ascii with controls") << u"<b>x</b>\t\x01"_s;
    QTest::newRow("traditional chinese") << u"網頁特效精靈：四育"_s;
    QTest::newRow("full-width punctuation") << u"「預覽」，。！"_s;
    QTest::newRow("line ends") << u"a\r\nb\nc\rd\n\re"_s;
    QTest::newRow("latin-1 outside big5") << u"café"_s;
    QTest::newRow("outside the bmp") << u"x😀y"_s;
    // Half a surrogate pair makes the string invalid UTF-16, a case where two encoders could
    // easily differ.
    QTest::newRow("lone high surrogate") << u"a"_s + QChar(0xD800) + u"b"_s;
    QTest::newRow("lone low surrogate at the end") << u"a"_s + QChar(0xDC00);
    QTest::newRow("simplified only") << u"这个"_s;
}

void TestSdkBig5::matchesTheProgram()
{
    QFETCH(QString, text);
    const std::string sdk = vantelle::plugin::toBig5(text);
    QCOMPARE(QByteArray(sdk.data(), qsizetype(sdk.size())), vantelle::big5::encode(text));
}

QTEST_MAIN(TestSdkBig5)
#include "tst_sdk_big5.moc"
