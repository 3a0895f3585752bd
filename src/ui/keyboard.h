#pragma once

#include <QObject>

class QAbstractButton;
class QFocusFrame;
class QWidget;

namespace vantelle::ui {

class TForm_Main;

// Keyboard access to the main window: shortcuts for the categories, the output commands,
// help, the step buttons and exit (shown in their menu items); one focus chain through
// the category row, the list side, the code box and the button row, with a focus mark;
// Ctrl+Tab and Ctrl+Shift+Tab out of the code box, where Tab types a tab.
class KeyboardAccess final : public QObject
{
    Q_OBJECT

public:
    explicit KeyboardAccess(TForm_Main *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *child(const char *name) const;
    QAbstractButton *categoryButton(int category) const;
    void buildFocusChain();
    void moveFocusFrom(QWidget *from, bool forward);
    void stepCategory(QAbstractButton *from, int step);

    TForm_Main *m_window;
    QWidget *m_code = nullptr;
    QWidget *m_list = nullptr;
    QFocusFrame *m_mark = nullptr;
};

} // namespace vantelle::ui
