/*
 * Searches the catalogue's effects and shows the matches where the effect list stands. Text typed
 * in the field goes to the matcher, its result to the model and so to the results view and the
 * count; a choice leaves as the chosen() signal. The loader supplies the index, and its
 * indexChanged signal makes the panel build a new matcher and repeat the query. Until the first
 * index arrives there is no matcher and the count shows an ellipsis.
 */
#include "searchpanel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

#include "search/indexloader.h"
#include "skinpictures.h"

namespace vantelle::ui {

using search::SearchIndex;

SearchModel::SearchModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_icons { skinIcon(SkinPicture::ListPlainEffect), skinIcon(SkinPicture::ListWizardEffect) }
{
}

// A match holds a position in the entries of its own index, so both are replaced within one reset.
// The shared pointer keeps that index alive here even when the loader already has a newer one.
void SearchModel::setMatches(
    std::shared_ptr<const SearchIndex> index, std::vector<search::Match> matches)
{
    beginResetModel();
    m_index = std::move(index);
    m_matches = std::move(matches);
    endResetModel();
}

// Null outside the matches, including row -1 of an invalid index. The pointer can be relied on
// only as long as the model holds its index.
const SearchIndex::Entry *SearchModel::entry(int row) const
{
    if (row < 0 || row >= int(m_matches.size()))
        return nullptr;
    return &m_index->entries()[std::size_t(m_matches[std::size_t(row)].entry)];
}

int SearchModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_matches.size());
}

QVariant SearchModel::data(const QModelIndex &index, int role) const
{
    const SearchIndex::Entry *e = entry(index.row());
    if (!e)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString(QString::fromUtf8(categoryInfo(e->category).caption) + u" › " + e->caption);
    case Qt::DecorationRole:
        return m_icons[e->wizard ? 1 : 0];
    default:
        return {};
    }
}

SearchPanel::SearchPanel(const ExeDir &catalogue, const ExeDir &userData, QLabel *countLabel,
    QListView *categoryList, QObject *parent)
    : QObject(parent)
    , m_countLabel(countLabel)
    , m_categoryList(categoryList)
    , m_field(new QLineEdit(countLabel->parentWidget()))
    , m_count(new QLabel(m_field))
    , m_results(new QListView(categoryList->parentWidget()))
    , m_model(new SearchModel(this))
    , m_loader(new search::IndexLoader(catalogue, userData, this))
{
    // The field covers the label's place up to the step buttons; the count of matches
    // stands inside it on the right.
    m_field->setObjectName(QStringLiteral("Edit_Search"));
    m_field->setGeometry(3, 2, 130, 21);
    m_field->setPlaceholderText(QStringLiteral("搜尋名稱或代碼"));
    m_field->setAccessibleName(QStringLiteral("搜尋特效"));
    m_field->setClearButtonEnabled(false);
    m_field->hide();
    m_count->setObjectName(QStringLiteral("Label_SearchCount"));
    m_count->setPalette(countLabel->palette());
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // In a field 130 wide the label runs from 78 to 126; the right text margin of 50 set below
    // leaves room for it.
    m_count->setGeometry(m_field->width() - 52, 0, 48, m_field->height());
    m_count->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_field->setTextMargins(0, 0, 50, 0);

    // The matches look like the effect list and take its place in the layout.
    m_results->setObjectName(QStringLiteral("ListView_Search"));
    m_results->setAccessibleName(QStringLiteral("搜尋結果"));
    m_results->setModel(m_model);
    m_results->setFrameShape(categoryList->frameShape());
    m_results->setPalette(categoryList->palette());
    m_results->setIconSize(categoryList->iconSize());
    m_results->setUniformItemSizes(true);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    m_results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_results->hide();
    // Hidden widgets take no room in a layout, so whichever of the two lists is visible gets the
    // place.
    if (auto *layout = qobject_cast<QBoxLayout *>(categoryList->parentWidget()->layout()))
        layout->insertWidget(layout->indexOf(categoryList) + 1, m_results, 1);

    m_field->installEventFilter(this);
    m_results->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &SearchPanel::queryChanged);
    connect(m_results, &QAbstractItemView::clicked, this,
        [this](const QModelIndex &index) { choose(index.row()); });
    connect(m_loader, &search::IndexLoader::indexChanged, this, &SearchPanel::indexChanged);
}

SearchPanel::~SearchPanel() = default;

bool SearchPanel::isReady() const
{
    return m_matcher && !m_loader->busy();
}

// A panel that is already open only gets the focus back with its text selected, so that typing
// replaces the old query. Opening does not clear the text: the previous query and its matches are
// still there.
void SearchPanel::open()
{
    if (!m_open) {
        m_open = true;
        m_countLabel->hide();
        m_field->show();
        m_categoryList->hide();
        m_results->show();
        // Files changed since the index was read are picked up now, in the background.
        m_loader->refresh();
        showCount();
    }
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

void SearchPanel::close()
{
    if (!m_open)
        return;
    m_open = false;
    // Read before hiding, because Qt takes the focus away from a widget that is hidden.
    const bool hadFocus = m_field->hasFocus() || m_results->hasFocus();
    m_field->hide();
    m_results->hide();
    m_countLabel->show();
    m_categoryList->show();
    if (hadFocus)
        m_categoryList->setFocus();
}

void SearchPanel::indexChanged()
{
    // Keep the highlighted effect highlighted in the new matches.
    const SearchIndex::Entry *was = m_model->entry(m_results->currentIndex().row());
    // Copied out because queryChanged() makes the model drop the old index, which may free the
    // entry; after that `was` is only tested for null.
    const auto key
        = was ? std::pair(was->category, was->number) : std::pair(EffectCategory::Good, 0);
    m_matcher = std::make_unique<search::Matcher>(m_loader->index());
    queryChanged();
    for (int row = 0; was && row < m_model->rowCount(); ++row) {
        const SearchIndex::Entry *e = m_model->entry(row);
        if (std::pair(e->category, e->number) == key) {
            highlight(row);
            break;
        }
    }
}

// The matches are passed on with the loader's index, which must be the one the matcher was built
// from; indexChanged() renews the matcher for that reason.
void SearchPanel::queryChanged()
{
    if (!m_matcher) {
        showCount();
        return;
    }
    m_model->setMatches(m_loader->index(), m_matcher->update(m_field->text()));
    showCount();
}

void SearchPanel::showCount()
{
    m_count->setText(
        m_matcher ? QString::number(m_model->rowCount()) + u"個" : QStringLiteral("…"));
}

void SearchPanel::highlight(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row);
    m_results->setCurrentIndex(index);
    m_results->scrollTo(index);
}

void SearchPanel::choose(int row)
{
    const SearchIndex::Entry *e = m_model->entry(row);
    if (!e)
        return;
    highlight(row);
    m_results->setToolTip(
        QStringLiteral("第") + QString::number(e->number) + QStringLiteral("個特效"));
    // Copied first: a slot of chosen() may cause new matches to be set, and `e` could then point
    // into a released index.
    const auto category = e->category;
    const auto number = e->number;
    Q_EMIT chosen(category, number);
}

bool SearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || (watched != m_field && watched != m_results))
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return false;
    const int current = m_results->currentIndex().row();
    switch (key->key()) {
    case Qt::Key_Escape:
        Q_EMIT escaped();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without a highlighted match Enter takes the first; with no matches choose(0) finds no
        // entry and does nothing.
        choose(current < 0 ? 0 : current);
        return true;
    case Qt::Key_Down:
        if (watched == m_field) {
            // Of 5 matches, row 4 gives min(5, 4) = 4 and stays; no current row gives 0, which
            // highlight() ignores when the list is empty.
            highlight(current < 0 ? 0 : std::min(current + 1, m_model->rowCount() - 1));
            if (m_model->rowCount() > 0)
                m_results->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    case Qt::Key_Up:
        if (watched == m_field) {
            if (current > 0)
                highlight(current - 1);
            if (current >= 0)
                m_results->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (current <= 0) { // above the first match lies the field
            m_field->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    default:
        break;
    }
    // Typing in the list goes on in the field.
    const bool typing
        = (!key->text().isEmpty() && key->text()[0].isPrint()) || key->key() == Qt::Key_Backspace;
    if (watched == m_results && typing) {
        // OtherFocusReason matters: QLineEdit selects all its text on Tab or shortcut focus, and
        // the key sent on would then replace the query. The sent event passes this filter again
        // with the field as `watched` and falls through to the false below.
        m_field->setFocus(Qt::OtherFocusReason);
        QApplication::sendEvent(m_field, event);
        return true;
    }
    return false;
}

} // namespace vantelle::ui
