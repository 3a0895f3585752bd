/*
 * Carries out the program's requests to the user with Qt's modal dialogs, and its requests to open
 * links and help with the desktop and a help window. Each method that shows a modal dialog first
 * creates a FocusBack, whose destructor reactivates the owner's window once the dialog is
 * destroyed. Cancelled choices come back as an empty optional. The help window is created on first
 * use and then kept.
 */
#include "qtseam.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "focusreturn.h"
#include "fontdialog.h"
#include "help/helpwindowslot.h"

namespace vantelle::platform {

namespace {

// Declared before the dialog, so that it runs after the dialog has gone.
struct FocusBack
{
    // May be null; giveFocusBack then does nothing.
    QWidget *owner;
    ~FocusBack() { giveFocusBack(owner); }
};

} // namespace

// Constructor and destructor are defined here because the header only declares HelpWindowSlot, and
// unique_ptr needs the complete type to delete it.
QtSeam::QtSeam() = default;
QtSeam::~QtSeam() = default;

int QtSeam::messageBox(QWidget *owner, const QString &text, const QString &caption, unsigned style)
{
    const FocusBack focusBack { owner };
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setText(text);
    // The question icon is tested first and wins if both bits are set. A style of 0x24 gives the
    // question icon here and the Yes and No buttons below.
    box.setIcon((style & MbIconQuestion) == MbIconQuestion ? QMessageBox::Question
            : (style & MbIconError)                        ? QMessageBox::Critical
                                                           : QMessageBox::NoIcon);
    // The low four bits choose the buttons; a value other than MbYesNo gets a single OK button.
    if ((style & 0x0F) == MbYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
        // An answer other than Yes counts as No, including closing the box with Escape.
        return box.exec() == QMessageBox::Yes ? IdYes : IdNo;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("確定"));
    box.exec();
    return IdOk;
}

// Turns "Pages|*.htm;*.html" into "Pages (*.htm *.html)". A label that already ends in its
// pattern, such as "All (*.*)" with "*.*", is kept, so that the pattern is not shown twice.
QString qtFileFilter(const QString &windowsFilter)
{
    const QStringList parts = windowsFilter.split(u'|');
    QStringList filters;
    // Steps through label and pattern pairs; a last label without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString &label = parts[i];
        QString pattern = parts[i + 1];
        pattern.replace(u';', u' ');
        // Qt reads the patterns from the last parentheses of the label.
        filters << (label.endsWith(QStringLiteral("(") + pattern + u')')
                ? label
                : label + QStringLiteral(" (") + pattern + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<QString> QtSeam::saveFileName(
    QWidget *owner, const QString &filter, const QString &initialName)
{
    const FocusBack focusBack { owner };
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(qtFileFilter(filter));
    // The program asks its own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!initialName.isEmpty())
        dialog.selectFile(initialName);
    dialog.resize(780, 480); // room for the type and date columns
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The name is returned as the dialog gives it, with no default suffix set.
    return dialog.selectedFiles().constFirst();
}

std::optional<FontChoice> QtSeam::chooseFont(QWidget *owner, const FontChoice &initial)
{
    const FocusBack focusBack { owner };
    return FontDialog::getFont(owner, initial);
}

std::optional<QColor> QtSeam::chooseColor(QWidget *owner, const QColor &initial)
{
    const FocusBack focusBack { owner };
    const QColor color = QColorDialog::getColor(initial, owner);
    // QColorDialog reports a cancelled choice as an invalid colour.
    if (!color.isValid())
        return std::nullopt;
    return color;
}

void QtSeam::openUrl(QWidget *, const QUrl &url, ShowCommand)
{
    // The desktop's handler decides the window size; Linux has no show command to pass.
    QDesktopServices::openUrl(url);
}

void QtSeam::showHelp(const QString &chmPath)
{
    if (!m_help) {
        // Web links in the manual open like the program's own links.
        m_help = std::make_unique<help::HelpWindowSlot>(
            [this](const QUrl &url) { openUrl(nullptr, url, ShowCommand::Maximized); });
    }
    m_help->show(chmPath);
}

} // namespace vantelle::platform
