#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "folders/folders.h"
#include "personalstore.h"
#include "prompter.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace vantelle::personalbox {

// The personal effects box: the list of the user's effects on the left, the effect being
// edited on the right. It fills the host's code panel and follows its size.
//
// Edits that are not saved when the host closes the box are kept as a draft and offered
// again the next time it opens.
//
// No Q_OBJECT on purpose: the library is unloaded after CloseForm, so it keeps no meta
// object of its own.
class PersonalBoxForm final : public QWidget
{
public:
    // Everything beside the executable in `exeDir`.
    PersonalBoxForm(QWidget *panel, const ExeDir &exeDir, std::unique_ptr<Prompter> prompter);
    PersonalBoxForm(QWidget *panel, const Folders &folders, std::unique_ptr<Prompter> prompter);
    ~PersonalBoxForm() override;

    bool hasUnsavedEdits() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    template <typename Action> void guarded(Action &&action);
    QString draftPath() const;
    void keepUnsavedEdits();
    void exportClicked();
    void importAllClicked();
    void restoreDraft();
    void restoreEdits(int row, const QByteArray &record, const QString &name, const QString &code);
    void offerReload(const StoreResult &result);
    void refillList(int current);
    void showEffect(int row);
    void selectRow(int row);
    void rowChanged(int row);
    void newClicked();
    void importClicked();
    void previewClicked();
    bool saveEdits();
    void deleteClicked();
    void moveClicked(int offset);
    // Asks about unsaved edits; true when the box may leave the effect being edited.
    bool settleEdits();
    void updateState();
    QString currentLabel() const;
    void setStatus(const QString &text);

    Folders m_folders;
    PersonalStore m_store;
    std::unique_ptr<Prompter> m_prompter;
    int m_current = -1; // the row in the editor; -1 while a new effect is being written
    QString m_loadedName;
    QString m_loadedCode;
    bool m_filling = false;
    int m_saveCount = 0;

    QLabel *m_caption = nullptr;
    QListWidget *m_list = nullptr;
    QLineEdit *m_name = nullptr;
    QPlainTextEdit *m_code = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_exportAll = nullptr;
    QPushButton *m_importAll = nullptr;
    QPushButton *m_preview = nullptr;
    QPushButton *m_save = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace vantelle::personalbox
