#pragma once

#include <QByteArray>
#include <QStringView>

#include <memory>
#include <vector>

#include "searchindex.h"

namespace vantelle::search {

// The query's whitespace-separated terms, folded; empty terms and repeats dropped.
std::vector<QByteArray> searchTerms(QStringView query);

struct Match
{
    int entry = 0; // index into SearchIndex::entries()
    bool byName = false; // every term is in the name
};

// The matches of a query as it is typed. Every term must occur in the effect's name or,
// for plain and personal effects, in its code. Name matches come first, then code
// matches, each in index order (category, then number). A query that only adds to one
// seen before (another character, another term) searches that one's matches only.
class Matcher
{
public:
    explicit Matcher(std::shared_ptr<const SearchIndex> index);

    const std::vector<Match> &update(QStringView query);
    const std::vector<Match> &matches() const { return m_ordered; }
    const SearchIndex &index() const { return *m_index; }

private:
    struct Step
    {
        std::vector<QByteArray> terms;
        std::vector<Match> matches; // in index order
    };

    std::shared_ptr<const SearchIndex> m_index;
    std::vector<Step> m_steps; // the queries typed, each narrowing the one before
    std::vector<Match> m_ordered;
};

} // namespace vantelle::search
