/*
 * Runs the game's binary against an Xvfb server of the session's own and drives it from the test
 * process. The constructor connects to the server, then forks and executes the game; WaitForWindow
 * finds the window by its title and keeps its id, which closing, killing and Shot use, so it has
 * to come first. Running reaps the game and stores the exit status that WaitForExit returns.
 * Standard error goes to a file in a temporary folder, which the destructor removes.
 */
#include "xvfb_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/temporary_folder.h"

namespace eir::e2e {
namespace {

constexpr const char* kWindowTitle = "ВОСЕМЬ-В-РЯДУ";

// Follows the shell's convention: exit(3) gives 3, death by SIGKILL (9) gives 128 + 9 = 137.
int StatusOf(int wait_status) {
  if (WIFEXITED(wait_status)) {
    return WEXITSTATUS(wait_status);
  }
  if (WIFSIGNALED(wait_status)) {
    return 128 + WTERMSIG(wait_status);
  }
  return -1;
}

// The window's title, as SDL sets it (UTF-8).
std::string TitleOf(Display* display, Window window) {
  const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The length counts 32-bit units, so up to 4096 bytes of title are read. A window without the
  // property leaves data null and the title empty, which does not match the one sought.
  if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8, &type, &format, &items,
                         &left, &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<const char*>(data), items);
    XFree(data);
  }
  return title;
}

// The game's window may go at any moment (the game ends, or dies): a
// request about it then fails, which Xlib's own handler would answer by
// ending the tests. The shot is empty instead.
int IgnoreError(Display* /*display*/, XErrorEvent* /*error*/) {
  return 0;
}

}  // namespace

void SleepSeconds(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

XvfbSession::XvfbSession(const GameStart& start) {
  if (server_.display().empty()) {
    throw std::runtime_error("Xvfb did not start");
  }
  connection_ = XOpenDisplay(server_.display().c_str());
  if (connection_ == nullptr) {
    throw std::runtime_error("cannot connect to Xvfb on " + server_.display());
  }
  XSetErrorHandler(IgnoreError);

  stderr_path_ = testing::MakeTemporaryFolder("eir-window") + "/stderr";
  game_ = fork();
  if (game_ == 0) {
    setenv("DISPLAY", server_.display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Set after the defaults above, so a test's entry can replace any of them.
    for (const auto& [name, value] : start.environment) {
      setenv(name.c_str(), value.c_str(), 1);
    }
    // The limit survives execl, so it applies to the game and leaves the test process alone.
    if (start.stack_kib > 0) {
      const rlim_t bytes = static_cast<rlim_t>(start.stack_kib) * 1024;
      rlimit limit{bytes, bytes};
      setrlimit(RLIMIT_STACK, &limit);
    }
    const int null = open("/dev/null", O_RDWR);
    const int errors = open(stderr_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(errors, STDERR_FILENO);
    if (start.stderr_closed) {
      close(STDERR_FILENO);
    }
    execl(EIR_WINDOW_BINARY, EIR_WINDOW_BINARY, static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit skips the exit handlers inherited from the test process,
    // and the test sees 127, as from a shell that finds no such command.
    _exit(127);
  }
}

XvfbSession::~XvfbSession() {
  // Running is false for a game already reaped, so the signal cannot hit another process that has
  // since got its number. WaitForExit then reaps the killed game.
  if (Running()) {
    kill(game_, SIGKILL);
    WaitForExit(10);
  }
  if (connection_ != nullptr) {
    XCloseDisplay(connection_);
  }
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(stderr_path_).parent_path(), ignored);
}

unsigned long XvfbSession::FindWindow() {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  unsigned long found = 0;
  // With no window manager to put a frame around it, the game's window is a direct child of the
  // root, so one level of the tree is enough.
  if (XQueryTree(connection_, DefaultRootWindow(connection_), &root, &parent, &children, &count) !=
      0) {
    for (unsigned int i = 0; i < count && found == 0; ++i) {
      XWindowAttributes attributes{};
      if (XGetWindowAttributes(connection_, children[i], &attributes) != 0 &&
          attributes.map_state == IsViewable && TitleOf(connection_, children[i]) == kWindowTitle) {
        found = children[i];
      }
    }
    if (children != nullptr) {
      XFree(children);
    }
  }
  return found;
}

bool XvfbSession::WaitForWindow(double seconds) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Asking Running in each round ends the wait early when the game dies. A window found earlier is
  // kept, so a second call returns at once.
  while (window_ == 0 && std::chrono::steady_clock::now() < give_up && Running()) {
    window_ = FindWindow();
    if (window_ == 0) {
      SleepSeconds(0.02);
    }
  }
  return window_ != 0;
}

void XvfbSession::Keys(const std::vector<std::string>& keys) {
  std::string command = "DISPLAY=" + server_.display() + " xdotool key --delay 20";
  for (const std::string& key : keys) {
    command += " " + key;
  }
  if (std::system(command.c_str()) != 0) {
    throw std::runtime_error("xdotool failed: " + command);
  }
}

void XvfbSession::PressCloseButton() {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = XInternAtom(connection_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window, the game.
  // XFlush is needed because Xlib buffers requests.
  XSendEvent(connection_, window_, False, NoEventMask, &event);
  XFlush(connection_);
}

void XvfbSession::KillWindow() {
  XKillClient(connection_, window_);
  XSync(connection_, False);
}

void XvfbSession::CloseWindowFromOutside() {
  const std::string command = "DISPLAY=" + server_.display() + " xdotool windowclose " +
                              std::to_string(static_cast<unsigned long>(window_));
  if (std::system(command.c_str()) != 0) {
    throw std::runtime_error("xdotool failed: " + command);
  }
}

void XvfbSession::EndServer() {
  // This connection first: Xlib would end the tests when it found the
  // server gone.
  XCloseDisplay(connection_);
  // Null makes Shot return an empty picture and keeps the destructor from closing the connection
  // twice.
  connection_ = nullptr;
  window_ = 0;
  server_.End();
}

WindowShot XvfbSession::Shot() {
  // Nothing, once the server has been ended.
  return connection_ == nullptr ? WindowShot{} : ShotOf(connection_, window_);
}

bool XvfbSession::Running() {
  if (game_ <= 0 || exit_status_ >= 0) {
    return false;
  }
  int status = 0;
  // WNOHANG gives 0 while the game runs. The status can be collected only once, so it is stored,
  // and the check above then keeps waitpid from being called again.
  if (waitpid(game_, &status, WNOHANG) == game_) {
    exit_status_ = StatusOf(status);
    return false;
  }
  return true;
}

int XvfbSession::WaitForExit(double seconds) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (Running() && std::chrono::steady_clock::now() < give_up) {
    SleepSeconds(0.01);
  }
  return exit_status_;
}

std::string XvfbSession::Stderr() const {
  std::ifstream file(stderr_path_);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace eir::e2e
