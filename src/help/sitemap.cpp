/*
 * Turns the table of contents of a help file into a tree in two stages. parseSitemap() decodes the
 * bytes and pulls tags from a TagReader, tracking the list depth and gathering the parameters of
 * each sitemap object into a flat list of entries with their depths. buildTree() then folds that
 * list into nested children, with one index shared by the recursive calls so that every entry is
 * consumed once. Broken markup is skipped or read loosely; there is no error result.
 */
#include "sitemap.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <optional>
#include <vector>

#include "pagetext.h"

namespace vantelle::help {

namespace {

// Deeper lists are kept at this level: a hostile file cannot make the tree builder recurse
// without bound.
constexpr int maxDepth = 64;
// No manual comes near this many lines; the rest of a larger file is not read.
constexpr size_t maxEntries = 100000;
constexpr qsizetype maxAttributes = 16;

struct Tag
{
    QString name;
    bool closing = false;
    QList<std::pair<QString, QString>> attributes;

    // The first attribute of that name wins; an absent one and an empty one both give an empty
    // string. The key must be lower case, since readTag() stores names that way.
    QString attribute(QStringView key) const
    {
        for (const auto &[name, value] : attributes) {
            if (name == key)
                return value;
        }
        return {};
    }
};

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

// The longest entity recognised, "&#x10FFFF;" with room to spare: the ';' is looked for only
// this far, so that a run of '&' without one stays linear.
constexpr qsizetype entityWindow = 10;

// Index of the ';' that closes the entity opened at amp, or -1. Another '&' ends the search, so in
// "a & b &amp;" the first '&' stays text and the second is still decoded.
qsizetype entityEnd(QStringView text, qsizetype amp)
{
    const qsizetype last = std::min(text.size(), amp + entityWindow + 1);
    for (qsizetype at = amp + 1; at < last; ++at) {
        if (text[at] == u';')
            return at;
        if (text[at] == u'&')
            return -1;
    }
    return -1;
}

QString decodeEntities(QStringView text)
{
    if (!text.contains(u'&'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype semi = text[i] == u'&' ? entityEnd(text, i) : -1;
        if (semi < 0) {
            out += text[i];
            continue;
        }
        const QStringView entity = text.sliced(i + 1, semi - i - 1);
        char32_t code = 0;
        if (entity == u"amp")
            code = u'&';
        else if (entity == u"lt")
            code = u'<';
        else if (entity == u"gt")
            code = u'>';
        else if (entity == u"quot")
            code = u'"';
        else if (entity == u"apos")
            code = u'\'';
        else if (entity == u"nbsp")
            code = 0xA0;
        else if (entity.startsWith(u'#')) {
            bool ok = false;
            const bool hex = entity.size() > 1 && (entity[1] == u'x' || entity[1] == u'X');
            // "&#65;" and "&#x41;" both give 65. Zero, values above 0x10FFFF and failed
            // conversions leave code at 0.
            const uint value = entity.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            if (ok && value > 0 && value <= 0x10FFFF)
                code = value;
        }
        // An unknown entity keeps its '&' and the loop goes on with the next character, so the
        // text comes out as written.
        if (code == 0) {
            out += text[i];
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        i = semi;
    }
    return out;
}

// Walks the tags of loose HTML; text between tags is of no interest here.
class TagReader
{
public:
    explicit TagReader(QStringView text)
        : m_text(text)
    {
    }

    // Gives the next tag, or nothing at the end of the text or when a comment or tag is not
    // closed. Callers must stop at the first empty result, as m_pos may then be -1.
    std::optional<Tag> next()
    {
        while (true) {
            m_pos = m_text.indexOf(u'<', m_pos);
            if (m_pos < 0)
                return std::nullopt;
            if (m_text.sliced(m_pos).startsWith(u"<!--")) {
                const qsizetype end = m_text.indexOf(u"-->", m_pos + 4);
                if (end < 0)
                    return std::nullopt;
                m_pos = end + 3;
                continue;
            }
            ++m_pos;
            return readTag();
        }
    }

private:
    std::optional<Tag> readTag()
    {
        Tag tag;
        if (m_pos < m_text.size() && m_text[m_pos] == u'/') {
            tag.closing = true;
            ++m_pos;
        }
        tag.name = readName().toString().toLower();
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c == u'>') {
                ++m_pos;
                return tag;
            }
            if (isSpace(c) || c == u'/') {
                ++m_pos;
                continue;
            }
            const QStringView key = readName();
            // Only a stray '=' gives an empty name here; stepping over it keeps the loop moving.
            if (key.isEmpty()) {
                ++m_pos;
                continue;
            }
            skipSpaces();
            QStringView value;
            if (m_pos < m_text.size() && m_text[m_pos] == u'=') {
                ++m_pos;
                skipSpaces();
                value = readValue();
            }
            // The tags read here have two or three attributes; the rest of a longer list
            // is passed over without building strings for it.
            if (tag.attributes.size() < maxAttributes)
                tag.attributes.append({ key.toString().toLower(), decodeEntities(value) });
        }
        return std::nullopt;
    }

    QStringView readName()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && !isSpace(m_text[m_pos]) && m_text[m_pos] != u'>'
            && m_text[m_pos] != u'=' && m_text[m_pos] != u'/')
            ++m_pos;
        return m_text.sliced(start, m_pos - start);
    }

    QStringView readValue()
    {
        if (m_pos < m_text.size() && (m_text[m_pos] == u'"' || m_text[m_pos] == u'\'')) {
            const QChar quote = m_text[m_pos++];
            qsizetype end = m_text.indexOf(quote, m_pos);
            // Without a closing quote the value takes the rest of the text, and readTag() then
            // finds no '>' and returns nothing.
            if (end < 0)
                end = m_text.size();
            const QStringView value = m_text.sliced(m_pos, end - m_pos);
            m_pos = std::min(end + 1, m_text.size());
            return value;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && !isSpace(m_text[m_pos]) && m_text[m_pos] != u'>')
            ++m_pos;
        return m_text.sliced(start, m_pos - start);
    }

    void skipSpaces()
    {
        while (m_pos < m_text.size() && isSpace(m_text[m_pos]))
            ++m_pos;
    }

    // A view only: the text must outlive the reader and the views its methods return.
    QStringView m_text;
    qsizetype m_pos = 0;
};

struct FlatEntry
{
    int depth;
    TocEntry entry;
};

// Entries deeper than the one before them become its children; a list that opens without
// an entry to hang from stays at the level it is on.
QList<TocEntry> buildTree(std::vector<FlatEntry> &flat, size_t &at, int depth)
{
    QList<TocEntry> level;
    // Depths 1, 2, 2, 1 give two entries, the first with two children: the inner call takes both
    // 2s and returns at the final 1.
    while (at < flat.size() && flat[at].depth >= depth) {
        if (flat[at].depth > depth && !level.isEmpty()) {
            // The inner call starts at this entry's own depth, so it takes at least one entry, and
            // the recursion cannot go deeper than the clamped depths.
            level.last().children.append(buildTree(flat, at, flat[at].depth));
            continue;
        }
        level.append(std::move(flat[at].entry));
        ++at;
    }
    return level;
}

} // namespace

QList<TocEntry> parseSitemap(QByteArrayView hhc)
{
    const QString text = decodePage(hhc);
    TagReader reader(text);
    std::vector<FlatEntry> flat;
    int depth = 0;
    // Holds a value only between the opening and closing tag of a sitemap object, so params of
    // other objects are ignored.
    std::optional<TocEntry> object;
    bool haveName = false;
    bool haveLocal = false;

    while (flat.size() < maxEntries) {
        const std::optional<Tag> tag = reader.next();
        if (!tag)
            break;
        if (tag->name == u"ul") {
            depth = tag->closing ? std::max(0, depth - 1) : depth + 1;
        } else if (tag->name == u"object") {
            if (!tag->closing) {
                // A new object discards one still open, which is never added.
                object.reset();
                if (tag->attribute(u"type").compare(u"text/sitemap", Qt::CaseInsensitive) == 0)
                    object.emplace();
                haveName = haveLocal = false;
            } else if (object) {
                if (haveName || haveLocal)
                    flat.push_back({ std::clamp(depth, 0, maxDepth), std::move(*object) });
                object.reset();
            }
        } else if (tag->name == u"param" && object) {
            // Entries that point at several topics repeat the pair: the first one counts.
            const QString key = tag->attribute(u"name").toLower();
            // The flags, not the strings, record that a parameter was seen, so an empty first
            // value also counts.
            if (key == u"name" && !haveName) {
                object->name = tag->attribute(u"value").trimmed();
                haveName = true;
            } else if (key == u"local" && !haveLocal) {
                object->local = tag->attribute(u"value").trimmed();
                haveLocal = true;
            }
        }
    }

    size_t at = 0;
    QList<TocEntry> tree;
    // buildTree() returns early at an entry shallower than its start: depths 2, 1 need two calls,
    // and both entries land at the top.
    while (at < flat.size())
        tree.append(buildTree(flat, at, flat[at].depth));
    return tree;
}

} // namespace vantelle::help
