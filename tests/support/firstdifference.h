#pragma once

#include <QImage>
#include <QString>

// Empty when the two grabs are the same, else where they first differ; `what` names the
// things grabbed in the message ("rows", "bars").
inline QString firstDifference(const QImage &drawn, const QImage &expected, const QString &what)
{
    if (drawn.size() != expected.size())
        return QStringLiteral("the sizes differ");
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (drawn.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("the %1 differ first at (%2, %3)").arg(what).arg(x).arg(y);
        }
    }
    return {};
}
