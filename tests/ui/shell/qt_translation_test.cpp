// Loading Qt's Japanese catalogue, and the silent fallback to English. The
// program's own application object loads it at start: rename_box_test sees its
// effect on the rename box's edit menu.
#include "ui/shell/qt_translation.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vintora;

namespace {

QString CopyText() { return QCoreApplication::translate("QLineEdit", "&Copy"); }

}  // namespace

class QtTranslationTest : public QObject {
    Q_OBJECT

private slots:
    // Runs first: nothing is installed yet, so Qt still speaks English.
    void aMissingOrDamagedCatalogueKeepsEnglish_data() {
        QTest::addColumn<QByteArray>("contents");  // of qtbase_ja.qm; empty: no file
        QTest::newRow("no catalogue") << QByteArray();
        QTest::newRow("damaged catalogue") << QByteArray("not a catalogue\0\1\2", 18);
    }
    void aMissingOrDamagedCatalogueKeepsEnglish() {
        QFETCH(QByteArray, contents);
        QTemporaryDir folder;
        if (!contents.isEmpty()) {
            QFile file(folder.filePath("qtbase_ja.qm"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        QVERIFY(!LoadQtJapanese(*QCoreApplication::instance(), folder.path()));
        QCOMPARE(CopyText(), QStringLiteral("&Copy"));
    }

    void theInstalledCatalogueTurnsQtsTextsJapanese() {
        QVERIFY(LoadQtJapanese(*QCoreApplication::instance()));
        QCOMPARE(CopyText(), QStringLiteral("コピー(&C)"));
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    }
};

QTEST_MAIN(QtTranslationTest)
#include "qt_translation_test.moc"
