// One window per session on Linux. WebKitGTK keeps a running process's local
// storage in memory, so a second process could not complete a sign-in that the
// first one requested. The first process therefore owns the application's name
// on the session bus (through GApplication), and a later start hands its
// deep link to it and ends.
#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "shell/shell.hpp"

namespace stepwright::shell::gtk {

class SingleInstance {
 public:
  enum class Role {
    kPrimary,    // this process runs the window and hears later starts
    kHandedOff,  // a running instance took this start; nothing more to do
    kAlone,      // no session bus, or the running instance did not answer
  };

  // Called on the main loop when a later start hands over: its start deep links
  // (none for a start without one). The window should come to the front.
  using Activation = std::function<void(const StartDeepLinks& links)>;

  SingleInstance() = default;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Registers `identifier` on the session bus. When another process holds it,
  // hands it this start (`links`, or a plain activation) and answers kHandedOff;
  // when that fails in any way, answers kAlone and this process runs on its own.
  // Never waits more than a few seconds on an instance that does not answer.
  Role claim(const std::string& identifier, const StartDeepLinks& links, Activation on_activation);

 private:
  static void on_activate(GApplication*, gpointer self);
  static void on_open(GApplication*, GFile** files, gint count, const gchar*, gpointer self);

  // Kept for the life of the process: GApplication can only leave the bus at
  // the end of g_application_run, and finalising it while registered warns. The
  // name is released when the process ends.
  GApplication* app_ = nullptr;
  Activation on_activation_;
};

}  // namespace stepwright::shell::gtk
