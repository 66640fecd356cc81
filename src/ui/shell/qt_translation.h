// Qt's own texts (the edit controls' menus, the boxes' buttons) in Japanese,
// as the rest of the window reads, whatever the user's locale.
#pragma once

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>

namespace vintora {

// Installs Qt's Japanese catalogue "qtbase_ja.qm" from folder into app and
// returns true. When the catalogue is missing or unreadable nothing is
// installed, nothing is reported, and Qt's texts stay in English.
bool LoadQtJapanese(QCoreApplication& app,
                    const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

}  // namespace vintora
