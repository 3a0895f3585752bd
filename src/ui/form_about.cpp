/*
 * Builds and runs the modal About dialog. The constructor dresses the form with pictures, palette
 * and fonts and ties its clickable parts to handlers; two of these close the dialog, the third
 * opens the home page through the seam. exec() places the window, runs it and then returns focus
 * to the main window.
 */
#include "form_about.h"

#include "accessiblenames.h"
#include "designfont.h"
#include "platform/focusreturn.h"
#include "settings.h"
#include "skininput.h"
#include "skinpalette.h"
#include "skinpictures.h"
#include "ui_form_about.h"

namespace vantelle::ui {

TForm_About *Form_About = nullptr;

TForm_About::TForm_About(platform::Seam &seam, QWidget *mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint)
    , m_ui(std::make_unique<Ui::Form_About>())
    , m_seam(seam)
    , m_mainWindow(mainWindow)
{
    Form_About = this;
    m_ui->setupUi(this);
    showSkinPictures(this, aboutWindowPictures());
    applySkinPalette(this);
    setFixedSize(311, 156);
    setModal(true);
    setFont(mingFont(12));
    m_ui->Label1->setText(QStringLiteral("Vantelle") + QLatin1String(Version) + u'版');
    for (QWidget *label : { m_ui->Label1, m_ui->Label3, m_ui->Label4 })
        label->setFont(mingFont(14));
    m_ui->Label2->setFont(mingFont(12));
    for (QWidget *label : { m_ui->Label1, m_ui->Label2, m_ui->Label3, m_ui->Label4 })
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *input = new SkinInput(this, m_ui->Image_Top, m_drag);
    input->addHotSpot(m_ui->Image_Close, [this] { Image_CloseClick(); });
    input->addHotSpot(m_ui->Image_Orvex, [this] { Image_OrvexClick(); });
    connect(m_ui->SpeedButton_OK, &QToolButton::clicked, this, &TForm_About::SpeedButton_OKClick);
    setAboutWindowAccessibility(this);
}

TForm_About::~TForm_About()
{
    // Clears the global only while it still points here, so a newer instance keeps its entry.
    if (Form_About == this)
        Form_About = nullptr;
}

int TForm_About::exec()
{
    if (!m_placed && m_mainWindow && canPlaceWindows()) {
        // Centred over the main window at its first showing; later it comes back where it was.
        move(m_mainWindow->geometry().center() - rect().center());
        m_placed = true;
    }
    const int result = QDialog::exec();
    platform::giveFocusBack(m_mainWindow);
    return result;
}

void TForm_About::SpeedButton_OKClick()
{
    accept();
}

void TForm_About::Image_CloseClick()
{
    accept();
}

void TForm_About::Image_OrvexClick()
{
    m_seam.openUrl(this, QUrl(QLatin1String(HomePageUrl)), platform::ShowCommand::Maximized);
}

} // namespace vantelle::ui
