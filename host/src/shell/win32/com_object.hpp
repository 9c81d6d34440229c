// The few pieces of COM the Windows shell needs, without WRL (which mingw-w64
// lacks): a reference-holding pointer, IUnknown done once for objects of our
// own, and completion and event handlers that call a function.
#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "platform/windows/wide_text.hpp"
#include "shell/win32/webview2.hpp"

namespace stepwright::shell::win32 {

// The interface's IID. mingw-w64's g++ has no __uuidof for the SDK's
// interfaces, so each interface an object of ours implements is named once.
template <typename Interface>
const IID& interface_id();

#define STEPWRIGHT_COM_INTERFACE(Interface)     \
  template <>                                   \
  inline const IID& interface_id<Interface>() { \
    return IID_##Interface;                     \
  }

STEPWRIGHT_COM_INTERFACE(IUnknown)
STEPWRIGHT_COM_INTERFACE(ICoreWebView2EnvironmentOptions)
STEPWRIGHT_COM_INTERFACE(ICoreWebView2Settings5)
STEPWRIGHT_COM_INTERFACE(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler)
STEPWRIGHT_COM_INTERFACE(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler)
STEPWRIGHT_COM_INTERFACE(ICoreWebView2WebResourceRequestedEventHandler)
STEPWRIGHT_COM_INTERFACE(ICoreWebView2WebMessageReceivedEventHandler)
STEPWRIGHT_COM_INTERFACE(ICoreWebView2NavigationStartingEventHandler)
STEPWRIGHT_COM_INTERFACE(ICoreWebView2NewWindowRequestedEventHandler)
STEPWRIGHT_COM_INTERFACE(ICoreWebView2PermissionRequestedEventHandler)
STEPWRIGHT_COM_INTERFACE(ICoreWebView2ContentLoadingEventHandler)
STEPWRIGHT_COM_INTERFACE(ICoreWebView2ProcessFailedEventHandler)
STEPWRIGHT_COM_INTERFACE(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler)

// Holds one reference to a COM object and gives it back when it goes.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes over the reference the caller holds (a new object's first one).
  static ComPtr adopt(T* object) {
    ComPtr held;
    held.object_ = object;
    return held;
  }
  // Adds a reference of its own.
  static ComPtr share(T* object) {
    if (object != nullptr) object->AddRef();
    return adopt(object);
  }
  ComPtr(const ComPtr& other) : object_(other.object_) {
    if (object_ != nullptr) object_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ComPtr() { reset(); }

  void reset() {
    if (T* object = std::exchange(object_, nullptr)) object->Release();
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // For the out-parameter of a call that hands over a reference.
  T** put() {
    reset();
    return &object_;
  }
  // The same object under another of its interfaces, or nothing.
  template <typename Other>
  ComPtr<Other> query() const {
    ComPtr<Other> other;
    if (object_ != nullptr) {
      object_->QueryInterface(interface_id<Other>(), reinterpret_cast<void**>(other.put()));
    }
    return other;
  }

 private:
  T* object_ = nullptr;
};

// IUnknown for an object of ours implementing the given interfaces; it starts
// with one reference, which ComPtr::adopt takes.
template <typename... Interfaces>
class ComObject : public Interfaces... {
 public:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(id, IID_IUnknown)) {
      *object = static_cast<IUnknown*>(static_cast<First*>(this));
    } else {
      ((*object == nullptr && IsEqualIID(id, interface_id<Interfaces>())
            ? (*object = static_cast<Interfaces*>(this), true)
            : false),
       ...);
    }
    if (*object == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

 protected:
  virtual ~ComObject() = default;

 private:
  using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
  std::atomic<ULONG> references_{1};
};

// A completion or event handler whose Invoke calls a function.
template <typename Interface, typename Method = decltype(&Interface::Invoke)>
class Handler;

template <typename Interface, typename Class, typename... Arguments>
class Handler<Interface, HRESULT (STDMETHODCALLTYPE Class::*)(Arguments...)> final
    : public ComObject<Interface> {
 public:
  using Function = std::function<HRESULT(Arguments...)>;
  explicit Handler(Function function) : function_(std::move(function)) {}
  HRESULT STDMETHODCALLTYPE Invoke(Arguments... arguments) override {
    return function_(arguments...);
  }

 private:
  Function function_;
};

template <typename Interface, typename Function>
ComPtr<Interface> make_handler(Function&& function) {
  return ComPtr<Interface>::adopt(new Handler<Interface>(std::forward<Function>(function)));
}

// Text that WebView2 allocated with CoTaskMemAlloc, as UTF-8, freed.
inline std::string take_text(LPWSTR text) {
  if (text == nullptr) return {};
  std::string utf8 = platform::windows::utf8_from_wide(text);
  ::CoTaskMemFree(text);
  return utf8;
}

// A copy of text in memory from CoTaskMemAlloc, as COM hands strings out.
inline LPWSTR copy_text(const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  auto* copy = static_cast<LPWSTR>(::CoTaskMemAlloc(bytes));
  if (copy != nullptr) std::copy(text.c_str(), text.c_str() + text.size() + 1, copy);
  return copy;
}

}  // namespace stepwright::shell::win32
