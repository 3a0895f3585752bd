/*
 * Lets the user build a slideshow from picture files and hands the result out as a
 * PhotoShowSettings. m_photos is the real data; the list widget, text fields and preview only
 * mirror it through the current row. Each change to the set of pictures goes through refreshList,
 * which rebuilds the list and then calls currentChanged to refill the fields, buttons and preview.
 * Typing takes the shorter way through textEdited, straight into the current Photo. While
 * m_samples is true the list holds sample pictures, which count nothing towards the size limit and
 * give way to the first picture added.
 */
#include "photoform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

#include "photocode.h"

namespace vantelle::wizards {

namespace {

// Rounds up, so a small file never shows as nothing: 0 bytes gives 0 KB, 1 byte gives 1 KB and
// 1025 bytes give 2 KB.
QString kilobytes(qint64 bytes)
{
    return QString::number((bytes + 1023) / 1024) + QStringLiteral(" KB");
}

// The file dialog, opened without blocking; it goes with the form.
void openDialog(QWidget *parent, std::function<void(const QStringList &)> chosen)
{
    auto *dialog = new QFileDialog(parent, QStringLiteral("選擇相片"));
    // open() returns at once, so no caller is left to delete the dialog; it deletes itself on
    // closing, or goes earlier with its parent.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilter(QStringLiteral("圖片 (*.png *.jpg *.jpeg *.gif *.webp *.svg)"));
    // With parent as the context object the connection ends when the form is destroyed, so the
    // callback cannot run for a form that is gone.
    QObject::connect(dialog, &QFileDialog::filesSelected, parent,
        [chosen = std::move(chosen)](const QStringList &files) { chosen(files); });
    dialog->open();
}

} // namespace

PhotoForm::PhotoForm(QWidget *parent)
    : WizardPage(QStringLiteral("我的相片輪播"),
        QStringLiteral("用自己的相片做輪播：相片直接內嵌在程式碼中（合計上限 3 "
                       "MB），可加替代文字與說明，附暫停鈕。"),
        parent)
    , m_picker(openDialog)
{
    setObjectName(QStringLiteral("Form_PhotoShow"));
    const PhotoShowSettings defaults;
    // Matches the initial m_samples = true: the defaults hold the sample pictures.
    m_photos = defaults.photos;

    auto *buttons = new QWidget(this);
    auto *buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    m_add = new QPushButton(QStringLiteral("加入相片..."), buttons);
    m_add->setObjectName(QStringLiteral("PushButton_Add"));
    m_remove = new QPushButton(QStringLiteral("移除"), buttons);
    m_remove->setObjectName(QStringLiteral("PushButton_Remove"));
    m_up = new QPushButton(QStringLiteral("上移"), buttons);
    m_up->setObjectName(QStringLiteral("PushButton_Up"));
    m_down = new QPushButton(QStringLiteral("下移"), buttons);
    m_down->setObjectName(QStringLiteral("PushButton_Down"));
    for (QPushButton *b : { m_add, m_remove, m_up, m_down })
        buttonsLayout->addWidget(b);
    buttonsLayout->addStretch();
    // The field is a plain container that takes no focus, so the label's buddy is set to the first
    // button in it.
    addField(0, 0, QStringLiteral("相片："), buttons, true)->setBuddy(m_add);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListWidget_Photos"));
    m_list->setMinimumHeight(90);
    addPlain(1, 0, m_list);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Label_Preview"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(120, 90);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setWordWrap(true);
    addPlain(1, 1, m_picture);

    m_alt = new QLineEdit(this);
    m_alt->setObjectName(QStringLiteral("LineEdit_Alt"));
    addField(2, 0, QStringLiteral("替代文字："), m_alt);
    m_caption = new QLineEdit(this);
    m_caption->setObjectName(QStringLiteral("LineEdit_Caption"));
    addField(2, 1, QStringLiteral("說明："), m_caption);

    m_interval = new QSpinBox(this);
    m_interval->setObjectName(QStringLiteral("SpinBox_Interval"));
    m_interval->setRange(2, 60);
    m_interval->setValue(defaults.interval);
    m_interval->setSuffix(QStringLiteral(" 秒"));
    addField(3, 0, QStringLiteral("換片間隔："), m_interval);
    m_width = new QSpinBox(this);
    m_width->setObjectName(QStringLiteral("SpinBox_Width"));
    m_width->setRange(160, 1600);
    m_width->setSingleStep(20);
    m_width->setValue(defaults.width);
    m_width->setSuffix(QStringLiteral(" 像素"));
    addField(3, 1, QStringLiteral("最大寬度："), m_width);

    m_autoplay = new QCheckBox(QStringLiteral("自動播放"), this);
    m_autoplay->setObjectName(QStringLiteral("CheckBox_Autoplay"));
    m_autoplay->setChecked(defaults.autoplay);
    addPlain(4, 0, m_autoplay);
    m_ratio = new QComboBox(this);
    m_ratio->setObjectName(QStringLiteral("ComboBox_Ratio"));
    for (const PhotoRatio &r : photoRatios)
        m_ratio->addItem(QString::fromUtf16(r.name), QLatin1StringView(r.css).toString());
    addField(4, 1, QStringLiteral("畫面比例："), m_ratio);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Label_Status"));
    m_status->setWordWrap(true);
    // The status can contain file names; as plain text, a name with angle brackets is shown
    // literally and not read as markup.
    m_status->setTextFormat(Qt::PlainText);
    addBelow(m_status);
    addBelow(new QWidget(this), 1);

    connect(m_add, &QPushButton::clicked, this, &PhotoForm::choose);
    connect(m_remove, &QPushButton::clicked, this, &PhotoForm::removeCurrent);
    connect(m_up, &QPushButton::clicked, this, [this] { move(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { move(1); });
    connect(m_list, &QListWidget::currentRowChanged, this, &PhotoForm::currentChanged);
    // textEdited fires for typing only, not for setText. With textChanged, filling m_alt in
    // currentChanged would store the previous photo's caption in the newly selected one before
    // m_caption is refreshed.
    connect(m_alt, &QLineEdit::textEdited, this, &PhotoForm::textEdited);
    connect(m_caption, &QLineEdit::textEdited, this, &PhotoForm::textEdited);
    // Must come last: it fills the list, the fields, the buttons and the status label, which all
    // have to exist.
    refreshList(0);
}

PhotoShowSettings PhotoForm::settings() const
{
    PhotoShowSettings s;
    s.photos = m_photos;
    s.interval = m_interval->value();
    s.autoplay = m_autoplay->isChecked();
    s.width = m_width->value();
    // The combo box was filled from photoRatios in order, so its index is the index into that
    // table.
    s.ratio = m_ratio->currentIndex();
    return s;
}

void PhotoForm::choose()
{
    // A picker may answer long after this call, when the form is already closed; the QPointer is
    // then null and the paths are dropped. Without a picker the button does nothing.
    if (m_picker)
        m_picker(this, [form = QPointer<PhotoForm>(this)](const QStringList &paths) {
            if (form)
                form->addFiles(paths);
        });
}

int PhotoForm::addFiles(const QStringList &paths)
{
    QStringList problems;
    QList<Photo> taken;
    // Samples are replaced as soon as one picture is taken, so they use up none of the budget.
    qint64 used = m_samples ? 0 : usedBytes();
    for (const QString &path : paths) {
        const QString name = QFileInfo(path).fileName();
        qint64 bytes = 0;
        QString error;
        const QString uri = photoDataUri(path, &bytes, &error);
        if (uri.isEmpty()) {
            problems << name + u'：' + error;
            continue;
        }
        // A picture that reaches the limit exactly still fits. A refused one does not end the
        // loop: with 2 MB used, a file of 1.5 MB is turned down but a later one of 0.5 MB is
        // taken.
        if (used + bytes > photoBudget) {
            problems << name + QStringLiteral("：超過合計 3 MB 的上限，未加入");
            continue;
        }
        used += bytes;
        // The file name without its extension is a start for the caption; alt stays to write.
        taken.append(Photo { name, uri, QString(), QFileInfo(path).completeBaseName(), bytes });
    }
    // The samples go only once a picture has really been accepted; if every file is refused, the
    // list stays as it was.
    if (!taken.isEmpty()) {
        // The user's own pictures replace the samples.
        if (m_samples) {
            m_photos.clear();
            m_samples = false;
        }
        m_photos += taken;
    }
    // Selects the first of the new pictures: with 2 old and 3 new ones that is row 5 - 3 = 2. If
    // none was taken the current row is kept.
    refreshList(
        taken.isEmpty() ? m_list->currentRow() : static_cast<int>(m_photos.size() - taken.size()));
    // Has to follow refreshList, which overwrites the status with the size total.
    if (!problems.isEmpty())
        m_status->setText(problems.join(u'\n'));
    return static_cast<int>(taken.size());
}

void PhotoForm::removeCurrent()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_photos.size())
        return;
    m_photos.removeAt(row);
    if (m_photos.isEmpty()) {
        // An empty slideshow shows nothing: the samples come back.
        m_photos = samplePhotos();
        m_samples = true;
    }
    // The picture after the removed one moves up into its row and gets selected. After the last
    // row there is none, so the new last one is taken: removing row 2 of three selects row 1.
    refreshList(qMin(row, static_cast<int>(m_photos.size()) - 1));
}

void PhotoForm::move(int by)
{
    const int row = m_list->currentRow();
    const int to = row + by;
    // The check on row is needed besides those on the target: with nothing selected, row is -1 and
    // moving down would give the valid-looking target 0.
    if (row < 0 || to < 0 || to >= m_photos.size())
        return;
    m_photos.swapItemsAt(row, to);
    refreshList(to);
}

void PhotoForm::refreshList(int current)
{
    // clear() and setCurrentRow would emit currentRowChanged in the middle of the rebuild. They
    // are silenced, and currentChanged is called once at the end, when list and data agree again.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const Photo &p : m_photos)
        m_list->addItem(p.fileName);
    m_list->setCurrentRow(qBound(0, current, static_cast<int>(m_photos.size()) - 1));
    m_status->setText(QStringLiteral("相片合計 %1，上限 3 MB（每位訪客都要下載整頁）。")
                          .arg(kilobytes(m_samples ? 0 : usedBytes())));
    currentChanged();
}

void PhotoForm::currentChanged()
{
    const int row = m_list->currentRow();
    const bool any = row >= 0 && row < m_photos.size();
    m_alt->setText(any ? m_photos[row].alt : QString());
    m_caption->setText(any ? m_photos[row].caption : QString());
    m_remove->setEnabled(any);
    m_up->setEnabled(any && row > 0);
    m_down->setEnabled(any && row + 1 < m_photos.size());
    updatePreview();
}

void PhotoForm::textEdited()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_photos.size())
        return;
    // Both fields are stored whichever was edited; the other one already equals the stored value.
    m_photos[row].alt = m_alt->text();
    m_photos[row].caption = m_caption->text();
    updatePreview();
}

void PhotoForm::updatePreview()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_photos.size()) {
        m_picture->clear();
        return;
    }
    const Photo &p = m_photos[row];
    QImage image;
    // The picture data starts after the first comma of the URI. Only base64 URIs are decoded;
    // others leave the image null and end in the text below.
    const qsizetype comma = p.dataUri.indexOf(u',');
    if (p.dataUri.contains(u";base64,"))
        image.loadFromData(QByteArray::fromBase64(p.dataUri.mid(comma + 1).toLatin1()));
    if (image.isNull()) {
        // Pictures Qt cannot draw here still go into the code; the preview names them.
        m_picture->setText(p.caption.isEmpty() ? p.fileName : p.caption);
        return;
    }
    // The scaled picture stays 8 pixels smaller each way, leaving room for the frame. A label of
    // 120 by 90 gives a box of 112 by 82, in which a 1600 by 1200 photo becomes 109 by 82. Small
    // pictures are enlarged.
    const QPixmap pixmap = QPixmap::fromImage(image).scaled(
        m_picture->size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_picture->setPixmap(pixmap);
    m_picture->setToolTip(p.caption);
}

// Adds up the sizes of the files, not of the data URIs; base64 text is about a third longer.
// Callers use 0 instead while the samples are in the list.
qint64 PhotoForm::usedBytes() const
{
    qint64 total = 0;
    for (const Photo &p : m_photos)
        total += p.bytes;
    return total;
}

} // namespace vantelle::wizards
