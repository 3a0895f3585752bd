/*
 * Stands in for the user when a test drives the form: requests arrive through the Prompter
 * interface, texts and URLs are appended to a Log, and answers are popped from its queues. The
 * test keeps the Log and fills it shortly before the action that will ask, while the form owns the
 * prompter itself.
 */
#pragma once

#include <QStringList>
#include <QUrl>

#include <deque>

#include "prompter.h"

// Prepared answers instead of message boxes and dialogs; every request is recorded.
class FakePrompter final : public vantelle::personalbox::Prompter
{
public:
    // Kept outside the prompter so that questions asked while the form is being deleted can still
    // be read afterwards.
    struct Log
    {
        QStringList warnings;
        QStringList questions;
        QList<QUrl> opened;
        std::deque<bool> confirmAnswers;
        std::deque<SaveChoice> saveAnswers;
        std::deque<QString> fileNames;
        std::deque<QString> saveNames;
    };

    explicit FakePrompter(Log *log)
        : m_log(log)
    {
    }

    void warn(QWidget *, const QString &text) override { m_log->warnings.append(text); }
    bool confirm(QWidget *, const QString &question) override
    {
        m_log->questions.append(question);
        return take(m_log->confirmAnswers, false);
    }
    SaveChoice askToSave(QWidget *, const QString &question) override
    {
        m_log->questions.append(question);
        return take(m_log->saveAnswers, SaveChoice::Cancel);
    }
    std::optional<QString> openFileName(QWidget *, const QString &, const QString &) override
    {
        // Checked here because take() would turn an empty queue into an empty name instead of
        // nullopt.
        if (m_log->fileNames.empty())
            return std::nullopt;
        return take(m_log->fileNames, QString());
    }
    std::optional<QString> saveFileName(QWidget *, const QString &, const QString &) override
    {
        if (m_log->saveNames.empty())
            return std::nullopt;
        return take(m_log->saveNames, QString());
    }
    void openUrl(const QUrl &url) override { m_log->opened.append(url); }

private:
    // Answers leave front to back; the fallbacks decline: false or Cancel.
    template <typename T> static T take(std::deque<T> &answers, T fallback)
    {
        if (answers.empty())
            return fallback;
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // Not owned; it must outlive the prompter.
    Log *m_log;
};
