/*
 * Swaps the pictures a window already shows for the skin's 2x ones when its screen scales. Widgets
 * keep no file name, so SkinPictures finds the file by comparing pixels, and the name found leads
 * to its @2x sibling. Labels get a pixmap fitted to the exact ratio, buttons and actions an icon.
 * Whatever matches no skin file stays as it was.
 */
#include "sharpskin.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace vantelle::ui {

namespace {

// Image equality also compares the format, and a trip through QPixmap can change it, so both sides
// take one format first.
QImage comparable(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

QString sharpName(const QString &path)
{
    QString name = path;
    name.insert(name.lastIndexOf(u'.'), QStringLiteral("@2x"));
    return name;
}

// The design file sets pictures by file name, which the widgets do not keep: the skin
// picture with the same pixels is the one.
class SkinPictures
{
public:
    // Keeps only pictures that have an @2x sibling, so a path from pathOf() can go to sharpName()
    // unchecked.
    SkinPictures()
    {
        const QDir skin(QStringLiteral(":/skin"));
        for (const QString &name : skin.entryList({ QStringLiteral("*.png") }, QDir::Files)) {
            if (!name.contains(u'@') && QFile::exists(skin.filePath(sharpName(name))))
                m_paths << skin.filePath(name);
        }
    }

    QString pathOf(const QImage &image) const
    {
        if (image.isNull())
            return {};
        const QImage wanted = comparable(image);
        for (const QString &path : m_paths) {
            const QImage plain(path);
            // The size test comes first and spares the conversion; of identical pictures the first
            // listed wins.
            if (plain.size() == wanted.size() && comparable(plain) == wanted)
                return path;
        }
        return {};
    }

private:
    QStringList m_paths;
};

QIcon sharpIcon(const SkinPictures &pictures, const QIcon &icon, QSize size)
{
    if (icon.isNull())
        return icon;
    // Asks for ratio 1.0 because only unscaled pixels can equal the 1x file.
    const QString path = pictures.pathOf(icon.pixmap(size, 1.0).toImage());
    if (path.isEmpty())
        return icon;
    // The 2x picture alone: QIcon brings it down to 1.25 or 1.5, where it would blow the
    // 1x one up instead.
    return QIcon(sharpName(path));
}

} // namespace

void useSharpSkin(QWidget *window)
{
    const qreal ratio = window->devicePixelRatioF();
    if (ratio <= 1.0)
        return;
    const SkinPictures pictures;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        const QPixmap shown = label->pixmap();
        if (shown.isNull() || shown.devicePixelRatio() > 1.0)
            continue;
        const QString path = pictures.pathOf(shown.toImage());
        if (path.isEmpty())
            continue;
        QImage sharp(sharpName(path));
        // A 100x40 label at 1.5 needs 150x60 pixels, scaled down from 200x80; at 2 the picture
        // fits as it is.
        const QSize pixels = (QSizeF(shown.size()) * ratio).toSize();
        if (sharp.size() != pixels)
            sharp = sharp.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        sharp.setDevicePixelRatio(ratio);
        label->setPixmap(QPixmap::fromImage(sharp));
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        button->setIcon(sharpIcon(pictures, button->icon(), button->iconSize()));
    for (QAction *action : window->findChildren<QAction *>()) {
        // An action has no icon size of its own, so the icon's first available size is used.
        const QList<QSize> sizes = action->icon().availableSizes();
        if (!sizes.isEmpty())
            action->setIcon(sharpIcon(pictures, action->icon(), sizes.first()));
    }
}

QIcon sharpSkinIcon(const QString &path)
{
    const bool scaled = qGuiApp->devicePixelRatio() > 1.0;
    return QIcon(scaled && QFile::exists(sharpName(path)) ? sharpName(path) : path);
}

} // namespace vantelle::ui
