#pragma once

#include <QRect>

class QPainter;

namespace vantelle::skingen {

enum class TitleButton { HomePage, Minimise, Close };

// A button face drawn into a title bitmap under the window's hot spot `face`.
void paintTitleButton(QPainter &painter, const QRect &face, TitleButton kind);

} // namespace vantelle::skingen
