/*
 * Loads the built plugin library with dlopen, drives it through its two exported functions and
 * checks that no trace of it stays in the process. Before each test, init() makes a new catalogue
 * with two effects and puts a copy of the library in its system folder. The tests open that copy
 * through LoadedBox and keep one order: show, close, then release, because the box's objects need
 * the library's code until they are destroyed.
 */
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <dlfcn.h>

#include "catalogue.h"
#include "librarymapped.h"
#include "personalstore.h"
#include "vantelle_plugin.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The library as the host loads it: from <catalogue>/system/, by its full path.
class LoadedBox
{
public:
    explicit LoadedBox(const QString &path)
        : m_handle(dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL))
    {
        // After a failed load both function pointers stay null, and loaded() is how a test finds
        // out.
        if (!m_handle)
            return;
        show = reinterpret_cast<VantelleShowFormProc>(dlsym(m_handle, "ShowForm"));
        close = reinterpret_cast<VantelleCloseFormProc>(dlsym(m_handle, "CloseForm"));
    }
    ~LoadedBox() { release(); }
    // Gives back dlclose's result so that a test can check it. The handle is cleared, so the
    // destructor's second call closes nothing and returns 0.
    int release()
    {
        const int result = m_handle ? dlclose(m_handle) : 0;
        m_handle = nullptr;
        return result;
    }
    bool loaded() const { return m_handle != nullptr; }

    VantelleShowFormProc show = nullptr;
    VantelleCloseFormProc close = nullptr;

private:
    void *m_handle = nullptr;
};

} // namespace

class TestPersonalPlugin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void showsTheCatalogueItLivesInAndUnloads();
    void survivesThePanelGoingFirst();

private:
    std::unique_ptr<Catalogue> m_catalogue;
    QString m_library;
};

void TestPersonalPlugin::init()
{
    m_catalogue = std::make_unique<Catalogue>();
    vantelle::personalbox::PersonalStore store(m_catalogue->exeDir());
    store.load();
    QVERIFY(store.add(u"跑馬燈"_s, u"a"_s).ok);
    QVERIFY(store.add(u"Clock"_s, u"b"_s).ok);
    m_library = m_catalogue->path(u"system/personaladd.vrn"_s);
    QVERIFY(QFile::copy(QStringLiteral(PERSONALBOX_PLUGIN_FILE), m_library));
}

void TestPersonalPlugin::showsTheCatalogueItLivesInAndUnloads()
{
    QWidget panel;
    panel.resize(486, 367);
    panel.show();
    // One panel serves all twenty rounds, so anything a round leaves behind would show up in the
    // next.
    for (int cycle = 0; cycle < 20; ++cycle) {
        LoadedBox box(m_library);
        QVERIFY2(box.loaded(), dlerror());
        QVERIFY(box.show && box.close);
        QVERIFY(libraryMapped(m_library));
        box.show(&panel);

        auto *list = panel.findChild<QListWidget *>(u"ListWidget_Effects"_s);
        QVERIFY(list);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), u"跑馬燈"_s);
        QCOMPARE(panel.findChild<QWidget *>(u"PersonalBoxForm"_s)->geometry(), panel.rect());
        QTest::mouseClick(panel.findChild<QPushButton *>(u"PushButton_New"_s), Qt::LeftButton);
        panel.resize(500 + cycle, 380);
        QCoreApplication::processEvents();

        box.close();
        // An object left in the panel would have its destructor in code that the next step unmaps.
        QVERIFY(panel.findChildren<QObject *>().isEmpty());
        QCOMPARE(box.release(), 0);
        QVERIFY2(!libraryMapped(m_library), "the library stayed mapped after dlclose");
        // An event still queued for the box would be delivered here, with its code already gone.
        QCoreApplication::processEvents();
    }
}

void TestPersonalPlugin::survivesThePanelGoingFirst()
{
    LoadedBox box(m_library);
    QVERIFY2(box.loaded(), dlerror());
    auto *panel = new QWidget;
    box.show(panel);
    QVERIFY(panel->findChild<QWidget *>(u"PersonalBoxForm"_s));
    // The box is a child of the panel and is deleted with it, so the close that follows must not
    // touch the box again.
    delete panel;
    box.close();
    box.show(nullptr); // nothing to show in; nothing happens
    box.close();
    QCOMPARE(box.release(), 0);
    QVERIFY(!libraryMapped(m_library));
}

QTEST_MAIN(TestPersonalPlugin)
#include "tst_personalplugin.moc"
