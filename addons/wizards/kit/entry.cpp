/*
 * Places a form over its panel and converts generated text to bytes for the host.
 */
#include "entry.h"

#include "catalogue/big5.h"

namespace vantelle::wizards {

void showInPanel(QWidget *form, QWidget *panel)
{
    form->setGeometry(panel->rect());
    form->raise();
    form->show();
}

void assignCode(std::string *code, const QString &text)
{
    const QByteArray bytes = big5::encode(text);
    // The explicit size makes the copy independent of a terminating zero.
    code->assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace vantelle::wizards
