// The operations that wait on the loader's registry: for a bundle, an asset or scene out of a
// bundle, a file, the manifest, or the start-up set.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.hpp"
#include "platform/engine/bundles/AssetBundleRequest.hpp"
#include "platform/engine/bundles/AssetKind.hpp"
#include "resources/download/DownloadNotify.hpp"
#include "resources/operations/BaseLoadOperation.hpp"

namespace tarvix::resources {

class JustLoadOperation final : public BaseLoadOperation {
    TARVIX_OBJECT(JustLoadOperation)

public:
    void OnInit(const std::string& md5Name) override;
    bool Update() override;
    bool IsDone() override;
    void OnRelease() override;

    std::string m_DownloadingError;  // the failure met, empty when none
    bool isDone = false;             // the bundle and its dependencies are loaded
};

class LoadAssetOperation final : public BaseLoadAssetOperation {
    TARVIX_OBJECT(LoadAssetOperation)

public:
    using BaseLoadOperation::OnInit;
    virtual void OnInit(const std::string& md5Name, const std::string& assetName,
                        std::optional<engine::AssetKind> type);
    bool Update() override;
    bool IsDone() override;
    // The loaded asset, null while loading or when the bundle lacks it.
    engine::EngineObject* GetAsset() const { return m_Request ? m_Request->asset() : nullptr; }

    std::string m_AssetName;
    std::string m_DownloadingError;
    std::optional<engine::AssetKind> m_Type;          // kind of asset wanted, any when empty
    core::Ref<engine::AssetBundleRequest> m_Request;  // the asset load, once started
};

class LoadFileOperation final : public BaseLoadOperation {
    TARVIX_OBJECT(LoadFileOperation)

public:
    using BaseLoadOperation::OnInit;
    virtual void OnInit(const std::string& filePath, const std::string& md5Name, ResourceType type);
    bool Update() override;
    bool IsDone() override;
    engine::EngineObject* GetObject() const { return m_Object.get(); }

    std::string m_FilePath;
    std::string m_DownloadingError;
    core::Ref<engine::EngineObject> m_Object;  // the loaded object
    ResourceType m_Type = ResourceType::Bytes;
};

class LoadLevelOperation final : public BaseLoadOperation {
    TARVIX_OBJECT(LoadLevelOperation)

public:
    using BaseLoadOperation::OnInit;
    virtual void OnInit(const std::string& md5Name, const std::string& levelName, bool isAdditive,
                        core::Ref<DownloadNotify> notify, uint64_t totalSize);
    bool Update() override;
    bool IsDone() override;
    float GetProgress() const;

    std::string m_LevelName;
    bool m_IsAdditive = false;
    std::string m_DownloadingError;
    core::Ref<engine::AsyncOperation> m_Request;  // the scene load, once started
    core::Ref<DownloadNotify> m_Notify;
    uint64_t m_TotalSize = 0;
    float m_lastProgress = 0;
};

class LoadVersionInfoOperation final : public BaseLoadOperation {
    TARVIX_OBJECT(LoadVersionInfoOperation)

public:
    void OnInit(const std::string& name) override;
    bool Update() override;
    bool IsDone() override;

    ResourceType m_ResType = ResourceType::Bytes;
    std::string m_DownloadingError;
    bool isFinish = false;
};

class LoadMainDepsOperation final : public BaseLoadOperation {
    TARVIX_OBJECT(LoadMainDepsOperation)

public:
    using BaseLoadOperation::OnInit;
    virtual void OnInit(std::vector<std::string> loadDeps);
    bool Update() override;
    bool IsDone() override;
    bool HasError() const { return !m_DownloadingError.empty(); }

    std::string m_DownloadingError;
    bool m_IsFinish = false;
    std::vector<std::string> m_LoadDeps;  // MD5 names waited for
    size_t m_nextIndex = 0;               // names before it are loaded, so a step never rescans them
};

}  // namespace tarvix::resources
