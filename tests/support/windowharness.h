/*
 * Drives the main window the way a user would, over temporary files and recorded dialogs. A test
 * first writes its catalogue through fx and queues answers in seam, then calls open(), which
 * builds the window on both. The helpers go through window, so they may be called only after
 * open().
 */
#pragma once

#include <QAbstractItemView>
#include <QLabel>
#include <QtTest>

#include <memory>

#include "fakeseam.h"
#include "fixture.h"
#include "ui/codebox.h"
#include "ui/form_main.h"

// The real main window over a fixture catalogue, with the fake seam.
class WindowHarness
{
public:
    Fixture fx;
    FakeSeam seam;
    // Declared last so that it is destroyed first, while the seam and the folder it was given
    // still exist.
    std::unique_ptr<vantelle::ui::TForm_Main> window;

    void open()
    {
        window = std::make_unique<vantelle::ui::TForm_Main>(fx.exeDir(), seam);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // Null when no child has that name or the one that has it is of another type.
    template <typename T = QWidget> T *child(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }
    QAbstractItemView *list() const { return child<QAbstractItemView>("ListView_JspName"); }
    vantelle::ui::CodeBox *code() const { return child<vantelle::ui::CodeBox>("RichEdit_Code"); }
    QString label() const { return child<QLabel>("Label_JspNumber")->text(); }

    // A click on a disabled widget would do nothing, so the state is checked first and the failure
    // names the widget.
    void click(const char *name) const
    {
        QWidget *w = child(name);
        QVERIFY2(w, name);
        QVERIFY2(w->isEnabled(), name);
        QTest::mouseClick(w, Qt::LeftButton);
    }
    void trigger(const char *actionName) const
    {
        auto *action = window->findChild<QAction *>(QLatin1String(actionName));
        QVERIFY2(action, actionName);
        QVERIFY2(action->isEnabled(), actionName);
        action->trigger();
    }
    // Clicks row `row` of the effect list as a user would.
    void clickRow(int row) const
    {
        // Scrolling has to come before visualRect(), since a row out of view has no point inside
        // the viewport to click.
        QAbstractItemView *view = list();
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    int selectedRow() const
    {
        // Gives -1 for no selection and for several rows alike.
        const QModelIndexList rows = list()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }
    void clearSelection() const { list()->selectionModel()->clearSelection(); }
    int rowCount() const { return list()->model()->rowCount(); }
    QString rowText(int row) const { return list()->model()->index(row, 0).data().toString(); }
};

// An INI file from lines given in UTF-8, written as Big5 with CR LF.
inline QString iniText(std::initializer_list<const char *> lines)
{
    // Lines are joined with a bare line feed; the encoding and the CR LF come when
    // Fixture::writeText writes the result.
    QString text;
    for (const char *line : lines)
        text += QString::fromUtf8(line) + u'\n';
    return text;
}
