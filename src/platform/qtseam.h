#pragma once

#include <memory>

#include "seam.h"

namespace vantelle::help {
class HelpWindowSlot;
}

namespace vantelle::platform {

// The seam as the program uses it: Qt's dialogs and the desktop's URL handlers. It owns
// the help window, whose web links it opens as its own.
class QtSeam final : public Seam
{
public:
    QtSeam();
    ~QtSeam() override;
    Q_DISABLE_COPY_MOVE(QtSeam)

    int messageBox(
        QWidget *owner, const QString &text, const QString &caption, unsigned style) override;
    std::optional<QString> saveFileName(
        QWidget *owner, const QString &filter, const QString &initialName) override;
    std::optional<FontChoice> chooseFont(QWidget *owner, const FontChoice &initial) override;
    std::optional<QColor> chooseColor(QWidget *owner, const QColor &initial) override;
    void openUrl(QWidget *owner, const QUrl &url, ShowCommand show) override;
    void showHelp(const QString &chmPath) override;

private:
    std::unique_ptr<help::HelpWindowSlot> m_help;
};

// "label|pattern|label|pattern" as the Windows dialog takes it, in Qt's filter form.
QString qtFileFilter(const QString &windowsFilter);

} // namespace vantelle::platform
