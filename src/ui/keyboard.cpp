/*
 * Makes the main window usable without a mouse. The constructor finds widgets and actions by
 * object name, gives actions and categories their key sequences, then links the widgets into one
 * Tab order and installs itself as their event filter. From then on the filter does the work:
 * focus events move the mark, and key presses become clicks, steps or focus moves. The window must
 * already hold its widgets and named actions at construction, because the lookups are used at
 * once.
 */
#include "keyboard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QShortcut>

#include <algorithm>
#include <iterator>

#include "catalogue/category.h"
#include "form_main.h"
#include "skininput.h"

namespace vantelle::ui {

namespace {

// Sets the order of the first Tab stops and also tells eventFilter() which widgets Space and Enter
// press; a name added here gets both.
constexpr const char *HotSpots[] = { "Image_Orvex", "Image_Minimize", "Image_Close" };

// The chain after the category row, in reading order: list side, code box, button row.
constexpr const char *ChainAfterCategories[] = {
    "SpeedButton_Down",
    "SpeedButton_Up",
    "ListView_JspName",
    "SpeedButton_Email",
    "SpeedButton_HomePage",
    "RichEdit_Code",
    "SpeedButton_Change",
    "SpeedButton_Preview",
    "SpeedButton_Copy",
    "SpeedButton_Save",
    "SpeedButton_Help",
};

// OtherFocusReason is also what setFocus() passes by default, so focus moved by program code gets
// the mark too, while mouse, popup and window activation reasons do not.
bool keyboardReason(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
}

} // namespace

KeyboardAccess::KeyboardAccess(TForm_Main *window)
    : QObject(window)
    , m_window(window)
{
    m_code = child("RichEdit_Code");
    m_list = child("ListView_JspName");

    // Menu items keep their shortcuts also while their menu is closed.
    const std::pair<const char *, QKeySequence> items[] = {
        { "Code_Preview", QKeySequence(Qt::Key_F5) },
        { "Code_Save", QKeySequence(Qt::CTRL | Qt::Key_S) },
        { "Code_CopyAll", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C) },
        { "Soft_Help", QKeySequence(Qt::Key_F1) },
        { "menu_Exit", QKeySequence(Qt::CTRL | Qt::Key_Q) },
    };
    for (const auto &[name, keys] : items) {
        auto *action = window->findChild<QAction *>(QLatin1String(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
    }

    // Ctrl+1 ... Ctrl+9 choose categories 0 to 8, Ctrl+0 the tenth.
    for (int c = 0; c < CategoryCount; ++c) {
        // c = 0 gives 1, c = 9 gives 10 % 10 = 0. An eleventh category would get 1 again, and Qt
        // activates neither of two shortcuts with the same keys.
        const int digit = (c + 1) % 10;
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | (Qt::Key_0 + digit)), window);
        connect(shortcut, &QShortcut::activated, this, [this, c] { categoryButton(c)->click(); });
    }
    auto *down = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Down), window);
    connect(down, &QShortcut::activated, window, &TForm_Main::SpeedButton_DownClick);
    auto *up = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Up), window);
    connect(up, &QShortcut::activated, window, &TForm_Main::SpeedButton_UpClick);

    // Created before the filters are installed, as the first FocusIn already needs the mark.
    m_mark = new QFocusFrame(window);
    m_mark->hide();
    buildFocusChain();
}

QWidget *KeyboardAccess::child(const char *name) const
{
    return m_window->findChild<QWidget *>(QLatin1String(name));
}

QAbstractButton *KeyboardAccess::categoryButton(int category) const
{
    return m_window->findChild<QAbstractButton *>(
        QLatin1String(categoryInfo(EffectCategory(category)).buttonName));
}

void KeyboardAccess::buildFocusChain()
{
    // The title bar's hot spots first, in reading order: Space or Enter presses them.
    QWidget *previous = nullptr;
    for (const char *name : HotSpots) {
        QWidget *spot = child(name);
        spot->setFocusPolicy(Qt::TabFocus);
        spot->installEventFilter(this);
        // setTabOrder() places its second widget right behind the first, so the pairs must be
        // linked from front to back.
        if (previous)
            QWidget::setTabOrder(previous, spot);
        previous = spot;
    }
    // The category row is one stop: the button that is down. Arrows move along the row.
    for (int c = 0; c < CategoryCount; ++c) {
        QAbstractButton *button = categoryButton(c);
        button->setFocusPolicy(button->isChecked() ? Qt::TabFocus : Qt::NoFocus);
        // Keeps the Tab stop on the button that is down, whether a click, a shortcut or code
        // changed it.
        connect(button, &QAbstractButton::toggled, button,
            [button](bool down) { button->setFocusPolicy(down ? Qt::TabFocus : Qt::NoFocus); });
        button->installEventFilter(this);
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
    for (const char *name : ChainAfterCategories) {
        QWidget *widget = child(name);
        // Tab reaches them; a click still leaves the focus where it was.
        if (qobject_cast<QAbstractButton *>(widget))
            widget->setFocusPolicy(Qt::TabFocus);
        widget->installEventFilter(this);
        QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

// Walks the circular focus chain until a widget qualifies or the walk is back at `from`, in which
// case the focus stays put. Category buttons that are up have NoFocus and are passed over.
void KeyboardAccess::moveFocusFrom(QWidget *from, bool forward)
{
    QWidget *w = from;
    do {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        // The bit test lets StrongFocus and WheelFocus through, as both contain TabFocus, and
        // rejects ClickFocus.
        if (w != from && w->window() == m_window && w->isVisible() && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    } while (w != from);
}

// The row does not wrap: with ten categories, a step of 1 from index 9 gives 10 and is dropped, as
// is -1 from index 0. A button outside the category row matches nothing, so nothing happens.
void KeyboardAccess::stepCategory(QAbstractButton *from, int step)
{
    for (int c = 0; c < CategoryCount; ++c) {
        if (categoryButton(c) != from)
            continue;
        const int to = c + step;
        if (to < 0 || to >= CategoryCount)
            return;
        QAbstractButton *button = categoryButton(to);
        button->click();
        button->setFocus(Qt::TabFocusReason);
        return;
    }
}

// True swallows the event, false passes it on to the widget. The cast holds because
// buildFocusChain() installs the filter on widgets only.
bool KeyboardAccess::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        // The mark shows where the keyboard put the focus; a click needs none.
        if (keyboardReason(static_cast<QFocusEvent *>(event)->reason())) {
            m_mark->setWidget(widget);
            m_mark->show();
        } else {
            m_mark->setWidget(nullptr);
        }
        break;
    case QEvent::FocusOut:
        if (m_mark->widget() == widget)
            m_mark->setWidget(nullptr);
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Arrow and Enter keys on the keypad carry KeypadModifier; without masking it they would
        // fail the NoModifier tests below.
        const auto mods = key->modifiers() & ~Qt::KeypadModifier;
        // Ctrl+Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift; either way `forward`
        // comes out false.
        if (watched == m_code && (mods & Qt::ControlModifier)
            && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // Tab types a tab in the code box; Ctrl+Tab leaves it.
            moveFocusFrom(m_code, key->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
            return true;
        }
        if (watched == m_list && mods == Qt::NoModifier
            && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)
            && static_cast<QAbstractItemView *>(m_list)
                   ->selectionModel()
                   ->selectedRows()
                   .isEmpty()) {
            // The view's current row is already 0 without a selection, so its own Down would
            // select row 1: a fresh list starts at row 0, as the step buttons do.
            key->key() == Qt::Key_Down ? m_window->SpeedButton_DownClick()
                                       : m_window->SpeedButton_UpClick();
            return true;
        }
        if (mods == Qt::NoModifier
            && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return
                || key->key() == Qt::Key_Enter)
            && std::find_if(std::begin(HotSpots), std::end(HotSpots),
                   [widget](
                       const char *name) { return widget->objectName() == QLatin1String(name); })
                != std::end(HotSpots)) {
            clickHotSpot(widget);
            return true;
        }
        // Swallowed even at the ends of the row, where stepCategory() does nothing; otherwise
        // QAbstractButton's own arrow handling could move the focus elsewhere.
        if (auto *button = qobject_cast<QAbstractButton *>(widget); button && button->isCheckable()
            && mods == Qt::NoModifier
            && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            stepCategory(button, key->key() == Qt::Key_Right ? 1 : -1);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace vantelle::ui
