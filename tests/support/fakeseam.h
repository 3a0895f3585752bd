/*
 * Stands in for the platform seam so that a test can run without real dialogs. A test queues
 * answers, lets the program act, then reads the recorded lists; the dialog calls store their
 * arguments before they take an answer, so a cancelled dialog is on record too. The lists keep
 * call order, and nothing here clears them between actions. Font, colour and save dialogs each
 * have their own queue, so answers need ordering only within one kind.
 */
#pragma once

#include <QList>
#include <QQueue>
#include <QString>
#include <QUrl>
#include <QtTest>

#include "platform/seam.h"

// The two message box styles the program uses: its warnings and Save's overwrite question.
inline constexpr unsigned ErrorBox = vantelle::platform::MbOk | vantelle::platform::MbIconError;
inline constexpr unsigned QuestionBox
    = vantelle::platform::MbYesNo | vantelle::platform::MbIconQuestion;

// Records what the program asks of the user and the desktop, and answers from prepared
// queues; an empty queue answers as a cancelled dialog (or OK / No for message boxes).
class FakeSeam final : public vantelle::platform::Seam
{
public:
    // The owner widget is not kept, so a test can't tell from this which window a message belonged
    // to.
    struct Message
    {
        QString text;
        QString caption;
        unsigned style;
    };
    // The owner is a plain pointer that keeps nothing alive; compare it while the window still
    // exists.
    struct Open
    {
        QWidget *owner;
        QUrl url;
        vantelle::platform::ShowCommand show;
    };

    QList<Message> messages;
    // Handed back as queued, without a check against the buttons the style offers.
    QQueue<int> messageAnswers;
    QStringList saveInitialNames;
    QStringList saveFilters;
    // A queued nullopt cancels one dialog and leaves the later answers in place, which an empty
    // queue cannot express.
    QQueue<std::optional<QString>> saveAnswers;
    QList<vantelle::platform::FontChoice> fontInitials;
    QQueue<std::optional<vantelle::platform::FontChoice>> fontAnswers;
    QList<QColor> colorInitials;
    QQueue<std::optional<QColor>> colorAnswers;
    QList<Open> opened;
    QStringList helpShown;

    int messageBox(QWidget *, const QString &text, const QString &caption, unsigned style) override
    {
        messages.append({ text, caption, style });
        if (!messageAnswers.isEmpty())
            return messageAnswers.dequeue();
        // The mask drops the icon flags and leaves the button set, so QuestionBox still matches
        // MbYesNo and answers No.
        return (style & 0x0F) == vantelle::platform::MbYesNo ? vantelle::platform::IdNo
                                                             : vantelle::platform::IdOk;
    }
    std::optional<QString> saveFileName(
        QWidget *, const QString &filter, const QString &initialName) override
    {
        saveFilters.append(filter);
        saveInitialNames.append(initialName);
        return saveAnswers.isEmpty() ? std::nullopt : saveAnswers.dequeue();
    }
    std::optional<vantelle::platform::FontChoice> chooseFont(
        QWidget *, const vantelle::platform::FontChoice &initial) override
    {
        fontInitials.append(initial);
        return fontAnswers.isEmpty() ? std::nullopt : fontAnswers.dequeue();
    }
    std::optional<QColor> chooseColor(QWidget *, const QColor &initial) override
    {
        colorInitials.append(initial);
        return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.dequeue();
    }
    void openUrl(QWidget *owner, const QUrl &url, vantelle::platform::ShowCommand show) override
    {
        opened.append({ owner, url, show });
    }
    void showHelp(const QString &chmPath) override { helpShown.append(chmPath); }
};

// The one warning an effect that cannot be shown gives.
inline void verifyLoadFailed(const FakeSeam &seam)
{
    // The count comes first because a failed QCOMPARE returns, which keeps messages[0] from being
    // read on an empty list. It returns from this helper alone; the calling test runs on.
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, QStringLiteral("加載該特效失敗！"));
    QCOMPARE(seam.messages[0].caption, QStringLiteral("警告"));
    QCOMPARE(seam.messages[0].style, ErrorBox);
}
