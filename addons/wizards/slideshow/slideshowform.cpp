/*
 * Builds the slideshow wizard page: controls for timing, transition, size and navigation above a
 * row of thumbnails with check boxes. The constructor fills everything from a default
 * SlideshowSettings, and settings() reads the controls back into a new one. The list items
 * themselves hold the choice of images, the check state saying whether an image is used and the
 * text giving its file name.
 */
#include "slideshowform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImageReader>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vantelle::wizards {

namespace {

constexpr QSize thumbnailSize { 96, 54 };

// A thumbnail of the catalogue's image, or an empty frame when the file is missing.
QPixmap thumbnail(const QString &name)
{
    QPixmap canvas(thumbnailSize);
    canvas.fill(QColor(0xe8, 0xe8, 0xe8));
    QImageReader reader(QCoreApplication::applicationDirPath() + u"/images/" + name);
    const QSize full = reader.size();
    // Setting the size before read() lets the reader deliver the image already reduced. A 400 by
    // 400 picture becomes 54 by 54 and is drawn 21 pixels from the left. For a missing file the
    // size is invalid and read() returns a null image, so the grey canvas stays as it is.
    if (full.isValid())
        reader.setScaledSize(full.scaled(thumbnailSize, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    QPainter painter(&canvas);
    if (!image.isNull()) {
        painter.drawImage(
            (canvas.width() - image.width()) / 2, (canvas.height() - image.height()) / 2, image);
    }
    painter.setPen(QColor(0x9a, 0x9a, 0x9a));
    // With a one pixel pen, drawRect() reaches one pixel beyond the rectangle's width and height;
    // without the adjustment the right and bottom edges would fall outside the canvas.
    painter.drawRect(canvas.rect().adjusted(0, 0, -1, -1));
    return canvas;
}

} // namespace

SlideshowForm::SlideshowForm(QWidget *parent)
    : WizardPage(QStringLiteral("圖片輪播"),
        QStringLiteral("勾選要輪播的圖片，設定切換間隔與轉場效果；圖片會隨網頁一起儲存。"), parent)
{
    setObjectName(QStringLiteral("Form_Slideshow"));
    const SlideshowSettings defaults;

    m_interval = new QSpinBox(this);
    m_interval->setObjectName(QStringLiteral("SpinBox_Interval"));
    m_interval->setRange(1, 60);
    m_interval->setValue(defaults.interval);
    m_interval->setSuffix(QStringLiteral(" 秒"));
    addField(0, 0, QStringLiteral("切換間隔："), m_interval);

    m_transition = new QComboBox(this);
    m_transition->setObjectName(QStringLiteral("ComboBox_Transition"));
    m_transition->addItem(QStringLiteral("淡入淡出"), QStringLiteral("fade"));
    m_transition->addItem(QStringLiteral("左右滑動"), QStringLiteral("slide"));
    // Relies on the items standing in the order of SlideTransition, Fade at 0 and Slide at 1.
    // settings() goes by the index too, not by the item data, so reordering the items means
    // changing both places.
    m_transition->setCurrentIndex(static_cast<int>(defaults.transition));
    addField(0, 1, QStringLiteral("轉場效果："), m_transition);

    m_width = new QSpinBox(this);
    m_width->setObjectName(QStringLiteral("SpinBox_Width"));
    m_width->setRange(100, 1920);
    m_width->setSingleStep(10);
    m_width->setValue(defaults.width);
    m_width->setSuffix(QStringLiteral(" 像素"));
    addField(1, 0, QStringLiteral("寬度："), m_width);

    m_height = new QSpinBox(this);
    m_height->setObjectName(QStringLiteral("SpinBox_Height"));
    m_height->setRange(60, 1080);
    m_height->setSingleStep(10);
    m_height->setValue(defaults.height);
    m_height->setSuffix(QStringLiteral(" 像素"));
    addField(1, 1, QStringLiteral("高度："), m_height);

    m_dots = new QCheckBox(QStringLiteral("顯示圓點"), this);
    m_dots->setObjectName(QStringLiteral("CheckBox_Dots"));
    m_dots->setChecked(defaults.showDots);
    addPlain(2, 0, m_dots);

    m_arrows = new QCheckBox(QStringLiteral("顯示左右箭頭"), this);
    m_arrows->setObjectName(QStringLiteral("CheckBox_Arrows"));
    m_arrows->setChecked(defaults.showArrows);
    addPlain(2, 1, m_arrows);

    auto *box = new QGroupBox(QStringLiteral("選擇圖片"), this);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(8, 6, 8, 8);
    m_images = new QListWidget(box);
    m_images->setObjectName(QStringLiteral("ListWidget_Images"));
    m_images->setViewMode(QListView::IconMode);
    m_images->setFlow(QListView::LeftToRight);
    m_images->setWrapping(false);
    m_images->setMovement(QListView::Static);
    m_images->setIconSize(thumbnailSize);
    // Cells of 104 by 88 pixels leave room below the thumbnail for the file name.
    m_images->setGridSize(QSize(thumbnailSize.width() + 8, thumbnailSize.height() + 34));
    m_images->setSelectionMode(QAbstractItemView::NoSelection);
    m_images->setFocusPolicy(Qt::NoFocus);
    m_images->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_images->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const QString &name : slideshowImages()) {
        // Passing the list as parent appends the item and gives the list ownership of it. The text
        // must stay the bare file name, because settings() returns it as the image name.
        auto *item = new QListWidgetItem(QIcon(thumbnail(name)), name, m_images);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(defaults.images.contains(name) ? Qt::Checked : Qt::Unchecked);
    }
    boxLayout->addWidget(m_images);
    addBelow(box, 1);
}

SlideshowSettings SlideshowForm::settings() const
{
    SlideshowSettings s;
    // A new SlideshowSettings already names the default images; without this, the checked ones
    // would be added after them as duplicates.
    s.images.clear();
    // Names come out in the order of the list, and with nothing checked the result is an empty
    // list.
    for (int row = 0; row < m_images->count(); ++row) {
        const QListWidgetItem *item = m_images->item(row);
        if (item->checkState() == Qt::Checked)
            s.images.append(item->text());
    }
    s.interval = m_interval->value();
    s.transition
        = m_transition->currentIndex() == 1 ? SlideTransition::Slide : SlideTransition::Fade;
    s.width = m_width->value();
    s.height = m_height->value();
    s.showDots = m_dots->isChecked();
    s.showArrows = m_arrows->isChecked();
    return s;
}

} // namespace vantelle::wizards
