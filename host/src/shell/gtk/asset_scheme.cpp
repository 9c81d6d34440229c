#include "shell/gtk/asset_scheme.hpp"

#include <libsoup/soup.h>

#include <string>

namespace stepwright::shell::gtk {
namespace {

void fail(WebKitURISchemeRequest* request, const char* message) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void on_request(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto& source = *static_cast<const AssetSource*>(user_data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  const auto served = source(uri != nullptr ? uri : "", path != nullptr ? path : "");
  if (!served) return fail(request, served.error().c_str());

  GBytes* bytes = g_bytes_new(served->body.data(), served->body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(served->body.size()));
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, served->content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", served->content_type.c_str());
  if (served->content_security_policy) {
    soup_message_headers_replace(headers, "Content-Security-Policy",
                                 served->content_security_policy->c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const std::string& scheme,
                           AssetSource source) {
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  webkit_web_context_register_uri_scheme(
      context, scheme.c_str(), on_request, new AssetSource(std::move(source)),
      [](gpointer data) { delete static_cast<AssetSource*>(data); });
}

}  // namespace stepwright::shell::gtk
