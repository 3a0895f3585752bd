#pragma once

#include <functional>

#include "photosettings.h"
#include "wizardpage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace vantelle::wizards {

class PhotoForm : public WizardPage
{
    Q_OBJECT

public:
    // Asks the user for picture files and hands the chosen paths to `chosen`, maybe
    // later; it must not block. Tests put their own in place of the file dialog.
    using Picker
        = std::function<void(QWidget *parent, std::function<void(const QStringList &)> chosen)>;

    explicit PhotoForm(QWidget *parent);

    PhotoShowSettings settings() const;
    void setPicker(Picker picker) { m_picker = std::move(picker); }
    // Adds pictures as the dialog would; returns how many were taken.
    int addFiles(const QStringList &paths);

private:
    void choose();
    void removeCurrent();
    void move(int by);
    void refreshList(int current);
    void currentChanged();
    void textEdited();
    void updatePreview();
    qint64 usedBytes() const;

    Picker m_picker;
    QList<Photo> m_photos;
    bool m_samples = true; // the list still holds the sample pictures
    QListWidget *m_list = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
    QLineEdit *m_alt = nullptr;
    QLineEdit *m_caption = nullptr;
    QSpinBox *m_interval = nullptr;
    QSpinBox *m_width = nullptr;
    QCheckBox *m_autoplay = nullptr;
    QComboBox *m_ratio = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace vantelle::wizards
