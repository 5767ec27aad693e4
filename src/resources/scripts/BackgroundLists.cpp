// The background download lists of the resource manager, fed on game time.
#include "platform/engine/Application.hpp"
#include "resources/loader/ResourceLoaderManager.hpp"
#include "resources/scripts/ResourceManager.hpp"
#include "resources/tables/DataManager.hpp"

namespace tarvix::resources {

using RLM = ResourceLoaderManager;

namespace {

constexpr double kMainPassSeconds = 0.1;
constexpr double kReachabilitySeconds = 30;

// Walks from the back because erase shifts the later elements down: those have been visited
// already, so no name is skipped.
void RemoveUnknown(std::vector<std::string>& list) {
    for (size_t i = list.size(); i-- > 0;) {
        if (!RLM::IsInResource(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Queues names from `index` while fewer than the limit are in flight; true when the list is exhausted.
bool Feed(const std::vector<std::string>& list, int32_t& index) {
    // The index is the caller's own and moves on with each queued name, so the next pass continues
    // there, and the loop ends even if a call leaves the in-flight count unchanged.
    while (RLM::PreloadSetCount() < ResourceManager::PreloadQueueMaxCount) {
        if (index >= static_cast<int32_t>(list.size())) return true;
        RLM::PreloadResourceMD5(list[index++], nullptr, nullptr);
    }
    return index >= static_cast<int32_t>(list.size());
}

}  // namespace

void ResourceManager::FilterOnDisk(std::vector<std::string>& list) const {
    for (size_t i = list.size(); i-- > 0;) {
        if (RLM::IsOnDisk(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ResourceManager::SetStartLoad(bool on) {
    _startLoad = on;
    if (!on || md5Infos) return;
    std::vector<std::string>& list = DataManager::globalDataProvider().DownloadInfos;
    RemoveUnknown(list);
    // The watch list is set before FilterOnDisk, while the list still names the files that are
    // already on disk.
    RLM::SetWatchFileList(list);
    // Points into the data manager's own list, so the filtering here changes that list. Later
    // calls find the pointer set and only switch the flag.
    md5Infos = &list;
    FilterOnDisk(*md5Infos);
}

void ResourceManager::Reset() {
    _startLoad = false;
    md5Infos = nullptr;
    currentDownloadIndex = 0;
}

void ResourceManager::ReDownLoad() {
    if (!md5Infos) md5Infos = &DataManager::globalDataProvider().DownloadInfos;
    FilterOnDisk(*md5Infos);
    _startLoad = true;
    // When the earlier run had reached the end, the names still not on disk are queued again from
    // the front: index 5 with 3 names left becomes 0.
    if (currentDownloadIndex >= static_cast<int32_t>(md5Infos->size())) currentDownloadIndex = 0;
}

void ResourceManager::AddWXDownloadRes(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const std::string& path : paths) names.push_back(RLM::GetResMD5Name(path));
    AddWXDownloadAB(names);
}

void ResourceManager::AddWXDownloadAB(const std::vector<std::string>& names) {
    _WXstartLoad = false;
    WXcurrentDownloadIndex = 0;
    // With the time at 0 the next SecondPass need not wait out the interval of an earlier list.
    WXnextUpdateLoadTime = 0;
    WXmd5Infos = names;
    SetWXStartLoad(true);
}

void ResourceManager::SetWXStartLoad(bool on) {
    _WXstartLoad = on;
    if (!on || !WXmd5Infos) return;
    RemoveUnknown(*WXmd5Infos);
    FilterOnDisk(*WXmd5Infos);
}

// Judged by what is on disk, not by how far the queue got: a name that is queued but not yet
// stored gives false. No list, or an empty one, counts as finished.
bool ResourceManager::IsWXDownLoadFinish() const {
    if (!WXmd5Infos) return true;
    for (size_t i = WXmd5Infos->size(); i-- > 0;) {
        if (!RLM::IsOnDisk((*WXmd5Infos)[i])) return false;
    }
    return true;
}

void ResourceManager::UpdateBackgroundLists(double now) {
    // Both passes share one in-flight limit, so the main list gets the free places first.
    MainPass(now);
    SecondPass(now);
}

void ResourceManager::MainPass(double now) {
    if (!_startLoad || !Running || now < nextUpdateLoadTime) return;
    // Set before the checks below, so a pass that they turn away also waits its 0.1 seconds before
    // the next try.
    nextUpdateLoadTime = now + kMainPassSeconds;
    if (RLM::PreloadSetCount() >= PreloadQueueMaxCount) return;
    if (!md5Infos || currentDownloadIndex >= static_cast<int32_t>(md5Infos->size())) {
        _startLoad = false;
        return;
    }
    bool repolled = false;
    if (now >= nextUpdateInternetReachability) {
        networkReachability = static_cast<int32_t>(engine::Application::InternetReachability());
        nextUpdateInternetReachability = now + kReachabilitySeconds;
        repolled = true;
    }
    // The pass that polls the network queues nothing; the following one works with the fresh
    // value. A value of 0 holds the list back, and 1 does so while ToggleWifi is set, with
    // _startLoad left on so that the list resumes later.
    if (networkReachability == 0 || repolled || (networkReachability == 1 && ToggleWifi)) return;
    if (Feed(*md5Infos, currentDownloadIndex)) _startLoad = false;
}

void ResourceManager::SecondPass(double now) {
    if (!_WXstartLoad || now < WXnextUpdateLoadTime) return;
    WXnextUpdateLoadTime = now + WXUpdateSpaceTime;
    if (RLM::PreloadSetCount() >= PreloadQueueMaxCount) return;
    // Only the flag is cleared at the end. The list stays, because IsWXDownLoadFinish still checks
    // its names against the disk.
    if (!WXmd5Infos || Feed(*WXmd5Infos, WXcurrentDownloadIndex)) _WXstartLoad = false;
}

}  // namespace tarvix::resources
