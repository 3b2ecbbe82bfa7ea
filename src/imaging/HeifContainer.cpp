/*
 * Opens a HEIF file and keeps its primary image handle. Any failure leaves Primary() null;
 * primary_ is declared after context_, so the handle is released before the context is freed.
 */
#include "imaging/HeifContainer.h"

namespace velmora {

HeifContainer::HeifContainer(const std::filesystem::path& fileName)
    : context_(heif_context_alloc()) {
  if (!context_) return;
  if (heif_context_read_from_file(context_.get(), fileName.c_str(), nullptr).code != heif_error_Ok)
    return;
  heif_image_handle* primary = nullptr;
  if (heif_context_get_primary_image_handle(context_.get(), &primary).code == heif_error_Ok)
    primary_.reset(primary);
}

}  // namespace velmora
