/*
 * Checks how the Qt platform is picked from environment variables and from whether an X server and
 * a Wayland compositor answer. The table tests hand both in as functions, so they need no display
 * and leave the process environment alone. Their outcome has three forms: no value when nothing
 * can start, an empty name when the choice is left as it is, and a platform name otherwise. The
 * last test runs the real probes instead, with ScopedEnvironment setting the variables and
 * ListeningSocket playing the compositor.
 */
#include "ui/shell/platform_choice.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <map>
#include <string>

using namespace vintora;

using Variables = std::map<std::string, QByteArray>;
// Lets the map travel through a test data column. The alias is needed because the comma in the
// map's template arguments would split the macro's argument in two.
Q_DECLARE_METATYPE(Variables)

namespace {

// Stands in for the process environment. The lambda holds its own copy of the map, so it outlives
// the argument. A missing name gives a null array, while a name mapped to "" gives an empty one
// that is not null.
Environment Reading(const Variables& variables) {
    return [variables](const char* name) {
        const auto found = variables.find(name);
        return found == variables.end() ? QByteArray() : found->second;
    };
}

// Sets the named variables for one test (unset where the value is null) and
// puts the old values back afterwards.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const Variables& variables) {
        for (const auto& [name, value] : variables) {
            // A variable that was unset is saved as null and one that was set but empty as "", so
            // the destructor can tell which to remove and which to put back.
            if (qEnvironmentVariableIsSet(name.c_str()))
                FSaved[name] = qgetenv(name.c_str());
            else
                FSaved[name] = QByteArray();
            if (value.isNull())
                qunsetenv(name.c_str());
            else
                qputenv(name.c_str(), value);
        }
    }
    // Restores just the names handed to the constructor. A variable that the tested code writes
    // must therefore be listed too, with a null value if it should start unset.
    ~ScopedEnvironment() {
        for (const auto& [name, value] : FSaved) {
            if (value.isNull())
                qunsetenv(name.c_str());
            else
                qputenv(name.c_str(), value);
        }
    }

private:
    Variables FSaved;
};

// A Unix socket that accepts connections, as a compositor's does.
class ListeningSocket {
public:
    explicit ListeningSocket(const QString& path) {
        FFd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address starts zeroed and the last byte is never written, so the path stays
        // null-terminated.
        std::strncpy(address.sun_path, path.toLocal8Bit().constData(), sizeof address.sun_path - 1);
        bind(FFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // Listening is enough: the kernel completes a client's connect from the backlog, so
        // nothing here has to call accept.
        listen(FFd, 4);
    }
    // Closing leaves the socket's file behind; it goes with the temporary folder that holds it.
    ~ListeningSocket() { close(FFd); }

private:
    int FFd;
};

}  // namespace

class PlatformChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void choosesXWhereItAnswers_data() {
        QTest::addColumn<Variables>("environment");
        QTest::addColumn<bool>("xAnswers");
        QTest::addColumn<bool>("waylandAnswers");
        QTest::addColumn<bool>("canStart");
        QTest::addColumn<QByteArray>("platform");
        const Variables wayland{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}};
        QTest::newRow("Wayland with XWayland")
            << wayland << true << true << true << QByteArray("xcb");
        QTest::newRow("Wayland named by the session type")
            << Variables{{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}} << true << false
            << true << QByteArray("xcb");
        QTest::newRow("X11 session left to Qt")
            << Variables{{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}} << true << false << true
            << QByteArray();
        QTest::newRow("X server gone, compositor answers")
            << wayland << false << true << true << QByteArray("wayland");
        // The X probe would say yes here and in the next row, but without a usable DISPLAY its
        // answer must not count.
        QTest::newRow("pure Wayland") << Variables{{"WAYLAND_DISPLAY", "wayland-0"}} << true << true
                                      << true << QByteArray("wayland");
        QTest::newRow("empty DISPLAY is no X server")
            << Variables{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}} << true << true << true
            << QByteArray("wayland");
        QTest::newRow("nothing answers") << wayland << false << false << false << QByteArray();
        QTest::newRow("no display at all") << Variables{} << true << false << false << QByteArray();
        QTest::newRow("empty QT_QPA_PLATFORM counts as unset")
            << Variables{{"WAYLAND_DISPLAY", "wayland-0"},
                         {"DISPLAY", ":0"},
                         {"QT_QPA_PLATFORM", ""}}
            << true << true << true << QByteArray("xcb");
        QTest::newRow("user's wayland")
            << Variables{{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}} << true << true << true
            << QByteArray();
        // X is there and answers, yet the result is no start: a platform the user named is not
        // swapped for another.
        QTest::newRow("user's wayland-egl without a compositor")
            << Variables{{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland-egl"}} << true << false
            << false << QByteArray();
        QTest::newRow("user's xcb without an X server")
            << Variables{{"QT_QPA_PLATFORM", "xcb"}} << false << true << false << QByteArray();
        // The first entry has no compositor, so the second one, options and all, makes the start
        // possible. The list itself stays untouched, hence the empty name.
        QTest::newRow("user's list, second one answers")
            << Variables{{"QT_QPA_PLATFORM", "wayland;xcb:nograb"}} << true << false << true
            << QByteArray();
        QTest::newRow("offscreen needs no display") << Variables{{"QT_QPA_PLATFORM", "offscreen"}}
                                                    << false << false << true << QByteArray();
    }
    void choosesXWhereItAnswers() {
        QFETCH(Variables, environment);
        QFETCH(bool, xAnswers);
        QFETCH(bool, waylandAnswers);
        QFETCH(bool, canStart);
        QFETCH(QByteArray, platform);
        const std::optional<QByteArray> chosen = PreferredPlatform(
            Reading(environment), [&] { return xAnswers; }, [&] { return waylandAnswers; });
        QCOMPARE(chosen.has_value(), canStart);
        // Rows that cannot start have no value to compare, so their platform column is just a
        // filler.
        if (chosen) QCOMPARE(*chosen, platform);
    }

    void waylandSocketPath_data() {
        QTest::addColumn<Variables>("environment");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("in the runtime folder")
            << Variables{{"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_RUNTIME_DIR", "/run/user/7"}}
            << QByteArray("/run/user/7/wayland-1");
        QTest::newRow("absolute") << Variables{{"WAYLAND_DISPLAY", "/tmp/w"},
                                               {"XDG_RUNTIME_DIR", "/run/user/7"}}
                                  << QByteArray("/tmp/w");
        // A relative name without a folder to put it in gives an empty path, as does a missing
        // WAYLAND_DISPLAY.
        QTest::newRow("no runtime folder")
            << Variables{{"WAYLAND_DISPLAY", "wayland-1"}} << QByteArray();
        QTest::newRow("no WAYLAND_DISPLAY")
            << Variables{{"XDG_RUNTIME_DIR", "/run/user/7"}} << QByteArray();
    }
    void waylandSocketPath() {
        QFETCH(Variables, environment);
        QFETCH(QByteArray, path);
        QCOMPARE(WaylandSocketPath(Reading(environment)), path);
    }

    // The real probes: a DISPLAY whose server is gone does not count, a
    // compositor's socket that accepts does.
    void choosesWaylandWhenOnlyTheCompositorAnswers() {
        // A server on that display would answer the X probe and turn the expected result around.
        if (QFile::exists("/tmp/.X11-unix/X4321")) QSKIP("display :4321 is in use");
        QTemporaryDir runtime;
        // QT_QPA_PLATFORM is listed although it starts unset, so that the value ChoosePlatform()
        // writes is removed again after the test.
        const Variables session{{"QT_QPA_PLATFORM", QByteArray()},
                                {"DISPLAY", ":4321"},
                                {"WAYLAND_DISPLAY", "wayland-test"},
                                {"WAYLAND_SOCKET", QByteArray()},
                                {"XDG_RUNTIME_DIR", runtime.path().toLocal8Bit()}};
        {
            // No socket exists yet, so neither side answers. The inner scope puts the old values
            // back before the second half sets its own.
            ScopedEnvironment environment(session);
            QVERIFY(!ChoosePlatform());
            QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
        }
        // The file name matches WAYLAND_DISPLAY inside XDG_RUNTIME_DIR, which is where the probe
        // looks.
        ListeningSocket compositor(runtime.filePath("wayland-test"));
        ScopedEnvironment environment(session);
        QVERIFY(ChoosePlatform());
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("wayland"));
    }
};

// Creates no application object, so no platform plugin is loaded and the tests run without a
// display.
QTEST_APPLESS_MAIN(PlatformChoiceTest)
#include "platform_choice_test.moc"
