#pragma once

#include <QString>

#include <memory>
#include <optional>

class QUrl;
class QWidget;

namespace vantelle::personalbox {

// Everything the box asks of the person or of the desktop. The plug-in uses message boxes
// and the file dialog; tests give prepared answers.
class Prompter
{
public:
    enum class SaveChoice { Save, Discard, Cancel };

    virtual ~Prompter() = default;

    virtual void warn(QWidget *owner, const QString &text) = 0;
    virtual bool confirm(QWidget *owner, const QString &question) = 0; // yes / no
    virtual SaveChoice askToSave(QWidget *owner, const QString &question) = 0;
    virtual std::optional<QString> openFileName(
        QWidget *owner, const QString &caption, const QString &filter)
        = 0;
    // Asks for a file to write; the caller asks before replacing one.
    virtual std::optional<QString> saveFileName(
        QWidget *owner, const QString &caption, const QString &filter)
        = 0;
    virtual void openUrl(const QUrl &url) = 0;
};

std::unique_ptr<Prompter> makeWidgetPrompter();

} // namespace vantelle::personalbox
