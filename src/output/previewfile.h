#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vantelle {
class Folders;
}

namespace vantelle::output {

struct PreviewResult
{
    QString path; // the preview page
    QString error; // empty on success, otherwise the message for the user
};

// Writes the preview page `fileName` into the folders' preview folder, which is created
// first when `createFolder` is set. Where that is not the bundled images folder, the named images
// are copied beside the page, so that its relative image names resolve as they do beside the
// catalogue.
PreviewResult writePreview(const Folders &folders, const QString &fileName, const QByteArray &bytes,
    const QList<QByteArray> &images, bool createFolder);

} // namespace vantelle::output
