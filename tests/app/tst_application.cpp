// The application's exception display: an exception that leaves an event handler is
// shown in a message box and the event loop goes on.
#include <QtTest>

#include <stdexcept>

#include "app/application.h"
#include "app/startup.h"
#include "fakeseam.h"

using namespace Qt::StringLiterals;

namespace {

class Thrower : public QObject
{
public:
    int handled = 0;

protected:
    void customEvent(QEvent *event) override
    {
        ++handled;
        if (event->type() == QEvent::Type(QEvent::User + 1))
            throw std::runtime_error("the handler failed");
        if (event->type() == QEvent::Type(QEvent::User + 2))
            throw 42;
    }
};

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

public:
    explicit TestApplication(vantelle::app::Application &app)
        : m_app(app)
    {
    }

private Q_SLOTS:
    // Before any other case: what start-up looks up leaves Qt's texts unread.
    void startUpLooksUpNoQtText()
    {
        QVERIFY(!qtTextsMapped());
        QCOMPARE(QCoreApplication::translate("Form_Main", "複製特效"), u"複製特效"_s);
        QCOMPARE(QCoreApplication::translate("Form_About", "確定"), u"確定"_s);
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QVERIFY(!qtTextsMapped());
    }
    // Every answer is the one Qt's file gives (a source without a text in it stays as it
    // is), whether the file had to be read for it or not.
    void qtTextsAreAsTheFileHasThem_data()
    {
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Qt's button") << "QPlatformTheme"_ba
                                     << "Cancel"_ba << u"取消"_s;
        QTest::newRow("layout direction") << "QGuiApplication"_ba
                                          << "QT_LAYOUT_DIRECTION"_ba << u"QT_LAYOUT_DIRECTION"_s;
        QTest::newRow("form's text") << "Form_Main"_ba
                                     << "複製特效"_ba << u"複製特效"_s;
    }
    void qtTextsAreAsTheFileHasThem()
    {
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        QFETCH(QString, shown);
        QTranslator file;
        QVERIFY(file.load(QLocale(QLocale::Chinese, QLocale::Taiwan), u"qtbase"_s, u"_"_s,
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        const QString inFile = file.translate(context.constData(), source.constData());
        QCOMPARE(inFile.isEmpty() ? QString::fromUtf8(source) : inFile, shown);
        QCOMPARE(QCoreApplication::translate(context.constData(), source.constData()), shown);
    }
    void exceptionsAreShownAndTheLoopGoesOn_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("std::exception") << QEvent::User + 1 << u"the handler failed"_s;
        QTest::newRow("anything else") << QEvent::User + 2 << QString();
    }
    void exceptionsAreShownAndTheLoopGoesOn()
    {
        QFETCH(int, type);
        QFETCH(QString, message);
        FakeSeam seam;
        m_app.setSeam(&seam);
        Thrower target;
        QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(type)));
        QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User)));
        QTRY_COMPARE(target.handled, 2); // the event after the failing one still arrives
        QCOMPARE(seam.messages.size(), 1);
        QCOMPARE(seam.messages[0].text, message);
        QCOMPARE(seam.messages[0].caption, QStringLiteral("Vantellev" VANTELLE_VERSION));
        QCOMPARE(seam.messages[0].style, ErrorBox);
        m_app.setSeam(nullptr);
    }
    void startUpConfiguresTitleAndIcon()
    {
        QCOMPARE(QApplication::applicationName(), u"Vantelle"_s);
        // No display name of its own: the platform would append it to every window caption.
        QCOMPARE(QApplication::applicationDisplayName(), QApplication::applicationName());
        QVERIFY(!QApplication::windowIcon().pixmap(32).isNull()); // the skin's icon is linked in
    }
    void fontsAreSubstituted()
    {
        // The design's faces resolve to the installed look-alikes.
        QCOMPARE(QFontInfo(QFont(u"細明體"_s)).family(), u"AR PL UMing TW"_s);
        QCOMPARE(QFontInfo(QFont(u"MS Sans Serif"_s)).family(), u"DejaVu Sans"_s);
    }

private:
    static bool qtTextsMapped()
    {
        QFile maps(u"/proc/self/maps"_s);
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("qtbase_zh_TW.qm");
    }

    vantelle::app::Application &m_app;
};

int main(int argc, char *argv[])
{
    vantelle::app::Application app(argc, argv);
    FakeSeam seam;
    vantelle::app::configureApplication(app, seam);
    app.setSeam(nullptr); // each case installs the seam it reads
    TestApplication test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
