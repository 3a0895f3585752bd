#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QUrl>

#include <optional>

class QWidget;

namespace vantelle::platform {

// Message box styles and answers, with the values of the Windows message box.
enum MessageStyle : unsigned {
    MbOk = 0x00,
    MbYesNo = 0x04,
    MbIconError = 0x10,
    MbIconQuestion = 0x20,
};
enum MessageAnswer : int { IdOk = 1, IdYes = 6, IdNo = 7 };

// How a shell open request asks for the window to be shown.
enum class ShowCommand { Normal = 1, Maximized = 3 };

// A font as the font dialog hands it over: the face, size and style, and a text colour.
struct FontChoice
{
    QFont font;
    QColor color;
};

// Everything that needs a person or another program. The program uses QtSeam; tests
// install a fake that records what was asked and gives prepared answers.
class Seam
{
public:
    virtual ~Seam() = default;

    virtual int messageBox(
        QWidget *owner, const QString &text, const QString &caption, unsigned style)
        = 0;
    // The save-file dialog; `initialName` is the name chosen last (empty at first).
    virtual std::optional<QString> saveFileName(
        QWidget *owner, const QString &filter, const QString &initialName)
        = 0;
    virtual std::optional<FontChoice> chooseFont(QWidget *owner, const FontChoice &initial) = 0;
    virtual std::optional<QColor> chooseColor(QWidget *owner, const QColor &initial) = 0;
    // Hands a file or URL to the desktop's default handler; the result is not examined.
    virtual void openUrl(QWidget *owner, const QUrl &url, ShowCommand show) = 0;
    // Opens the help file at its default topic; the caller has checked that it exists.
    virtual void showHelp(const QString &chmPath) = 0;
};

} // namespace vantelle::platform
