/*
 * Checks when the program asks Qt for the xcb platform: in a Wayland session whose DISPLAY names
 * an X server that answers, unless the user has already picked a platform. The first test feeds
 * PreferredPlatform a made-up environment and a made-up answer from the X server, so it depends on
 * neither. The second calls ChoosePlatform on the real process environment, which it saves first
 * and restores afterwards.
 */
#include "ui/platform_choice.h"

#include <QtTest>
#include <map>
#include <string>

using namespace vintora;

using Environment = std::map<std::string, QByteArray>;
// Lets the map be a test data column. The alias is needed because the comma in the map's type
// would split the macro's argument.
Q_DECLARE_METATYPE(Environment)

class PlatformChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void xcbOnlyForWaylandWithAnAnsweringXServer_data() {
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<bool>("xAnswers");
        QTest::addColumn<QByteArray>("platform");
        const Environment wayland{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}};
        QTest::newRow("Wayland with XWayland") << wayland << true << QByteArray("xcb");
        QTest::newRow("Wayland named by the session type")
            << Environment{{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}} << true
            << QByteArray("xcb");
        // An empty result means no preference, which leaves the choice to Qt.
        QTest::newRow("X server gone") << wayland << false << QByteArray();
        // The X server would answer here, but without a DISPLAY there is none to use.
        QTest::newRow("pure Wayland")
            << Environment{{"WAYLAND_DISPLAY", "wayland-0"}} << true << QByteArray();
        QTest::newRow("empty DISPLAY")
            << Environment{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}} << true
            << QByteArray();
        QTest::newRow("X11 session")
            << Environment{{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}} << true << QByteArray();
        QTest::newRow("platform chosen by the user")
            << Environment{{"WAYLAND_DISPLAY", "wayland-0"},
                           {"DISPLAY", ":0"},
                           {"QT_QPA_PLATFORM", "wayland"}}
            << true << QByteArray();
        QTest::newRow("empty QT_QPA_PLATFORM counts as unset")
            << Environment{{"WAYLAND_DISPLAY", "wayland-0"},
                           {"DISPLAY", ":0"},
                           {"QT_QPA_PLATFORM", ""}}
            << true << QByteArray("xcb");
    }
    void xcbOnlyForWaylandWithAnAnsweringXServer() {
        QFETCH(Environment, environment);
        QFETCH(bool, xAnswers);
        QFETCH(QByteArray, platform);
        // Stands in for the environment lookup: a missing name gives a null byte array, as qgetenv
        // does, while a name set to "" is found and gives an empty one.
        const auto env = [&](const char* name) {
            const auto found = environment.find(name);
            return found == environment.end() ? QByteArray() : found->second;
        };
        QCOMPARE(PreferredPlatform(env, [&] { return xAnswers; }), platform);
    }

    // A DISPLAY whose server is gone must not make Qt fail to start.
    void deadXServerLeavesTheChoiceToQt() {
        const char* const names[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"};
        // Holds only the variables that were set, so that the restore can tell an unset one from
        // an empty one and unset it again.
        std::map<std::string, QByteArray> saved;
        for (const char* name : names)
            if (qEnvironmentVariableIsSet(name)) saved[name] = qgetenv(name);
        // Set up before the first change, so the environment comes back on every way out,
        // including a failed check or the skip below.
        const auto restore = qScopeGuard([&] {
            for (const char* name : names) {
                if (const auto found = saved.find(name); found != saved.end())
                    qputenv(name, found->second);
                else
                    qunsetenv(name);
            }
        });
        // A socket file with this number means a server might answer there, and the display would
        // not be a dead one.
        if (QFile::exists("/tmp/.X11-unix/X4321")) QSKIP("display :4321 is in use");
        qunsetenv("QT_QPA_PLATFORM");
        qputenv("WAYLAND_DISPLAY", "wayland-0");
        qputenv("DISPLAY", ":4321");
        ChoosePlatform();
        QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    }
};

// Makes no application object: Qt reads QT_QPA_PLATFORM while constructing one, and the tests need
// none.
QTEST_APPLESS_MAIN(PlatformChoiceTest)
#include "platform_choice_test.moc"
