#pragma once

#include <QTextBrowser>

#include "chmclient.h"

namespace vantelle::help {

// A text browser whose pages, style sheets and images all come from one help file.
// Links into the file are followed here; links to the web are handed on, never opened
// by the browser itself, and nothing is ever read from the local file system.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget *parent = nullptr);

    // The file is not owned and must outlive its use here; nullptr shows nothing.
    void setChmFile(ChmClient *file);
    ChmClient *chmFile() const { return m_file; }

    // Replaces the page and the history with why the file cannot be shown.
    void showFailure(ChmClient::Failure failure);
    static QString failurePage(ChmClient::Failure failure);

    QVariant loadResource(int type, const QUrl &name) override;

Q_SIGNALS:
    // A link that leads out of the help file: http, https, ftp or mailto.
    void externalLinkActivated(const QUrl &url);

private:
    void followLink(const QUrl &link);
    QUrl resolved(const QUrl &reference) const;

    ChmClient *m_file = nullptr;
};

} // namespace vantelle::help
