#include "shell/gtk/file_dialog.hpp"

#include <cctype>
#include <string>
#include <utility>

namespace stepwright::shell::gtk {
namespace {

using nlohmann::json;

// "json" becomes "*.[jJ][sS][oO][nN]": file name patterns are case-sensitive here.
std::string extension_pattern(const std::string& extension) {
  std::string pattern = "*.";
  for (const char c : extension) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(u));
      pattern += static_cast<char>(std::toupper(u));
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      pattern += '[';
      pattern += c;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

struct DialogState {
  GtkFileChooserNative* dialog;
  bool multiple;
  BridgeReplyCallback reply;
};

std::string take_path(gchar* path) {
  std::string text = path != nullptr ? path : "";
  g_free(path);
  return text;
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* state = static_cast<DialogState*>(data);
  std::optional<json> chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    if (state->multiple) {
      json paths = json::array();
      GSList* files = gtk_file_chooser_get_filenames(chooser);
      for (GSList* item = files; item != nullptr; item = item->next) {
        paths.push_back(take_path(static_cast<gchar*>(item->data)));
      }
      g_slist_free(files);
      chosen = std::move(paths);
    } else {
      chosen = take_path(gtk_file_chooser_get_filename(chooser));
    }
  }
  auto reply = std::move(state->reply);
  g_object_unref(state->dialog);
  delete state;
  reply(std::move(chosen));
}

}  // namespace

void show_open_file_dialog(GtkWindow* parent, const FileDialogOptions& options,
                           BridgeReplyCallback reply) {
  const auto action =
      options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      options.title ? options.title->c_str() : nullptr, parent, action, nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, options.multiple);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  if (!options.directory) {
    for (const auto& filter : options.filters) {
      GtkFileFilter* file_filter = gtk_file_filter_new();
      gtk_file_filter_set_name(file_filter, filter.name.c_str());
      for (const auto& extension : filter.extensions) {
        gtk_file_filter_add_pattern(file_filter, extension_pattern(extension).c_str());
      }
      gtk_file_chooser_add_filter(chooser, file_filter);  // takes the floating reference
    }
  }
  auto* state = new DialogState{dialog, options.multiple, std::move(reply)};
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), state);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace stepwright::shell::gtk
