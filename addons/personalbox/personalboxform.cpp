/*
 * Shows the list of personal effects beside an editor and carries changes between the widgets, the
 * store and the user's answers. m_current is the row in the editor, -1 for a new effect;
 * m_loadedName and m_loadedCode hold what was put there, so unsaved edits are found by comparison.
 * Changing rows, starting a new effect and both pack actions first go through settleEdits. After a
 * save or a deletion, refillList and then showEffect bring the widgets in line, with m_filling
 * silencing the signals this sets off. Edits left at destruction go to a draft, which the next
 * form restores.
 */
#include "personalboxform.h"

#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "atomicwrite.h"
#include "catalogue/charset.h"
#include "catalogue/records.h"
#include "catalogue/safefile.h"
#include "draft.h"
#include "importedcode.h"
#include "output/pageencoding.h"
#include "output/previewfile.h"
#include "personalarchive.h"

using namespace Qt::Literals::StringLiterals;

namespace vantelle::personalbox {

namespace {

constexpr int ListWidth = 160;

// Inside a QDialog a push button is auto-default and may be pressed by Enter, so that is switched
// off.
QPushButton *makeButton(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1StringView(name));
    button->setAutoDefault(false);
    return button;
}

// What storing imported code changes: a declaration of another encoding, and in Big5 the
// characters that are written as references.
QString importNotes(const QString &code, charset::PageEncoding encoding)
{
    QString notes;
    // firstDeclaredLabel works on bytes, so the text is encoded first. A label that
    // encodingOfLabel does not know compares unequal as well and is reported.
    const QByteArray declared = charset::firstDeclaredLabel(output::encodeCode(code, encoding));
    if (!declared.isEmpty() && charset::encodingOfLabel(declared) != encoding) {
        notes += u"儲存時，程式碼宣告的編碼「%1」會改為「%2」。"_s.arg(
            QString::fromLatin1(declared), QString::fromLatin1(charset::label(encoding)));
    }
    if (encoding != charset::PageEncoding::Big5)
        return notes;
    const QList<char32_t> outside = output::charactersOutsideBig5(code);
    if (outside.isEmpty())
        return notes;
    constexpr int Shown = 20;
    QStringList shown;
    // At most 20 characters are listed; with 25 the list names 20 and adds the total of 25.
    for (qsizetype i = 0; i < qMin(outside.size(), qsizetype(Shown)); ++i) {
        // Padded to four hex digits: 0xE9 is shown as U+00E9, while 0x1F600 keeps its five.
        const QString hex = u"%1"_s.arg(uint(outside[i]), 4, 16, QChar(u'0')).toUpper();
        shown << QString::fromUcs4(&outside[i], 1) + u" (U+"_s + hex + u')';
    }
    QString list = shown.join(u"、"_s);
    if (outside.size() > Shown)
        list += u" 等 %1 個字元"_s.arg(outside.size());
    return notes
        + u"Big5 無法容納下列字元，儲存時會寫成字元參照（網頁裡寫成 &#N;，"
          u"<script> 裡寫成 \\u{...}，<style> 裡寫成 CSS 的跳脫字元），在瀏覽器裡照樣顯示：%1"_s
              .arg(list);
}

// Questions and labels use this text too, so a blank row or a nameless effect gets a bracketed
// phrase instead of nothing.
QString rowText(const PersonalEffect &effect)
{
    if (effect.isBlank())
        return u"(空白)"_s;
    return effect.name.isEmpty() ? u"(無名稱)"_s : effect.name;
}

QString mergedNote(const StoreResult &result)
{
    return result.merged ? u"清單裡也有另一個視窗所做的修改。"_s : QString();
}

} // namespace

PersonalBoxForm::PersonalBoxForm(
    QWidget *panel, const ExeDir &exeDir, std::unique_ptr<Prompter> prompter)
    : PersonalBoxForm(panel, Folders::portable(exeDir), std::move(prompter))
{
}

PersonalBoxForm::PersonalBoxForm(
    QWidget *panel, const Folders &folders, std::unique_ptr<Prompter> prompter)
    : QWidget(panel)
    , m_folders(folders)
    , m_store(folders.userData())
    , m_prompter(std::move(prompter))
{
    setObjectName(u"PersonalBoxForm"_s);
    setAutoFillBackground(true);
    // The order of these steps matters. The widgets must exist before the list is filled, and the
    // store must be loaded before a draft can look for its effect. A load problem comes last,
    // because showEffect and restoreDraft set the status themselves and would overwrite it.
    buildUi();
    m_store.cleanUpLeftovers();
    m_store.load();
    refillList(m_store.count() > 0 ? 0 : -1);
    showEffect(m_store.count() > 0 ? 0 : -1);
    restoreDraft();
    if (!m_store.loadProblem().isEmpty()) {
        setStatus(m_store.loadProblem());
        m_prompter->warn(this, m_store.loadProblem());
    }
    // The form covers the whole panel, and eventFilter keeps it so when the panel is resized.
    if (panel) {
        setGeometry(panel->rect());
        panel->installEventFilter(this);
    }
    raise();
    show();
}

// Child widgets and members are still alive in the destructor's body, so the editor can be read
// and questions can be asked here.
PersonalBoxForm::~PersonalBoxForm()
{
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    if (hasUnsavedEdits())
        keepUnsavedEdits();
}

// Beside the personal index, which is the user's own in every mode.
QString PersonalBoxForm::draftPath() const
{
    return QFileInfo(m_store.indexPath()).absolutePath() + u"/unsaved-edits.dat"_s;
}

// The host is closing the box and cannot be stopped: the edits go to a draft, or, when
// that cannot be written, the user decides now.
void PersonalBoxForm::keepUnsavedEdits()
{
    // The record goes along with the row number, so that restoreEdits can find the effect again
    // after the list has changed.
    const QByteArray record
        = m_current >= 0 ? m_store.effects()[size_t(m_current)].record : QByteArray();
    const QString failure
        = writeDraft(draftPath(), { m_current, record, m_name->text(), m_code->toPlainText() });
    if (failure.isEmpty())
        return;
    const QString question = u"%1有尚未儲存的修改，但無法暫存起來：\n%2\n\n要先儲存嗎？"
                             u"選「不儲存」，修改就會遺失。"_s.arg(currentLabel(), failure);
    switch (m_prompter->askToSave(this, question)) {
    // A save that fails leaves the switch like a cancel, and the code goes to the clipboard.
    case Prompter::SaveChoice::Save:
        if (saveEdits())
            return;
        break;
    case Prompter::SaveChoice::Discard:
        return;
    case Prompter::SaveChoice::Cancel:
        break;
    }
    // Not saved and not given up: the last place left is the clipboard.
    QGuiApplication::clipboard()->setText(m_code->toPlainText());
    m_prompter->warn(this, u"修改沒有儲存。程式碼已經複製到剪貼簿，請貼到別處保存。"_s);
}

void PersonalBoxForm::restoreDraft()
{
    // takeDraft deletes what it reads. From here on the edits live in the editor alone, until they
    // are saved or the form is destroyed and writes them out again.
    std::optional<Draft> draft = takeDraft(draftPath());
    if (!draft) // where earlier versions kept it
        draft = takeDraft(m_store.folder() + u"unsaved-edits.dat"_s);
    if (!draft)
        return;
    restoreEdits(draft->row, draft->record, draft->name, draft->code);
    setStatus(
        u"已恢復上次關閉時尚未儲存的修改。按「儲存」保存；不要的話，選別的特效時選「不儲存」。"_s);
}

void PersonalBoxForm::restoreEdits(
    int row, const QByteArray &record, const QString &name, const QString &code)
{
    // The effect they were for may have changed since; then the edits become a new effect.
    const auto &effects = m_store.effects();
    // The row number counts only while its record still matches; otherwise the record is searched
    // for. A draft for row 2 whose record now stands in row 4 gives 4, and one whose record is
    // gone gives -1. A new effect has an empty record, which skips the search so that it cannot
    // match a row with no record.
    int at
        = row >= 0 && row < int(effects.size()) && effects[size_t(row)].record == record ? row : -1;
    if (at < 0 && !record.isEmpty()) {
        const auto it = std::find_if(effects.begin(), effects.end(),
            [&](const PersonalEffect &effect) { return effect.record == record; });
        at = it == effects.end() ? -1 : int(it - effects.begin());
    }
    refillList(at);
    // Must come before the texts are set: it loads the stored version as the basis for comparison,
    // so that the restored texts then count as unsaved edits.
    showEffect(at);
    m_name->setText(name);
    m_code->setPlainText(code);
}

// Another window changed the index: offer its list, keeping what is being typed.
void PersonalBoxForm::offerReload(const StoreResult &result)
{
    if (!m_prompter->confirm(this,
            result.message
                + u"\n\n要重新載入清單，看看另一個視窗所做的修改嗎？您正在編輯的內容會保留。"_s))
        return;
    // Taken before load replaces the effects, as m_current is an index into the old list.
    const QByteArray record
        = m_current >= 0 ? m_store.effects()[size_t(m_current)].record : QByteArray();
    const QString name = m_name->text();
    const QString code = m_code->toPlainText();
    const bool editing = hasUnsavedEdits();
    m_store.load();
    if (editing) {
        // m_current is still the old row number here; restoreEdits checks it against the record
        // and corrects it.
        restoreEdits(m_current, record, name, code);
    } else {
        // The new list may be shorter: row 5 becomes row 2 when three effects are left, and an
        // empty list gives -1.
        const int row = qMin(m_current, m_store.count() - 1);
        refillList(row);
        showEffect(row);
    }
    setStatus(u"已重新載入清單。"_s);
}

void PersonalBoxForm::buildUi()
{
    auto *heading = new QLabel(u"個人特效箱"_s, this);
    heading->setObjectName(u"Label_Heading"_s);
    QFont headingFont = heading->font();
    // A font set in pixels has a point size of -1, so its pixel size is scaled instead: 13 becomes
    // 16 in whole numbers.
    if (headingFont.pointSizeF() > 0)
        headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    else
        headingFont.setPixelSize(headingFont.pixelSize() * 13 / 10);
    headingFont.setBold(true);
    heading->setFont(headingFont);

    m_caption = new QLabel(this);
    m_caption->setObjectName(u"Label_Editing"_s);
    // updateState puts a coloured span into the caption. Its text is made of fixed phrases and a
    // row number, so nothing needs escaping.
    m_caption->setTextFormat(Qt::RichText);

    m_list = new QListWidget(this);
    m_list->setObjectName(u"ListWidget_Effects"_s);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    m_new = makeButton(u"新增"_s, "PushButton_New", this);
    m_delete = makeButton(u"刪除"_s, "PushButton_Delete", this);
    m_up = makeButton(u"上移"_s, "PushButton_Up", this);
    m_down = makeButton(u"下移"_s, "PushButton_Down", this);

    auto *nameLabel = new QLabel(u"名稱："_s, this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"LineEdit_Name"_s);
    nameLabel->setBuddy(m_name);
    auto *codeLabel = new QLabel(u"程式碼："_s, this);
    m_code = new QPlainTextEdit(this);
    m_code->setObjectName(u"PlainTextEdit_Code"_s);
    m_code->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab types a tab into the code instead of moving on to the next widget.
    m_code->setTabChangesFocus(false);
    codeLabel->setBuddy(m_code);

    m_import = makeButton(u"匯入…"_s, "PushButton_Import", this);
    m_preview = makeButton(u"預覽"_s, "PushButton_Preview", this);
    m_save = makeButton(u"儲存"_s, "PushButton_Save", this);
    m_exportAll = makeButton(u"全部匯出…"_s, "PushButton_ExportAll", this);
    m_importAll = makeButton(u"匯入特效包…"_s, "PushButton_ImportAll", this);
    m_exportAll->setToolTip(u"把所有個人特效存成一個特效包檔案，以便搬到別的電腦"_s);
    m_importAll->setToolTip(u"把特效包裡的個人特效加在現有特效的後面"_s);

    m_status = new QLabel(this);
    m_status->setObjectName(u"Label_Status"_s);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setTextFormat(Qt::PlainText); // it names tags such as <script>

    auto *top = new QHBoxLayout;
    top->addWidget(heading);
    top->addStretch();
    top->addWidget(m_caption);

    auto *listButtons = new QGridLayout;
    listButtons->setSpacing(4);
    listButtons->addWidget(m_new, 0, 0);
    listButtons->addWidget(m_delete, 0, 1);
    listButtons->addWidget(m_up, 1, 0);
    listButtons->addWidget(m_down, 1, 1);
    // A widget of its own, because a layout cannot be given a fixed width.
    auto *leftColumn = new QWidget(this);
    leftColumn->setFixedWidth(ListWidth);
    auto *left = new QVBoxLayout(leftColumn);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(4);
    left->addWidget(m_list, 1);
    left->addLayout(listButtons);
    auto *archiveButtons = new QHBoxLayout;
    archiveButtons->setSpacing(4);
    archiveButtons->addWidget(m_exportAll);
    archiveButtons->addWidget(m_importAll);
    left->addLayout(archiveButtons);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_name, 1);
    auto *editButtons = new QHBoxLayout;
    editButtons->addWidget(m_import);
    editButtons->addWidget(m_preview);
    editButtons->addStretch();
    editButtons->addWidget(m_save);
    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    right->addLayout(nameRow);
    right->addWidget(codeLabel);
    right->addWidget(m_code, 1);
    right->addLayout(editButtons);

    auto *body = new QHBoxLayout;
    body->setSpacing(8);
    body->addWidget(leftColumn);
    body->addLayout(right, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 6);
    outer->setSpacing(6);
    outer->addLayout(top);
    outer->addLayout(body, 1);
    outer->addWidget(m_status);

    // Connected last, when the widgets that the handlers read exist. currentRowChanged also fires
    // when code moves the row, which is why rowChanged checks m_filling.
    connect(m_list, &QListWidget::currentRowChanged, this,
        [this](int row) { guarded([&] { rowChanged(row); }); });
    // Runs on each change of the text, so the save button goes off again when typing returns to
    // the loaded text.
    connect(m_name, &QLineEdit::textChanged, this, [this] { updateState(); });
    connect(m_code, &QPlainTextEdit::textChanged, this, [this] { updateState(); });
    connect(m_new, &QPushButton::clicked, this, [this] { guarded([&] { newClicked(); }); });
    connect(m_delete, &QPushButton::clicked, this, [this] { guarded([&] { deleteClicked(); }); });
    connect(m_up, &QPushButton::clicked, this, [this] { guarded([&] { moveClicked(-1); }); });
    connect(m_down, &QPushButton::clicked, this, [this] { guarded([&] { moveClicked(1); }); });
    connect(m_import, &QPushButton::clicked, this, [this] { guarded([&] { importClicked(); }); });
    connect(m_preview, &QPushButton::clicked, this, [this] { guarded([&] { previewClicked(); }); });
    connect(m_save, &QPushButton::clicked, this, [this] { guarded([&] { saveEdits(); }); });
    connect(
        m_exportAll, &QPushButton::clicked, this, [this] { guarded([&] { exportClicked(); }); });
    connect(
        m_importAll, &QPushButton::clicked, this, [this] { guarded([&] { importAllClicked(); }); });
}

// Qt's event loop, which belongs to the host, must never see an exception of ours.
template <typename Action> void PersonalBoxForm::guarded(Action &&action)
{
    try {
        action();
    } catch (const std::exception &error) {
        m_prompter->warn(this, u"發生錯誤："_s + QString::fromLocal8Bit(error.what()));
    } catch (...) {
        m_prompter->warn(this, u"發生無法識別的錯誤。"_s);
    }
}

bool PersonalBoxForm::eventFilter(QObject *watched, QEvent *event)
{
    // The event is still passed on, so the panel handles its own resize as well.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

// Compares with what showEffect put into the editor, not with the store, so a change that is typed
// and undone leaves nothing unsaved.
bool PersonalBoxForm::hasUnsavedEdits() const
{
    return m_name->text() != m_loadedName || m_code->toPlainText() != m_loadedCode;
}

// Rebuilds the rows from the store and highlights current, or nothing for -1. Clearing and
// selecting emit currentRowChanged, which rowChanged would take for the user's choice without
// m_filling. m_current and the editor are left alone, so the caller must bring them in line.
void PersonalBoxForm::refillList(int current)
{
    m_filling = true;
    m_list->clear();
    const QColor blankColor = palette().color(QPalette::Disabled, QPalette::Text);
    // All rows in one insertion: one at a time, the list took 0.1 s for 10,000 effects.
    const std::vector<PersonalEffect> &effects = m_store.effects();
    QStringList texts;
    texts.reserve(qsizetype(effects.size()));
    for (const PersonalEffect &effect : effects)
        texts.append(rowText(effect));
    m_list->addItems(texts);
    for (size_t row = 0; row < effects.size(); ++row) {
        // Rows that show one of rowText's bracketed phrases are greyed, which tells them from an
        // effect really named that way.
        if (effects[row].isBlank() || effects[row].name.isEmpty())
            m_list->item(int(row))->setForeground(blankColor);
    }
    m_list->setCurrentRow(current);
    m_filling = false;
}

// Moves the highlight without rowChanged acting on it; m_current stays as it is.
void PersonalBoxForm::selectRow(int row)
{
    m_filling = true;
    m_list->setCurrentRow(row);
    m_filling = false;
}

// Overwrites whatever the editor holds, so callers settle the edits or set them aside first. The
// row must be -1 or a valid row of the store.
void PersonalBoxForm::showEffect(int row)
{
    m_current = row;
    QString name;
    QString code;
    QString status;
    if (row < 0) {
        status = u"輸入名稱和程式碼（或按「匯入…」讀入檔案），再按「儲存」。"_s;
    } else if (m_store.effects()[size_t(row)].isBlank()) {
        status = u"這一行在索引檔裡沒有記錄。輸入名稱和程式碼再按「儲存」可以補上；"
                 u"下次儲存時，空白的行會移除。"_s;
    } else {
        name = m_store.effects()[size_t(row)].name;
        const EffectCode loaded = m_store.readCode(row);
        code = loaded.text;
        // When the code file cannot be read, the reason takes the place of the count.
        status = loaded.found ? u"共 %1 個個人特效。"_s.arg(m_store.count()) : loaded.message;
    }
    // Each setter emits textChanged at once, when only part of the new content is in place.
    // updateState ignores those calls and runs once at the end.
    m_filling = true;
    m_loadedName = name;
    m_loadedCode = code;
    m_name->setText(name);
    m_code->setPlainText(code);
    m_filling = false;
    setStatus(status);
    updateState();
}

void PersonalBoxForm::rowChanged(int row)
{
    // The second test stops a click on the row already in the editor from asking about its edits.
    if (m_filling || row == m_current)
        return;
    // Looked up before settleEdits, because a save there changes the list that row refers to.
    const auto &effects = m_store.effects();
    const bool targetBlank = row >= 0 && effects[size_t(row)].isBlank();
    const auto blanksAbove = int(std::count_if(effects.begin(), effects.begin() + qMax(row, 0),
        [](const PersonalEffect &effect) { return effect.isBlank(); }));
    // settleEdits returns true for a save and for a discard alike; a changed count tells that the
    // store was written.
    const int saves = m_saveCount;
    if (!settleEdits()) {
        // The list has already moved its highlight, so it is put back. A failed save may have
        // reloaded the list, and m_current then holds the new row.
        selectRow(m_current);
        return;
    }
    int next = row;
    // A save leaves blank rows out, which moves the rows below them up.
    if (m_saveCount != saves && row >= 0)
        next = targetBlank ? m_current : row - blanksAbove;
    selectRow(next);
    showEffect(next);
}

// True means that the caller may go on: nothing was unsaved, the edits were saved, or the user
// gave them up. A save that fails returns false, so the edits stay in the editor.
bool PersonalBoxForm::settleEdits()
{
    if (!hasUnsavedEdits())
        return true;
    const QString question = u"%1有尚未儲存的修改，要先儲存嗎？"_s.arg(currentLabel());
    switch (m_prompter->askToSave(this, question)) {
    case Prompter::SaveChoice::Save:
        return saveEdits();
    // Nothing is cleared here: the edits stay in the editor until a caller's showEffect overwrites
    // them.
    case Prompter::SaveChoice::Discard:
        return true;
    case Prompter::SaveChoice::Cancel:
        break;
    }
    return false;
}

QString PersonalBoxForm::currentLabel() const
{
    if (m_current < 0)
        return u"新的特效"_s;
    return u"「%1」"_s.arg(rowText(m_store.effects()[size_t(m_current)]));
}

void PersonalBoxForm::newClicked()
{
    if (!settleEdits())
        return;
    // Takes the highlight off the list and empties the editor; with m_current at -1 the next save
    // adds an effect.
    selectRow(-1);
    showEffect(-1);
    m_name->setFocus();
}

bool PersonalBoxForm::saveEdits()
{
    const QString name = m_name->text();
    const QString code = m_code->toPlainText();
    // Code equal to what was loaded is passed as nullopt, so a mere change of name sends no code
    // to the store. This also covers a code file that could not be read: the text shown in its
    // place is not sent unless the user changes it.
    const StoreResult result = m_current < 0
        ? m_store.add(name, code)
        : m_store.update(
            m_current, name, code != m_loadedCode ? std::optional<QString>(code) : std::nullopt);
    if (!result.ok) {
        // A conflict means that the index was changed elsewhere, so reloading is offered. The
        // result is false even after a reload, since these edits are still not saved.
        if (result.conflict)
            offerReload(result);
        else
            m_prompter->warn(this, result.message);
        return false;
    }
    // Tells rowChanged that the row numbers it holds may have moved.
    ++m_saveCount;
    // The store's index is used rather than m_current, because an added effect gets a row of its
    // own and blank rows may be gone.
    refillList(result.index);
    showEffect(result.index);
    // Set after showEffect, which writes a status of its own.
    setStatus(u"已儲存「%1」。按「個人特效」就會看到更新後的清單。"_s.arg(name.trimmed())
        + mergedNote(result));
    return true;
}

void PersonalBoxForm::deleteClicked()
{
    if (m_current < 0)
        return;
    const PersonalEffect &effect = m_store.effects()[size_t(m_current)];
    const QString question = effect.isBlank()
        ? u"要刪除這個空白的行嗎？"_s
        : u"確定要刪除個人特效「%1」嗎？"_s.arg(rowText(effect));
    // settleEdits is not called: unsaved edits go with the row, and this question is the one
    // chance to keep them.
    if (!m_prompter->confirm(this, question))
        return;
    // Built before remove, because effect refers into the store's list and may not be used after
    // it changes.
    const QString label = effect.isBlank() ? u"空白的行"_s : u"「%1」"_s.arg(rowText(effect));
    const int row = m_current;
    const StoreResult result = m_store.remove(row);
    if (!result.ok) {
        if (result.conflict)
            offerReload(result);
        else
            m_prompter->warn(this, result.message);
        return;
    }
    // The row that moves up into the gap is shown, or the new last one: deleting row 3 with three
    // effects left selects row 2. An empty list leaves the form ready for a new effect.
    const int next = m_store.count() > 0 ? qMin(row, m_store.count() - 1) : -1;
    refillList(next);
    showEffect(next);
    setStatus(u"已刪除%1。按「個人特效」就會看到更新後的清單。"_s.arg(label) + mergedNote(result));
}

void PersonalBoxForm::moveClicked(int offset)
{
    // Blank rows are not moved; updateState disables the buttons for them too.
    if (m_current < 0 || m_store.effects()[size_t(m_current)].isBlank())
        return;
    // The store decides where the effect lands, so the code below follows result.index instead of
    // adding the offset itself.
    const StoreResult result = m_store.move(m_current, offset);
    if (!result.ok) {
        if (result.conflict)
            offerReload(result);
        else
            m_prompter->warn(this, result.message);
        return;
    }
    // The editor keeps what is being typed; moving changes only the order.
    m_current = result.index;
    refillList(result.index);
    setStatus(u"已調整順序。按「個人特效」就會看到更新後的清單。"_s + mergedNote(result));
    // Called directly, because showEffect is left out here. The caption's number and the two move
    // buttons depend on the new row.
    updateState();
}

void PersonalBoxForm::importClicked()
{
    const std::optional<QString> path = m_prompter->openFileName(
        this, u"匯入特效的程式碼"_s, u"網頁與程式碼 (*.htm *.html *.txt *.js);;所有檔案 (*)"_s);
    if (!path)
        return;
    const safefile::ReadResult file = safefile::readDataFile(*path, MaxImportBytes);
    const QString shown = QDir::toNativeSeparators(*path);
    // Each refusal returns before the editor is touched, so a failed import loses nothing that was
    // typed.
    switch (file.status) {
    case safefile::ReadStatus::Ok:
        break;
    case safefile::ReadStatus::TooLarge:
        m_prompter->warn(this, u"「%1」太大，不像是一個特效的程式碼。"_s.arg(shown));
        return;
    case safefile::ReadStatus::NotRegular:
        m_prompter->warn(this, u"「%1」不是一般的檔案，無法匯入。"_s.arg(shown));
        return;
    case safefile::ReadStatus::Missing:
    case safefile::ReadStatus::Unreadable:
        m_prompter->warn(this, u"無法讀取「%1」：%2"_s.arg(shown, file.reason));
        return;
    }
    // Goes in as an ordinary edit: m_loadedCode is unchanged, so the import counts as unsaved and
    // can still be discarded.
    const QString code = decodeImportedCode(file.bytes);
    m_code->setPlainText(code);
    // A name already typed is kept. Otherwise the file name without its last suffix is used:
    // "glow.v2.htm" gives "glow.v2".
    if (m_name->text().trimmed().isEmpty())
        m_name->setText(QFileInfo(*path).completeBaseName());
    setStatus(u"已匯入「%1」。按「儲存」才會存入個人特效。"_s.arg(QFileInfo(*path).fileName())
        + importNotes(code, m_store.settings().pageEncoding()));
}

void PersonalBoxForm::exportClicked()
{
    // The pack is made from the store, so edits must be saved to be in it. After a discard the
    // stored version is exported, and the edits remain in the editor.
    if (!settleEdits())
        return;
    std::optional<QString> path = m_prompter->saveFileName(
        this, u"匯出全部個人特效"_s, u"個人特效包 (*.zip);;所有檔案 (*)"_s);
    if (!path)
        return;
    if (!path->endsWith(u".zip"_s, Qt::CaseInsensitive))
        *path += u".zip"_s;
    // Asked after the suffix is added, because that is the file to be replaced: "effects" may be
    // free while "effects.zip" exists.
    if (QFileInfo::exists(*path)
        && !m_prompter->confirm(
            this, u"「%1」已經存在，要取代它嗎？"_s.arg(QDir::toNativeSeparators(*path))))
        return;
    const ExportSummary summary = exportPersonalEffects(m_store, *path);
    if (!summary.error.isEmpty()) {
        m_prompter->warn(this, summary.error);
        return;
    }
    QString status = u"已把 %1 個個人特效匯出到「%2」。"_s.arg(summary.written)
                         .arg(QDir::toNativeSeparators(*path));
    if (!summary.withoutCode.isEmpty())
        status += u"下列特效找不到程式碼檔案，匯出的程式碼是空的：%1"_s.arg(
            summary.withoutCode.join(u"、"_s));
    setStatus(status);
}

void PersonalBoxForm::importAllClicked()
{
    // The import ends by showing the first effect, which overwrites the editor.
    if (!settleEdits())
        return;
    const std::optional<QString> path = m_prompter->openFileName(
        this, u"匯入個人特效包"_s, u"個人特效包 (*.zip);;所有檔案 (*)"_s);
    if (!path)
        return;
    // The question comes up in the middle of the import, when effects earlier in the pack may
    // already be stored.
    const ImportSummary summary
        = importPersonalEffects(m_store, *path, [this](const QString &name) {
              return m_prompter->confirm(this,
                  u"已經有名為「%1」的個人特效，程式碼不同。\n要用特效包裡的取代它嗎？"
                  u"選「否」會把它加成另一個特效。"_s.arg(name));
          });
    if (!summary.error.isEmpty()) {
        m_prompter->warn(this, summary.error);
        return;
    }
    ++m_saveCount;
    // Runs even when some effects failed, since the others are in the store by now. The list is
    // therefore up to date before the warning below opens.
    refillList(m_store.count() > 0 ? 0 : -1);
    showEffect(m_store.count() > 0 ? 0 : -1);
    setStatus(
        u"已匯入：新增 %1 個，取代 %2 個，%3 個原本就有。按「個人特效」就會看到更新後的清單。"_s
            .arg(summary.added)
            .arg(summary.replaced)
            .arg(summary.unchanged));
    if (!summary.failed.isEmpty())
        m_prompter->warn(this, u"下列特效沒有匯入：\n"_s + summary.failed.join(u'\n'));
}

void PersonalBoxForm::previewClicked()
{
    QList<QByteArray> images;
    // The images come from the stored record, as the editor holds just a name and code. A new
    // effect has no record and is previewed without them.
    if (m_current >= 0 && m_folders.previewNeedsImages()) {
        try {
            images = imageListOf(m_store.effects()[size_t(m_current)].record).mid(1);
        } catch (const RecordCountError &) {
            // No usable image list: the page is previewed without images.
        }
    }
    // Takes the text in the editor, saved or not, in the encoding that the settings give for
    // pages.
    const output::PreviewResult written = output::writePreview(m_folders,
        u"personalbox-preview.htm"_s,
        output::encodePage(m_code->toPlainText(), m_store.settings().pageEncoding()), images, true);
    if (!written.error.isEmpty()) {
        m_prompter->warn(this, written.error);
        return;
    }
    m_prompter->openUrl(QUrl::fromLocalFile(written.path));
}

void PersonalBoxForm::updateState()
{
    // While the editor is being filled, its texts and the loaded ones do not agree yet; showEffect
    // calls again when they do.
    if (m_filling)
        return;
    const bool dirty = hasUnsavedEdits();
    const auto &effects = m_store.effects();
    const bool onEffect = m_current >= 0 && !effects[size_t(m_current)].isBlank();
    // Looks past blank rows: with effects in rows 0 and 2 and a blank row 1, row 2 can still move
    // up. The step must be 1 or -1, and a start outside the list gives false.
    auto hasEffect = [&](int from, int step) {
        for (int i = from; i >= 0 && i < int(effects.size()); i += step) {
            if (!effects[size_t(i)].isBlank())
                return true;
        }
        return false;
    };
    m_save->setEnabled(dirty);
    // A blank row can be deleted, though it cannot be moved.
    m_delete->setEnabled(m_current >= 0);
    m_up->setEnabled(onEffect && hasEffect(m_current - 1, -1));
    m_down->setEnabled(onEffect && hasEffect(m_current + 1, 1));
    m_preview->setEnabled(!m_code->toPlainText().isEmpty());

    // Rows count from 0 and the caption from 1, so row 0 is shown as the first effect.
    QString caption = m_current < 0 ? u"新的特效"_s : u"第 %1 個特效"_s.arg(m_current + 1);
    if (dirty)
        caption += u" <span style=\"color:#b00000\">（未儲存）</span>"_s;
    m_caption->setText(caption);
}

void PersonalBoxForm::setStatus(const QString &text)
{
    m_status->setText(text);
}

} // namespace vantelle::personalbox
