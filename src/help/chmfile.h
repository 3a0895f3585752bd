#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

#include "sitemap.h"

namespace vantelle::help {

// Where a ChmFile's objects come from: chmlib on a file, or bytes laid out by a test.
class ObjectStore
{
public:
    virtual ~ObjectStore() = default;
    // The object stored at exactly this path (chmlib folds case within one directory
    // chunk); nothing when there is none or it is larger than `maxSize`.
    virtual std::optional<QByteArray> object(const QByteArray &path, qint64 maxSize) const = 0;
    // At most `limit` stored paths; with `filesOnly`, directories and the internal "::"
    // and "#" streams are left out.
    virtual QList<QByteArray> paths(bool filesOnly, qsizetype limit) const = 0;
};

// chmlib's reader on the file at `path`; nullptr when it is no CHM.
std::unique_ptr<ObjectStore> openChmlibStore(const QString &path);

// A compiled HTML Help file, read through chmlib. Object paths are matched without
// regard to case, as HTML Help does. chmlib is not safe on hostile files: the program
// uses this only inside the helper process (see chmclient.h).
class ChmFile
{
public:
    ChmFile();
    ~ChmFile();
    Q_DISABLE_COPY_MOVE(ChmFile)

    // No object of a help file comes near this; a larger length is a damaged file.
    static constexpr qint64 maxObjectSize = 64 * 1024 * 1024;
    // The directory walk stops here: a damaged file can link its chunks in a circle.
    static constexpr qsizetype maxObjects = 100000;

    // Opens the file at `path`, closing any file open before; false when it is no CHM.
    bool open(const QString &path);
    // The same on objects from elsewhere, named `path`; false for nullptr.
    bool open(std::unique_ptr<ObjectStore> store, const QString &path);
    void close();
    bool isOpen() const { return m_store != nullptr; }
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
    std::optional<QByteArray> readResolved(const QByteArray &chmPath) const;
    std::optional<QByteArray> resolveCaseInsensitive(const QString &objectPath) const;
    void readSystem();
    void readWindows();
    void guessMissing();

    std::unique_ptr<ObjectStore> m_store;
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
