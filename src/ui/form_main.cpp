#include "form_main.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStyleFactory>
#include <QToolButton>

#include <optional>
#include <utility>

#include "accessiblenames.h"
#include "catalogue/big5.h"
#include "catalogue/charset.h"
#include "catalogue/filename.h"
#include "catalogue/listing.h"
#include "catalogue/records.h"
#include "catalogue/safefile.h"
#include "categorymodel.h"
#include "codebox.h"
#include "codehighlighter.h"
#include "coolbarbands.h"
#include "designfont.h"
#include "effectdelegate.h"
#include "encodingmenu.h"
#include "flatmenustyle.h"
#include "folders/nocase.h"
#include "folders/personalpath.h"
#include "form_about.h"
#include "keyboard.h"
#include "output/pageencoding.h"
#include "output/pagefile.h"
#include "output/previewfile.h"
#include "scrollbarpictures.h"
#include "searchpanel.h"
#include "settings.h"
#include "skininput.h"
#include "skinpalette.h"
#include "skinpictures.h"
#include "ui_form_main.h"

namespace vantelle::ui {

TForm_Main *Form_Main = nullptr;

namespace {

const QString Warning = QStringLiteral("警告");
const QString LoadFailed = QStringLiteral("加載該特效失敗！");
constexpr int DesignListWidth = 185;

// The code box's editor lays out a first, empty document in the application's face while
// it is built, before it takes the window's face: that alone loaded a second font file and
// sorted fontconfig's fallbacks for it. For the time the children are built the
// application's face is the design face; the application's own is back before anything is
// shown, and every widget resolves its face as before.
class DesignFaceWhileBuilding
{
public:
    explicit DesignFaceWhileBuilding(const QFont &design)
        : m_saved(QApplication::font())
    {
        QApplication::setFont(design.resolve(m_saved));
    }
    ~DesignFaceWhileBuilding() { QApplication::setFont(m_saved); }
    DesignFaceWhileBuilding(const DesignFaceWhileBuilding &) = delete;
    DesignFaceWhileBuilding &operator=(const DesignFaceWhileBuilding &) = delete;

private:
    const QFont m_saved;
};

} // namespace

QString programTitle()
{
    return QStringLiteral("Vantellev") + QLatin1String(Version);
}

QString welcomeText()
{
    return QStringLiteral("歡迎使用 Vantelle 網頁特效精靈 ") + QLatin1String(Version)
        + QStringLiteral("\n"
                         "\n"
                         "在上方選擇特效分類，再從左側清單點選特效，這裡就會顯示它的程式碼。\n"
                         "程式碼可以直接修改，然後按「預覽特效」在瀏覽器中觀看，\n"
                         "按「複製特效」貼到您的網頁，或按「儲存特效」連同圖片一起存成網頁。\n"
                         "\n"
                         "Orvex 主頁：")
        + QLatin1String(HomePageUrl) + QStringLiteral("\n咨詢信箱：")
        + QLatin1String(SupportMailAddress) + u'\n';
}

TForm_Main::TForm_Main(const ExeDir &exeDir, platform::Seam &seam, QWidget *parent)
    : TForm_Main(Folders::portable(exeDir), seam, parent)
{
}

TForm_Main::TForm_Main(const Folders &folders, platform::Seam &seam, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint)
    , m_ui(std::make_unique<Ui::Form_Main>())
    , m_folders(folders)
    , m_exeDir(folders.catalogue())
    , m_seam(seam)
{
    Form_Main = this;
    // Set before the children exist, so that each is built in the design face: none
    // lays out or loads the default face first only to do it again.
    setFont(mingFont(12));
    std::optional<DesignFaceWhileBuilding> designFace(std::in_place, font());
    m_ui->setupUi(this);
    showSkinPictures(this, mainWindowPictures());
    applySkinPalette(this);
    setFixedSize(700, 507);
    applyDesignLook();
    buildMenus();

    m_model = new CategoryModel(this);
    m_listScrollBarPolicy = m_ui->ListView_JspName->verticalScrollBarPolicy();
    m_ui->ListView_JspName->setModel(m_model);
    m_ui->ListView_JspName->setItemDelegate(new EffectDelegate(m_ui->ListView_JspName));
    // The list's scroll bar shows again at each switch to a long category.
    auto *barStyle = new ScrollBarPictures(QStyleFactory::create(QApplication::style()->name()));
    barStyle->setParent(m_ui->ListView_JspName);
    m_ui->ListView_JspName->verticalScrollBar()->setStyle(barStyle);

    m_categoryButtons = new QButtonGroup(this);
    m_categoryButtons->setExclusive(true);
    for (int c = 0; c < CategoryCount; ++c) {
        const char *name = categoryInfo(EffectCategory(c)).buttonName;
        auto *button = findChild<QToolButton *>(QLatin1String(name));
        m_categoryButtons->addButton(button, c);
        button->installEventFilter(this);
    }

    m_ui->RichEdit_Code->setPlainText(welcomeText());
    m_fontChoice.font = QFont(QStringLiteral("MS Sans Serif"));
    m_fontChoice.font.setPixelSize(11);
    m_fontChoice.color = palette().color(QPalette::WindowText);
    wireHandlers();
    designFace.reset();

    if (const QScreen *screen = this->screen(); screen && canPlaceWindows())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TForm_Main::~TForm_Main()
{
    // Unloads the plug-in while the window's panels still exist, as child widgets are destroyed
    // only after this body.
    FormDestroy();
    if (Form_Main == this)
        Form_Main = nullptr;
}

void TForm_Main::applyDesignLook()
{
    setWindowTitle(programTitle());

    auto *splitter = m_ui->Splitter_Mid;
    // The handle made by the splitter is named here because the loop below looks it up as
    // "Splitter1". Each name in that loop must belong to a widget under this window, since the
    // pointer found is used at once.
    splitter->handle(1)->setObjectName(QStringLiteral("Splitter1"));
    splitter->handle(1)->setCursor(Qt::SizeHorCursor);
    // With a handle 5 pixels wide, the list gets 185 and the code side 678 - 185 - 5 = 488.
    splitter->setSizes({ DesignListWidth, 678 - DesignListWidth - splitter->handleWidth() });
    splitter->setStretchFactor(1, 1);

    // Colours as palettes, not style sheets, so that the code box's colours stay settable.
    const QColor workingArea(221, 221, 221);
    for (const char *name :
        { "Panel_Mid", "Panel_Mid_Top", "CoolBar1", "Panel_Mid_Left", "Panel_Mid_Left_Top",
            "Panel_Mid_Bottom", "Panel_Mid_Right", "Panel_CodeBtn", "Panel_Code", "Splitter1" }) {
        auto *panel = findChild<QWidget *>(QLatin1String(name));
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, workingArea);
        panel->setPalette(pal);
        panel->setAutoFillBackground(true);
    }
    QPalette label = m_ui->Label_JspNumber->palette();
    label.setColor(QPalette::WindowText, QColor(128, 64, 64));
    m_ui->Label_JspNumber->setPalette(label);

    QPalette code = m_ui->RichEdit_Code->palette();
    code.setColor(QPalette::Base, QColor(230, 230, 255));
    code.setColor(QPalette::Text, QColor(171, 84, 84));
    m_ui->RichEdit_Code->setPalette(code);
    m_ui->RichEdit_Code->setFont(mingFont(12));

    // The selected row stays highlighted when the list loses focus.
    QPalette list = m_ui->ListView_JspName->palette();
    for (auto role : { QPalette::Highlight, QPalette::HighlightedText })
        list.setColor(QPalette::Inactive, role, list.color(QPalette::Active, role));
    m_ui->ListView_JspName->setPalette(list);
    m_ui->ListView_JspName->setIconSize(QSize(16, 16));
}

// Needs m_menuStyle to be set already. setStyle does not take ownership, so the one style is
// shared by the menus and belongs to the window.
QMenu *TForm_Main::newMenu(const char *name)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QLatin1String(name));
    menu->setStyle(m_menuStyle);
    applySkinPalette(menu);
    menu->setFont(mingFont(12));
    return menu;
}

void TForm_Main::buildMenus()
{
    m_menuStyle = new FlatMenuStyle;
    m_menuStyle->setParent(this);
    auto separator = [this](QMenu *menu, const char *name) {
        menu->addSeparator()->setObjectName(QLatin1String(name));
    };

    PopupMenu_Set = newMenu("PopupMenu_Set");
    PopupMenu_Set->addAction(m_ui->Set_Font);
    PopupMenu_Set->addAction(m_ui->Set_Color);
    Set_Highlight = new QAction(QStringLiteral("語法著色"), this);
    Set_Highlight->setObjectName(QStringLiteral("Set_Highlight"));
    Set_Highlight->setCheckable(true);
    // Starts from the remembered setting; wireHandlers then passes this check state on to the code
    // box.
    Set_Highlight->setChecked(m_settings.syntaxColouring());
    PopupMenu_Set->addAction(Set_Highlight);
    separator(PopupMenu_Set, "N5");
    // The object belongs to the menu and adds its two items while it is constructed, so the place
    // of this line decides where they appear.
    new PageEncodingItems(
        PopupMenu_Set, m_settings, [this](const QString &text) { failureMessage(text); });
    separator(PopupMenu_Set, "N1");
    PopupMenu_Set->addAction(m_ui->menu_Exit);

    PopupMenu_Code = newMenu("PopupMenu_Code");
    PopupMenu_Code->addActions({ m_ui->Code_Copy, m_ui->Code_Paste, m_ui->Code_Cut });
    separator(PopupMenu_Code, "N3");
    PopupMenu_Code->addActions({ m_ui->Code_Preview, m_ui->Code_CopyAll, m_ui->Code_Save });
    Code_Search = new QAction(QStringLiteral("搜尋特效(&S)…"), this);
    Code_Search->setObjectName(QStringLiteral("Code_Search"));
    Code_Search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    addAction(Code_Search); // Ctrl+F anywhere in the window, not only in the open menu
    separator(PopupMenu_Code, "N4");
    PopupMenu_Code->addAction(Code_Search);

    PopupMenu_Tools = newMenu("PopupMenu_Tools");
    PopupMenu_Tools->addAction(m_ui->Personal_Jsp);

    PopupMenu_Help = newMenu("PopupMenu_Help");
    PopupMenu_Help->addActions({ m_ui->Soft_Help, m_ui->Write_Mail, m_ui->Orvex_Homepage });
    separator(PopupMenu_Help, "N2");
    PopupMenu_Help->addAction(m_ui->About_Me);

    const std::pair<QToolButton *, QMenu *> drops[] = {
        { m_ui->ToolButton_Set, PopupMenu_Set },
        { m_ui->ToolButton_Code, PopupMenu_Code },
        { m_ui->ToolButton_Tools, PopupMenu_Tools },
        { m_ui->ToolButton_Help, PopupMenu_Help },
    };
    for (auto [button, menu] : drops) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setStyle(m_menuStyle); // the caption alone, no arrow, as on a menu bar
        // The button was left hovered when the menu took the mouse; put that right.
        connect(menu, &QMenu::aboutToHide, button, [button] {
            // Queued, so that the pointer is looked at after the menu has finished hiding. With
            // the button as context object, the call is dropped if the button is gone by then.
            QMetaObject::invokeMethod(
                button,
                [button] {
                    if (!button->rect().contains(button->mapFromGlobal(QCursor::pos()))) {
                        button->setAttribute(Qt::WA_UnderMouse, false);
                        button->update();
                    }
                },
                Qt::QueuedConnection);
        });
    }
}

// Runs once, after the model, the category buttons and the menus exist. Several connections below
// depend on the order in which they are made.
void TForm_Main::wireHandlers()
{
    new CoolBarBands(
        m_ui->CoolBar1, { { m_ui->Gripper1, m_ui->ToolBar1 }, { m_ui->Gripper2, m_ui->ToolBar2 } });
    auto *input = new SkinInput(this, m_ui->Image_Top, m_drag);
    input->addHotSpot(m_ui->Image_Orvex, [this] { Image_OrvexClick(); });
    input->addHotSpot(m_ui->Image_Minimize, [this] { Image_MinimizeClick(); });
    input->addHotSpot(m_ui->Image_Close, [this] { Image_CloseClick(); });
    // An item view receives its mouse events on the viewport, so a filter on the list itself would
    // not see these clicks.
    m_ui->ListView_JspName->viewport()->installEventFilter(this);
    new KeyboardAccess(this);
    setMainWindowAccessibility(this);

    // idClicked comes from a click and not from setChecked(), which is why the search code calls
    // LoadCategory itself after checking a button.
    connect(m_categoryButtons, &QButtonGroup::idClicked, this,
        [this](int id) { LoadCategory(EffectCategory(id)); });
    m_search = new SearchPanel(m_folders.catalogue(), m_folders.userData(), m_ui->Label_JspNumber,
        m_ui->ListView_JspName, this);
    connect(m_search, &SearchPanel::chosen, this, &TForm_Main::chooseSearchMatch);
    connect(m_search, &SearchPanel::escaped, this, [this] { closeSearch(true); });
    // Connected after the LoadCategory handler and so called after it. With false, closing the
    // search leaves the category just clicked in place instead of going back to the earlier one.
    connect(m_categoryButtons, &QButtonGroup::idClicked, this, [this] { closeSearch(false); });
    m_ui->RichEdit_Code->setColouring(Set_Highlight->isChecked());
    connect(m_ui->ListView_JspName->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &TForm_Main::ListView_JspNameChange);
    connect(
        m_ui->RichEdit_Code, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
            PopupMenu_Code->popup(m_ui->RichEdit_Code->mapToGlobal(pos));
        });

    const std::pair<QToolButton *, void (TForm_Main::*)()> buttons[] = {
        { m_ui->SpeedButton_Down, &TForm_Main::SpeedButton_DownClick },
        { m_ui->SpeedButton_Up, &TForm_Main::SpeedButton_UpClick },
        { m_ui->SpeedButton_Email, &TForm_Main::SpeedButton_EmailClick },
        { m_ui->SpeedButton_HomePage, &TForm_Main::SpeedButton_HomePageClick },
        { m_ui->SpeedButton_Change, &TForm_Main::SpeedButton_ChangeClick },
        { m_ui->SpeedButton_Preview, &TForm_Main::SpeedButton_PreviewClick },
        { m_ui->SpeedButton_Copy, &TForm_Main::SpeedButton_CopyClick },
        { m_ui->SpeedButton_Save, &TForm_Main::SpeedButton_SaveClick },
        { m_ui->SpeedButton_Help, &TForm_Main::SpeedButton_HelpClick },
    };
    for (auto [button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, handler);

    const std::pair<QAction *, void (TForm_Main::*)()> actions[] = {
        { m_ui->Set_Font, &TForm_Main::Set_FontClick },
        { m_ui->Set_Color, &TForm_Main::Set_ColorClick },
        { m_ui->menu_Exit, &TForm_Main::Image_CloseClick },
        { m_ui->Code_Copy, &TForm_Main::Code_CopyClick },
        { m_ui->Code_Paste, &TForm_Main::Code_PasteClick },
        { m_ui->Code_Cut, &TForm_Main::Code_CutClick },
        { m_ui->Code_Preview, &TForm_Main::SpeedButton_PreviewClick },
        { m_ui->Code_CopyAll, &TForm_Main::SpeedButton_CopyClick },
        { m_ui->Code_Save, &TForm_Main::SpeedButton_SaveClick },
        { m_ui->Personal_Jsp, &TForm_Main::Personal_JspClick },
        { m_ui->Soft_Help, &TForm_Main::SpeedButton_HelpClick },
        { m_ui->Write_Mail, &TForm_Main::SpeedButton_EmailClick },
        { m_ui->Orvex_Homepage, &TForm_Main::SpeedButton_HomePageClick },
        { m_ui->About_Me, &TForm_Main::About_MeClick },
        { Code_Search, &TForm_Main::Code_SearchClick },
        { Set_Highlight, &TForm_Main::Set_HighlightClick },
    };
    for (auto [action, handler] : actions)
        connect(action, &QAction::triggered, this, handler);
}

bool TForm_Main::eventFilter(QObject *watched, QEvent *event)
{
    // A button paints itself at once on press and on click, each a pass of its own to the
    // screen before the category even loads; the look is the same when it comes with the
    // new list's pass.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        && m_categoryButtons->id(qobject_cast<QAbstractButton *>(watched)) >= 0) {
        auto *button = static_cast<QWidget *>(watched);
        if (button->updatesEnabled()) {
            button->setUpdatesEnabled(false);
            QMetaObject::invokeMethod(
                button, [button] { button->setUpdatesEnabled(true); }, Qt::QueuedConnection);
        }
    }
    if (watched == m_ui->ListView_JspName->viewport() && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        if (resize->size().height() != resize->oldSize().height())
            placeListScrollBar();
    }
    // The list reports its click after the selection has followed the press.
    if (watched == m_ui->ListView_JspName->viewport()
        && (event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonRelease)
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        m_listPressed = event->type() == QEvent::MouseButtonPress;
        if (!m_listPressed)
            QMetaObject::invokeMethod(
                this, &TForm_Main::ListView_JspNameClick, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

// --- Window ----------------------------------------------------------------------------

void TForm_Main::FormCreate()
{
    LoadCategory(EffectCategory::Good);
    CurrentIsWizard = false;
    // Loading the list has already recorded a number. -1 equals no row's number and not the 0 of
    // an empty selection either, so the next selection change is handled whatever it is.
    LastItemNumber = -1;
}

void TForm_Main::FormDestroy()
{
    m_slot.UnloadPlugin();
}

void TForm_Main::Image_MinimizeClick()
{
    showMinimized();
}

void TForm_Main::Image_CloseClick()
{
    // Takes the plug-in out before the window closes, rather than leaving it to the destructor,
    // which may run much later.
    m_slot.UnloadPlugin();
    close();
}

void TForm_Main::SpeedButton_ChangeClick()
{
    auto *splitter = m_ui->Splitter_Mid;
    // Measured from the splitter's present width, so the list returns to its design width and the
    // code side takes the rest.
    const int total = splitter->width() - splitter->handleWidth();
    splitter->setSizes({ DesignListWidth, total - DesignListWidth });
}

// --- Category browsing -----------------------------------------------------------------

void TForm_Main::LoadCategory(EffectCategory category)
{
    CategoryListing listing = CategoryListing::read(rootOf(category), category);
    m_ui->Label_JspNumber->setText(listing.labelText());
    m_ui->Label_JspNumber->adjustSize();
    m_model->setListing(std::move(listing));
    placeListScrollBar();
    // Refilling clears the selection: the list reports that change, so the first row
    // selected in the new list is handled even when its number was the last one handled.
    ListView_JspNameChange();
}

// The list lays a refill out later, in a timer. With the scroll bar already in place when
// the rows will need it, that layout does not also show the bar, narrow the viewport and
// count the scroll range a second time. Needed by the list's own rule: uniform rows, one
// column, no grid, so the rows' height against the viewport's, whatever its width.
void TForm_Main::placeListScrollBar()
{
    QListView *list = m_ui->ListView_JspName;
    const int rows = m_model->rowCount();
    bool needed = false;
    if (rows > 0 && window()->isVisible()) {
        // The list sizes every row as its last one.
        const qint64 pitch = list->sizeHintForRow(rows - 1) + list->spacing();
        needed = rows * pitch > list->viewport()->height();
    }
    // Before the window shows, the list's size is not yet its own: it decides for itself.
    list->setVerticalScrollBarPolicy(needed ? Qt::ScrollBarAlwaysOn : m_listScrollBarPolicy);
}

// Gives the row only when exactly one is selected; none or several give -1, which callers treat as
// no effect.
int TForm_Main::selectedRow() const
{
    const QModelIndexList rows = m_ui->ListView_JspName->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
}

void TForm_Main::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return; // an empty list has no row 0: nothing to select
    const QModelIndex index = m_model->index(row);
    // Goes through the selection model, so a new row is reported to ListView_JspNameChange just as
    // for a click. Selecting the row that is already selected reports nothing and only scrolls to
    // it.
    m_ui->ListView_JspName->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect);
    m_ui->ListView_JspName->scrollTo(index);
}

void TForm_Main::SpeedButton_DownClick()
{
    // With ten rows, 3 goes to 4, 9 stays at 9, and no selection goes to 0. In an empty list the
    // request for row 0 is turned down by selectRow.
    const int row = selectedRow();
    if (row < 0)
        selectRow(0);
    else if (row == m_model->rowCount() - 1)
        selectRow(row);
    else
        selectRow(row + 1);
}

void TForm_Main::SpeedButton_UpClick()
{
    const int row = selectedRow();
    // No selection (-1) and the first row (0) both lead to row 0; row 5 leads to 4.
    selectRow(row <= 0 ? 0 : row - 1);
}

void TForm_Main::ListView_JspNameClick()
{
    // The tip counts from 1: row 4 reads as the fifth effect. Without a single selected row the
    // tip is emptied.
    const int row = selectedRow();
    m_ui->ListView_JspName->setToolTip(row < 0
            ? QString()
            : QStringLiteral("第") + QString::number(row + 1) + QStringLiteral("個特效"));
}

EffectCategory TForm_Main::currentCategory() const
{
    // checkedId() is -1 when no button is checked; that is taken as the category numbered 0.
    return EffectCategory(qMax(0, m_categoryButtons->checkedId()));
}

// --- Effect selection ------------------------------------------------------------------

void TForm_Main::ListView_JspNameChange()
{
    const QModelIndexList selected = m_ui->ListView_JspName->selectionModel()->selectedRows();
    // 0 stands for an empty selection, otherwise this is the row plus one. A number equal to the
    // last one handled is skipped, so the same effect is not loaded twice over the user's edits.
    const int number = selected.isEmpty() ? 0 : selected.first().row() + 1;
    if (number == LastItemNumber)
        return;
    // Recorded before the test for a single row, so clearing the selection also counts: row 2,
    // nothing, row 2 gives 3, 0, 3 and loads the effect again. An empty selection otherwise leaves
    // the code box and a shown plug-in as they are.
    LastItemNumber = number;
    if (selected.size() != 1)
        return;

    // Everything left by the previous effect is undone before the new one is loaded: its plug-in
    // goes, the wizard mark is reset, the output commands come back after the personal box had
    // turned them off, and the old code is cleared.
    m_slot.UnloadPlugin();
    CurrentIsWizard = false;
    setOutputCommandsEnabled(true);
    m_ui->RichEdit_Code->setPlainText(QString());

    if (currentCategory() == EffectCategory::Personal) {
        const ExeDir &userData = m_folders.userData();
        // The record is read and its path resolved against the user's data folder, not the
        // catalogue. This branch ends with a return, so a personal effect never starts a wizard.
        const QString path = resolvePersonalPath(userData, PersonalRecordPath(userData, number));
        // The personal box writes its code files in the encoding they declare.
        if (!loadCodeFile(path, true)) {
            m_ui->RichEdit_Code->setPlainText(QString());
            failureMessage(LoadFailed);
        }
        return;
    }
    ShowSelectedEffect();
}

// Expects exactly one selected row, which ListView_JspNameChange has checked; otherwise the number
// would be 0. It also sets CurrentIsWizard, which decides later whether the output comes from the
// plug-in or the code box.
void TForm_Main::ShowSelectedEffect()
{
    const EffectNumber number = selectedRow() + 1;
    const EffectCategory category = currentCategory();
    CurrentIsWizard = RecordIsWizard(m_exeDir, category, number);
    if (CurrentIsWizard) {
        startWizard(category, number);
        return;
    }
    const QString codeFile = effectCodeFilePath(m_exeDir, category, number);
    // The path is cut back to the part after the catalogue's root, because catalogueFile searches
    // for a relative path without regard to case.
    if (!loadCodeFile(catalogueFile(codeFile.mid(m_exeDir.path().size())))) {
        m_ui->RichEdit_Code->setPlainText(QString());
        failureMessage(LoadFailed);
    }
}

bool TForm_Main::loadCodeFile(const QString &path, bool byDeclaration)
{
    // Only a regular file up to the cap: a bigger one (a disk image copied by mistake, a
    // link to a device or a /proc file) fails to load like a missing one.
    const safefile::ReadResult code = safefile::readDataFile(path, safefile::MaxCodeFileBytes);
    // On failure the code box is not touched; clearing it and telling the user are left to the
    // caller.
    if (!code.ok())
        return false;
    m_ui->RichEdit_Code->setPlainText(
        byDeclaration ? charset::decodeDeclared(code.bytes) : big5::decode(code.bytes));
    return true;
}

void TForm_Main::startWizard(EffectCategory category, EffectNumber number)
{
    // A plug-in already on show is left alone, and no message is given.
    if (m_slot.shown())
        return;
    const QString file = big5::decode(RecordPluginFile(m_exeDir, category, number));
    // The name comes from the effect's record and must be a plain file name before it is joined to
    // system/. The && stops there otherwise, so no path is built and nothing is started.
    const bool started = isPlainFileName(file)
        && m_slot.start(plugins::PluginSlot::Kind::Wizard,
            catalogueFile(QStringLiteral("system/") + file), m_ui->Panel_Code);
    if (!started)
        failureMessage(LoadFailed);
}

void TForm_Main::Personal_JspClick()
{
    // The wizard and the personal box share one slot and one panel, so whatever is loaded goes
    // first.
    m_slot.UnloadPlugin();
    const QString path = catalogueFile(QStringLiteral("system/personaladd.vrn"));
    // The plug-in interface hands over only the panel: the box reads the folders from it.
    m_folders.attachTo(m_ui->Panel_Code);
    if (!m_slot.start(plugins::PluginSlot::Kind::PersonalBox, path, m_ui->Panel_Code)) {
        failureMessage(QStringLiteral("加載錯誤，請到") + QLatin1String(DownloadSite)
            + QStringLiteral("重新下載程序！"));
        return;
    }
    // The box is not an effect to preview, copy or save. The commands stay off until
    // ListView_JspNameChange handles a newly selected effect; if the start failed, they were left
    // as they were.
    setOutputCommandsEnabled(false);
}

void TForm_Main::setOutputCommandsEnabled(bool enabled)
{
    for (QWidget *button :
        { m_ui->SpeedButton_Preview, m_ui->SpeedButton_Copy, m_ui->SpeedButton_Save })
        button->setEnabled(enabled);
    // The menu actions are switched along with the buttons, as both lead to the same handlers.
    for (QAction *item : { m_ui->Code_Preview, m_ui->Code_CopyAll, m_ui->Code_Save })
        item->setEnabled(enabled);
}

void TForm_Main::failureMessage(const QString &text)
{
    m_seam.messageBox(this, text, Warning, platform::MbOk | platform::MbIconError);
    // A box opened by the press of a click takes its release: the click still counts.
    if (std::exchange(m_listPressed, false))
        QMetaObject::invokeMethod(this, &TForm_Main::ListView_JspNameClick, Qt::QueuedConnection);
}

// --- Output ----------------------------------------------------------------------------

void TForm_Main::TakeWizardOutput()
{
    if (!CurrentIsWizard)
        return;
    // After a failed start no wizard can answer: the code box stays as it is.
    if (const auto code = m_slot.outputCode())
        m_ui->RichEdit_Code->setPlainText(
            big5::decode(QByteArrayView(code->data(), qsizetype(code->size()))));
}

void TForm_Main::SpeedButton_PreviewClick()
{
    TakeWizardOutput();
    // Beside the catalogue the page finds its images already; elsewhere they go with it.
    // The user's cache folder is made when missing; a missing images/ folder is the
    // catalogue's own fault and is reported.
    QList<QByteArray> images;
    // Without a single selected row the page is still written and opened, just without images.
    const int row = selectedRow();
    if (m_folders.previewNeedsImages() && row >= 0) {
        try {
            // The first entry of the list is left out, as it is when saving: a list of three
            // entries passes on the last two.
            images = RecordImageList(rootOf(currentCategory()), currentCategory(), row + 1).mid(1);
        } catch (const RecordCountError &) {
            // A damaged image count leaves the preview without images, not without a page.
        }
    }
    const output::PreviewResult written
        = output::writePreview(m_folders, QStringLiteral("example.htm"),
            output::encodePage(m_ui->RichEdit_Code->toPlainText(), m_settings.pageEncoding()),
            images, m_folders.mode() == Folders::Mode::Installed);
    if (!written.error.isEmpty()) {
        failureMessage(written.error);
        return;
    }
    // Opens the path that writePreview returned, since that call decides where the page goes.
    m_seam.openUrl(this, QUrl::fromLocalFile(written.path), platform::ShowCommand::Maximized);
}

void TForm_Main::SpeedButton_CopyClick()
{
    TakeWizardOutput();
    // The copy takes the selection, so the whole text is selected first and stays selected
    // afterwards.
    m_ui->RichEdit_Code->selectAll();
    m_ui->RichEdit_Code->copy();
}

void TForm_Main::Code_CopyClick()
{
    m_ui->RichEdit_Code->copy();
}

void TForm_Main::Code_PasteClick()
{
    m_ui->RichEdit_Code->paste();
}

void TForm_Main::Code_CutClick()
{
    m_ui->RichEdit_Code->cut();
}

void TForm_Main::SpeedButton_SaveClick()
{
    // Saving needs a selected effect, because its number is used below to find the images that go
    // with the page.
    const int row = selectedRow();
    if (row < 0)
        return;
    TakeWizardOutput();

    const auto chosen = m_seam.saveFileName(
        this, QStringLiteral("網頁文件(*.htm *.html)|*.htm;*.html"), m_lastSaveName);
    // An empty result means that no name was chosen, and nothing is written. The fetched wizard
    // output stays in the code box all the same.
    if (!chosen)
        return;
    // Remembered before the question about overwriting, so the next dialog starts from this name
    // even when the user answers no.
    m_lastSaveName = *chosen;
    // The name written can differ from the one chosen, so the checks and messages below use the
    // target.
    const QString target = output::saveTarget(*chosen);

    // Only the file that is written is asked about and replaced; a link there is replaced
    // by the page, so a dangling one is asked about too.
    if ((QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        && m_seam.messageBox(this, QStringLiteral("文件已經存在,是否覆蓋?"), Warning,
               platform::MbYesNo | platform::MbIconQuestion)
            != platform::IdYes)
        return;

    const QString error = output::writePageFile(
        target, output::encodePage(m_ui->RichEdit_Code->toPlainText(), m_settings.pageEncoding()));
    // The images are copied only after the page has been written; when the page fails, none of
    // them is touched.
    if (!error.isEmpty()) {
        failureMessage(QStringLiteral("無法儲存網頁檔案：\n") + target + u'\n' + error);
        return;
    }

    // A count that is no number ends the command here, after the page was written.
    const QList<QByteArray> images
        = RecordImageList(rootOf(currentCategory()), currentCategory(), row + 1);
    const QStringList failed = output::copyImages(
        m_folders.imagesFolder(), images.mid(1), QFileInfo(*chosen).absolutePath(), target);
    // A failed image does not undo the page or stop the report: the names are gathered and shown
    // in one message.
    if (!failed.isEmpty())
        failureMessage(
            QStringLiteral("下列圖片無法複製到網頁所在的資料夾：\n") + failed.join(u'\n'));
}

// --- Appearance, help and links ----------------------------------------------------------

void TForm_Main::Set_FontClick()
{
    // A cancelled dialog changes nothing. Otherwise the choice is kept as the next dialog's
    // starting point, and only the text colour of the palette is replaced, so the chosen
    // background stays.
    if (const auto choice = m_seam.chooseFont(this, m_fontChoice)) {
        m_fontChoice = *choice;
        m_ui->RichEdit_Code->setFont(choice->font);
        QPalette pal = m_ui->RichEdit_Code->palette();
        pal.setColor(QPalette::Text, choice->color);
        m_ui->RichEdit_Code->setPalette(pal);
    }
}

void TForm_Main::Set_ColorClick()
{
    if (const auto color = m_seam.chooseColor(this, m_backgroundChoice)) {
        m_backgroundChoice = *color;
        QPalette pal = m_ui->RichEdit_Code->palette();
        pal.setColor(QPalette::Base, *color);
        m_ui->RichEdit_Code->setPalette(pal);
    }
}

void TForm_Main::ShowHelp()
{
    const QString path = m_exeDir.file(QStringLiteral("ghelp.chm"));
    // When there is no such file, the command does nothing and shows no message.
    if (QFileInfo(path).isFile())
        m_seam.showHelp(path);
}

const ExeDir &TForm_Main::rootOf(EffectCategory category) const
{
    return category == EffectCategory::Personal ? m_folders.userData() : m_folders.catalogue();
}

QString TForm_Main::catalogueFile(const QString &relative) const
{
    // The relative path is matched without regard to case, so a file is found even where the file
    // system tells upper case from lower.
    return findNoCase(m_exeDir.path(), relative);
}

void TForm_Main::SpeedButton_HelpClick()
{
    ShowHelp();
}

void TForm_Main::SpeedButton_HomePageClick()
{
    m_seam.openUrl(this, QUrl(QLatin1String(HomePageUrl)), platform::ShowCommand::Maximized);
}

void TForm_Main::Image_OrvexClick()
{
    SpeedButton_HomePageClick();
}

void TForm_Main::SpeedButton_EmailClick()
{
    m_seam.openUrl(nullptr, QUrl(QStringLiteral("mailto:") + QLatin1String(SupportMailAddress)),
        platform::ShowCommand::Normal);
}

void TForm_Main::About_MeClick()
{
    // Built on first use: start-up does not pay for a window most sessions never open.
    if (!m_about) {
        // m_ownAbout owns the dialog. It is destroyed with the window's members, before the base
        // class deletes its children, so having the window as parent does not delete it twice.
        m_ownAbout = std::make_unique<TForm_About>(m_seam, this);
        m_about = m_ownAbout.get();
    }
    m_about->exec();
}

// --- Search and colouring ----------------------------------------------------------------

void TForm_Main::Code_SearchClick()
{
    // Noted only when the search goes from closed to open. A second Ctrl+F during a search would
    // otherwise replace the category to go back to with that of a chosen match.
    if (!m_search->isOpen()) {
        m_categoryBeforeSearch = currentCategory();
        m_searchChose = false;
    }
    m_search->open();
}

// A match is selected in its own category's list, hidden under the matches, so that
// everything behaves as for that category and number.
void TForm_Main::chooseSearchMatch(EffectCategory category, EffectNumber number)
{
    m_searchChose = true;
    // When this effect is already the selected one, nothing is reloaded, so edits in the code box
    // survive choosing it again. Effect number 12 is row 11.
    if (currentCategory() != category || selectedRow() != number - 1) {
        // The button is checked before the row is selected, because ListView_JspNameChange asks
        // currentCategory() which effect to load.
        m_categoryButtons->button(int(category))->setChecked(true);
        LoadCategory(category);
        selectRow(number - 1);
    }
    // No mouse event reaches the hidden list, so the tip that follows a click is set here.
    ListView_JspNameClick();
}

void TForm_Main::closeSearch(bool showPrevious)
{
    // Each click on a category comes through here, so a closed search has to return without
    // touching the list.
    if (!m_search->isOpen())
        return;
    m_search->close();
    // With nothing chosen the list under the matches is still the one shown before,
    // selection and all.
    if (showPrevious && m_searchChose) {
        m_categoryButtons->button(int(m_categoryBeforeSearch))->setChecked(true);
        // The earlier category comes back with no row selected. The code box keeps the chosen
        // match, since an empty selection does not clear it.
        LoadCategory(m_categoryBeforeSearch);
    }
}

void TForm_Main::Set_HighlightClick()
{
    // In force for this run even when it cannot be remembered.
    m_settings.setSyntaxColouring(Set_Highlight->isChecked());
    m_ui->RichEdit_Code->setColouring(Set_Highlight->isChecked());
}

} // namespace vantelle::ui
