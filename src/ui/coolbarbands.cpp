/*
 * Stacks bands one to a row and lets them be reordered by dragging: an event filter on the
 * grippers turns the mouse position into a row, and moveBand() swaps rows. Each band keeps a row
 * of its own throughout.
 */
#include "coolbarbands.h"

#include <QMouseEvent>
#include <QWidget>

namespace vantelle::ui {

CoolBarBands::CoolBarBands(QWidget *coolBar, std::vector<Band> bands)
    : QObject(coolBar)
    , m_coolBar(coolBar)
    , m_bands(std::move(bands))
    , m_rowHeight(m_bands.empty() ? 1 : m_bands.front().gripper->height())
{
    for (size_t i = 0; i < m_bands.size(); ++i) {
        m_rowOf.push_back(int(i));
        m_bands[i].gripper->setCursor(Qt::SizeAllCursor);
        m_bands[i].gripper->installEventFilter(this);
    }
}

int CoolBarBands::rowAt(int y) const
{
    // Drags beyond the bar go to the nearest row: with two rows of 30, y = 75 gives 2, clamped to
    // 1.
    return qBound(0, y / m_rowHeight, int(m_bands.size()) - 1);
}

void CoolBarBands::moveBand(size_t band, int row)
{
    const int from = m_rowOf[band];
    if (row == from)
        return;
    // The band in the target row takes the old row before the dragged band is entered there; the
    // other way round, this loop would send the dragged band back too.
    for (size_t other = 0; other < m_bands.size(); ++other) {
        if (m_rowOf[other] == row)
            m_rowOf[other] = from;
    }
    m_rowOf[band] = row;
    for (size_t i = 0; i < m_bands.size(); ++i) {
        const int y = m_rowOf[i] * m_rowHeight;
        m_bands[i].gripper->move(m_bands[i].gripper->x(), y);
        m_bands[i].toolbar->move(m_bands[i].toolbar->x(), y);
    }
}

bool CoolBarBands::eventFilter(QObject *watched, QEvent *event)
{
    // Taking the press makes the gripper keep the mouse, so its moves arrive while dragged.
    if (event->type() == QEvent::MouseButtonPress)
        return true;
    if (event->type() != QEvent::MouseMove)
        return false;
    auto *move = static_cast<QMouseEvent *>(event);
    if (!(move->buttons() & Qt::LeftButton))
        return false;
    for (size_t i = 0; i < m_bands.size(); ++i) {
        if (m_bands[i].gripper == watched) {
            const QPoint inBar = m_bands[i].gripper->mapTo(m_coolBar, move->position().toPoint());
            moveBand(i, rowAt(inBar.y()));
            return true;
        }
    }
    return false;
}

} // namespace vantelle::ui
