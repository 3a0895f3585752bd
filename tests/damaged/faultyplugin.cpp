// A wizard that breaks the unloading rules the way careless plug-ins do, as its build
// asks: FAULTY_LEAVES_FORM keeps its form in the panel after CloseForm, FAULTY_DELETE_LATER
// only schedules its deletion, FAULTY_CLOSE_THROWS throws from CloseForm before deleting.
// The form's class lives in this library, so any use of it after unloading would crash.
#include <QLabel>
#include <QPaintEvent>

#include <stdexcept>

#include "vantelle_plugin.h"

namespace {

class FaultyForm : public QLabel
{
    Q_OBJECT

public:
    explicit FaultyForm(QWidget *panel)
        : QLabel(QStringLiteral("faulty"), panel)
    {
        setObjectName(QStringLiteral("FaultyForm"));
        setGeometry(panel->rect());
    }

protected:
    void paintEvent(QPaintEvent *event) override { QLabel::paintEvent(event); }
};

FaultyForm *form = nullptr;

} // namespace

VANTELLE_PLUGIN_EXPORT void ShowForm(QWidget *panel)
{
    form = new FaultyForm(panel);
    form->show();
}

VANTELLE_PLUGIN_EXPORT void CloseForm()
{
#if defined(FAULTY_DELETE_LATER)
    form->deleteLater();
#elif defined(FAULTY_CLOSE_THROWS)
    throw std::runtime_error("CloseForm failed");
#endif
    form = nullptr;
}

VANTELLE_PLUGIN_EXPORT void OutputCode(std::string *code)
{
    *code = "faulty";
}

#include "faultyplugin.moc"
