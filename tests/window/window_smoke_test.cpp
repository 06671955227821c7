// Starts the real program on a private Xvfb display, waits until its window
// is mapped, asks it to close the way a window manager does
// (WM_DELETE_WINDOW) and expects the program to end cleanly with exit code 0.
// Exits with 77 (skipped) when Xvfb is not installed.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

// The exit code that Automake-style test drivers read as a skipped test.
constexpr int kSkipped = 77;
// Matched whole against each top-level window's WM_NAME; window_test expects the same title.
constexpr const char* kTitle = "Brimvale Randomizer v1.1.1";

int fail(const std::string& why) {
    std::fprintf(stderr, "FAIL: %s\n", why.c_str());
    return 1;
}

// An Xvfb server on the first free display, which it reports through a pipe.
class XvfbServer {
public:
    // With -displayfd, Xvfb picks a free display number itself and writes it, followed by a
    // newline, to the given descriptor once it is ready. Reading the pipe therefore both waits for
    // the server and learns its display. If pipe, fork or exec fails, nothing is read, display_
    // stays empty, and main reports that.
    explicit XvfbServer(const QString& program) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            // The child closes its read end. The write end stays open across exec because Xvfb
            // writes to it.
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const std::string path = program.toStdString();
            execl(path.c_str(), path.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                  "tcp", static_cast<char*>(nullptr));
            // _exit, not exit, so a child whose exec failed runs none of the parent's exit
            // handlers or destructors.
            _exit(127);
        }
        // The parent must close its own write end; otherwise read would never see end of file if
        // Xvfb dies before writing.
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }
    // Stops and reaps Xvfb, so no server or zombie process outlives the test.
    ~XvfbServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// only_if_exists is 0, so the atom is created if needed. A failed reply gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string windowName(xcb_connection_t* connection, xcb_window_t window) {
    // Reads at most 256 32-bit units (1024 bytes) of WM_NAME, enough for the title. A window
    // without the property gives an empty string.
    const auto cookie = xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply) {
        return {};
    }
    const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(text, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// Viewable means the window and all its ancestors are mapped, so a matching title alone does not
// count until the window is on screen.
bool viewable(xcb_connection_t* connection, xcb_window_t window) {
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
        &std::free);
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The program's main window, once it is on the screen.
std::optional<xcb_window_t> findWindow(xcb_connection_t* connection, xcb_window_t root) {
    // Only the root's direct children are searched. No window manager runs on this display, so the
    // program's top-level window is one of them.
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &std::free);
    if (!tree) {
        return std::nullopt;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (windowName(connection, children[i]) == kTitle && viewable(connection, children[i])) {
            return children[i];
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    // A QCoreApplication is enough, because this process only starts the program and talks to the
    // X server through xcb.
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        return fail("usage: window_smoke_test PROGRAM");
    }
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        std::printf("SKIP: Xvfb is not installed (scripts/install-deps.sh installs it); the window was not started.\n");
        return kSkipped;
    }
    XvfbServer server(xvfb);
    if (server.display().empty()) {
        return fail("Xvfb did not start");
    }

    // XDG_CONFIG_HOME is also set inside the temporary home, so anything the program saves there
    // is removed with it.
    QTemporaryDir home;  // keeps the player's own settings out of the test
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(server.display()));
    // Forcing xcb and removing WAYLAND_DISPLAY keeps Qt on the Xvfb display, even in a session
    // that offers Wayland.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess program;
    program.setProcessEnvironment(environment);
    // The program's output goes straight to this test's output, so it shows up when a run fails.
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QString::fromLocal8Bit(argv[1]), {});
    if (!program.waitForStarted(10000)) {
        return fail("the program did not start: " + program.errorString().toStdString());
    }

    xcb_connection_t* connection = xcb_connect(server.display().c_str(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        program.kill();
        program.waitForFinished();
        return fail("cannot connect to " + server.display());
    }
    // The root of the first screen; Xvfb was started with screen 0 only.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    std::optional<xcb_window_t> window;
    QElapsedTimer clock;
    clock.start();
    // Polls every 100 ms for up to 30 seconds, and stops early if the program exits.
    while (!window && clock.elapsed() < 30000 && program.state() == QProcess::Running) {
        window = findWindow(connection, root);
        if (!window) {
            QThread::msleep(100);
        }
    }
    if (!window) {
        program.kill();
        program.waitForFinished();
        xcb_disconnect(connection);
        return fail("no window titled \"" + std::string(kTitle) + "\" appeared");
    }
    std::printf("The window appeared after %lld ms.\n", static_cast<long long>(clock.elapsed()));
    QThread::msleep(500);  // let it settle, as a player would look at it

    // This is the event a window manager sends to close a window: a WM_PROTOCOLS client message
    // whose first value is the WM_DELETE_WINDOW atom. Qt treats it as a close request for that
    // window.
    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = *window;
    close.type = atom(connection, "WM_PROTOCOLS");
    close.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    close.data.data32[1] = XCB_CURRENT_TIME;
    // With no event mask, the event goes to the client that created the window. The flush sends it
    // now, because xcb buffers requests.
    xcb_send_event(connection, 0, *window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
    xcb_flush(connection);

    // The connection is dropped whether or not the program ended within the 20 seconds.
    const bool ended = program.waitForFinished(20000);
    xcb_disconnect(connection);
    if (!ended) {
        program.kill();
        program.waitForFinished();
        return fail("the program did not end after its window was closed");
    }
    // A crash counts as a failure even when the exit code reads 0.
    if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
        return fail("the program ended with exit code " + std::to_string(program.exitCode()) +
                    (program.exitStatus() == QProcess::CrashExit ? " (crashed)" : ""));
    }
    std::printf("The window closed and the program ended cleanly.\n");
    return 0;
}
