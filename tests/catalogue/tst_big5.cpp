/*
 * Holds the Big5 decoder and encoder to what iconv says about CP950, first by sweeping byte pairs
 * and characters, then with hand-written rows and random bytes. The rule behind all of it is that
 * decoding loses nothing: a byte with no reversible reading becomes one character of the
 * byte-escape range, and encoding turns that character back into the same byte. Slots ending in
 * _data fill the table that the slot of the same name fetches row by row. The sweeps also pin
 * totals, so a table that escapes too much fails even though its round trips still succeed.
 */
#include <QRandomGenerator>
#include <QTest>

#include <iconv.h>

#include "catalogue/big5.h"

using namespace vantelle;

namespace {

// Takes ints so that values above 0x7F need no cast at the call, and a 0x00 in the list is an
// ordinary byte rather than the end of a string.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out += char(b);
    return out;
}

// Builds the expected text for undecodable bytes, one character per byte: 0xA4 gives
// ByteEscapeBase + 0x24. Meant for 0x80 to 0xFF only, since a smaller byte would land below the
// base.
QString escaped(std::initializer_list<int> list)
{
    QString out;
    for (int b : list)
        out += QChar(char16_t(big5::ByteEscapeBase + (b - 0x80)));
    return out;
}

// 63 low and 94 high values, 157 in all. The low range overlaps ASCII, so a second byte can equal
// a letter or the bar 0x7C.
bool isTrail(int t)
{
    return (t >= 0x40 && t <= 0x7E) || (t >= 0xA1 && t <= 0xFE);
}

} // namespace

class TestBig5 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyDoubleByteCodeRoundTrips();
    void iconvNeverYieldsTheEscapeRange();
    void decodesEveryPairAsIconvDoes();
    void encodesEveryCharacterAsIconvDoes();
    void decodes_data();
    void decodes();
    void randomBytesRoundTrip();
    void lineEnds_data();
    void lineEnds();
    void references_data();
    void references();
};

// Tries 126 leads with 157 trails, 19782 pairs. Each must survive the round trip, but only those
// giving a single real character are counted; the others come back as escapes.
void TestBig5::everyDoubleByteCodeRoundTrips()
{
    int decoded = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (!isTrail(trail))
                continue;
            const QByteArray pair = bytes({ lead, trail });
            const QString text = big5::decode(pair);
            QCOMPARE(big5::encodeLine(text), pair);
            if (text.size() == 1 && !big5::isByteEscape(text[0].unicode()))
                ++decoded;
        }
    }
    // Without this total an empty pair table would pass, because escaped bytes round-trip as well.
    QCOMPARE(decoded, 13901);
}

// The escape range must not overlap real characters: if CP950 decoded to one of them, the encoder
// could not tell that character from a stored raw byte.
void TestBig5::iconvNeverYieldsTheEscapeRange()
{
    iconv_t cd = iconv_open("UTF-16LE", "CP950");
    QVERIFY(cd != reinterpret_cast<iconv_t>(-1));
    int decoding = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0; trail <= 0xFF; ++trail) {
            char in[2] = { char(lead), char(trail) };
            char16_t out[2] = {};
            char *src = in;
            char *dst = reinterpret_cast<char *>(out);
            size_t inLeft = 2;
            size_t outLeft = sizeof out;
            // Null arguments put the descriptor back into its initial state, so nothing carries
            // over from a pair that failed.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &src, &inLeft, &dst, &outLeft) == size_t(-1) || inLeft != 0)
                continue;
            ++decoding;
            QVERIFY2(
                !big5::isByteEscape(out[0]), qPrintable(QString::number(lead * 256 + trail, 16)));
        }
    }
    iconv_close(cd);
    // Ten more than decodesEveryPairAsIconvDoes keeps: these pairs decode but fail a further
    // condition there, such as encoding back to the same bytes.
    QCOMPARE(decoding, 13911);
}

// The pair table is written at build time: every pair, also outside the trail ranges,
// must decode as iconv on this machine says, with the lossless rule on top.
void TestBig5::decodesEveryPairAsIconvDoes()
{
    iconv_t decoder = iconv_open("UTF-16LE", "CP950");
    iconv_t encoder = iconv_open("CP950", "UTF-16LE");
    QVERIFY(decoder != reinterpret_cast<iconv_t>(-1));
    QVERIFY(encoder != reinterpret_cast<iconv_t>(-1));
    int kept = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0; trail <= 0xFF; ++trail) {
            char in[2] = { char(lead), char(trail) };
            char16_t out[2] = {};
            char *src = in;
            char *dst = reinterpret_cast<char *>(out);
            size_t inLeft = 2;
            size_t outLeft = sizeof out;
            iconv(decoder, nullptr, nullptr, nullptr, nullptr);
            // Success means both bytes consumed and exactly one UTF-16 unit written, that is 2 of
            // the 4 output bytes still free.
            const bool decodes = iconv(decoder, &src, &inLeft, &dst, &outLeft) != size_t(-1)
                && inLeft == 0 && outLeft == sizeof out - 2;
            bool same = false;
            if (decodes) {
                // Encodes the character back. A duplicate code such as A2 CC returns as a
                // different pair, so same stays false and its bytes have to be escaped.
                char back[4] = {};
                char *from = reinterpret_cast<char *>(out);
                char *to = back;
                size_t fromLeft = 2;
                size_t toLeft = sizeof back;
                iconv(encoder, nullptr, nullptr, nullptr, nullptr);
                same = iconv(encoder, &from, &fromLeft, &to, &toLeft) != size_t(-1)
                    && toLeft == sizeof back - 2 && back[0] == in[0] && back[1] == in[1];
            }
            QString expected;
            // Three outcomes: a reversible pair is one character, a pair that decodes but does not
            // return is two escapes, and an invalid pair escapes the lead and reads the trail
            // alone.
            if (decodes && same && out[0] > 0x80) {
                expected = QChar(out[0]);
                ++kept;
            } else if (decodes) {
                expected = escaped({ lead, trail });
            } else {
                // A trail up to 0x80 stands for itself, so 81 40 becomes an escape and '@'. A
                // higher one has no byte after it to pair with and is escaped too.
                expected = escaped({ lead })
                    + (trail <= 0x80 ? QString(QChar(char16_t(trail))) : escaped({ trail }));
            }
            if (big5::decode(QByteArray(in, 2)) != expected)
                QFAIL(qPrintable(QString::number(lead * 256 + trail, 16)));
        }
    }
    iconv_close(decoder);
    iconv_close(encoder);
    // The same total as the sweep limited to isTrail(), so no pair outside those ranges is kept.
    QCOMPARE(kept, 13901);
}

void TestBig5::encodesEveryCharacterAsIconvDoes()
{
    iconv_t cd = iconv_open("CP950", "UTF-16LE");
    QVERIFY(cd != reinterpret_cast<iconv_t>(-1));
    int encodable = 0;
    // The counter is 32 bits wide because a char16_t would wrap after 0xFFFF and never end the
    // loop.
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        const char16_t unit = char16_t(c);
        // Lone surrogates are no characters, and escapes encode to raw bytes by this codec's own
        // rule, so iconv is no measure for either.
        if (QChar::isSurrogate(unit) || big5::isByteEscape(unit))
            continue;
        char *src = reinterpret_cast<char *>(const_cast<char16_t *>(&unit));
        char out[4] = {};
        char *dst = out;
        size_t inLeft = 2;
        size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const bool ok = iconv(cd, &src, &inLeft, &dst, &outLeft) != size_t(-1);
        const QString text(QChar { unit });
        // What CP950 lacks is expected as a decimal reference: U+00E9 becomes &#233;.
        const QByteArray expected = ok ? QByteArray(out, qsizetype(sizeof out - outLeft))
                                       : "&#" + QByteArray::number(quint32(c)) + ';';
        if (big5::encodeLine(text) != expected)
            QFAIL(qPrintable(u"U+" + QString::number(quint32(c), 16)));
        QCOMPARE(big5::canEncode(text), ok);
        encodable += ok;
        if (ok && big5::decode(expected) != text)
            QFAIL(qPrintable(u"decode of U+" + QString::number(quint32(c), 16)));
    }
    iconv_close(cd);
    // The two-byte characters plus 128 single bytes, U+0001 to U+0080.
    QCOMPARE(encodable, 13901 + 0x80);
}

void TestBig5::decodes_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("a|b\r\n") << QStringLiteral("a|b\r\n");
    QTest::newRow("si, trail byte is a bar") << bytes({ 0xA5, 0x7C }) << QStringLiteral("四");
    QTest::newRow("yu, trail byte is a bar") << bytes({ 0xA8, 0x7C }) << QStringLiteral("育");
    QTest::newRow("shi") << bytes({ 0xA4, 0x51 }) << QStringLiteral("十");
    QTest::newRow("nul") << bytes({ 0x00, 0x41 }) << QString(QChar(0)).append(u'A');
    QTest::newRow("0x80 is a single byte")
        << bytes({ 0x80, 0x41 }) << QString(QChar(0x80)).append(u'A');
    QTest::newRow("0xFF") << bytes({ 0xFF, 0x41 }) << escaped({ 0xFF }).append(u'A');
    QTest::newRow("lead at the end")
        << bytes({ 0x41, 0xA4 }) << QStringLiteral("A").append(escaped({ 0xA4 }));
    QTest::newRow("lead before line end")
        << bytes({ 0xA4, 0x0A }) << escaped({ 0xA4 }).append(u'\n');
    // 81 A5 is no pair, so only 81 is escaped and reading resumes at A5, which then pairs with 7C.
    QTest::newRow("bad lead before a pair")
        << bytes({ 0x81, 0xA5, 0x7C }) << escaped({ 0x81 }).append(u'四');
    QTest::newRow("user-defined area") << bytes({ 0x81, 0x40 }) << escaped({ 0x81 }).append(u'@');
    QTest::newRow("bad trail byte 0x80")
        << bytes({ 0xA4, 0x80 }) << escaped({ 0xA4 }).append(QChar(0x80));
    // The duplicate rows are codes whose character encodes to another pair; decoding them normally
    // would change the file when it is written back.
    QTest::newRow("duplicate A2CC") << bytes({ 0xA2, 0xCC }) << escaped({ 0xA2, 0xCC });
    QTest::newRow("duplicate A2CE") << bytes({ 0xA2, 0xCE }) << escaped({ 0xA2, 0xCE });
    QTest::newRow("duplicate F9E9") << bytes({ 0xF9, 0xE9 }) << escaped({ 0xF9, 0xE9 });
    QTest::newRow("duplicate F9FD") << bytes({ 0xF9, 0xFD }) << escaped({ 0xF9, 0xFD });
    QTest::newRow("duplicate F9F9")
        << bytes({ 0xF9, 0xF9, 0x41 }) << escaped({ 0xF9, 0xF9 }).append(u'A');
    QTest::newRow("empty") << QByteArray() << QString();
}

// Checks each row in both directions, so the text must lead back to exactly the input bytes.
void TestBig5::decodes()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, text);
    QCOMPARE(big5::decode(input), text);
    QCOMPARE(big5::encodeLine(text), input);
}

void TestBig5::randomBytesRoundTrip()
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(950);
    for (int size : { 1, 2, 3, 17, 4096, 100000 }) {
        QByteArray input(size, Qt::Uninitialized);
        for (char &c : input)
            c = char(random.bounded(256));
        QCOMPARE(big5::encodeLine(big5::decode(input)), input);
        // Only high bytes: mostly pairs, many of them invalid.
        for (char &c : input)
            c = char(0x80 + random.bounded(128));
        QCOMPARE(big5::encodeLine(big5::decode(input)), input);
    }
}

void TestBig5::lineEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("cr lf stays") << QStringLiteral("a\r\nb") << QByteArray("a\r\nb");
    QTest::newRow("lone lf") << QStringLiteral("a\nb\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("lone cr") << QStringLiteral("a\rb\r") << QByteArray("a\r\nb\r\n");
    // Only CR followed by LF is one line end; in the reverse order each counts separately.
    QTest::newRow("lf cr is two ends") << QStringLiteral("a\n\rb") << QByteArray("a\r\n\r\nb");
    QTest::newRow("cr cr lf") << QStringLiteral("\r\r\n") << QByteArray("\r\n\r\n");
    QTest::newRow("only line ends") << QStringLiteral("\n\n") << QByteArray("\r\n\r\n");
    QTest::newRow("chinese line") << QStringLiteral("四\n育")
                                  << bytes({ 0xA5, 0x7C, 0x0D, 0x0A, 0xA8, 0x7C });
}

void TestBig5::lineEnds()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, file);
    QCOMPARE(big5::encode(text), file);
    QCOMPARE(big5::decode(file).size() > 0, !file.isEmpty());
    // A file that already has CR LF throughout must not change when it is decoded and encoded
    // again.
    QCOMPARE(big5::encode(big5::decode(file)), file);
    QCOMPARE(big5::decode(big5::encodeLine(text)), text); // encodeLine keeps line ends
}

void TestBig5::references_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("encodable");
    // The two UTF-16 units are joined first: U+1F600 is 128512, one reference and not two.
    QTest::newRow("emoji is one reference")
        << QStringLiteral("a😀b") << QByteArray("a&#128512;b") << false;
    QTest::newRow("simplified men")
        << QStringLiteral("我们") << QByteArray("\xA7\xDA&#20204;") << false;
    QTest::newRow("e acute") << QStringLiteral("é") << QByteArray("&#233;") << false;
    // Half a surrogate pair has no code point of its own and is written as U+FFFD, 65533.
    QTest::newRow("lone surrogate")
        << QString(QChar(0xD800)).append(u'x') << QByteArray("&#65533;x") << false;
    QTest::newRow("lone surrogate at the end")
        << QString(QChar(0xDBFF)) << QByteArray("&#65533;") << false;
    // An escape counts as encodable because it turns into its raw byte and needs no reference.
    QTest::newRow("byte escape") << escaped({ 0xFF }) << bytes({ 0xFF }) << true;
    QTest::newRow("traditional") << QStringLiteral("精靈特效")
                                 << bytes({ 0xBA, 0xEB, 0xC6, 0x46, 0xAF, 0x53, 0xAE, 0xC4 })
                                 << true;
    QTest::newRow("empty") << QString() << QByteArray() << true;
}

void TestBig5::references()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, file);
    QFETCH(bool, encodable);
    QCOMPARE(big5::encodeLine(text), file);
    QCOMPARE(big5::canEncode(text), encodable);
}

QTEST_APPLESS_MAIN(TestBig5)
#include "tst_big5.moc"
