// Brotli, as the table generator compresses.
#include "platform/asset_codec.hpp"

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <array>

namespace stepwright::platform {

std::optional<std::string> decode_asset(std::span<const unsigned char> stored) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (state == nullptr) return std::nullopt;
  std::string out;
  size_t available_in = stored.size();
  const uint8_t* next_in = stored.data();
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::array<uint8_t, 64 * 1024> chunk;
    size_t available_out = chunk.size();
    uint8_t* next_out = chunk.data();
    result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out,
                                           &next_out, nullptr);
    out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - available_out);
  }
  BrotliDecoderDestroyInstance(state);
  if (result != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
  return out;
}

std::vector<unsigned char> encode_asset(std::string_view content) {
  std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(content.size()));
  size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             content.size(), reinterpret_cast<const uint8_t*>(content.data()),
                             &size, out.data())) {
    return {};
  }
  out.resize(size);
  return out;
}

}  // namespace stepwright::platform
