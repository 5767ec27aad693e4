/*
 * Unpacks files one at a time on a background thread and lets callers poll for the outcome. Queue
 * files one shared TaskInfo under its source path and appends the same object to the work queue;
 * Run takes it from there, unpacks it and sets the flags that IsFinish reads. Release has to come
 * before Join, which otherwise waits on a loop that does not end.
 */
#include "resources/loader/ResourceUnpackThreadMgr.hpp"

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/native/download/EasyDL.hpp"

namespace tarvix::resources {

namespace {

struct TaskInfo {
    std::string src, dst;
    bool isFinish = false;
    bool hasError = false;
};

std::mutex lockObject;       // guards tasks and the task flags
std::mutex lockQueueObject;  // guards queue
std::atomic<bool> isQuit{false};
std::thread worker;
std::unordered_map<std::string, std::shared_ptr<TaskInfo>> tasks;
std::deque<std::shared_ptr<TaskInfo>> queue;

void Run() {
    while (!isQuit) {
        std::shared_ptr<TaskInfo> task;
        {
            std::lock_guard lock(lockQueueObject);
            if (!queue.empty()) {
                task = queue.front();
                queue.pop_front();
            }
        }
        if (task) {
            // Runs with neither lock held, so Queue and IsFinish do not block during a long
            // unpack.
            int32_t result = Easy_Unpack(task->src.c_str(), task->dst.c_str());
            std::lock_guard lock(lockObject);
            task->isFinish = true;
            task->hasError = result != 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace

void ResourceUnpackThreadMgr::Start() {
    // A worker that was released but not yet joined is still joinable, so a restart needs Join
    // first.
    if (worker.joinable()) return;
    isQuit = false;
    worker = std::thread(Run);
}

void ResourceUnpackThreadMgr::Release() { isQuit = true; }

void ResourceUnpackThreadMgr::Join() {
    if (worker.joinable()) worker.join();
}

void ResourceUnpackThreadMgr::Queue(const std::string& src, const std::string& dst) {
    auto task = std::make_shared<TaskInfo>(TaskInfo{src, dst});
    {
        // Registered before it is queued, so a task the worker can pick up is already known to
        // IsFinish. Queuing the same source again replaces the earlier entry.
        std::lock_guard lock(lockObject);
        tasks[src] = task;
    }
    std::lock_guard lock(lockQueueObject);
    queue.push_back(task);
}

bool ResourceUnpackThreadMgr::IsFinish(const std::string& src, bool& hasError) {
    std::lock_guard lock(lockObject);
    auto it = tasks.find(src);
    if (it == tasks.end()) {
        hasError = true;
        return false;
    }
    // Tested before isFinish, because Run sets isFinish for failed tasks too.
    if (it->second->hasError) {
        tasks.erase(it);
        hasError = true;
        return false;
    }
    hasError = false;
    if (!it->second->isFinish) return false;
    // The result is delivered once; asking again for the same source reports hasError.
    tasks.erase(it);
    return true;
}

}  // namespace tarvix::resources
