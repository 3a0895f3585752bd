#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

#include <chrono>
#include <memory>
#include <optional>

#include "chmwire.h"
#include "sitemap.h"

class QProcess;

namespace vantelle::help {

// The viewer's side of the help file: every object comes from a vantelle-chm helper
// process started for the file, one request at a time, each answered within a time
// limit. A helper that crashes, runs out of its limits, hangs or answers nonsense ends
// the file for this client: every later read gets nothing and failure() says why.
class ChmClient : public QObject
{
    Q_OBJECT

public:
    enum class Failure { None, HelperMissing, Crashed, TimedOut, BadReply };
    enum class Opened { Yes, NotChm, Failed };

    static constexpr std::chrono::milliseconds defaultTimeout { 5000 };

    explicit ChmClient(QString helperPath, QObject *parent = nullptr);
    ~ChmClient() override;
    Q_DISABLE_COPY_MOVE(ChmClient)

    // vantelle-chm in the program's own folder.
    static QString defaultHelperPath();

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Starts a helper on `chmPath`. NotChm: the helper read it and found no help file.
    Opened open(const QString &chmPath);
    bool isOpen() const { return m_open; }
    const QString &fileName() const { return m_fileName; }
    Failure failure() const { return m_failure; }

    const QString &title() const { return m_info.title; }
    const QString &defaultTopic() const { return m_info.defaultTopic; }
    const QString &contentsFile() const { return m_info.contentsFile; }
    quint32 languageId() const { return m_info.languageId; }

    // As ChmFile's, through the helper.
    std::optional<QByteArray> read(QStringView objectPath);
    QList<QString> objectPaths();
    QList<TocEntry> tableOfContents();

Q_SIGNALS:
    // Once, when the helper is given up.
    void failed(vantelle::help::ChmClient::Failure failure);

private:
    struct Reply
    {
        chmwire::Status status;
        QByteArray payload;
    };

    std::optional<Reply> exchange(const QByteArray &request);
    bool readExactly(QByteArray &into, qsizetype size, const QDeadlineTimer &deadline);
    void fail(Failure failure);
    void stopHelper();

    QString m_helperPath;
    std::chrono::milliseconds m_timeout = defaultTimeout;
    std::unique_ptr<QProcess> m_process;
    QString m_fileName;
    chmwire::FileInfo m_info;
    bool m_open = false;
    Failure m_failure = Failure::None;
};

} // namespace vantelle::help
