// The code box's colouring and what it hands on: token colours legible on its pale blue,
// plain text in the user's colour, the setting remembered, big texts coloured in sight,
// long texts shown read-only until the first edit,
// and nothing but plain text on the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "settings/usersettings.h"
#include "ui/codehighlighter.h"
#include "ui/codeview.h"
#include "ui/longcolouring.h"
#include "windowharness.h"

using namespace Qt::StringLiterals;
using vantelle::syntax::Token;
using vantelle::ui::tokenColour;

// Drives the code box, as a rule inside a real main window opened by WindowHarness, and checks
// what it draws, remembers and hands on. Catalogue files go into the harness's fixture before
// open(), and clicking a row loads the effect. Short texts go straight into the editor, where
// colours are read from the layouts of its blocks. Long ones first sit in a read-only CodeView
// while the editor's document stays empty, until typing, a double click or makeEditable() moves
// them over. Tests of long texts therefore read document blocks only after that hand-over.
class TestCodeBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test row, so a row that left colouring switched off cannot
    // pass that setting on to the next one.
    void init() { vantelle::settings::UserSettings().setSyntaxColouring(true); }
    void contrast_data();
    void contrast();
    void coloursTokensNotPlainText();
    void settingTurnsColouringOffAndIsRemembered();
    void bigTextColouredInSight();
    void farBlocksColouredFromIdleTime();
    void longTextWaitsForTheFirstEdit();
    void doubleClickInTheViewSelectsAWord();
    void viewDrawsAsTheEditor_data();
    void viewDrawsAsTheEditor();
    void contextMenuWhereClicked_data();
    void contextMenuWhereClicked();
    void clipboardHoldsPlainTextOnly_data();
    void clipboardHoldsPlainTextOnly();
    void previewWritesTheSameBytes_data();
    void previewWritesTheSameBytes();
};

namespace {

double luminance(const QColor &c)
{
    // Undoes the sRGB transfer curve for one channel given as 0 to 255. Values up to 10 (10 / 255
    // = 0.039) take the linear branch, higher ones the power curve; 230 becomes about 0.79.
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The WCAG contrast ratio. The lighter colour is put on top whatever the order of the arguments,
// so the result runs from 1 for equal colours to 21 for black on white. The 0.05 also keeps the
// divisor above zero for black.
double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour a character of the code box's first block is drawn in by the highlighter,
// or an invalid colour where it sets none.
QColor colourAt(const QPlainTextEdit *box, int blockNumber, int position)
{
    // blockNumber must name an existing block, because an invalid block has no layout to ask.
    // position counts from the start of that block, not of the document.
    const QTextBlock block = box->document()->findBlockByNumber(blockNumber);
    // These are the layout's extra formats, which a highlighter sets without touching the
    // document; the palette's text colour does not appear among them. A range is half-open: start
    // 0 with length 2 covers positions 0 and 1. The first range that covers the position and sets
    // a foreground wins.
    for (const QTextLayout::FormatRange &r : block.layout()->formats())
        if (position >= r.start && position < r.start + r.length
            && r.format.hasProperty(QTextFormat::ForegroundBrush))
            return r.format.foreground().color();
    // An invalid colour equals QColor(), which is how the tests ask for "drawn as plain text".
    return {};
}

// Indexed by the numeric value of Token, so the order must follow the enum, and a token added
// there needs its name at the same index. contrast_data() would otherwise read past the end or
// mislabel a row.
const char *const TokenNames[] = { "plain", "tag", "attribute name", "attribute value", "comment",
    "entity", "CSS selector", "CSS property", "CSS value", "CSS at-rule", "script keyword",
    "script string", "script number", "script regex" };

} // namespace

void TestCodeBox::contrast_data()
{
    QTest::addColumn<int>("token");
    // Starts at 1 because index 0 is plain text, which has no token colour of its own and takes
    // the user's.
    for (int t = 1; t < vantelle::syntax::TokenCount; ++t)
        QTest::newRow(TokenNames[t]) << t;
}

void TestCodeBox::contrast()
{
    QFETCH(int, token);
    const QColor colour = tokenColour(Token(token));
    QVERIFY(colour.isValid());
    // The background is the code box's base colour, (230, 230, 255), with a luminance of about
    // 0.81. Reaching 4.5 therefore needs a token colour with a luminance of at most about 0.14:
    // (0.806 + 0.05) / 4.5 - 0.05.
    const double ratio = contrastRatio(colour, QColor(0xE6, 0xE6, 0xFF));
    QVERIFY2(ratio >= 4.5, qPrintable(u"%1:1"_s.arg(ratio, 0, 'f', 2)));
}

void TestCodeBox::coloursTokensNotPlainText()
{
    WindowHarness h;
    h.fx.writeText(u"system/jsp.vrn"_s, u"[Good]\nNumber=1\nGood001=0|a|0|\n"_s);
    // The positions checked below count into these two lines. In the first, "class" starts at 3,
    // the opening quote is at 9 and 14 is the "e" of "text"; in the second, "var" follows the
    // eight characters of the script tag.
    h.fx.writeText(u"system/001.bos"_s, u"<b class=\"x\">text</b>\n<script>var n = 1;</script>"_s);
    h.open();
    h.clickRow(0);
    QCoreApplication::processEvents();
    QCOMPARE(colourAt(h.code(), 0, 0), tokenColour(Token::Tag)); // <b
    QCOMPARE(colourAt(h.code(), 0, 3), tokenColour(Token::AttributeName)); // class
    QCOMPARE(colourAt(h.code(), 0, 9), tokenColour(Token::AttributeValue)); // "x"
    QCOMPARE(colourAt(h.code(), 0, 14), QColor()); // text: the box's own colour
    QCOMPARE(colourAt(h.code(), 1, 8), tokenColour(Token::JsKeyword)); // var

    // A text colour the user picks stays the colour of plain text.
    vantelle::platform::FontChoice choice;
    choice.font = h.code()->font();
    choice.color = QColor(10, 120, 10);
    // The answer has to be queued before the trigger, since the font dialog is replaced by this
    // queue.
    h.seam.fontAnswers.enqueue(choice);
    h.trigger("Set_Font");
    QCOMPARE(h.code()->palette().color(QPalette::Text), QColor(10, 120, 10));
    // The picked colour lives in the palette only. Were it written into the layout as a format,
    // this would return it instead of an invalid colour.
    QCOMPARE(colourAt(h.code(), 0, 14), QColor());
    QCOMPARE(colourAt(h.code(), 0, 0), tokenColour(Token::Tag));
}

void TestCodeBox::settingTurnsColouringOffAndIsRemembered()
{
    WindowHarness h; // its fixture holds the user's settings folder for both runs
    h.open();
    auto *item = h.window->findChild<QAction *>(u"Set_Highlight"_s);
    QVERIFY(item->isCheckable());
    QVERIFY(item->isChecked());
    h.code()->setPlainText(u"<p>x</p>"_s);
    QCOMPARE(colourAt(h.code(), 0, 0), tokenColour(Token::Tag));
    h.trigger("Set_Highlight");
    QVERIFY(!item->isChecked());
    // Switching off must clear the formats already set; the next check covers text that arrives
    // while colouring is off.
    QCOMPARE(colourAt(h.code(), 0, 0), QColor());
    h.code()->setPlainText(u"<p>y</p>"_s);
    QCOMPARE(colourAt(h.code(), 0, 0), QColor());
    // Destroys the window but not the harness, so the settings file outlives the first run and the
    // second open() reads it.
    h.window.reset();
    QVERIFY(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + u"/vantelle/vantelle.conf"_s));

    h.open(); // the next run starts with colouring off
    QVERIFY(!h.window->findChild<QAction *>(u"Set_Highlight"_s)->isChecked());
    h.code()->setPlainText(u"<p>x</p>"_s);
    // Gives late colouring a chance to run, so that the check for no colour does not pass merely
    // by looking too early.
    QCoreApplication::processEvents();
    QCOMPARE(colourAt(h.code(), 0, 0), QColor());
    h.trigger("Set_Highlight"); // and on again colours what is shown
    QTRY_COMPARE(colourAt(h.code(), 0, 0), tokenColour(Token::Tag));
    QVERIFY(vantelle::settings::UserSettings().syntaxColouring());
}

void TestCodeBox::bigTextColouredInSight()
{
    WindowHarness h;
    h.open();
    QString big;
    // Stops at the first size above MaxCharacters, the point where the highlighter gives up
    // colouring the whole document.
    while (big.size() <= vantelle::ui::CodeHighlighter::MaxCharacters)
        big += u"<div class=\"a\">text</div>\n"_s;
    h.code()->setPlainText(big);
    // Moves the text into the editor's document, whose blocks are examined from here on.
    h.code()->makeEditable();
    const auto *highlighter = h.code()->findChild<vantelle::ui::CodeHighlighter *>();
    QVERIFY(highlighter);
    QVERIFY(!highlighter->isColouring());
    // Only what is drawn is coloured.
    h.code()->viewport()->repaint();
    QCOMPARE(colourAt(h.code(), 0, 0), tokenColour(Token::Tag));
    // The text ends in a line break, so the last block may be empty. The checks use the one before
    // it, which starts with a tag.
    const int last = h.code()->document()->blockCount() - 1;
    QCOMPARE(colourAt(h.code(), last - 1, 0), QColor());
    h.code()->moveCursor(QTextCursor::End);
    h.code()->viewport()->repaint();
    QTRY_COMPARE(colourAt(h.code(), last - 1, 0), tokenColour(Token::Tag));

    // An opened comment at the top colours what is in sight below it (a block holds
    // several lines of a long text).
    h.code()->moveCursor(QTextCursor::Start);
    // No closing mark follows anywhere, so the rest of the text becomes comment. The first line
    // grows from 25 to 29 characters, the second then starts at 30, and position 40 lies ten
    // characters into it.
    QTest::keyClicks(h.code(), u"<!--"_s);
    h.code()->viewport()->repaint();
    QCOMPARE(colourAt(h.code(), 0, 40), tokenColour(Token::Comment));

    h.trigger("Set_Highlight");
    QCOMPARE(colourAt(h.code(), 0, 40), QColor());
    // The far block was coloured by an earlier paint and is out of sight now, so switching off has
    // to clear more than the visible blocks.
    QCOMPARE(colourAt(h.code(), last - 1, 0), QColor());
    h.trigger("Set_Highlight");
    h.code()->viewport()->repaint();
    QCOMPARE(colourAt(h.code(), 0, 40), tokenColour(Token::Comment));

    // Cut back below the limit, the highlighter colours all of it again.
    h.code()->setPlainText(big.left(1000));
    // The same highlighter object must survive setPlainText() and resume by itself. 1000
    // characters at 26 a line make 38 full lines, so block 20 exists and starts with a tag.
    QVERIFY(highlighter->isColouring());
    QTRY_COMPARE(colourAt(h.code(), 20, 0), tokenColour(Token::Tag));
}

void TestCodeBox::farBlocksColouredFromIdleTime()
{
    // A bare code box is enough here; no window or catalogue is involved.
    vantelle::ui::CodeBox box;
    box.resize(486, 367);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setPlainText(u"<b>x</b>\n"_s.repeated(20000));
    box.makeEditable();
    const int last = box.document()->blockCount() - 1;
    // Guards the premise: with fewer blocks than one paint may tokenize, the end would be coloured
    // at once and the next check would fail for the wrong reason.
    QVERIFY(last > vantelle::ui::LongTextColouring::MaxBlocksAtOnce);
    box.moveCursor(QTextCursor::End);
    box.viewport()->repaint();
    // Too far to tokenize in one paint: drawn plain, coloured once idle time gets there.
    QCOMPARE(colourAt(&box, last - 1, 0), QColor());
    QTRY_COMPARE(colourAt(&box, last - 1, 0), tokenColour(Token::Tag));
}

namespace {

// An effect of `lines` numbered lines, CR LF, written as row 0 of a one-effect catalogue.
QString writeLongEffect(WindowHarness &h, int lines)
{
    QString code;
    for (int n = 0; n < lines; ++n)
        code += u"<p class=\"line\">第 %1 行 &amp; 文字</p>\r\n"_s.arg(n);
    h.fx.writeText(u"system/jsp.vrn"_s, u"[Good]\nNumber=1\nGood001=0|a|0|\n"_s);
    h.fx.write(u"system/001.bos"_s, vantelle::big5::encode(code));
    // The file keeps CR LF, while the code box reports its text with LF alone, so callers get the
    // form they can compare with toPlainText().
    return code.replace(u"\r\n"_s, u"\n"_s);
}

qsizetype lineStart(const QString &text, int line)
{
    qsizetype at = 0;
    for (int n = 0; n < line; ++n)
        at = text.indexOf(u'\n', at) + 1;
    return at;
}

} // namespace

void TestCodeBox::longTextWaitsForTheFirstEdit()
{
    WindowHarness h;
    const QString expected = writeLongEffect(h, 4000);
    QVERIFY(expected.size() >= vantelle::ui::CodeBox::LongText);
    h.open();
    h.clickRow(0);
    vantelle::ui::CodeView *view = h.code()->readOnlyView();
    QVERIFY(view);
    QVERIFY(view->isVisible());
    // An empty QTextDocument counts one character, its final paragraph separator. The text is held
    // by the view alone, yet toPlainText() must still return it.
    QCOMPARE(h.code()->document()->characterCount(), 1);
    QCOMPARE(h.code()->toPlainText(), expected);
    QVERIFY(!view->lineFormats(0).isEmpty());
    // The box's font, colours and colouring setting reach the view.
    QFont font(u"DejaVu Sans Mono"_s);
    font.setPixelSize(15);
    h.code()->setFont(font);
    QCOMPARE(view->font(), font);
    QCOMPARE(view->palette().color(QPalette::Base), QColor(230, 230, 255));
    h.trigger("Set_Highlight");
    QVERIFY(view->lineFormats(0).isEmpty());
    h.trigger("Set_Highlight");
    QVERIFY(!view->lineFormats(0).isEmpty());

    // A click at the third line in sight of a view scrolled to line 500, then a key.
    view->verticalScrollBar()->setValue(500);
    // Measured after setFont(), since the new font changes the line height and with it the point
    // to click.
    const int lineHeight = view->fontMetrics().lineSpacing();
    const QPoint point(40, 2 * lineHeight + lineHeight / 2);
    const qsizetype caret = view->positionAt(point);
    QVERIFY(caret > lineStart(expected, 502));
    QVERIFY(caret < lineStart(expected, 503));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    // The view passes the focus to the code box, so the key below is sent to whatever widget
    // really has it.
    QCOMPARE(QApplication::focusWidget(), h.code());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);

    QVERIFY(!h.code()->readOnlyView());
    QVERIFY(!view->isVisible());
    // The editor's scroll bar, left undrawn under the view's, is drawn again.
    QVERIFY(h.code()->verticalScrollBar()->updatesEnabled());
    // Positions in the view and in the editor must agree one to one: the character lands exactly
    // where the view said the click was.
    QCOMPARE(h.code()->toPlainText(), QString(expected).insert(caret, u'z'));
    QCOMPARE(h.code()->textCursor().position(), caret + 1);
    // No jump: line 500 is still the top line.
    const qsizetype top = h.code()->cursorForPosition(QPoint(1, 1)).position();
    QVERIFY2(top >= lineStart(expected, 500) && top < lineStart(expected, 501),
        qPrintable(QString::number(top)));
}

void TestCodeBox::doubleClickInTheViewSelectsAWord()
{
    WindowHarness h;
    writeLongEffect(h, 4000);
    h.open();
    h.clickRow(0);
    vantelle::ui::CodeView *view = h.code()->readOnlyView();
    QVERIFY(view);
    const QPoint point(70, view->fontMetrics().lineSpacing() / 2 + 4);
    // Asked before the double click, which by itself hands the text over and takes the view away.
    const qsizetype at = view->positionAt(point);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
    QVERIFY(!h.code()->readOnlyView());
    // A second cursor works out the expected word from the position alone, leaving the editor's
    // own selection untouched. The check for an empty word keeps two empty selections from passing
    // as equal.
    QTextCursor word(h.code()->document());
    word.setPosition(int(at));
    word.select(QTextCursor::WordUnderCursor);
    QVERIFY(!word.selectedText().isEmpty());
    QCOMPARE(h.code()->textCursor().selectedText(), word.selectedText());
}

void TestCodeBox::viewDrawsAsTheEditor_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<bool>("colouring");
    const QString kerning = u"<p title=\"AVATAR\">WAVE To Ta Yo LTA AWAY</p> Vo fi ff\n"_s;
    const QString tabs = u"\t<div>\tx\t\ty</div>\n\t\t<b>\tzz</b>\n"_s;
    const QString cjk = u"<b title=\"時間\">時間 abc 特效</b>中文English混合&amp;文字\n"_s;
    const QString inWords = u"<a href=x>y</a><i>z</i>&lt;q&gt;<script>var a='時'+1;"
                            u"/re/g.test(a)</script><style>p{color:red}</style>\n"_s;
    // Both %1 are filled by the single arg(), giving two runs of 300 letters without a space,
    // which can only be wrapped inside a word.
    const QString wrapped = u"<div class=\"%1\">%1</div>\n"_s.arg(QString(300, u'w'));
    const QString comment = u"<!-- 註解 \n 仍是註解 --> after\r\n"_s;
    for (const bool colouring : { true, false }) {
        const char *const suffix = colouring ? "" : ", plain";
        QTest::addRow("kerning pairs%s", suffix) << kerning << colouring;
        QTest::addRow("tabs%s", suffix) << tabs << colouring;
        QTest::addRow("CJK and ASCII%s", suffix) << cjk << colouring;
        QTest::addRow("colours change inside words%s", suffix) << inWords << colouring;
        QTest::addRow("wrapped line%s", suffix) << wrapped << colouring;
        QTest::addRow("comment over lines%s", suffix) << comment << colouring;
        QTest::addRow("all mixed%s", suffix)
            << kerning + cjk + tabs + inWords + comment + wrapped << colouring;
    }
}

void TestCodeBox::viewDrawsAsTheEditor()
{
    // The hand-over to the editor must not be seen: the view draws what the editor does.
    QFETCH(QString, lines);
    QFETCH(bool, colouring);
    WindowHarness h;
    h.open();
    if (!colouring)
        h.trigger("Set_Highlight");
    QString text;
    // Repeats the sample until the code box treats it as long; a shorter text would go to the
    // editor and leave no view to compare.
    while (text.size() < vantelle::ui::CodeBox::LongText)
        text += lines;
    // A focused editor draws a text cursor, which would make the two pictures differ.
    h.code()->clearFocus();
    h.code()->setPlainText(text);
    vantelle::ui::CodeView *view = h.code()->readOnlyView();
    QVERIFY(view);
    QCOMPARE(!view->lineFormats(0).isEmpty(), colouring);
    // Twice, so that what the view keeps from one paint to the next is drawn as well.
    const QImage byView = view->viewport()->grab().toImage();
    QCOMPARE(view->viewport()->grab().toImage(), byView);
    // Hands over without a keystroke, so text and scroll position stay the same for the second
    // picture.
    h.code()->makeEditable();
    QVERIFY(!h.code()->readOnlyView());
    const QImage byEditor = h.code()->viewport()->grab().toImage();
    QCOMPARE(byView.size(), byEditor.size());
    QVERIFY(byView == byEditor);
}

void TestCodeBox::contextMenuWhereClicked_data()
{
    QTest::addColumn<bool>("longText");
    QTest::newRow("editor") << false;
    QTest::newRow("long text in the view") << true;
}

void TestCodeBox::contextMenuWhereClicked()
{
    QFETCH(bool, longText);
    WindowHarness h;
    writeLongEffect(h, longText ? 4000 : 10);
    h.open();
    h.clickRow(0);
    QCOMPARE(bool(h.code()->readOnlyView()), longText);
    QWidget *surface = longText ? h.code()->readOnlyView()->viewport() : h.code()->viewport();
    const QPoint pos(60, 50);
    // Sent straight to the surface under the mouse, with the local point and the matching screen
    // point, as a right click would deliver it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, surface->mapToGlobal(pos));
    QApplication::sendEvent(surface, &event);
    auto *menu = h.window->findChild<QMenu *>(u"PopupMenu_Code"_s);
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    // Whichever widget got the event, the menu must open at (60, 50) of the code box itself.
    QCOMPARE(menu->pos(), h.code()->mapToGlobal(pos));
    menu->hide();
    // Only an edit hands the text over.
    QCOMPARE(bool(h.code()->readOnlyView()), longText);
}

void TestCodeBox::clipboardHoldsPlainTextOnly_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("longText"); // long texts keep several lines in a block
    for (bool longText : { false, true }) {
        const char *size = longText ? " (long text)" : "";
        QTest::addRow("Copy effect%s", size) << u"SpeedButton_Copy"_s << longText;
        QTest::addRow("menu Copy%s", size) << u"Code_Copy"_s << longText;
        QTest::addRow("Ctrl+C%s", size) << u"Ctrl+C"_s << longText;
        QTest::addRow("menu Cut%s", size) << u"Code_Cut"_s << longText;
    }
}

void TestCodeBox::clipboardHoldsPlainTextOnly()
{
    QFETCH(QString, how);
    QFETCH(bool, longText);
    WindowHarness h;
    QString code = u"<b>粗體</b>\r\n<script>var a = 1;</script>\r\n"_s;
    if (longText)
        code = code.repeated(3000);
    h.fx.writeText(u"system/jsp.vrn"_s, u"[Good]\nNumber=1\nGood001=0|a|0|\n"_s);
    h.fx.write(u"system/001.bos"_s, vantelle::big5::encode(code));
    h.open();
    h.clickRow(0);
    const QString expected = QString(code).replace(u"\r\n"_s, u"\n"_s);
    QCOMPARE(h.code()->toPlainText(), expected);
    // Emptied first, so that text left by an earlier row cannot satisfy the checks.
    QGuiApplication::clipboard()->clear();
    h.code()->selectAll();
    // Two rows are a button and a key; any other value of `how` is the name of the menu action to
    // trigger.
    if (how == u"SpeedButton_Copy")
        h.click("SpeedButton_Copy");
    else if (how == u"Ctrl+C")
        QTest::keyClick(h.code(), Qt::Key_C, Qt::ControlModifier);
    else
        h.trigger(how.toLatin1().constData());
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    // Compares the whole list, so any additional format fails, not just HTML.
    QCOMPARE(data->formats(), QStringList { u"text/plain"_s });
    QVERIFY(!data->hasHtml());
    QCOMPARE(data->text(), expected);
}

void TestCodeBox::previewWritesTheSameBytes_data()
{
    QTest::addColumn<int>("repeat");
    QTest::addColumn<bool>("edited"); // a key pressed and taken back
    QTest::newRow("short") << 1 << false;
    QTest::newRow("long, in the view") << 2000 << false;
    QTest::newRow("long, handed over") << 2000 << true;
}

void TestCodeBox::previewWritesTheSameBytes()
{
    QFETCH(int, repeat);
    QFETCH(bool, edited);
    WindowHarness h;
    const QByteArray bytes = vantelle::big5::encode(
        u"<style>p { color: red }</style>\r\n<p>段落 空格</p>\r\n\r\n"_s.repeated(repeat));
    h.fx.writeText(u"system/jsp.vrn"_s, u"[Good]\nNumber=1\nGood001=0|a|0|\n"_s);
    h.fx.write(u"system/001.bos"_s, bytes);
    h.open();
    h.clickRow(0);
    QCoreApplication::processEvents();
    // Only the short text is in the document at this point; a long one is still in the view, and
    // block 0 would be empty.
    if (repeat == 1)
        QCOMPARE(colourAt(h.code(), 0, 0), tokenColour(Token::Tag));
    if (edited) {
        // Typing and deleting one character restores the text but forces the hand-over, so the
        // preview is then written from the editor.
        QTest::keyClick(h.code(), Qt::Key_X);
        QTest::keyClick(h.code(), Qt::Key_Backspace);
        QVERIFY(!h.code()->readOnlyView());
    }
    h.click("SpeedButton_Preview");
    // Apart from the charset line put in front, the file must match the effect byte for byte,
    // including the CR LF ends that the editor holds as LF.
    QCOMPARE(h.fx.read(u"images/example.htm"_s), "<meta charset=\"big5\">\r\n" + bytes);
}

// Written out instead of QTEST_MAIN because the variable must be set before the application exists
// and before init() stores a setting. The folder is declared first and so is removed last, after
// the test and the application are gone.
int main(int argc, char **argv)
{
    // Settings go to a folder of the test's own, never to the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    TestCodeBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_codebox.moc"
