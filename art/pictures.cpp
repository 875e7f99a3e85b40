#include "pictures.h"

namespace Art {

QPixmap Picture(const QString& name, qreal devicePixelRatio)
{
    const QString base = QStringLiteral(":/art/") + name;
    if (devicePixelRatio > 1.0) {
        QPixmap hi(base + QStringLiteral("@2x.png"));
        if (!hi.isNull()) {
            hi.setDevicePixelRatio(2.0);
            return hi;
        }
    }
    return QPixmap(base + QStringLiteral(".png"));
}

QIcon AppIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/art/icon.png"));
    icon.addFile(QStringLiteral(":/art/icon@2x.png"));
    return icon;
}

}  // namespace Art
