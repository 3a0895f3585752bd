/*
 * Puts the box's questions to the person in modal dialogs and hands the answers back as plain
 * values. Each message box is built on the stack, gets its button words and blocks in exec(), so
 * the caller simply carries on with the result. A question closed without a choice counts as the
 * answer that changes nothing, and a cancelled file dialog yields no value instead of an empty
 * path.
 */
#include "prompter.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace vantelle::personalbox {

namespace {

QString caption()
{
    return u"個人特效箱"_s;
}

// The host loads no Qt translations, so the buttons get their words here.
class WidgetPrompter final : public Prompter
{
public:
    void warn(QWidget *owner, const QString &text) override
    {
        QMessageBox box(QMessageBox::Warning, caption(), text, QMessageBox::Ok, owner);
        box.button(QMessageBox::Ok)->setText(u"確定"_s);
        box.exec();
    }

    bool confirm(QWidget *owner, const QString &question) override
    {
        QMessageBox box(
            QMessageBox::Question, caption(), question, QMessageBox::Yes | QMessageBox::No, owner);
        box.button(QMessageBox::Yes)->setText(u"是"_s);
        box.button(QMessageBox::No)->setText(u"否"_s);
        // Enter then answers no; Escape does as well, since Qt takes the only button with the No
        // role as the escape button.
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

    SaveChoice askToSave(QWidget *owner, const QString &question) override
    {
        QMessageBox box(QMessageBox::Question, caption(), question,
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
        box.button(QMessageBox::Save)->setText(u"儲存"_s);
        box.button(QMessageBox::Discard)->setText(u"不儲存"_s);
        box.button(QMessageBox::Cancel)->setText(u"取消"_s);
        box.setDefaultButton(QMessageBox::Save);
        switch (box.exec()) {
        case QMessageBox::Save:
            return SaveChoice::Save;
        case QMessageBox::Discard:
            return SaveChoice::Discard;
        // Closing the box by Escape or the window frame lands here too, so it never passes for
        // Discard.
        default:
            return SaveChoice::Cancel;
        }
    }

    std::optional<QString> openFileName(
        QWidget *owner, const QString &caption, const QString &filter) override
    {
        // The parameter `caption` hides the function of that name, so the dialog carries the
        // caller's title.
        const QString path = QFileDialog::getOpenFileName(owner, caption, QString(), filter);
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }

    std::optional<QString> saveFileName(
        QWidget *owner, const QString &caption, const QString &filter) override
    {
        // Without DontConfirmOverwrite the dialog would ask about replacing a file as well, and
        // the person would answer twice.
        const QString path = QFileDialog::getSaveFileName(
            owner, caption, QString(), filter, nullptr, QFileDialog::DontConfirmOverwrite);
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }

    void openUrl(const QUrl &url) override { QDesktopServices::openUrl(url); }
};

} // namespace

std::unique_ptr<Prompter> makeWidgetPrompter()
{
    return std::make_unique<WidgetPrompter>();
}

} // namespace vantelle::personalbox
