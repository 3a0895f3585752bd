// The effect list's scroll bar after a category loads: shown for exactly the row counts the
// list itself shows it for, with the same range, positions and pixels, and already in place
// when the list lays the new rows out.
#include <QListView>
#include <QScrollBar>
#include <QtTest>

#include "windowharness.h"

using namespace Qt::StringLiterals;

class TestListScrollBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void asTheListDecides_data();
    void asTheListDecides();
};

namespace {

// Row counts relative to the rows the list shows without scrolling.
enum class Rows { None, One, FitLessOne, Fit, FitAndOne, Many };

struct ListState
{
    bool shown = false;
    int maximum = 0;
    int pageStep = 0;
    int viewportWidth = 0;
    int bottomValue = 0;
    QRect lastRow;
    QImage pixels;

    bool operator==(const ListState &) const = default;
};

char *toString(const ListState &s)
{
    return qstrdup(QStringLiteral("shown %1 max %2 page %3 viewport %4 bottom %5 last row %6,%7")
                       .arg(s.shown)
                       .arg(s.maximum)
                       .arg(s.pageStep)
                       .arg(s.viewportWidth)
                       .arg(s.bottomValue)
                       .arg(s.lastRow.y())
                       .arg(s.lastRow.height())
                       .toUtf8());
}

QString index(int timeRows)
{
    QString text = u"[Good]\nNumber=2\nGood001=0|首頁時鐘|0|\nGood002=0|數位時鐘|0|\n"_s;
    for (int n = 0; n < 600; n += 300) {
        const QString section = n ? u"Time"_s : u"Mouse"_s;
        const int count = n ? timeRows : 300;
        text += u"["_s + section + u"]\nNumber="_s + QString::number(count) + u"\n"_s;
        for (int row = 1; row <= count; ++row)
            text += section + QString::number(row).rightJustified(3, u'0') + u"=0|倒數計時"_s
                + QString::number(row) + u"|0|\n"_s;
    }
    return text;
}

// Drawn state first, then scrolled to the end and back; the list is left as found.
ListState stateOf(QListView *list)
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ListState s;
    QScrollBar *bar = list->verticalScrollBar();
    s.shown = bar->isVisible();
    s.maximum = bar->maximum();
    s.pageStep = bar->pageStep();
    s.viewportWidth = list->viewport()->width();
    s.pixels = list->grab().toImage();
    list->scrollToBottom();
    s.bottomValue = bar->value();
    const int rows = list->model()->rowCount();
    s.lastRow = rows ? list->visualRect(list->model()->index(rows - 1, 0)) : QRect();
    list->scrollToTop();
    return s;
}

} // namespace

void TestListScrollBar::asTheListDecides_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("exactHeight");
    const std::pair<const char *, Rows> counts[] = {
        { "no rows", Rows::None },
        { "one row", Rows::One },
        { "one row short of filling", Rows::FitLessOne },
        { "exactly filling", Rows::Fit },
        { "one row more than filling", Rows::FitAndOne },
        { "many rows", Rows::Many },
    };
    for (auto [name, rows] : counts) {
        for (bool exact : { false, true }) {
            const char *height = exact ? "whole rows high" : "part row left";
            QTest::addRow("%s, from a short list, %s", name, height)
                << rows << u"ToolButton_Good"_s << exact;
            QTest::addRow("%s, from a scrolled list, %s", name, height)
                << rows << u"ToolButton_Mouse"_s << exact;
        }
    }
}

void TestListScrollBar::asTheListDecides()
{
    QFETCH(Rows, rows);
    QFETCH(QString, from);
    QFETCH(bool, exactHeight);

    WindowHarness h;
    h.fx.writeText(u"system/jsp.vrn"_s, index(0));
    h.open();
    auto *list = qobject_cast<QListView *>(h.list());
    QVERIFY(list);
    QCOMPARE(h.rowCount(), 2);
    const int pitch = list->sizeHintForRow(0);
    const int fit = list->viewport()->height() / pitch;
    QVERIFY(fit > 2);
    if (exactHeight) {
        // The rows that fit then fill the viewport to its last pixel.
        list->setFixedHeight(fit * pitch + list->height() - list->viewport()->height());
        QCoreApplication::processEvents();
        QCOMPARE(list->viewport()->height(), fit * pitch);
    } else {
        QVERIFY(list->viewport()->height() % pitch != 0);
    }
    const int count = rows == Rows::None ? 0
        : rows == Rows::One              ? 1
        : rows == Rows::FitLessOne       ? fit - 1
        : rows == Rows::Fit              ? fit
        : rows == Rows::FitAndOne        ? fit + 1
                                         : 250;
    h.fx.writeText(u"system/jsp.vrn"_s, index(count));

    h.click(from.toLatin1().constData());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(list->verticalScrollBar()->isVisible(), from == u"ToolButton_Mouse"_s);

    h.click("ToolButton_Time");
    QCOMPARE(h.rowCount(), count);
    // In place before the list lays the rows out, when they will need it.
    const bool shownAtOnce = list->verticalScrollBar()->isVisibleTo(list);
    const ListState loaded = stateOf(list);
    if (loaded.shown)
        QVERIFY(shownAtOnce);

    // The list's own decision over the same rows.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->doItemsLayout();
    const ListState own = stateOf(list);
    QCOMPARE(loaded, own);
    QCOMPARE(own.shown, count > fit);
}

QTEST_MAIN(TestListScrollBar)
#include "tst_listscrollbar.moc"
