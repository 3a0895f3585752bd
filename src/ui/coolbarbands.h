#pragma once

#include <QObject>

#include <vector>

class QWidget;

namespace vantelle::ui {

// The cool bar's two bands, one row each. Dragging a band by its gripper onto the other
// row swaps the rows, as a cool bar lets its bands be reordered.
class CoolBarBands final : public QObject
{
    Q_OBJECT

public:
    struct Band
    {
        QWidget *gripper;
        QWidget *toolbar;
    };

    CoolBarBands(QWidget *coolBar, std::vector<Band> bands);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int rowAt(int y) const;
    void moveBand(size_t band, int row);

    QWidget *m_coolBar;
    std::vector<Band> m_bands;
    std::vector<int> m_rowOf; // the row each band is in
    int m_rowHeight;
};

} // namespace vantelle::ui
