/*
 * Loads the wizard libraries one at a time, puts each one's form on a shared panel and checks the
 * HTML fragment it writes. A test finds the form as the panel's newest direct child, sets fields
 * by object name through setField(), then takes outputCode() and decodes it strictly before
 * searching the text. Besides the content, the tests check the form's geometry, its removal and
 * the unmapping of the library. As the tests share one panel, closeForm() has to come before a
 * test ends, or the next one starts with a leftover form.
 */
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

#include <iconv.h>

#include "librarymapped.h"
#include "wizardlibrary.h"

namespace {

QString wizardPath(const QString &file)
{
    // WIZARD_DIR has to be defined by the build as a string literal, the only thing QStringLiteral
    // accepts.
    return QDir(QStringLiteral(WIZARD_DIR)).filePath(file);
}

// Strict CP950, independent of the codec the wizards use: fails on any byte sequence
// that is not Big5.
QString decodeBig5(const std::string &bytes, bool *ok)
{
    *ok = false;
    // The target encoding comes first, the source second.
    iconv_t cd = iconv_open("UTF-8", "CP950");
    // iconv_open reports failure as -1, not as null. A system without this converter therefore
    // ends like invalid input, with ok left false.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // Three bytes of room per input byte are plenty: ASCII stays one byte, and a two-byte
    // character normally becomes three. The extra 4 keep the buffer from being empty when the
    // input is.
    std::string out(bytes.size() * 3 + 4, '\0');
    char *in = const_cast<char *>(bytes.data());
    std::size_t inLeft = bytes.size();
    char *to = out.data();
    std::size_t outLeft = out.size();
    // iconv moves both pointers on and counts both sizes down, so afterwards inLeft is what was
    // not converted and outLeft the unused room.
    const std::size_t result = iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    // -1 covers an illegal sequence as well as a lead byte cut off at the end.
    if (result == static_cast<std::size_t>(-1) || inLeft != 0)
        return {};
    *ok = true;
    // Only the part written is taken; the rest of the buffer is still NUL bytes.
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size() - outLeft));
}

// Every LF has a CR before it and every CR an LF after it.
bool onlyCrLf(const std::string &bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The tests for the first and last position keep the neighbour lookups inside the string.
        // A lone LF fails here, a CR at the very end fails below, and an empty string passes.
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return false;
    }
    return true;
}

// An empty result stands for code that is not valid Big5, so callers check isEmpty() before
// anything else.
QString decodedCode(const WizardLibrary &wizard)
{
    bool ok = false;
    const QString text = decodeBig5(wizard.outputCode(), &ok);
    return ok ? text : QString();
}

QList<QWidget *> childWidgets(const QWidget &panel)
{
    // Fields inside the form are left out, so the panel lists only its code box and the form. Qt
    // appends new children at the end, which is why callers take last() as the form.
    return panel.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

// Sets a form field the way a user would leave it; colour buttons take "#rrggbb".
void setField(QWidget *form, const QString &name, const QVariant &value)
{
    // Searches at any depth, by object name. A failed check here leaves only setField(), not the
    // test that called it; the caller has to ask QTest::currentTestFailed().
    QWidget *field = form->findChild<QWidget *>(name);
    QVERIFY2(field, qPrintable(name));
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->setText(value.toString());
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(field)) {
        text->setPlainText(value.toString());
    } else if (auto *spin = qobject_cast<QSpinBox *>(field)) {
        spin->setValue(value.toInt());
        // A spin box clamps to its range without a word, so reading the value back catches a test
        // value it does not allow.
        QCOMPARE(spin->value(), value.toInt());
    } else if (auto *check = qobject_cast<QCheckBox *>(field)) {
        check->setChecked(value.toBool());
    } else if (auto *combo = qobject_cast<QComboBox *>(field)) {
        // Looks up the item's data, not its visible label, and gives -1 when there is no such
        // item.
        const int index = combo->findData(value);
        QVERIFY2(index >= 0, qPrintable(name + u" has no item " + value.toString()));
        combo->setCurrentIndex(index);
    } else if (auto *list = qobject_cast<QListWidget *>(field)) {
        // The value is the complete set of checked items: each row is set, so an item not named
        // becomes unchecked.
        const QStringList checked = value.toStringList();
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem *item = list->item(row);
            item->setCheckState(checked.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
        }
    } else {
        // setProperty returns true only for a property the class declares, so a widget of any
        // other kind fails here instead of quietly gaining a dynamic property.
        QVERIFY2(field->setProperty("color", QColor(value.toString())), qPrintable(name));
    }
}

// Undoes the escaping of element content: the five references, numeric references
// and <br> line breaks.
QString unescapeHtml(QString text)
{
    // Has to run while the user's own markup is still escaped. Done after the replacements below,
    // it would also turn a br tag the user typed into a line break.
    text.replace(QStringLiteral("<br>\n"), QStringLiteral("\n"));
    static const QRegularExpression numeric(QStringLiteral("&#(\\d+);"));
    QString out;
    qsizetype last = 0;
    for (const QRegularExpressionMatch &m : numeric.globalMatch(text)) {
        // Copies the stretch between the previous reference and this one; the tail after the last
        // follows the loop.
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const char32_t code = m.captured(1).toUInt();
        // Going through UCS-4 allows characters beyond 16 bits: reference 128512 becomes the
        // surrogate pair of U+1F600.
        out += QString::fromUcs4(&code, 1);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    out.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    out.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    out.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // The ampersand comes last. Replaced first, an escaped "&amp;lt;" would become "&lt;" and then
    // a bare angle bracket, though the user typed the four characters "&lt;".
    out.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return out;
}

} // namespace

// Each private slot is a test, run once for each row of its _data slot; initTestCase() runs once
// before them all.
class TestWizards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void showsFormAndWritesCode_data();
    void showsFormAndWritesCode();
    void fieldsChangeCode_data();
    void fieldsChangeCode();
    void userTextIsEscaped_data();
    void userTextIsEscaped();
    void formFollowsThePanel_data();
    void formFollowsThePanel();
    void unloadsAfterRepeatedUse_data();
    void unloadsAfterRepeatedUse();

private:
    // Not a slot, so Qt Test does not take it for a test.
    void addWizardRows();

    // The host's code panel with its code box.
    QWidget m_panel;
};

void TestWizards::initTestCase()
{
    // A fixed size gives the geometry checks a known start; formFollowsThePanel() ends on the same
    // 486 by 367.
    m_panel.setFixedSize(486, 367);
    // Fills the panel, so that a form placed underneath it would be noticed.
    auto *codeBox = new QPlainTextEdit(&m_panel);
    codeBox->setGeometry(m_panel.rect());
    m_panel.show();
    // The visibility and hit tests need a panel that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&m_panel));
}

void TestWizards::addWizardRows()
{
    QTest::addColumn<QString>("library");
    // The base name doubles as the name of the test row.
    for (const char *name : { "banner", "clock", "popup", "slideshow" })
        QTest::newRow(name) << QString::fromLatin1(name) + u".vrn";
}

void TestWizards::showsFormAndWritesCode_data()
{
    addWizardRows();
}

void TestWizards::showsFormAndWritesCode()
{
    QFETCH(QString, library);
    WizardLibrary wizard(wizardPath(library));
    QVERIFY2(wizard.loaded(), qPrintable(wizard.error()));
    QVERIFY(wizard.complete());

    const QList<QWidget *> before = childWidgets(m_panel);
    // Taken before the form opens, to show at the end that no window was left behind.
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    wizard.showForm(&m_panel);
    const QList<QWidget *> after = childWidgets(m_panel);
    QCOMPARE(after.size(), before.size() + 1);
    // QPointer becomes null when the widget is destroyed, which is how the end of this test sees
    // that the form is gone.
    QPointer<QWidget> form = after.last();
    QVERIFY(!before.contains(form.data()));
    QVERIFY(form->isVisible());
    QCOMPARE(form->geometry(), m_panel.rect());
    // Drawn on top of the code box.
    QWidget *hit = m_panel.childAt(m_panel.width() / 2, m_panel.height() / 2);
    // childAt() returns the deepest child at that point, so it may be a field within the form.
    QVERIFY(hit == form || form->isAncestorOf(hit));

    const std::string code = wizard.outputCode();
    // A fragment to paste: the page, or Preview and Save, declare the charset.
    QVERIFY(code.find("charset") == std::string::npos);
    QVERIFY(onlyCrLf(code));
    bool ok = false;
    const QString text = decodeBig5(code, &ok);
    QVERIFY2(ok, "not valid Big5");

    // One fragment: meta, style, markup, script, in that order.
    QCOMPARE(text.count(u"<style>"), 1);
    QCOMPARE(text.count(u"<script>"), 1);
    QCOMPARE(text.count(u"</script>"), 1);
    QVERIFY(text.indexOf(u"</style>") < text.indexOf(u"<script>"));
    // The closing style tag has 8 characters and its CR LF 2 more. A script tag on the very next
    // line would start exactly 10 further on and fail the strict comparison.
    QVERIFY(text.indexOf(u"</style>") + 10 < text.indexOf(u"<script>")); // markup between
    QVERIFY(text.trimmed().endsWith(u"</script>"));

    // Nothing from the network, nothing from the last century.
    QVERIFY(!text.contains(u"http", Qt::CaseInsensitive));
    QVERIFY(!text.contains(u"url("));
    QVERIFY(!text.contains(u"@import"));
    for (const char *old : { "document.write", "<marquee", "<font", "<center",
             "language=", "attachEvent", "execCommand", "showModalDialog", "onload=" }) {
        QVERIFY2(!text.contains(QLatin1StringView(old), Qt::CaseInsensitive), old);
    }
    // Images by plain relative file name.
    static const QRegularExpression source(QStringLiteral("\\ssrc=\"([^\"]*)\""));
    // The space before src in the pattern leaves attributes such as data-src alone. A name with a
    // slash or a colon does not match the allowed characters, which rules out paths and addresses.
    for (const QRegularExpressionMatch &m : source.globalMatch(text))
        QVERIFY2(
            QRegularExpression(QStringLiteral("^[A-Za-z0-9_.-]+$")).match(m.captured(1)).hasMatch(),
            qPrintable(m.captured(1)));

    // The form has to be destroyed before closeForm() returns: no events are processed before the
    // next check.
    wizard.closeForm();
    QVERIFY(form.isNull());
    QCOMPARE(childWidgets(m_panel), before);
    QCOMPARE(QApplication::topLevelWidgets().size(), topLevels.size());
}

void TestWizards::formFollowsThePanel_data()
{
    addWizardRows();
}

void TestWizards::formFollowsThePanel()
{
    QFETCH(QString, library);
    WizardLibrary wizard(wizardPath(library));
    QVERIFY(wizard.complete());
    const QList<QWidget *> before = childWidgets(m_panel);
    wizard.showForm(&m_panel);
    QPointer<QWidget> form = childWidgets(m_panel).last();
    // Dragging the splitter makes the panel narrower or wider: the form keeps filling it,
    // with no strip of the code box beside it and nothing cut off.
    for (const QSize size : { QSize(300, 367), QSize(620, 367), QSize(486, 367) }) {
        // The geometry is compared without running the event loop, so the form has to follow
        // during the resize itself.
        m_panel.setFixedSize(size);
        QCOMPARE(form->geometry(), m_panel.rect());
    }
    wizard.closeForm();
    QCOMPARE(childWidgets(m_panel), before);
}

void TestWizards::fieldsChangeCode_data()
{
    QTest::addColumn<QString>("library");
    // Maps the object name of a form field to the value setField() gives it.
    QTest::addColumn<QVariantMap>("fields");
    // Each of these appears only after the change, and the ones in `gone` only before it.
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("gone");

    // Without a last argument nothing is expected to disappear, as in rows where only the new
    // value is of interest.
    const auto row = [](const char *name, const char *library, const QVariantMap &fields,
                         const QStringList &present, const QStringList &gone = {}) {
        QTest::newRow(name) << QString::fromLatin1(library) << fields << present << gone;
    };
    using S = QStringList;
    const auto key = [](const char *name) { return QString::fromLatin1(name); };

    row("banner text", "banner.vrn", { { key("LineEdit_Text"), QStringLiteral("本週特價") } },
        S { QStringLiteral("\">本週特價</span>") });
    row("banner speed", "banner.vrn", { { key("SpinBox_Speed"), 150 } },
        S { QStringLiteral("data-speed=\"150\"") }, S { QStringLiteral("data-speed=\"80\"") });
    // The class in front ties the match to the banner element, not to the same attribute elsewhere
    // in the code.
    row("banner scrolls right", "banner.vrn",
        { { key("ComboBox_Direction"), QStringLiteral("right") } },
        S { QStringLiteral("class=\"vt-banner\" data-direction=\"right\"") },
        S { QStringLiteral("class=\"vt-banner\" data-direction=\"left\"") });
    row("banner scrolls up", "banner.vrn", { { key("ComboBox_Direction"), QStringLiteral("up") } },
        S { QStringLiteral("class=\"vt-banner\" data-direction=\"up\"") });
    row("banner scrolls down", "banner.vrn",
        { { key("ComboBox_Direction"), QStringLiteral("down") } },
        S { QStringLiteral("class=\"vt-banner\" data-direction=\"down\"") });
    row("banner colours", "banner.vrn",
        { { key("ColorButton_Text"), QStringLiteral("#ff0000") },
            { key("ColorButton_Background"), QStringLiteral("#00ff00") } },
        S { QStringLiteral("--vt-banner-color: #ff0000;"),
            QStringLiteral("--vt-banner-background: #00ff00;") });
    row("banner font size", "banner.vrn", { { key("SpinBox_FontSize"), 32 } },
        S { QStringLiteral("--vt-banner-size: 32px;") });
    row("banner keeps moving under the mouse", "banner.vrn",
        { { key("CheckBox_PauseOnHover"), false } }, S { QStringLiteral("data-pause=\"0\"") },
        S { QStringLiteral("data-pause=\"1\"") });

    // The items carry the number 12 or 24 as data, so an int is looked up, not a text.
    row("clock 12 hours", "clock.vrn", { { key("ComboBox_Hours"), 12 } },
        S { QStringLiteral("data-hours=\"12\"") }, S { QStringLiteral("data-hours=\"24\"") });
    row("clock without seconds", "clock.vrn", { { key("CheckBox_Seconds"), false } },
        S { QStringLiteral("data-seconds=\"0\"") });
    row("clock without date", "clock.vrn", { { key("CheckBox_Date"), false } },
        S { QStringLiteral("data-date=\"0\"") },
        S { QStringLiteral("<span class=\"vt-clock-date\">") });
    row("clock digital style", "clock.vrn",
        { { key("ComboBox_Style"), QStringLiteral("digital") } },
        S { QStringLiteral("data-style=\"digital\" style=") },
        S { QStringLiteral("data-style=\"card\" style=") });
    row("clock plain style", "clock.vrn", { { key("ComboBox_Style"), QStringLiteral("plain") } },
        S { QStringLiteral("data-style=\"plain\" style=") });
    row("clock colours and size", "clock.vrn",
        { { key("ColorButton_Text"), QStringLiteral("#123456") },
            { key("ColorButton_Background"), QStringLiteral("#abcdef") },
            { key("SpinBox_FontSize"), 60 } },
        S { QStringLiteral("--vt-clock-color: #123456;"),
            QStringLiteral("--vt-clock-background: #abcdef;"),
            QStringLiteral("--vt-clock-size: 60px;") });

    // A QVariantMap is walked in key order, so the trigger is set before the button text.
    row("popup on a button", "popup.vrn",
        { { key("ComboBox_Trigger"), QStringLiteral("button") },
            { key("LineEdit_ButtonText"), QStringLiteral("看公告") } },
        S { QStringLiteral("data-trigger=\"button\""), QStringLiteral("class=\"vt-popup-open\""),
            QStringLiteral(">看公告</button>") },
        S { QStringLiteral("data-trigger=\"load\"") });
    row("popup delay and width", "popup.vrn",
        { { key("SpinBox_Delay"), 5 }, { key("SpinBox_Width"), 600 } },
        S { QStringLiteral("data-delay=\"5\""), QStringLiteral("--vt-popup-width: 600px;") });
    row("popup once per visitor", "popup.vrn", { { key("CheckBox_Once"), true } },
        S { QStringLiteral("data-once=\"1\"") }, S { QStringLiteral("data-once=\"0\"") });
    row("popup title", "popup.vrn", { { key("LineEdit_Title"), QStringLiteral("新公告") } },
        S { QStringLiteral(">新公告</h2>") });
    // The field takes a plain LF, while the code has a line break tag followed by CR LF, as
    // decodedCode() keeps the line ends.
    row("popup message", "popup.vrn",
        { { key("PlainTextEdit_Message"), QStringLiteral("第一行\n第二行") } },
        S { QStringLiteral(">第一行<br>\r\n第二行</p>") });
    // The title's text colour is not among the fields set; it has to follow from the title
    // background.
    row("popup colours", "popup.vrn",
        { { key("ColorButton_TitleBackground"), QStringLiteral("#ffcc00") },
            { key("ColorButton_Text"), QStringLiteral("#333333") },
            { key("ColorButton_Background"), QStringLiteral("#fafafa") } },
        S { QStringLiteral("--vt-popup-title-background: #ffcc00;"),
            // Dark title text on a light title bar.
            QStringLiteral("--vt-popup-title-color: #000000;"),
            QStringLiteral("--vt-popup-color: #333333;"),
            QStringLiteral("--vt-popup-background: #fafafa;") });

    // The other three pictures stay checked, so the row tests only that an unchecked one is
    // dropped.
    row("slideshow without slide3", "slideshow.vrn",
        { { key("ListWidget_Images"),
            S { QStringLiteral("slide1.png"), QStringLiteral("slide2.png"),
                QStringLiteral("slide4.png") } } },
        S {}, S { QStringLiteral("src=\"slide3.png\"") });
    row("slideshow interval", "slideshow.vrn", { { key("SpinBox_Interval"), 7 } },
        S { QStringLiteral("data-interval=\"7\"") }, S { QStringLiteral("data-interval=\"3\"") });
    row("slideshow slides sideways", "slideshow.vrn",
        { { key("ComboBox_Transition"), QStringLiteral("slide") } },
        S { QStringLiteral("data-transition=\"slide\" style=") },
        S { QStringLiteral("data-transition=\"fade\" style=") });
    row("slideshow without dots", "slideshow.vrn", { { key("CheckBox_Dots"), false } }, S {},
        S { QStringLiteral("class=\"vt-slideshow-dots\"") });
    row("slideshow without arrows", "slideshow.vrn", { { key("CheckBox_Arrows"), false } }, S {},
        S { QStringLiteral("class=\"vt-slideshow-prev\""),
            QStringLiteral("class=\"vt-slideshow-next\"") });
    row("slideshow size", "slideshow.vrn",
        { { key("SpinBox_Width"), 640 }, { key("SpinBox_Height"), 360 } },
        S { QStringLiteral("--vt-slideshow-width: 640px;"),
            QStringLiteral("--vt-slideshow-height: 360px;") });
}

void TestWizards::fieldsChangeCode()
{
    QFETCH(QString, library);
    QFETCH(QVariantMap, fields);
    QFETCH(QStringList, present);
    QFETCH(QStringList, gone);

    WizardLibrary wizard(wizardPath(library));
    QVERIFY2(wizard.complete(), qPrintable(wizard.error()));
    wizard.showForm(&m_panel);
    QWidget *form = childWidgets(m_panel).last();

    const QString before = decodedCode(wizard);
    QVERIFY(!before.isEmpty());
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        setField(form, it.key(), it.value());
        // A field that could not be set makes the comparison pointless. The form is closed before
        // returning because the panel is shared with the next row.
        if (QTest::currentTestFailed()) {
            wizard.closeForm();
            return;
        }
    }
    // The code is taken while the form is open, but checked only after it is closed, so a failed
    // check leaves nothing on the panel.
    const QString after = decodedCode(wizard);
    wizard.closeForm();

    QVERIFY(!after.isEmpty());
    verifyCodeChanged(before, after, present, gone);
}

void TestWizards::userTextIsEscaped_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QVariantMap>("fields");
    QTest::addColumn<QString>("expected");
    // The start tag before the user's text and the end tag after it; what lies between is
    // unescaped and compared with expected.
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");

    // Besides markup and quotes, this has a real backslash and three characters whose second Big5
    // byte is 0x5C, the code of a backslash. Escaping done on bytes instead of characters would
    // damage them.
    const QString awkward = QStringLiteral("\"</script><b>&'\\ 中文 許功蓋");
    QTest::newRow("banner text with markup, quotes and backslash")
        << QStringLiteral("banner.vrn")
        << QVariantMap { { QStringLiteral("LineEdit_Text"), awkward } } << awkward
        << QStringLiteral("<span class=\"vt-banner-text\">") << QStringLiteral("</span>");
    // The emoji has no Big5 code, so it can only arrive as a numeric reference, which
    // unescapeHtml() turns back.
    const QString outside = QStringLiteral("笑 \U0001F600 €");
    QTest::newRow("banner text outside Big5")
        << QStringLiteral("banner.vrn")
        << QVariantMap { { QStringLiteral("LineEdit_Text"), outside } } << outside
        << QStringLiteral("<span class=\"vt-banner-text\">") << QStringLiteral("</span>");
    QTest::newRow("popup title") << QStringLiteral("popup.vrn")
                                 << QVariantMap { { QStringLiteral("LineEdit_Title"), awkward } }
                                 << awkward << QStringLiteral("<h2 class=\"vt-popup-title\">")
                                 << QStringLiteral("</h2>");
    // The user's own closing p tag would end the paragraph early if it were not escaped.
    const QString lines = QStringLiteral("第一行 <i>\n</p>第二行 & \\");
    QTest::newRow("popup message of two lines")
        << QStringLiteral("popup.vrn")
        << QVariantMap { { QStringLiteral("PlainTextEdit_Message"), lines } } << lines
        << QStringLiteral("<p class=\"vt-popup-message\">") << QStringLiteral("</p>\n");
    // The start tag given here is unfinished, since more attributes follow; the test looks for its
    // end itself.
    QTest::newRow("popup button caption")
        << QStringLiteral("popup.vrn")
        << QVariantMap { { QStringLiteral("ComboBox_Trigger"), QStringLiteral("button") },
               { QStringLiteral("LineEdit_ButtonText"), awkward } }
        << awkward << QStringLiteral("<button type=\"button\" class=\"vt-popup-open\" ")
        << QStringLiteral("</button>");
}

void TestWizards::userTextIsEscaped()
{
    QFETCH(QString, library);
    QFETCH(QVariantMap, fields);
    QFETCH(QString, expected);
    QFETCH(QString, open);
    QFETCH(QString, close);

    WizardLibrary wizard(wizardPath(library));
    QVERIFY2(wizard.complete(), qPrintable(wizard.error()));
    wizard.showForm(&m_panel);
    QWidget *form = childWidgets(m_panel).last();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        setField(form, it.key(), it.value());
    QString text = decodedCode(wizard);
    wizard.closeForm();
    QVERIFY2(!text.isEmpty(), "not valid Big5");
    // The br and p patterns of the rows and of unescapeHtml() are written with a plain LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    // The user's text opened no element and closed none.
    QCOMPARE(text.count(u"<script>"), 1);
    QCOMPARE(text.count(u"</script>"), 1);
    QVERIFY(!text.contains(u"<b>"));
    QVERIFY(!text.contains(u"<i>"));

    qsizetype start = text.indexOf(open);
    QVERIFY(start >= 0);
    if (!open.endsWith(u'>'))
        start = text.indexOf(u'>', start) - open.size() + 1; // skip the rest of the start tag
    // Leaves start just behind the start tag in both cases. For the button, whose opening text has
    // 44 characters, a tag ending at 150 gives 150 - 44 + 1 = 107 above and 151 here.
    start += open.size();
    const qsizetype end = text.indexOf(close, start);
    QVERIFY(end >= start);
    const QString content = text.mid(start, end - start);
    // Line break tags are the only markup allowed in the content, so they are taken out before the
    // search for bare characters. The ampersand is not searched for, as the references themselves
    // need it.
    QString bare = content;
    bare.remove(QStringLiteral("<br>\n"));
    for (const QChar c : { u'<', u'>', u'"', u'\'' })
        QVERIFY2(!bare.contains(c), qPrintable(content));
    // Shows that nothing was lost either: the escaped text has to turn back into exactly what was
    // typed.
    QCOMPARE(unescapeHtml(content), expected);
}

void TestWizards::unloadsAfterRepeatedUse_data()
{
    addWizardRows();
}

void TestWizards::unloadsAfterRepeatedUse()
{
    QFETCH(QString, library);
    const QString path = wizardPath(library);
    // Also shows that the earlier tests let go of the library when their wizard objects were
    // destroyed; otherwise the checks below would prove nothing.
    QVERIFY(!libraryMapped(path));
    const QList<QWidget *> before = childWidgets(m_panel);

    for (int cycle = 0; cycle < 200; ++cycle) {
        WizardLibrary wizard(path);
        QVERIFY2(wizard.complete(), qPrintable(wizard.error()));
        QVERIFY(libraryMapped(path));
        wizard.showForm(&m_panel);
        // True for cycles 0, 50, 100 and 150.
        if (cycle % 50 == 0) {
            // Now and then painted and asked for code as well, as by the host's preview;
            // every time would only make the suite slow.
            (void)m_panel.grab();
            QVERIFY(!wizard.outputCode().empty());
        }
        // The form's code lives in the library, so the form has to go before the unloading.
        wizard.closeForm();
        QVERIFY(wizard.unload());
        // Anything the form left queued would now run into unmapped code.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Runs whatever else is queued. Deferred deletes were sent separately because
        // processEvents() by itself may leave them waiting.
        QCoreApplication::processEvents();
        // Asks about the mapping itself, since an unload can succeed while another reference still
        // holds the library in memory.
        QVERIFY2(!libraryMapped(path),
            qPrintable(QStringLiteral("still mapped after cycle %1").arg(cycle)));
    }
    QCOMPARE(childWidgets(m_panel), before);
}

// Creates the QApplication before the test object, whose panel is a widget and cannot exist
// without one.
QTEST_MAIN(TestWizards)
#include "tst_wizards.moc"
