// RequestRoutine: a frame-stepped routine that sends one web request and waits for it.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/Enumerable.hpp"
#include "platform/web/WebRequest.hpp"

namespace tarvix::shell {

// The first step sends the request; every step polls it, and the routine ends once it finished
// (after `extraFrames` more frames). `onDone` runs once, as the request finishes, so requests
// finishing in one poll report in the order they finished. A routine stopped early aborts its
// request without calling `onDone`.
class RequestRoutine final : public core::IEnumerator {
public:
    RequestRoutine(std::shared_ptr<web::WebRequest> request, std::function<void(web::WebRequest&)> onDone,
                   int extraFrames = 0);

    bool MoveNext() override;
    core::Var Current() const override { return {}; }
    void Dispose() override;

private:
    std::shared_ptr<web::WebRequest> m_request;  // the request in flight
    std::function<void(web::WebRequest&)> m_onDone;
    int m_extraFrames;  // frames still to wait once done
    bool m_sent = false;
};

}  // namespace tarvix::shell
