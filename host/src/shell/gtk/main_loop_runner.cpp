#include "shell/gtk/main_loop_runner.hpp"

#include <glib.h>

#include <utility>

namespace stepwright::shell::gtk {

void MainLoopRunner::run_in_background(std::function<void(std::stop_token)> task) {
  pool_.post(std::move(task));
}

void MainLoopRunner::post_to_main(std::function<void()> task) {
  using Task = std::function<void()>;
  // Always through an idle source of the default context, never at once: a pool
  // thread finishing after the main loop ended could otherwise take the context
  // and run the reply, which touches the web view, on its own thread. After the
  // loop has ended the source simply never runs.
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      [](gpointer data) {
        (*static_cast<Task*>(data))();
        return G_SOURCE_REMOVE;
      },
      new Task(std::move(task)), [](gpointer data) { delete static_cast<Task*>(data); });
  g_source_attach(source, nullptr);
  g_source_unref(source);
}

}  // namespace stepwright::shell::gtk
