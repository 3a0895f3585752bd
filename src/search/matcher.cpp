#include "matcher.h"

#include <QChar>

#include <algorithm>
#include <cstring>

#include "fold.h"

namespace vantelle::search {

namespace {

bool contains(QByteArrayView hay, const QByteArray &term)
{
    if (term.size() > hay.size())
        return false;
    if (term.size() == 1)
        return std::memchr(hay.data(), term[0], std::size_t(hay.size())) != nullptr;
    return ::memmem(hay.data(), std::size_t(hay.size()), term.constData(), std::size_t(term.size()))
        != nullptr;
}

bool containsTerm(const std::vector<QByteArray> &terms, const QByteArray &t)
{
    return std::find(terms.begin(), terms.end(), t) != terms.end();
}

// True when every term of `base` lies inside some term of `terms`: whatever matches
// `terms` then matches `base`, so only base's matches need looking at.
bool narrows(const std::vector<QByteArray> &base, const std::vector<QByteArray> &terms)
{
    return std::all_of(base.begin(), base.end(), [&](const QByteArray &b) {
        return std::any_of(
            terms.begin(), terms.end(), [&](const QByteArray &t) { return t.contains(b); });
    });
}

} // namespace

std::vector<QByteArray> searchTerms(QStringView query)
{
    std::vector<QByteArray> terms;
    qsizetype i = 0;
    const qsizetype n = query.size();
    while (i < n) {
        while (i < n && (query[i].isSpace() || query[i] == QChar(0)))
            ++i;
        const qsizetype start = i;
        while (i < n && !query[i].isSpace() && query[i] != QChar(0))
            ++i;
        if (i > start) {
            QByteArray term = folded(query.sliced(start, i - start));
            if (!containsTerm(terms, term))
                terms.push_back(std::move(term));
        }
    }
    return terms;
}

Matcher::Matcher(std::shared_ptr<const SearchIndex> index)
    : m_index(std::move(index))
{
}

const std::vector<Match> &Matcher::update(QStringView query)
{
    std::vector<QByteArray> terms = searchTerms(query);
    while (!m_steps.empty() && !narrows(m_steps.back().terms, terms))
        m_steps.pop_back();

    const auto &entries = m_index->entries();
    if (m_steps.empty() || m_steps.back().terms != terms) {
        Step step;
        step.terms = terms;
        const Step *base = m_steps.empty() ? nullptr : &m_steps.back();
        // Terms the base query had are known for its matches: in the name when it was a
        // name match, else at least one of them only in the code. Only the others are looked for.
        std::vector<const QByteArray *> fresh;
        for (const QByteArray &t : step.terms)
            if (!base || !containsTerm(base->terms, t))
                fresh.push_back(&t);
        auto check = [&](int i, bool byName) {
            const SearchIndex::Entry &e = entries[std::size_t(i)];
            const QByteArrayView name = m_index->name(e);
            for (const QByteArray *t : fresh) {
                // A match by name needs every term in the name; once that is out, the
                // code (where most terms are found) is looked at first.
                if (byName) {
                    if (contains(name, *t))
                        continue;
                    byName = false;
                    if (!contains(m_index->code(e), *t))
                        return;
                } else if (!contains(m_index->code(e), *t) && !contains(name, *t)) {
                    return;
                }
            }
            step.matches.push_back({ i, byName });
        };
        if (base) {
            step.matches.reserve(base->matches.size());
            for (const Match &m : base->matches)
                check(m.entry, m.byName);
        } else {
            for (int i = 0; i < int(entries.size()); ++i)
                check(i, true);
        }
        m_steps.push_back(std::move(step));
    }

    const std::vector<Match> &found = m_steps.back().matches;
    m_ordered.clear();
    m_ordered.reserve(found.size());
    for (const Match &m : found)
        if (m.byName)
            m_ordered.push_back(m);
    for (const Match &m : found)
        if (!m.byName)
            m_ordered.push_back(m);
    return m_ordered;
}

} // namespace vantelle::search
