#pragma once

#include "seam.h"

namespace vantelle::platform {

// The seam as the program uses it: Qt's dialogs and the desktop's URL handlers.
class QtSeam final : public Seam
{
public:
    int messageBox(QWidget *owner, const QString &text, const QString &caption,
                   unsigned style) override;
    std::optional<QString> saveFileName(QWidget *owner, const QString &filter,
                                        const QString &initialName) override;
    std::optional<FontChoice> chooseFont(QWidget *owner, const FontChoice &initial) override;
    std::optional<QColor> chooseColor(QWidget *owner, const QColor &initial) override;
    void openUrl(QWidget *owner, const QUrl &url, ShowCommand show) override;
    void showHelp(const QString &chmPath) override;
};

// "label|pattern|label|pattern" as the Windows dialog takes it, in Qt's filter form.
QString qtFileFilter(const QString &windowsFilter);

} // namespace vantelle::platform
