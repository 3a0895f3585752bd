/*
 * Runs a helper process and talks to it over its standard input and output in length-framed
 * messages. open() starts the process and fetches the file's details; read() and objectPaths()
 * then send one request each through exchange(), which blocks until the reply is complete or the
 * deadline passes. Errors in that traffic meet in fail(), which records the first cause, drops the
 * process and closes the client until the next open().
 */
#include "chmclient.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace vantelle::help {

ChmClient::ChmClient(QString helperPath, QObject *parent)
    : QObject(parent)
    , m_helperPath(std::move(helperPath))
{
}

ChmClient::~ChmClient()
{
    stopHelper();
}

QString ChmClient::defaultHelperPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/vantelle-chm");
}

// State from an earlier file is cleared first, so a client that failed can be opened again and can
// emit failed() again.
ChmClient::Opened ChmClient::open(const QString &chmPath)
{
    stopHelper();
    m_open = false;
    m_failure = Failure::None;
    m_info = {};
    m_fileName = chmPath;

    const QFileInfo helper(m_helperPath);
    if (!helper.isFile() || !helper.isExecutable()) {
        fail(Failure::HelperMissing);
        return Opened::Failed;
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(m_helperPath);
    // The helper's own complaints (a sanitizer report) go where the program's go.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QIODevice::ReadWrite | QIODevice::Unbuffered);
    if (!m_process->waitForStarted(int(m_timeout.count()))) {
        fail(Failure::HelperMissing);
        return Opened::Failed;
    }

    const std::optional<Reply> reply = exchange(chmwire::request(chmwire::Op::Open, chmPath));
    if (!reply)
        return Opened::Failed;
    if (reply->status != chmwire::Status::Ok) {
        // The helper worked and merely refused the file, so this path skips fail(): failure()
        // stays None and no signal is sent.
        stopHelper();
        return Opened::NotChm;
    }
    const std::optional<chmwire::FileInfo> info = chmwire::decodeInfo(reply->payload);
    if (!info) {
        fail(Failure::BadReply);
        return Opened::Failed;
    }
    m_info = *info;
    m_open = true;
    return Opened::Yes;
}

std::optional<QByteArray> ChmClient::read(QStringView objectPath)
{
    if (!m_open)
        return std::nullopt;
    std::optional<Reply> reply
        = exchange(chmwire::request(chmwire::Op::Read, objectPath.toString()));
    // A Missing status leaves the client open for further reads; a missing reply means exchange()
    // has already closed it.
    if (!reply || reply->status != chmwire::Status::Ok)
        return std::nullopt;
    return std::move(reply->payload);
}

QList<QString> ChmClient::objectPaths()
{
    if (!m_open)
        return {};
    const std::optional<Reply> reply = exchange(chmwire::request(chmwire::Op::List));
    if (!reply || reply->status != chmwire::Status::Ok)
        return {};
    std::optional<QList<QString>> paths = chmwire::decodeList(reply->payload);
    if (!paths) {
        fail(Failure::BadReply);
        return {};
    }
    return std::move(*paths);
}

QList<TocEntry> ChmClient::tableOfContents()
{
    if (m_info.contentsFile.isEmpty())
        return {};
    const std::optional<QByteArray> hhc = read(m_info.contentsFile);
    return hhc ? parseSitemap(*hhc) : QList<TocEntry>();
}

std::optional<ChmClient::Reply> ChmClient::exchange(const QByteArray &request)
{
    if (!m_process)
        return std::nullopt;
    // One deadline covers the write, the header and the body: with the default 5000 ms, a header
    // that takes 3000 leaves 2000 for the body.
    const QDeadlineTimer deadline(m_timeout);
    const QByteArray framed = chmwire::frame(request);
    if (m_process->write(framed) != framed.size()) {
        fail(Failure::Crashed);
        return std::nullopt;
    }
    QByteArray header;
    if (!readExactly(header, 4, deadline))
        return std::nullopt;
    const std::optional<quint32> length = chmwire::frameLength(header);
    if (!length) {
        fail(Failure::BadReply);
        return std::nullopt;
    }
    QByteArray body;
    if (!readExactly(body, qsizetype(*length), deadline))
        return std::nullopt;
    // The first body byte is the status and the rest is payload, so a length of 5 carries four
    // payload bytes.
    const auto status = chmwire::Status(quint8(body[0]));
    if (status != chmwire::Status::Ok && status != chmwire::Status::Missing) {
        fail(Failure::BadReply);
        return std::nullopt;
    }
    return Reply { status, body.sliced(1) };
}

// Appends to `into` until it holds `size` bytes in total, so callers pass it empty. After false,
// fail() has destroyed m_process and the caller must return without touching it.
bool ChmClient::readExactly(QByteArray &into, qsizetype size, const QDeadlineTimer &deadline)
{
    into.reserve(size);
    while (into.size() < size) {
        // Buffered bytes are taken before the state is checked, so a reply is still read in full
        // when the helper exits right after writing it.
        if (m_process->bytesAvailable() > 0) {
            into += m_process->read(size - into.size());
            continue;
        }
        if (m_process->state() != QProcess::Running) {
            fail(Failure::Crashed);
            return false;
        }
        if (deadline.hasExpired()) {
            fail(Failure::TimedOut);
            return false;
        }
        // The result can be ignored because the loop checks data, state and deadline again; the
        // minimum of 1 ms avoids a wait of zero.
        m_process->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    return true;
}

void ChmClient::fail(Failure failure)
{
    const bool first = m_failure == Failure::None;
    // This must be set before stopHelper(), which reads m_failure to decide on killing at once.
    // The signal goes out last, when isOpen() is already false.
    if (first)
        m_failure = failure;
    stopHelper();
    m_open = false;
    if (first)
        Q_EMIT failed(failure);
}

void ChmClient::stopHelper()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        // End of input is the helper's cue to exit; a hung one is not waited for.
        m_process->closeWriteChannel();
        // After a failure the process is killed directly; otherwise it gets 200 ms to leave by
        // itself, and then the same kill.
        if (m_failure != Failure::None || !m_process->waitForFinished(200)) {
            m_process->kill();
            m_process->waitForFinished(1000);
        }
    }
    m_process.reset();
}

} // namespace vantelle::help
