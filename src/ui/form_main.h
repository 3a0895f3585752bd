#pragma once

#include <QWidget>

#include <memory>

#include "catalogue/category.h"
#include "catalogue/exedir.h"
#include "folders/folders.h"
#include "platform/seam.h"
#include "plugins/pluginslot.h"
#include "settings/usersettings.h"
#include "windowdrag.h"

class QAbstractButton;
class QButtonGroup;
class QMenu;
class QPlainTextEdit;

namespace Ui {
class Form_Main;
}

namespace vantelle::ui {

class CategoryModel;
class FlatMenuStyle;
class SearchPanel;
class TForm_About;

// The main window: a borderless, skinned window with the category toolbar, the effect
// list and the code box. Its behaviour is its event handlers, named after component
// and event; what can live outside it (listing, plug-in slot, output files) does.
class TForm_Main final : public QWidget
{
    Q_OBJECT

public:
    // Everything beside the executable (the runnable folder, tests).
    TForm_Main(const ExeDir &exeDir, platform::Seam &seam, QWidget *parent = nullptr);
    TForm_Main(const Folders &folders, platform::Seam &seam, QWidget *parent = nullptr);
    ~TForm_Main() override;

    // The About window to show; without one, the window builds its own at first use.
    void setAboutWindow(TForm_About *about) { m_about = about; }

    // State of the window's unit, readable by tests.
    bool currentIsWizard() const { return CurrentIsWizard; }
    int lastItemNumber() const { return LastItemNumber; }
    const plugins::PluginSlot &pluginSlot() const { return m_slot; }
    const WindowDrag &drag() const { return m_drag; }

    void LoadCategory(EffectCategory category);

    // Handlers
    void FormCreate();
    void FormDestroy();
    void Image_MinimizeClick();
    void Image_CloseClick();
    void Image_OrvexClick();
    void SpeedButton_ChangeClick();
    void SpeedButton_DownClick();
    void SpeedButton_UpClick();
    void ListView_JspNameClick();
    void ListView_JspNameChange();
    void SpeedButton_PreviewClick();
    void SpeedButton_CopyClick();
    void SpeedButton_SaveClick();
    void Code_CopyClick();
    void Code_PasteClick();
    void Code_CutClick();
    void Personal_JspClick();
    void Set_FontClick();
    void Set_ColorClick();
    void SpeedButton_HelpClick();
    void SpeedButton_HomePageClick();
    void SpeedButton_EmailClick();
    void About_MeClick();
    void Code_SearchClick();
    void Set_HighlightClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeListScrollBar();
    void buildMenus();
    void wireHandlers();
    void applyDesignLook();
    QMenu *newMenu(const char *name);
    void ShowSelectedEffect();
    void startWizard(EffectCategory category, EffectNumber number);
    bool loadCodeFile(const QString &path, bool byDeclaration = false);
    void TakeWizardOutput();
    void setOutputCommandsEnabled(bool enabled);
    int selectedRow() const;
    void selectRow(int row);
    EffectCategory currentCategory() const;
    void failureMessage(const QString &text);
    void ShowHelp();
    void chooseSearchMatch(EffectCategory category, EffectNumber number);
    void closeSearch(bool showPrevious);
    const ExeDir &rootOf(EffectCategory category) const;
    QString catalogueFile(const QString &relative) const;

    std::unique_ptr<Ui::Form_Main> m_ui;
    bool CurrentIsWizard = false;
    int LastItemNumber = 0;
    Folders m_folders;
    ExeDir m_exeDir; // the catalogue's root, m_folders.catalogue()
    platform::Seam &m_seam;
    plugins::PluginSlot m_slot;
    WindowDrag m_drag;
    CategoryModel *m_model = nullptr;
    QButtonGroup *m_categoryButtons = nullptr;
    FlatMenuStyle *m_menuStyle = nullptr;
    QMenu *PopupMenu_Set = nullptr;
    QMenu *PopupMenu_Code = nullptr;
    QMenu *PopupMenu_Tools = nullptr;
    QMenu *PopupMenu_Help = nullptr;
    QAction *Code_Search = nullptr;
    QAction *Set_Highlight = nullptr;
    SearchPanel *m_search = nullptr;
    EffectCategory m_categoryBeforeSearch = EffectCategory::Good;
    bool m_searchChose = false; // a match was chosen since the search opened
    TForm_About *m_about = nullptr;
    std::unique_ptr<TForm_About> m_ownAbout;
    settings::UserSettings m_settings;
    Qt::ScrollBarPolicy m_listScrollBarPolicy = Qt::ScrollBarAsNeeded; // as designed
    bool m_listPressed = false; // a left press on the list awaits its release
    QString m_lastSaveName; // the save dialog offers it again
    platform::FontChoice m_fontChoice; // the font dialog's own font
    QColor m_backgroundChoice = Qt::black; // the colour dialog's own colour
};

// The one main window of the process.
extern TForm_Main *Form_Main;

// Texts shown to the user.
QString programTitle(); // "Vantellev" and the version: the application's and window's title
QString welcomeText();

} // namespace vantelle::ui
