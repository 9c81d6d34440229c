#include "shell/gtk/main_loop_runner.hpp"

#include <glib.h>

#include <utility>

namespace stepwright::shell::gtk {

void MainLoopRunner::run_in_background(std::function<void()> task) { pool_.post(std::move(task)); }

void MainLoopRunner::post_to_main(std::function<void()> task) {
  using Task = std::function<void()>;
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) {
        (*static_cast<Task*>(data))();
        return G_SOURCE_REMOVE;
      },
      new Task(std::move(task)), [](gpointer data) { delete static_cast<Task*>(data); });
}

}  // namespace stepwright::shell::gtk
