/*
 * Runs one worker thread at a time and brings its result back through the owner's event loop.
 * refresh() starts the worker or, while one is joinable, sets m_again. The worker queues
 * finished(), which joins it, takes a new index if there is one and starts the round asked for
 * meanwhile.
 */
#include "indexloader.h"

namespace vantelle::search {

IndexLoader::IndexLoader(const ExeDir &catalogue, const ExeDir &userData, QObject *parent)
    : QObject(parent)
    , m_catalogue(catalogue)
    , m_userData(userData)
{
}

IndexLoader::~IndexLoader()
{
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

void IndexLoader::refresh()
{
    if (m_worker.joinable())
        m_again = true;
    else
        start();
}

void IndexLoader::start()
{
    m_again = false;
    m_worker
        = std::thread([this, catalogue = m_catalogue, userData = m_userData, current = m_index] {
              std::shared_ptr<const SearchIndex> built;
              if (!current || !current->isCurrent(catalogue, userData)) {
                  auto index = std::make_shared<SearchIndex>(
                      SearchIndex::build(catalogue, userData, &m_cancel));
                  built = std::move(index);
              }
              if (m_cancel)
                  return;
              // Queued to the owner's thread; dropped if the loader is gone by then.
              QMetaObject::invokeMethod(
                  this, [this, built] { finished(built); }, Qt::QueuedConnection);
          });
}

void IndexLoader::finished(std::shared_ptr<const SearchIndex> built)
{
    // Queuing this call was the worker's last act, so the join is brief. start() needs it:
    // assigning to a joinable std::thread ends the program.
    m_worker.join();
    if (built) {
        m_index = std::move(built);
        Q_EMIT indexChanged();
    }
    if (m_again)
        start();
}

} // namespace vantelle::search
