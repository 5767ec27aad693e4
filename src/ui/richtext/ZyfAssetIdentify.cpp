/*
 * Gives the asset marker its runtime type, derived from ScriptBehaviour.
 */
#include "ui/richtext/ZyfAssetIdentify.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(ZyfAssetIdentify, "ZyfAssetIdentify", engine::ScriptBehaviour)

}  // namespace tarvix::ui
