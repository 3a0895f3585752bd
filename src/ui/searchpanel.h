#pragma once

#include <QAbstractListModel>
#include <QIcon>

#include <memory>
#include <vector>

#include "catalogue/category.h"
#include "catalogue/exedir.h"
#include "search/matcher.h"

class QLabel;
class QLineEdit;
class QListView;

namespace vantelle::search {
class IndexLoader;
}

namespace vantelle::ui {

// The matches as list rows: 「分類名 › 特效名」 with the plain/wizard icon.
class SearchModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit SearchModel(QObject *parent = nullptr);

    void setMatches(
        std::shared_ptr<const search::SearchIndex> index, std::vector<search::Match> matches);
    const search::SearchIndex::Entry *entry(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::shared_ptr<const search::SearchIndex> m_index;
    std::vector<search::Match> m_matches;
    QIcon m_icons[2];
};

// The search field that takes the count label's place and the list of matches that takes
// the effect list's place while the search is open. Choosing a match is the window's
// business: the panel only says which effect was chosen.
class SearchPanel final : public QObject
{
    Q_OBJECT

public:
    // `countLabel` and `categoryList` are hidden while the search is open.
    SearchPanel(const ExeDir &catalogue, const ExeDir &userData, QLabel *countLabel,
        QListView *categoryList, QObject *parent);
    ~SearchPanel() override;

    void open(); // shows the field with the focus in it; refreshes the index if files changed
    void close(); // shows the label and the category list again
    bool isOpen() const { return m_open; }
    // The index is loaded and no refresh is under way.
    bool isReady() const;

    QLineEdit *field() const { return m_field; }
    QListView *results() const { return m_results; }

Q_SIGNALS:
    void chosen(vantelle::EffectCategory category, vantelle::EffectNumber number);
    void escaped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void indexChanged();
    void queryChanged();
    void showCount();
    void highlight(int row);
    void choose(int row);

    QLabel *m_countLabel;
    QListView *m_categoryList;
    QLineEdit *m_field;
    QLabel *m_count;
    QListView *m_results;
    SearchModel *m_model;
    search::IndexLoader *m_loader;
    std::unique_ptr<search::Matcher> m_matcher;
    bool m_open = false;
};

} // namespace vantelle::ui
