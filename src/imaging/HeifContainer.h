#pragma once
// A HEIF file (HEIC, AVIF) opened with libheif: the boxes are read, no
// picture is decoded yet.

#include <libheif/heif.h>

#include <filesystem>
#include <memory>

namespace velmora {

class HeifContainer {
 public:
  explicit HeifContainer(const std::filesystem::path& fileName);

  // The picture the file shows, or none when the file cannot be read.
  const heif_image_handle* Primary() const { return primary_.get(); }

 private:
  struct ContextDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
  };
  struct HandleDeleter {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
  };
  std::unique_ptr<heif_context, ContextDeleter> context_;
  std::unique_ptr<heif_image_handle, HandleDeleter> primary_;
};

}  // namespace velmora
