/* The reference for start-up and memory: a bare WebKitGTK window of the
 * application's size that loads a one-line page; or, given a URL, that page,
 * with script off when --no-script comes first. Built by bench/native/run.sh.
 *
 *   bare-webview [[--no-script] URL] */
#include <string.h>
#include <webkit2/webkit2.h>

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  const gboolean no_script = argc > 2 && strcmp(argv[1], "--no-script") == 0;
  const char *url = argc > 1 ? argv[argc - 1] : NULL;
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 600, 820);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  GtkWidget *view = webkit_web_view_new();
  if (no_script) {
    webkit_settings_set_enable_javascript(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                          FALSE);
  }
  gtk_container_add(GTK_CONTAINER(window), view);
  if (url != NULL) {
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), url);
  } else {
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<p>A bare window.</p>", NULL);
  }
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
