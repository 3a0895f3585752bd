// The start-up thread's session bus: with no bus to be had and none to be started, an
// address that libdbus refuses at once stands in for the time of the attempt, and the
// environment is given back as it was; otherwise the environment is left alone.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/startupwarmup.h"

namespace {

const char BusAddress[] = "DBUS_SESSION_BUS_ADDRESS";

// Puts the variables back as they were before the test row.
class SavedEnvironment
{
public:
    SavedEnvironment()
    {
        for (const char *name : { BusAddress, "PATH", "XDG_RUNTIME_DIR" })
            m_saved.append({ name, qEnvironmentVariableIsSet(name), qgetenv(name) });
    }
    ~SavedEnvironment()
    {
        for (const Saved &s : m_saved) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }
    SavedEnvironment(const SavedEnvironment &) = delete;
    SavedEnvironment &operator=(const SavedEnvironment &) = delete;

private:
    struct Saved
    {
        const char *name;
        bool set;
        QByteArray value;
    };
    QList<Saved> m_saved;
};

// The variable as the test sees it: its value, or "(unset)".
QByteArray busAddress()
{
    return qEnvironmentVariableIsSet(BusAddress) ? qgetenv(BusAddress) : QByteArray("(unset)");
}

} // namespace

class TestStartupWarmUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void busAddress_data();
    void busAddress();
};

void TestStartupWarmUp::busAddress_data()
{
    QTest::addColumn<QByteArray>("given"); // "(unset)": not in the environment
    QTest::addColumn<bool>("busSocket"); // $XDG_RUNTIME_DIR/bus is there
    QTest::addColumn<bool>("launcher"); // an executable dbus-launch is on PATH
    QTest::addColumn<QByteArray>("during");

    QTest::newRow("nothing to reach")
        << QByteArray("(unset)") << false << false << QByteArray("disabled:");
    QTest::newRow("address given") << QByteArray("unix:path=/nonexistent/bus") << false << false
                                   << QByteArray("unix:path=/nonexistent/bus");
    QTest::newRow("user bus socket")
        << QByteArray("(unset)") << true << false << QByteArray("(unset)");
    QTest::newRow("dbus-launch on PATH")
        << QByteArray("(unset)") << false << true << QByteArray("(unset)");
}

void TestStartupWarmUp::busAddress()
{
    QFETCH(QByteArray, given);
    QFETCH(bool, busSocket);
    QFETCH(bool, launcher);
    QFETCH(QByteArray, during);
    for (const char *installed : { "/usr/bin/dbus-launch", "/bin/dbus-launch" }) {
        if (QFileInfo(QString::fromLatin1(installed)).isExecutable())
            QSKIP("dbus-launch is installed here: a bus can always be started");
    }

    const SavedEnvironment saved;
    QTemporaryDir runtime;
    QTemporaryDir bin;
    QVERIFY(runtime.isValid() && bin.isValid());
    if (busSocket) {
        QFile bus(runtime.filePath(QStringLiteral("bus")));
        QVERIFY(bus.open(QIODevice::WriteOnly));
    }
    if (launcher) {
        QFile tool(bin.filePath(QStringLiteral("dbus-launch")));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\nexit 1\n");
        tool.close();
        QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qputenv("PATH", QFile::encodeName(bin.path()));
    if (given == "(unset)")
        qunsetenv(BusAddress);
    else
        qputenv(BusAddress, given);

    vantelle::app::StartupWarmUp warmUp;
    QCOMPARE(::busAddress(), during);
    warmUp.applicationBuilt();
    warmUp.restoreEnvironment();
    QCOMPARE(::busAddress(), given);
    warmUp.finish();
    QCOMPARE(::busAddress(), given);
}

QTEST_MAIN(TestStartupWarmUp)
#include "tst_startupwarmup.moc"
