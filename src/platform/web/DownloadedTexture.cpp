// DownloadedTexture: its run-time type.

#include "platform/web/DownloadedTexture.hpp"

namespace tarvix::web {

TARVIX_DEFINE_TYPE(DownloadedTexture, "Tarvix.DownloadedTexture", core::Object)

}  // namespace tarvix::web
