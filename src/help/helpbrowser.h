#pragma once

#include <QTextBrowser>

namespace vantelle::help {

class ChmFile;

// A text browser whose pages, style sheets and images all come from one help file.
// Links into the file are followed here; links to the web are handed on, never opened
// by the browser itself, and nothing is ever read from the local file system.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget *parent = nullptr);

    // The file is not owned and must outlive its use here; nullptr shows nothing.
    void setChmFile(const ChmFile *file);
    const ChmFile *chmFile() const { return m_file; }

    QVariant loadResource(int type, const QUrl &name) override;

Q_SIGNALS:
    // A link that leads out of the help file: http, https, ftp or mailto.
    void externalLinkActivated(const QUrl &url);

private:
    void followLink(const QUrl &link);
    QUrl resolved(const QUrl &reference) const;

    const ChmFile *m_file = nullptr;
};

} // namespace vantelle::help
