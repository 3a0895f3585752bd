// The effect list's own row drawing looks exactly as the style's item drawing: each row
// state is grabbed from a list drawn both ways and compared pixel for pixel, also when
// drawn again from the pictures the delegate keeps, and after a change of colours or face.
#include <QListView>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QtTest>

#include "firstdifference.h"
#include "ui/designfont.h"
#include "ui/effectdelegate.h"
#include "ui/skinpictures.h"

using namespace Qt::StringLiterals;

// Both tests grab the same list several times and rely on the order of the grabs: how often the
// delegate has drawn a row decides whether it may hold a picture of it. One test compares those
// grabs with the style's drawing, the other pins down when the first picture appears.
class TestEffectDelegate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsAsTheStyle_data();
    void drawsAsTheStyle();
    void keepsARowFromItsSecondDrawing();
};

namespace {

// CurrentFocused is a row that is current but not selected; Selected and SelectedFocused select it
// in the same way and differ only in whether the test gives the list focus.
enum class RowState { Plain, Selected, CurrentFocused, SelectedFocused };
enum class Change { None, Palette, Font };

// A list set up as the main window's: design face, 16-pixel icons, no frame, the
// selection kept when the list loses focus.
struct List
{
    // Declared before the view so that it is destroyed after it: the view holds only a pointer to
    // the model.
    QStandardItemModel model;
    QListView view;

    // Row 2 carries the full caption and is the row the tests put into a state. The others get its
    // first one to six characters, so row 5 has six, row 6 has one, and rows 0 and 6 look alike.
    List(const QString &caption, bool icon, int width)
    {
        view.setFont(vantelle::ui::mingFont(12));
        view.setFrameShape(QFrame::NoFrame);
        view.setUniformItemSizes(true);
        view.setSelectionMode(QAbstractItemView::SingleSelection);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setIconSize(QSize(16, 16));
        QPalette pal = view.palette();
        for (auto role : { QPalette::Highlight, QPalette::HighlightedText })
            pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
        view.setPalette(pal);
        const QIcon pictures[]
            = { vantelle::ui::skinIcon(vantelle::ui::SkinPicture::ListPlainEffect),
                  vantelle::ui::skinIcon(vantelle::ui::SkinPicture::ListWizardEffect) };
        for (int row = 0; row < 30; ++row) {
            auto *item = new QStandardItem(row == 2 ? caption : caption.left(1 + row % 6));
            // Every third row from row 0 takes the wizard picture, so row 2 shows the plain one
            // and both kinds are in each grab.
            if (icon)
                item->setIcon(pictures[row % 3 == 0 ? 1 : 0]);
            model.appendRow(item);
        }
        view.setModel(&model);
        view.resize(width, 350);
    }

    QImage grab() { return view.viewport()->grab().toImage(); }
};

void apply(Change change, QListView &view)
{
    switch (change) {
    case Change::None:
        break;
    case Change::Palette: {
        // Starts from the view's own palette, so the inactive highlight colours set in the
        // constructor stay as they were.
        QPalette pal = view.palette();
        pal.setColor(QPalette::Base, QColor(230, 230, 255));
        pal.setColor(QPalette::Text, QColor(171, 84, 84));
        view.setPalette(pal);
        break;
    }
    case Change::Font:
        view.setFont(vantelle::ui::mingFont(16));
        break;
    }
}

} // namespace

void TestEffectDelegate::drawsAsTheStyle_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<RowState>("state");
    QTest::addColumn<int>("width");
    QTest::addColumn<Change>("change");

    const QString name = u"數位時鐘（十二小時制）"_s;
    const QString longName = u"世界時間跑馬燈彩虹文字滑鼠跟隨星星雪花飄落視窗標題欄"_s;
    const std::pair<const char *, RowState> states[] = {
        { "plain", RowState::Plain },
        { "selected", RowState::Selected },
        { "current, focused", RowState::CurrentFocused },
        { "selected, focused", RowState::SelectedFocused },
    };
    // Four states, with and without icon, times six cases give 48 rows; the tail keeps their tags
    // distinct.
    for (auto [stateName, state] : states) {
        for (bool icon : { true, false }) {
            const QByteArray tail = QByteArray(", ") + stateName + (icon ? ", icon" : ", no icon");
            QTest::newRow(QByteArray("name" + tail).constData())
                << name << icon << state << 185 << Change::None;
            QTest::newRow(QByteArray("long name, elided" + tail).constData())
                << longName << icon << state << 185 << Change::None;
            QTest::newRow(QByteArray("Latin name" + tail).constData())
                << u"Clock gjpqy 12:00"_s << icon << state << 185 << Change::None;
            QTest::newRow(QByteArray("narrow list" + tail).constData())
                << name << icon << state << 60 << Change::None;
            QTest::newRow(QByteArray("name, then other colours" + tail).constData())
                << name << icon << state << 185 << Change::Palette;
            QTest::newRow(QByteArray("Latin name, then a larger face" + tail).constData())
                << u"Clock gjpqy 12:00"_s << icon << state << 185 << Change::Font;
        }
    }
}

void TestEffectDelegate::drawsAsTheStyle()
{
    QFETCH(QString, caption);
    QFETCH(bool, icon);
    QFETCH(RowState, state);
    QFETCH(int, width);
    QFETCH(Change, change);

    List list(caption, icon, width);
    list.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list.view));
    // Focus has to be in place before the first grab, since the style's picture is the reference
    // for every later one.
    if (state == RowState::CurrentFocused || state == RowState::SelectedFocused) {
        list.view.activateWindow();
        list.view.setFocus();
        QTRY_VERIFY(list.view.hasFocus());
    }
    const QModelIndex row = list.model.index(2, 0);
    // NoUpdate moves the current index and leaves the selection empty; ClearAndSelect also selects
    // the row.
    const auto command = state == RowState::CurrentFocused ? QItemSelectionModel::NoUpdate
                                                           : QItemSelectionModel::ClearAndSelect;
    if (state != RowState::Plain)
        list.view.selectionModel()->setCurrentIndex(row, command);

    // Taken while the view still has its default delegate, so this is the style's own drawing.
    const QImage byStyle = list.grab();
    // setItemDelegate takes no ownership; the view as parent deletes the delegate.
    auto *delegate = new vantelle::ui::EffectDelegate(&list.view);
    list.view.setItemDelegate(delegate);
    const QImage byDelegate = list.grab();
    QString difference = firstDifference(byDelegate, byStyle, u"rows"_s);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // Plain rows drawn a second time are kept as pictures; drawn again, they come from them.
    const QImage again = list.grab();
    difference = firstDifference(again, byStyle, u"rows"_s);
    QVERIFY2(difference.isEmpty(), qPrintable(u"drawn again: "_s + difference));
    if (state == RowState::Plain)
        QVERIFY(delegate->keptRows() > 0);
    const QImage fromPictures = list.grab();
    difference = firstDifference(fromPictures, byStyle, u"rows"_s);
    QVERIFY2(difference.isEmpty(), qPrintable(u"drawn from the pictures: "_s + difference));

    if (change == Change::None)
        return;
    // The delegate holds pictures from the grabs above by now, so one reused in the old colours or
    // face would show up in the next grab.
    apply(change, list.view);
    const QImage changedByDelegate = list.grab();
    list.view.setItemDelegate(new QStyledItemDelegate(&list.view));
    const QImage changedByStyle = list.grab();
    // Without a visible change the comparison below would pass even with outdated pictures.
    QVERIFY(changedByStyle != byStyle);
    difference = firstDifference(changedByDelegate, changedByStyle, u"rows"_s);
    QVERIFY2(difference.isEmpty(), qPrintable(u"after the change: "_s + difference));
}

// A list painted once, as the window's first paint, keeps no pictures of its rows.
void TestEffectDelegate::keepsARowFromItsSecondDrawing()
{
    List list(u"數位時鐘"_s, true, 185);
    // Gives every row its own text. With the constructor's captions, rows 0 and 6 would both read
    // 數 with the same icon, so a single paint would draw the same content twice.
    for (int row = 0; row < list.model.rowCount(); ++row)
        list.model.item(row)->setText(u"第%1個特效"_s.arg(row + 1));
    list.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list.view));
    auto *delegate = new vantelle::ui::EffectDelegate(&list.view);
    list.view.setItemDelegate(delegate);

    // No events are handled between setting the delegate and this grab, so it is the delegate's
    // first drawing; the paint on showing the window went through the default one.
    const QImage once = list.grab();
    QCOMPARE(delegate->keptRows(), 0);
    const QImage twice = list.grab();
    QVERIFY(delegate->keptRows() > 0);
    // The third grab equals the second and the second equals the first, so all three are the same
    // picture.
    QCOMPARE(list.grab(), twice);
    QCOMPARE(twice, once);
}

QTEST_MAIN(TestEffectDelegate)
#include "tst_effectdelegate.moc"
