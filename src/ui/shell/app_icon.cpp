/*
 * Gathers each vintora-*.png in the built-in resource folder into one QIcon, from which Qt picks
 * by size.
 */
#include "ui/shell/app_icon.h"

#include <QDir>

namespace vintora {

QIcon AppIcon() {
    QIcon icon;
    const QDir pictures(QStringLiteral(":/icons"));
    for (const QString& name : pictures.entryList({QStringLiteral("vintora-*.png")}, QDir::Files))
        icon.addFile(pictures.filePath(name));
    return icon;
}

}  // namespace vintora
