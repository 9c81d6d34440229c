#include "platform/windows/cng_hash.hpp"

#include <cstdio>

#include "platform/windows/wide_text.hpp"
#include "platform/windows/windows_api.hpp"
// After windows.h.
#include <bcrypt.h>

namespace stepwright::platform::windows {
namespace {

std::unexpected<std::string> failure(const wchar_t* algorithm, NTSTATUS status) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(status));
  return std::unexpected("Windows could not compute a " + utf8_from_wide(algorithm) +
                         " hash (status " + code + ").");
}

}  // namespace

Status cng_hash(const wchar_t* algorithm, std::string_view bytes, std::span<std::uint8_t> digest) {
  BCRYPT_ALG_HANDLE provider = nullptr;
  NTSTATUS status = ::BCryptOpenAlgorithmProvider(&provider, algorithm, nullptr, 0);
  if (status != 0) return failure(algorithm, status);
  BCRYPT_HASH_HANDLE hash = nullptr;
  status = ::BCryptCreateHash(provider, &hash, nullptr, 0, nullptr, 0, 0);
  if (status == 0) {
    status = ::BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
                              static_cast<ULONG>(bytes.size()), 0);
    if (status == 0) {
      status = ::BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
    }
    ::BCryptDestroyHash(hash);
  }
  ::BCryptCloseAlgorithmProvider(provider, 0);
  if (status != 0) return failure(algorithm, status);
  return {};
}

}  // namespace stepwright::platform::windows
