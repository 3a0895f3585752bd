// The countdown, own-pictures slideshow, QR code and notice bar wizards: loaded as the
// host loads them, form fields into code, hostile text in every context it lands in,
// and the picture list with the file dialog replaced.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "catalogue/big5.h"
#include "photocode.h"
#include "photoform.h"
#include "wizardlibrary.h"

using vantelle::wizards::PhotoForm;

namespace {

// Loads four wizard libraries, fills in their forms and examines the code they write; the picture
// form is also built directly to test its picker and its size limit. Three of the tests go through
// codeWith(), which shows a form in the shared panel, sets fields by object name, takes the bytes
// and closes the form again. The decoded code is searched for fragments, or a value is cut out of
// it and read back with readJsString() or unescapeHtml(), which undo the escaping. The panel
// outlives each test, so a form must be gone from it before the next one starts.
QString wizardPath(const QString &file)
{
    return QDir(QStringLiteral(WIZARD_DIR)).filePath(file);
}

// True when CR and LF occur only as pairs: "a\r\n" passes, while a lone "\n" or a "\r" at the very
// end fails. The tests for the first and last index come first in each condition, so that no byte
// outside the string is read. Empty input passes.
bool onlyCrLf(const std::string &bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return false;
    }
    return true;
}

// Chooses the setter by the widget's type. A widget of none of the listed types is taken for a
// colour button and must have a "color" property.
void setField(QWidget *form, const QString &name, const QVariant &value)
{
    QWidget *field = form->findChild<QWidget *>(name);
    QVERIFY2(field, qPrintable(name));
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->setText(value.toString());
        // setText() does not emit textEdited, which Qt keeps for typing by the user, so it is
        // emitted by hand for a form that listens to it.
        Q_EMIT edit->textEdited(edit->text());
    } else if (auto *date = qobject_cast<QDateTimeEdit *>(field)) {
        date->setDateTime(value.toDateTime());
    } else if (auto *spin = qobject_cast<QSpinBox *>(field)) {
        // A spin box clamps values to its range without a word, so test rows have to stay inside
        // it.
        spin->setValue(value.toInt());
    } else if (auto *check = qobject_cast<QCheckBox *>(field)) {
        check->setChecked(value.toBool());
    } else if (auto *combo = qobject_cast<QComboBox *>(field)) {
        // Looks for the item's data, not for its visible text, so rows name values such as
        // "urgent" or "16 / 9".
        const int index = combo->findData(value);
        QVERIFY2(index >= 0, qPrintable(name + u" has no item " + value.toString()));
        combo->setCurrentIndex(index);
    } else {
        // setProperty() returns true only for a property the class declares, so a widget without a
        // declared colour fails here instead of quietly gaining a dynamic property.
        QVERIFY2(field->setProperty("color", QColor(value.toString())), qPrintable(name));
    }
}

// The code a wizard writes after the fields are set, decoded; empty on a failure.
QString codeWith(QWidget *panel, const QString &library, const QVariantMap &fields)
{
    WizardLibrary wizard(wizardPath(library));
    // Callers have to check for an empty result; otherwise a library that failed to load would
    // satisfy any test that a fragment is absent.
    if (!wizard.complete())
        return {};
    wizard.showForm(panel);
    // Qt appends new children, so the form just shown is the last direct child, after the code box
    // that initTestCase() made.
    QWidget *form = panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).last();
    // The map is walked in the order of its keys, not in the order in which a row lists them.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        setField(form, it.key(), it.value());
    // Taken while the form is still open, as the field values live in its widgets.
    const std::string bytes = wizard.outputCode();
    // Must come before the end of the function, where the wizard object goes out of scope: a form
    // cannot outlive the library that holds its code.
    wizard.closeForm();
    // CR LF on the way out; the checks read LF.
    return vantelle::big5::decode(QByteArray::fromStdString(bytes))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Reads a single-quoted JavaScript literal back; null when it is not one a script
// element could hold unchanged.
QString readJsString(QStringView literal)
{
    // The size test comes first because front() and back() need a character, and a single quote
    // mark must not pass as both ends.
    if (literal.size() < 2 || literal.front() != u'\'' || literal.back() != u'\'')
        return {};
    QString out = QStringLiteral("");
    for (qsizetype i = 1; i + 1 < literal.size(); ++i) {
        const QChar c = literal[i];
        // A bare quote would end the literal and a bare line break is a syntax error. A bare <
        // could form </script> or <!--, which the HTML parser acts on even inside a string.
        if (c == u'\'' || c == u'<' || c == u'\n' || c == u'\r')
            return {};
        if (c != u'\\') {
            out += c;
            continue;
        }
        const QChar e = literal[++i];
        if (e == u'n') {
            out += u'\n';
        } else if (e == u'r') {
            out += u'\r';
        } else if (e == u'x') {
            // Takes the two hex digits after the x, so \x3C gives <. The index moves over the
            // digits, and the loop's own step then goes to the next character.
            out += QChar(literal.mid(i + 1, 2).toUShort(nullptr, 16));
            i += 2;
        } else if (e == u'u') {
            out += QChar(literal.mid(i + 1, 4).toUShort(nullptr, 16));
            i += 4;
        } else {
            out += e;
        }
    }
    return out;
}

QString unescapeHtml(QString text)
{
    // Decimal references only, the form in which a page can carry characters that Big5 lacks:
    // U+1F600 is &#128512;.
    static const QRegularExpression numeric(QStringLiteral("&#(\\d+);"));
    QString out;
    qsizetype last = 0;
    for (const QRegularExpressionMatch &m : numeric.globalMatch(text)) {
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const char32_t code = m.captured(1).toUInt();
        // fromUcs4() writes two UTF-16 units where a code needs them; a single QChar could not
        // hold 128512.
        out += QString::fromUcs4(&code, 1);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    out.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    out.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    out.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // Has to be the last replacement. Done first, it would turn &amp;lt; into &lt; and the next
    // step into <, although the text meant was &lt;.
    out.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return out;
}

// A PNG file of the given size.
QString writePng(const QDir &dir, const QString &name, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    // The colours vary with x and y, so the picture is not one flat area. The mask keeps each
    // channel within 0 to 255: at x = y = 39 red is 273 + 507 = 780, which becomes 12.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 13) & 255, (x * y) & 255, (x ^ y) & 255));
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

// One piece for each context: the double quote for attributes, </script> and <!-- for the script
// element, & for entities, and the single quote, backslash and line break for script strings. The
// three Chinese characters have the byte of a backslash as their second byte in Big5, so escaping
// done on encoded bytes would damage them. The emoji has no Big5 code at all.
const QString hostile = QStringLiteral("\"</script><b>&'\\ 許功蓋 \U0001F600\n<!--");

} // namespace

class TestNewWizards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void loadsAndWrites_data();
    void loadsAndWrites();
    void fieldsChangeCode_data();
    void fieldsChangeCode();
    void hostileText_data();
    void hostileText();
    void linkAddresses_data();
    void linkAddresses();
    void picturesFromThePicker();
    void pictureBudget();

private:
    // Stands for the host's panel and is shared by the tests. A widget can be a member here
    // because QTEST_MAIN creates the application before the test object.
    QWidget m_panel;
};

void TestNewWizards::initTestCase()
{
    m_panel.resize(486, 367);
    // Gives the panel a child before any form arrives, so the tests work with a panel that is not
    // empty.
    auto *codeBox = new QPlainTextEdit(&m_panel);
    codeBox->setGeometry(m_panel.rect());
    m_panel.show();
    // Qt holds back resize events for a hidden widget, so the geometry checks need a panel that is
    // really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&m_panel));
}

void TestNewWizards::loadsAndWrites_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("root");
    for (const auto &[file, root] :
        { std::pair { "countdown.vrn", "vt-cdw" }, std::pair { "photoshow.vrn", "vt-ps" },
            std::pair { "qrcode.vrn", "vt-qrw" }, std::pair { "noticebar.vrn", "vt-nb" } })
        QTest::newRow(file) << QString::fromLatin1(file) << QString::fromLatin1(root);
}

void TestNewWizards::loadsAndWrites()
{
    QFETCH(QString, library);
    QFETCH(QString, root);
    WizardLibrary wizard(wizardPath(library));
    QVERIFY2(wizard.complete(), qPrintable(wizard.error()));
    // Kept to show at the end that closing the form leaves nothing behind in the panel.
    const int before
        = static_cast<int>(m_panel.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size());
    wizard.showForm(&m_panel);
    QPointer<QWidget> form = m_panel.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).last();
    // A failed check must not unload the library under a live form.
    const auto closeOnFailure = qScopeGuard([&] {
        // The guard is declared after the wizard, so it runs before the wizard is destroyed. The
        // QPointer turns null once the form is deleted, which keeps the normal path from closing
        // it twice.
        if (form)
            wizard.closeForm();
    });
    QCOMPARE(form->geometry(), m_panel.rect());
    // Follows the panel as the splitter moves.
    m_panel.resize(600, 420);
    // Compared right after resize(), with no event loop in between: the form has to follow during
    // the panel's resize event.
    QCOMPARE(form->geometry(), m_panel.rect());
    // Back to the size from initTestCase(), which the later tests start from.
    m_panel.resize(486, 367);
    QCOMPARE(form->geometry(), m_panel.rect());

    const std::string bytes = wizard.outputCode();
    QVERIFY(onlyCrLf(bytes));
    QVERIFY(vantelle::big5::canEncode(vantelle::big5::decode(QByteArray::fromStdString(bytes))));
    const QString code = vantelle::big5::decode(QByteArray::fromStdString(bytes))
                             .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The page save tested in tst_search.cpp puts a meta line ahead of the code, so the wizard
    // must not write one itself.
    QVERIFY(!code.contains(u"<meta"));
    QCOMPARE(code.count(u"<style>"), 1);
    QCOMPARE(code.count(u"<script>"), 1);
    QCOMPARE(code.count(u"</script>"), 1);
    QVERIFY(code.trimmed().endsWith(u"</script>"));
    // One root, bound through the script's own element.
    QVERIFY(code.contains(u"</style>\n<div class=\"" + root + u'"')
        || code.contains(u"</style>\n<section class=\"" + root + u'"'));
    // The script finds its root as the element right before it, so one page can hold the same
    // wizard twice. A lookup by id or over the whole document would give both copies the first
    // root, and markup between the root and the script would break the link.
    QVERIFY(code.contains(u"document.currentScript.previousElementSibling"));
    QVERIFY(!code.contains(u"getElementById"));
    QVERIFY(!code.contains(u"document.querySelector"));
    // Every class, custom property and keyframe carries the prefix.
    static const QRegularExpression names(
        QStringLiteral("(?:class=\"|\\.|--|@keyframes )([a-z][a-z0-9-]*)"));
    for (const QRegularExpressionMatch &m :
        names.globalMatch(code.left(code.indexOf(u"<script>")))) {
        // Only the part before the script is scanned, since a dot in JavaScript starts a member
        // name. Names without "vt-" are passed over; with the root vt-ps, vt-ps-slide passes and
        // vt-nb-text would fail.
        const QString name = m.captured(1);
        if (name.startsWith(u"vt-"))
            QVERIFY2(name.startsWith(root), qPrintable(name));
    }
    wizard.closeForm();
    // The form must be deleted by the time closeForm() returns, not later by the event loop, or
    // unload() below would take the code away from a live widget.
    QVERIFY(form.isNull());
    QCOMPARE(static_cast<int>(m_panel.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size()),
        before);
    QVERIFY(wizard.unload());
}

// Each row sets some fields and lists fragments: "present" for those expected in the new code,
// "gone" for those that should have left it.
void TestNewWizards::fieldsChangeCode_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QVariantMap>("fields");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("gone");
    using S = QStringList;
    // "gone" may be left out, for rows that only expect something new.
    const auto row = [](const char *name, const char *library, const QVariantMap &fields,
                         const S &present, const S &gone = {}) {
        QTest::newRow(name) << QString::fromLatin1(library) << fields << present << gone;
    };
    const auto key = [](const char *name) { return QString::fromLatin1(name); };

    // One field feeds two places in different forms: an ISO date with padded numbers and seconds
    // for the script, and a Chinese date with unpadded month and day for the reader.
    row("countdown target", "countdown.vrn",
        { { key("DateTimeEdit_Target"), QDateTime(QDate(2030, 2, 3), QTime(4, 5)) } },
        S { QStringLiteral("new Date('2030-02-03T04:05:00')"),
            QStringLiteral("2030年2月3日 04:05") });
    row("countdown labels and title", "countdown.vrn",
        { { key("LineEdit_Title"), QStringLiteral("開幕倒數") },
            { key("LineEdit_Days"), QStringLiteral("日") },
            { key("LineEdit_Seconds"), QStringLiteral("秒鐘") } },
        S { QStringLiteral("<p class=\"vt-cdw-title\">開幕倒數</p>"),
            QStringLiteral("<span class=\"vt-cdw-label\">日</span>"),
            QStringLiteral("<span class=\"vt-cdw-label\">秒鐘</span>") });
    // Switching a part off adds no text, so only "gone" is filled. The marker data-part="s"
    // belongs to the seconds alone.
    row("countdown without seconds", "countdown.vrn", { { key("CheckBox_Seconds"), false } }, S {},
        S { QStringLiteral("data-part=\"s\"") });
    row("countdown stays at zero", "countdown.vrn",
        { { key("ComboBox_AtZero"), QStringLiteral("zeros") } },
        S { QStringLiteral("var doneText = '';") },
        S { QStringLiteral("var doneText = '新年快樂！';") });
    row("countdown message", "countdown.vrn",
        { { key("LineEdit_DoneText"), QStringLiteral("開賣了") } },
        S { QStringLiteral("var doneText = '開賣了';") });
    row("countdown colours", "countdown.vrn",
        { { key("ColorButton_Text"), QStringLiteral("#102030") },
            { key("ColorButton_Background"), QStringLiteral("#fafafa") },
            { key("ColorButton_Accent"), QStringLiteral("#aa0000") } },
        S { QStringLiteral("--vt-cdw-color: #102030;"),
            QStringLiteral("--vt-cdw-background: #fafafa;"),
            QStringLiteral("--vt-cdw-accent: #aa0000;") });

    row("photos interval and autoplay", "photoshow.vrn",
        { { key("SpinBox_Interval"), 9 }, { key("CheckBox_Autoplay"), false } },
        S { QStringLiteral("data-interval=\"9\" data-auto=\"0\"") },
        S { QStringLiteral("data-interval=\"5\" data-auto=\"1\"") });
    row("photos size", "photoshow.vrn",
        { { key("SpinBox_Width"), 480 }, { key("ComboBox_Ratio"), QStringLiteral("16 / 9") } },
        S { QStringLiteral("--vt-ps-width: 480px; --vt-ps-ratio: 16 / 9;") });
    row("photos caption of the first", "photoshow.vrn",
        { { key("LineEdit_Caption"), QStringLiteral("我家的貓") },
            { key("LineEdit_Alt"), QStringLiteral("橘貓睡在窗台") } },
        S { QStringLiteral("alt=\"橘貓睡在窗台\"><figcaption>我家的貓</figcaption>") });

    row("qr address", "qrcode.vrn",
        { { key("LineEdit_Address"), QStringLiteral("https://shop.example.tw/sale") } },
        S { QStringLiteral("aria-label=\"QR 碼：https://shop.example.tw/sale\""),
            QStringLiteral("var address = 'https://shop.example.tw/sale';") });
    // 264 is 33 modules of 8 pixels; 132 is the same 33 modules at 4 pixels, so the number of
    // modules stays and only their size changes.
    row("qr module size", "qrcode.vrn", { { key("SpinBox_ModuleSize"), 8 } },
        S { QStringLiteral("width=\"264\" height=\"264\"") },
        S { QStringLiteral("width=\"132\"") });
    row("qr without address and button", "qrcode.vrn",
        { { key("CheckBox_ShowAddress"), false }, { key("CheckBox_CopyButton"), false } }, S {},
        S { QStringLiteral("class=\"vt-qrw-address\""), QStringLiteral("class=\"vt-qrw-copy\"") });
    row("qr colours", "qrcode.vrn",
        { { key("ColorButton_Dark"), QStringLiteral("#003366") },
            { key("ColorButton_Light"), QStringLiteral("#fffff0") } },
        S { QStringLiteral("--vt-qrw-dark: #003366; --vt-qrw-light: #fffff0;") });
    // 300 letters are more than the wizard accepts, and a message takes the place of the drawing.
    row("qr too long", "qrcode.vrn", { { key("LineEdit_Address"), QString(300, u'a') } },
        S { QStringLiteral("網址太長") }, S { QStringLiteral("<svg") });

    row("notice text and kind", "noticebar.vrn",
        { { key("LineEdit_Text"), QStringLiteral("今日公休") },
            { key("ComboBox_Kind"), QStringLiteral("urgent") } },
        S { QStringLiteral("data-kind=\"urgent\" data-scroll"),
            QStringLiteral("<span class=\"vt-nb-text\">今日公休</span>") });
    row("notice standing still", "noticebar.vrn", { { key("CheckBox_Scroll"), false } },
        S { QStringLiteral("data-scroll=\"0\"") }, S { QStringLiteral("class=\"vt-nb-pause\"") });
    row("notice link", "noticebar.vrn",
        { { key("LineEdit_LinkAddress"), QStringLiteral("/news/2027") } },
        S { QStringLiteral("<a class=\"vt-nb-link\" href=\"/news/2027\">查看詳情</a>") });
    row("notice not closable", "noticebar.vrn", { { key("CheckBox_Closable"), false } }, S {},
        S { QStringLiteral("class=\"vt-nb-close\"") });
    // Only the start of the key is compared; what follows the prefix is left open.
    row("notice remembered", "noticebar.vrn", { { key("CheckBox_Remember"), true } },
        S { QStringLiteral("var key = 'vt-nb-") }, S { QStringLiteral("var key = '';") });
    row("notice speed", "noticebar.vrn", { { key("SpinBox_Duration"), 30 } },
        S { QStringLiteral("--vt-nb-duration: 30s;") });
}

void TestNewWizards::fieldsChangeCode()
{
    QFETCH(QString, library);
    QFETCH(QVariantMap, fields);
    QFETCH(QStringList, present);
    QFETCH(QStringList, gone);
    // Each call loads the library and builds a new form, so "before" holds the defaults and
    // nothing carries over from an earlier row.
    const QString before = codeWith(&m_panel, library, {});
    const QString after = codeWith(&m_panel, library, fields);
    // Checked first because an empty string lacks the "gone" fragments too and would look like a
    // success.
    QVERIFY(!before.isEmpty());
    QVERIFY(!after.isEmpty());
    verifyCodeChanged(before, after, present, gone);
}

// hostileText() takes the first place where "open" occurs, so it must be specific enough to hit
// the edited field, and "close" must be the first thing that follows the value.
void TestNewWizards::hostileText_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("field");
    // Where the value lands: between `open` and `close`; "js" when it is a script string.
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");
    const auto row = [](const char *name, const char *library, const char *field,
                         const QString &open, const QString &close) {
        QTest::newRow(name) << QString::fromLatin1(library) << QString::fromLatin1(field) << open
                            << close;
    };
    const QString js = QStringLiteral("js");
    row("countdown title", "countdown.vrn", "LineEdit_Title",
        QStringLiteral("<p class=\"vt-cdw-title\">"), QStringLiteral("</p>"));
    // The labels share one class, so the opening text begins at data-part="h" to reach the hours
    // and not the label of the days.
    row("countdown label", "countdown.vrn", "LineEdit_Hours",
        QStringLiteral("data-part=\"h\">0</span><span class=\"vt-cdw-label\">"),
        QStringLiteral("</span>"));
    row("countdown message in the script", "countdown.vrn", "LineEdit_DoneText",
        QStringLiteral("var doneText = "), js);
    row("photo caption", "photoshow.vrn", "LineEdit_Caption", QStringLiteral("<figcaption>"),
        QStringLiteral("</figcaption>"));
    row("photo alt attribute", "photoshow.vrn", "LineEdit_Alt", QStringLiteral("\" alt=\""),
        QStringLiteral("\">"));
    // A span follows the caption inside the same figcaption, so the value ends there and not at
    // the closing tag.
    row("qr caption", "qrcode.vrn", "LineEdit_Caption",
        QStringLiteral("<figcaption class=\"vt-qrw-caption\">"), QStringLiteral("<span"));
    row("qr address in aria-label", "qrcode.vrn", "LineEdit_Address",
        QStringLiteral("aria-label=\"QR 碼："), QStringLiteral("\">"));
    row("qr address in the script", "qrcode.vrn", "LineEdit_Address",
        QStringLiteral("var address = "), js);
    row("notice text", "noticebar.vrn", "LineEdit_Text",
        QStringLiteral("<span class=\"vt-nb-text\">"), QStringLiteral("</span>"));
}

void TestNewWizards::hostileText()
{
    QFETCH(QString, library);
    QFETCH(QString, field);
    QFETCH(QString, open);
    QFETCH(QString, close);
    // A hostile address is also trimmed; the rest keeps it as typed.
    const QString value = field == u"LineEdit_Address" ? hostile.trimmed() : hostile;
    const QString code = codeWith(&m_panel, library, { { field, value } });
    QVERIFY(!code.isEmpty());
    // Nothing of it became markup.
    QCOMPARE(code.count(u"<script>"), 1);
    // The value itself contains </script>, so a copy that slipped through unescaped would raise
    // this count to 2.
    QCOMPARE(code.count(u"</script>"), 1);
    QVERIFY(!code.contains(u"<b>"));
    QVERIFY(!code.contains(u"<!--"));
    const qsizetype start = code.indexOf(open);
    QVERIFY2(start >= 0, qPrintable(open));
    const qsizetype from = start + open.size();
    if (close == u"js") {
        // The value's own line break must be written as an escape, so the first semicolon followed
        // by a real line break ends the statement.
        const qsizetype end = code.indexOf(u";\n", from);
        const QString back = readJsString(QStringView(code).mid(from, end - from));
        // readJsString() gives nothing back for a literal with a bare quote, < or line break, so
        // this also fails when the escaping is incomplete.
        QCOMPARE(back, value);
    } else {
        const qsizetype end = code.indexOf(close, from);
        const QString inside = code.mid(from, end - from);
        // Text and attribute values get the same two checks: a raw < could open a tag and a raw "
        // could end the attribute.
        QVERIFY(!inside.contains(u'<'));
        QVERIFY(!inside.contains(u'"'));
        // Line breaks go as the HTML escape drops control characters.
        QString expected = value;
        expected.remove(u'\n');
        QCOMPARE(unescapeHtml(inside), expected);
    }
}

void TestNewWizards::linkAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("href"); // empty: no link at all
    QTest::newRow("https") << QStringLiteral("https://example.com/a?b=1&c=2")
                           << QStringLiteral("https://example.com/a?b=1&amp;c=2");
    QTest::newRow("mailto") << QStringLiteral("mailto:shop@example.com")
                            << QStringLiteral("mailto:shop@example.com");
    // The colon comes after a slash, so it belongs to the path and does not mark a scheme; the
    // address must be kept.
    QTest::newRow("relative") << QStringLiteral("news/a:b") << QStringLiteral("news/a:b");
    QTest::newRow("fragment") << QStringLiteral("#sale") << QStringLiteral("#sale");
    QTest::newRow("quote") << QStringLiteral("/x\"onmouseover=\"alert(1)")
                           << QStringLiteral("/x&quot;onmouseover=&quot;alert(1)");
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << QString();
    // Leading blanks and capitals do not matter to a browser, so they must not hide the scheme
    // from the check.
    QTest::newRow("upper case") << QStringLiteral("  JavaScript:alert(1)") << QString();
    // Browsers drop tabs from an address and would read this one as javascript:.
    QTest::newRow("tab inside") << QStringLiteral("java\tscript:alert(1)") << QString();
    QTest::newRow("data") << QStringLiteral("data:text/html,<b>x</b>") << QString();
}

void TestNewWizards::linkAddresses()
{
    QFETCH(QString, address);
    QFETCH(QString, href);
    const QString code = codeWith(&m_panel, QStringLiteral("noticebar.vrn"),
        { { QStringLiteral("LineEdit_LinkAddress"), address } });
    QVERIFY(!code.isEmpty());
    // A refused address must leave no href at all, not even an empty one. An accepted one is
    // compared up to the closing quote and bracket, so nothing extra can follow it.
    if (href.isEmpty())
        QVERIFY(!code.contains(u"href="));
    else
        QVERIFY2(code.contains(u"href=\"" + href + u"\">"), qPrintable(href));
}

void TestNewWizards::picturesFromThePicker()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString cat = writePng(QDir(dir.path()), QStringLiteral("貓咪.png"), 40);
    const QString dog = writePng(QDir(dir.path()), QStringLiteral("dog.png"), 30);
    // Named like a picture but filled with text, so it can only be refused by its content.
    const QString text = QDir(dir.path()).filePath(QStringLiteral("notes.png"));
    {
        // The block closes the file at its end, which flushes the text to disk before the form
        // reads it.
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }

    PhotoForm form(&m_panel);
    int asked = 0;
    std::function<void(const QStringList &)> pending;
    // Answers later, as the dialog would.
    form.setPicker([&](QWidget *parent, std::function<void(const QStringList &)> chosen) {
        ++asked;
        QCOMPARE(parent, &form);
        pending = std::move(chosen);
    });
    auto *add = form.findChild<QPushButton *>(QStringLiteral("PushButton_Add"));
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(asked, 1);
    QVERIFY(pending);
    // WebP by its header, whether or not this Qt can draw it.
    const QString webp = QDir(dir.path()).filePath(QStringLiteral("bird.webp"));
    {
        QFile f(webp);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The length is given because the zero bytes after \x1a would otherwise end the string
        // early.
        f.write(QByteArray("RIFF\x1a\0\0\0WEBPVP8 ", 16) + QByteArray(14, '\0'));
    }
    pending({ cat, text, dog, webp });

    const auto s = form.settings();
    QCOMPARE(s.photos.size(), 3); // the samples are gone, the text file refused
    QVERIFY(s.photos[2].dataUri.startsWith(u"data:image/webp;base64,"));
    // The accepted pictures keep the order in which they were chosen, and the refused file leaves
    // no gap: cat, dog and bird are 0, 1 and 2.
    QCOMPARE(s.photos[0].fileName, QStringLiteral("貓咪.png"));
    // The caption starts as the file name without its extension, which here also carries Chinese
    // characters through.
    QCOMPARE(s.photos[0].caption, QStringLiteral("貓咪"));
    QVERIFY(
        form.findChild<QLabel *>(QStringLiteral("Label_Status"))->text().contains(u"notes.png"));
    // The picture is inside the code, byte for byte.
    QFile file(cat);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Called directly on the settings, so the picture's bytes are checked without a library and
    // without the Big5 step.
    const QString code = vantelle::wizards::photoShowCode(s);
    QVERIFY(code.contains(u"<img src=\"data:image/png;base64,"
        + QString::fromLatin1(file.readAll().toBase64()) + u'"'));
    QCOMPARE(code.count(u"<figure class=\"vt-ps-slide\""), 3);

    // Order and removal.
    auto *list = form.findChild<QListWidget *>(QStringLiteral("ListWidget_Photos"));
    // Row 1 is dog.png, so one click on Up must bring it to index 0.
    list->setCurrentRow(1);
    QTest::mouseClick(
        form.findChild<QPushButton *>(QStringLiteral("PushButton_Up")), Qt::LeftButton);
    QCOMPARE(form.settings().photos[0].fileName, QStringLiteral("dog.png"));
    // No row is selected between the clicks, so after each removal the selection has to move to a
    // picture that is left, until all three are gone.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(
            form.findChild<QPushButton *>(QStringLiteral("PushButton_Remove")), Qt::LeftButton);
    // Never an empty slideshow: the samples come back.
    QCOMPARE(form.settings().photos.size(), vantelle::wizards::samplePhotos().size());

    // A picker that is cancelled changes nothing; one answering after the form is gone is harmless.
    auto *late = new PhotoForm(&m_panel);
    late->setPicker([&](QWidget *, std::function<void(const QStringList &)> chosen) {
        pending = std::move(chosen);
    });
    QTest::mouseClick(
        late->findChild<QPushButton *>(QStringLiteral("PushButton_Add")), Qt::LeftButton);
    // An empty list is how a cancelled dialog answers; the samples must stay.
    pending({});
    QCOMPARE(late->settings().photos.size(), vantelle::wizards::samplePhotos().size());
    QTest::mouseClick(
        late->findChild<QPushButton *>(QStringLiteral("PushButton_Add")), Qt::LeftButton);
    // The callback now outlives its form. Calling it must do nothing, so it has to notice that the
    // form is gone before it uses it.
    delete late;
    pending({ cat });
}

void TestNewWizards::pictureBudget()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Noise does not compress: about 1.1 MB each as PNG.
    const auto big = [&](const QString &name) {
        QImage image(600, 600, QImage::Format_RGB32);
        quint32 seed = 1;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 600; ++x) {
                // Unsigned arithmetic wraps on overflow, which is well defined. The shift below
                // drops the low 8 bits and leaves 24, one byte for each colour; 600 × 600 × 3 is
                // 1,080,000 bytes of noise for each file.
                seed = seed * 1103515245u + 12345u + static_cast<quint32>(name.size());
                image.setPixel(x, y, seed >> 8);
            }
        const QString path = QDir(dir.path()).filePath(name);
        image.save(path, "PNG");
        return path;
    };
    const QStringList files { big(QStringLiteral("a.png")), big(QStringLiteral("b.png")),
        big(QStringLiteral("c.png")) };
    qint64 total = 0;
    for (const QString &f : files)
        total += QFileInfo(f).size();
    // Guards the test itself: if the three files fitted together, nothing below would show that a
    // limit is kept.
    QVERIFY2(total > vantelle::wizards::photoBudget, "the files must exceed the budget together");

    PhotoForm form(&m_panel);
    const int taken = form.addFiles(files);
    // At least one picture fits and at least one does not, so the form has to keep what fits
    // instead of refusing the whole choice.
    QVERIFY(taken >= 1 && taken < 3);
    qint64 used = 0;
    for (const auto &p : form.settings().photos)
        used += p.bytes;
    // The sum covers the pictures the form really holds, so the limit is checked on the result and
    // not only on the returned number. Reaching the budget exactly is allowed.
    QVERIFY(used <= vantelle::wizards::photoBudget);
    QVERIFY(form.findChild<QLabel *>(QStringLiteral("Label_Status"))->text().contains(u"3 MB"));
}

QTEST_MAIN(TestNewWizards)
#include "tst_newwizards.moc"
