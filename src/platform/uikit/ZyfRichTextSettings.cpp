/*
 * Keeps the set-up in static members; the first Init fixes the pool sizes until Reset.
 */
#include "platform/uikit/ZyfRichTextSettings.hpp"

namespace tarvix::uikit {

void ZyfRichTextSettings::Init(PoolSizes sizes) {
    if (s_inited) return;
    s_pools = sizes;
    s_inited = true;
}

void ZyfRichTextSettings::Reset() {
    s_inited = false;
    s_pools = {};
    editorMode = true;
    assetDelegate = nullptr;
}

}  // namespace tarvix::uikit
