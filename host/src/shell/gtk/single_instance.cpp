#include "shell/gtk/single_instance.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "bridge/deep_links.hpp"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

// A plain GApplication: GtkApplication's registration also signs in with the
// session manager, which cost about 25 ms of every start. What the window
// needs of it is kept: a later start's launcher token, so that the window it
// raises may come to the front.
struct InstanceApplication {
  GApplication parent;
};
struct InstanceApplicationClass {
  GApplicationClass parent_class;
};
G_DEFINE_TYPE(InstanceApplication, instance_application, G_TYPE_APPLICATION)

static void instance_application_before_emit(GApplication* app, GVariant* platform_data) {
  G_APPLICATION_CLASS(instance_application_parent_class)->before_emit(app, platform_data);
  [[maybe_unused]] GdkDisplay* display = gdk_display_get_default();
  const char* id = nullptr;
#ifdef GDK_WINDOWING_X11
  if (GDK_IS_X11_DISPLAY(display)) {
    g_variant_lookup(platform_data, "desktop-startup-id", "&s", &id);
    gdk_x11_display_set_startup_notification_id(display, id);
  }
#endif
#ifdef GDK_WINDOWING_WAYLAND
  if (GDK_IS_WAYLAND_DISPLAY(display)) {
    if (!g_variant_lookup(platform_data, "activation-token", "&s", &id))
      g_variant_lookup(platform_data, "desktop-startup-id", "&s", &id);
    gdk_wayland_display_set_startup_notification_id(display, id);
  }
#endif
}

static void instance_application_class_init(InstanceApplicationClass* klass) {
  G_APPLICATION_CLASS(klass)->before_emit = instance_application_before_emit;
}

static void instance_application_init(InstanceApplication*) {}

namespace stepwright::shell::gtk {
namespace {

// How long a start waits on a running instance before it runs on its own. A
// live instance answers within milliseconds; one that hangs must not keep the
// user from a window.
constexpr std::chrono::seconds kPatience{5};
constexpr int kPatienceMs = 5000;

// Cancels the registration when it takes longer than kPatience.
class RegistrationDeadline {
 public:
  explicit RegistrationDeadline(GCancellable* cancellable)
      : timer_([cancellable](std::stop_token done) {
          std::mutex mutex;
          std::condition_variable_any never;
          std::unique_lock lock(mutex);
          never.wait_for(lock, done, kPatience, [] { return false; });
          if (!done.stop_requested()) g_cancellable_cancel(cancellable);
        }) {}

 private:
  std::jthread timer_;  // asked to stop, and joined, when the registration ends
};

// What a launcher passes along so that the running window may come to the front.
GVariant* platform_data() {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
  if (const char* id = std::getenv("DESKTOP_STARTUP_ID"))
    g_variant_builder_add(&builder, "{sv}", "desktop-startup-id", g_variant_new_string(id));
  if (const char* token = std::getenv("XDG_ACTIVATION_TOKEN"))
    g_variant_builder_add(&builder, "{sv}", "activation-token", g_variant_new_string(token));
  return g_variant_builder_end(&builder);
}

// The standard application interface of the running instance: Open with the one
// link, or Activate for a start without one. True once the instance took it.
bool hand_over(GApplication* app, const std::string& identifier, const StartDeepLinks& links) {
  GDBusConnection* bus = g_application_get_dbus_connection(app);
  const gchar* path = g_application_get_dbus_object_path(app);
  if (bus == nullptr || path == nullptr) return false;
  GVariant* arguments = nullptr;
  if (links) {
    GVariantBuilder uris;
    g_variant_builder_init(&uris, G_VARIANT_TYPE_STRING_ARRAY);
    for (const auto& link : *links) g_variant_builder_add(&uris, "s", link.c_str());
    arguments = g_variant_new("(as@a{sv})", &uris, platform_data());
  } else {
    arguments = g_variant_new("(@a{sv})", platform_data());
  }
  GError* error = nullptr;
  GVariant* answer = g_dbus_connection_call_sync(
      bus, identifier.c_str(), path, "org.freedesktop.Application", links ? "Open" : "Activate",
      arguments, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, kPatienceMs, nullptr, &error);
  if (answer == nullptr) {
    g_error_free(error);
    return false;
  }
  g_variant_unref(answer);
  return true;
}

}  // namespace

SingleInstance::Role SingleInstance::claim(const std::string& identifier,
                                           const StartDeepLinks& links, Activation on_activation) {
  if (!g_application_id_is_valid(identifier.c_str())) return Role::kAlone;
  app_ =
      G_APPLICATION(g_object_new(instance_application_get_type(), "application-id",
                                 identifier.c_str(), "flags", G_APPLICATION_HANDLES_OPEN, nullptr));
  on_activation_ = std::move(on_activation);
  g_signal_connect(app_, "activate", G_CALLBACK(on_activate), this);
  g_signal_connect(app_, "open", G_CALLBACK(on_open), this);

  GCancellable* cancellable = g_cancellable_new();
  GError* error = nullptr;
  bool registered = false;
  {
    const RegistrationDeadline deadline(cancellable);
    registered = g_application_register(app_, cancellable, &error);
  }
  g_object_unref(cancellable);
  if (!registered) {
    // A running instance that does not answer, or a bus that refused us.
    g_error_free(error);
    return Role::kAlone;
  }
  // Without a session bus GApplication registers as a lone primary instance.
  if (!g_application_get_is_remote(app_)) return Role::kPrimary;
  return hand_over(app_, identifier, links) ? Role::kHandedOff : Role::kAlone;
}

void SingleInstance::on_activate(GApplication*, gpointer self) {
  static_cast<SingleInstance*>(self)->on_activation_(std::nullopt);
}

void SingleInstance::on_open(GApplication*, GFile** files, gint count, const gchar*,
                             gpointer self) {
  // Anything on the session bus may call this: the same rule as for the
  // command line applies, exactly one "stepwright" link.
  std::string uri;
  if (count == 1) {
    gchar* text = g_file_get_uri(files[0]);
    uri = text != nullptr ? text : "";
    g_free(text);
  }
  const std::string arguments[] = {"", uri};
  static_cast<SingleInstance*>(self)->on_activation_(count == 1 ? start_deep_links(arguments)
                                                                : std::nullopt);
}

}  // namespace stepwright::shell::gtk
