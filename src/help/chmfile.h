#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

#include "sitemap.h"

struct chmFile;

namespace vantelle::help {

// A compiled HTML Help file, read through chmlib. Object paths are matched without
// regard to case, as HTML Help does.
class ChmFile
{
public:
    ChmFile();
    ~ChmFile();
    Q_DISABLE_COPY_MOVE(ChmFile)

    // Opens the file at `path`, closing any file open before; false when it is no CHM.
    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_handle != nullptr; }
    const QString &fileName() const { return m_fileName; }

    // The bytes of one object ("/index.html", "INDEX.HTML", "sub\\a.png" all work);
    // nothing when the file holds no such object.
    std::optional<QByteArray> read(QStringView objectPath) const;
    bool contains(QStringView objectPath) const;
    // Every object that is a file (directories and the internal "::" streams left out).
    QList<QString> objectPaths() const;

    // From the #SYSTEM stream, with the #WINDOWS definition and known names as fallbacks.
    const QString &title() const { return m_title; }
    const QString &defaultTopic() const { return m_defaultTopic; }
    const QString &contentsFile() const { return m_contentsFile; }
    quint32 languageId() const { return m_languageId; }

    // The parsed .hhc; empty when the file has none.
    QList<TocEntry> tableOfContents() const;

private:
    struct HandleCloser
    {
        void operator()(::chmFile *h) const;
    };

    std::optional<QByteArray> readResolved(const QByteArray &chmPath) const;
    std::optional<QByteArray> resolveCaseInsensitive(const QString &objectPath) const;
    void readSystem();
    void readWindows();
    void guessMissing();

    std::unique_ptr<::chmFile, HandleCloser> m_handle;
    QString m_fileName;
    QString m_title;
    QString m_defaultTopic;
    QString m_contentsFile;
    quint32 m_languageId = 0;
    // Lower-case path to the path as stored, built on the first lookup that misses.
    mutable QHash<QString, QByteArray> m_foldedIndex;
    mutable bool m_foldedIndexBuilt = false;
};

} // namespace vantelle::help
