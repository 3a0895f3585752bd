// The effect list's own row drawing looks exactly as the style's item drawing: each row
// state is grabbed from a list drawn both ways and compared pixel for pixel.
#include <QListView>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QtTest>

#include "ui/designfont.h"
#include "ui/effectdelegate.h"
#include "ui/skinpictures.h"

using namespace Qt::StringLiterals;

class TestEffectDelegate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsAsTheStyle_data();
    void drawsAsTheStyle();
};

namespace {

enum class RowState { Plain, Selected, CurrentFocused, SelectedFocused };

// A list set up as the main window's: design face, 16-pixel icons, no frame, the
// selection kept when the list loses focus.
struct List
{
    QStandardItemModel model;
    QListView view;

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
            if (icon)
                item->setIcon(pictures[row % 3 == 0 ? 1 : 0]);
            model.appendRow(item);
        }
        view.setModel(&model);
        view.resize(width, 350);
    }

    QImage grab() { return view.viewport()->grab().toImage(); }
};

} // namespace

void TestEffectDelegate::drawsAsTheStyle_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<RowState>("state");
    QTest::addColumn<int>("width");

    const QString name = u"數位時鐘（十二小時制）"_s;
    const QString longName = u"世界時間跑馬燈彩虹文字滑鼠跟隨星星雪花飄落視窗標題欄"_s;
    const std::pair<const char *, RowState> states[] = {
        { "plain", RowState::Plain },
        { "selected", RowState::Selected },
        { "current, focused", RowState::CurrentFocused },
        { "selected, focused", RowState::SelectedFocused },
    };
    for (auto [stateName, state] : states) {
        for (bool icon : { true, false }) {
            const QByteArray tail = QByteArray(", ") + stateName + (icon ? ", icon" : ", no icon");
            QTest::newRow(QByteArray("name" + tail).constData()) << name << icon << state << 185;
            QTest::newRow(QByteArray("long name, elided" + tail).constData())
                << longName << icon << state << 185;
            QTest::newRow(QByteArray("Latin name" + tail).constData())
                << u"Clock gjpqy 12:00"_s << icon << state << 185;
            QTest::newRow(QByteArray("narrow list" + tail).constData())
                << name << icon << state << 60;
        }
    }
}

void TestEffectDelegate::drawsAsTheStyle()
{
    QFETCH(QString, caption);
    QFETCH(bool, icon);
    QFETCH(RowState, state);
    QFETCH(int, width);

    List list(caption, icon, width);
    list.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list.view));
    if (state == RowState::CurrentFocused || state == RowState::SelectedFocused) {
        list.view.activateWindow();
        list.view.setFocus();
        QTRY_VERIFY(list.view.hasFocus());
    }
    const QModelIndex row = list.model.index(2, 0);
    const auto command = state == RowState::CurrentFocused ? QItemSelectionModel::NoUpdate
                                                           : QItemSelectionModel::ClearAndSelect;
    if (state != RowState::Plain)
        list.view.selectionModel()->setCurrentIndex(row, command);

    const QImage byStyle = list.grab();
    list.view.setItemDelegate(new vantelle::ui::EffectDelegate(&list.view));
    const QImage byDelegate = list.grab();

    QCOMPARE(byDelegate.size(), byStyle.size());
    for (int y = 0; y < byStyle.height(); ++y) {
        for (int x = 0; x < byStyle.width(); ++x) {
            if (byDelegate.pixel(x, y) != byStyle.pixel(x, y))
                QFAIL(qPrintable(u"the rows differ first at (%1, %2)"_s.arg(x).arg(y)));
        }
    }
}

QTEST_MAIN(TestEffectDelegate)
#include "tst_effectdelegate.moc"
