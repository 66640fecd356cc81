/*
 * Gives app a translator for Qt's own texts, or deletes it again when loading or installing fails.
 */
#include "ui/shell/qt_translation.h"

#include <QTranslator>

namespace vintora {

bool LoadQtJapanese(QCoreApplication& app, const QString& folder) {
    auto* catalogue = new QTranslator(&app);
    if (catalogue->load(QStringLiteral("qtbase_ja"), folder) && app.installTranslator(catalogue))
        return true;
    delete catalogue;
    return false;
}

}  // namespace vintora
