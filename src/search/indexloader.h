#pragma once

#include <QObject>

#include <atomic>
#include <memory>
#include <thread>

#include "catalogue/exedir.h"
#include "searchindex.h"

namespace vantelle::search {

// Builds the search index on a thread of its own and keeps it. refresh() checks the
// files' times and sizes in the background and rebuilds only when something changed;
// the result arrives on the owner's thread through indexChanged().
class IndexLoader final : public QObject
{
    Q_OBJECT

public:
    // Categories 0 to 8 under `catalogue`, the personal effects under `userData`.
    IndexLoader(const ExeDir &catalogue, const ExeDir &userData, QObject *parent = nullptr);
    ~IndexLoader() override; // stops and waits for a build under way

    void refresh(); // a refresh asked for during a build runs after it
    bool busy() const { return m_worker.joinable(); }
    std::shared_ptr<const SearchIndex> index() const { return m_index; }

Q_SIGNALS:
    void indexChanged();

private:
    void start();
    void finished(std::shared_ptr<const SearchIndex> built);

    ExeDir m_catalogue;
    ExeDir m_userData;
    std::shared_ptr<const SearchIndex> m_index;
    std::thread m_worker;
    std::atomic_bool m_cancel { false };
    bool m_again = false;
};

} // namespace vantelle::search
