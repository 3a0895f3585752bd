// A scroll bar drawn through ScrollBarPictures looks exactly as the style draws it: grabbed
// the first time (drawn by the style), the second (drawn into the kept picture) and the
// third (copied from it), each compared pixel for pixel with the style's own drawing.
#include <QScrollBar>
#include <QStyleFactory>
#include <QtTest>

#include "firstdifference.h"
#include "ui/scrollbarpictures.h"

using namespace Qt::StringLiterals;
using vantelle::ui::ScrollBarPictures;

class TestScrollBarPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsAsTheStyle_data();
    void drawsAsTheStyle();
};

void TestScrollBarPictures::drawsAsTheStyle_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("enabled");

    // The effect list's: 10,000 rows at the top, 100 rows half way, the last of 1,000.
    QTest::newRow("long list, top") << Qt::Vertical << QSize(16, 450) << 9980 << 0 << true;
    QTest::newRow("short list, middle") << Qt::Vertical << QSize(16, 450) << 80 << 40 << true;
    QTest::newRow("list, bottom") << Qt::Vertical << QSize(16, 450) << 980 << 980 << true;
    QTest::newRow("odd height") << Qt::Vertical << QSize(17, 333) << 500 << 123 << true;
    QTest::newRow("disabled") << Qt::Vertical << QSize(16, 450) << 9980 << 0 << false;
    QTest::newRow("horizontal") << Qt::Horizontal << QSize(450, 16) << 300 << 150 << true;
}

void TestScrollBarPictures::drawsAsTheStyle()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(QSize, size);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(bool, enabled);

    QScrollBar bar(orientation);
    bar.setRange(0, maximum);
    bar.setPageStep(20);
    bar.setValue(value);
    bar.setEnabled(enabled);
    bar.resize(size);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QImage byStyle = bar.grab().toImage();

    auto *pictures = new ScrollBarPictures(QStyleFactory::create(QApplication::style()->name()));
    pictures->setParent(&bar);
    bar.setStyle(pictures);
    const char *const passes[]
        = { "drawn by the style", "drawn into a picture", "copied from the picture" };
    for (const char *pass : passes) {
        const QString difference = firstDifference(bar.grab().toImage(), byStyle, u"bars"_s);
        QVERIFY2(difference.isEmpty(), qPrintable(QLatin1String(pass) + u": "_s + difference));
    }
    QCOMPARE(pictures->keptPictures(), 1);

    // Another state is another picture, drawn first by the style.
    bar.setValue(value == 0 ? maximum / 2 : 0);
    const QImage moved = bar.grab().toImage();
    QVERIFY(moved != byStyle);
    QCOMPARE(pictures->keptPictures(), 1);
}

QTEST_MAIN(TestScrollBarPictures)
#include "tst_scrollbarpictures.moc"
