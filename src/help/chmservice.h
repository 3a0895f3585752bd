#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "chmfile.h"
#include "chmwire.h"

namespace vantelle::help {

// The helper's side: answers one request body at a time from the file it holds open.
// Keeps no state but that file, so that a fuzz target can drive it in process.
class ChmService
{
public:
    using StoreOpener = std::function<std::unique_ptr<ObjectStore>(const QString &path)>;

    // Files are opened with chmlib unless `opener` says otherwise.
    explicit ChmService(StoreOpener opener = openChmlibStore);

    // A reply body (status, then payload) for a request body (operation, then argument).
    QByteArray handle(QByteArrayView request);

private:
    StoreOpener m_opener;
    ChmFile m_file;
};

} // namespace vantelle::help
