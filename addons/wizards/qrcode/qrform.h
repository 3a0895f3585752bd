/*
 * Declares the page that collects the QR code options and the widget that previews the result. The
 * page pushes each new symbol and its colours into the preview, which holds no link back to the
 * page.
 */
#pragma once

#include "qrencoder.h"
#include "qrsettings.h"
#include "wizardpage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace vantelle::wizards {

class ColorButton;

// Paints a symbol with its quiet zone, as large as fits.
class QrPreview : public QWidget
{
    Q_OBJECT

public:
    explicit QrPreview(QWidget *parent);
    void setSymbol(const qr::Symbol &symbol, const QColor &dark, const QColor &light);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Starts out with version 0, so nothing is painted until setSymbol() has supplied a valid
    // symbol.
    qr::Symbol m_symbol;
    QColor m_dark;
    QColor m_light;
};

class QrForm : public WizardPage
{
    Q_OBJECT

public:
    explicit QrForm(QWidget *parent);

    QrSettings settings() const;

private:
    void updatePreview();

    QLineEdit *m_address = nullptr;
    QLineEdit *m_caption = nullptr;
    QSpinBox *m_moduleSize = nullptr;
    QCheckBox *m_showAddress = nullptr;
    QCheckBox *m_copyButton = nullptr;
    ColorButton *m_dark = nullptr;
    ColorButton *m_light = nullptr;
    QrPreview *m_preview = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace vantelle::wizards
