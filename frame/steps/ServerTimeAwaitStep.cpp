/*
 * Two sample steps that fetch the server's time over HTTP and log the body or an error. Each Begin
 * clears the inherited _completed flag and starts a request that suspends until the response is
 * in. The request then logs the outcome and sets the flag, which the completion queries in the
 * base class read.
 */
#include "frame/steps/ServerTimeAwaitStep.h"

#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/tasks/Coroutine.h"
#include "engine/tasks/WaitFor.h"
#include "engine/types/TypeRegistry.h"

// The field is inherited, so its member pointer has the base class's type; the cast turns it into
// one of the registered class.
ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<ServerTimeAwaitStep, Halvorn::Util::ExecutionStep>("ServerTimeAwaitStep")
        .Field("TimeServerAddress",
               static_cast<std::string ServerTimeAwaitStep::*>(&ServerTimeAwaitStep::TimeServerAddress));
    engine::RegisterComponent<ServerTimeCoroutineStep, Halvorn::Util::ExecutionStep>("ServerTimeCoroutineStep")
        .Field("TimeServerAddress",
               static_cast<std::string ServerTimeCoroutineStep::*>(&ServerTimeCoroutineStep::TimeServerAddress));
}

void ServerTimeAwaitStep::Begin() {
    // Cleared before the request starts, so a true left by an earlier run cannot pass for this
    // one.
    _completed.store(false);
    _request = Request();
}

engine::Task<> ServerTimeAwaitStep::Request() {
    auto request = engine::Http::Get(TimeUrl());
    co_await engine::WaitFor(*request);
    const engine::HttpResponse& response = request->Response();
    // A network error is tested before the status: a 404 reaches the last branch and logs its
    // code.
    if (response.networkError)
        engine::Log::Error("Time request failed: {0}", response.error);
    else if (response.status == 200)
        engine::Log::Info("Server Time w/ Await: {0}", response.body);
    else
        engine::Log::Error("Time request status code: {0}", response.status);
    // `response` refers into the request, so the release comes after its last use.
    request.reset();
    _completed.store(true);
}

namespace {

// `url` is taken by value: the coroutine frame keeps its own copy after the caller's temporary is
// gone. `completed` points into the step, which must still exist when it is written.
engine::Coroutine RequestTime(std::string url, std::atomic<bool>* completed) {
    auto request = engine::Http::Get(std::move(url));
    co_await engine::WaitFor(*request);
    const engine::HttpResponse& response = request->Response();
    if (!response.IsSuccess())
        engine::Log::Error("{0}", response.error.empty() ? "the time request failed" : response.error);
    else
        engine::Log::Info("Server Time w/ Coroutine: {0}", response.body);
    completed->store(true);
    co_await engine::NextFrame{};
}

}  // namespace

void ServerTimeCoroutineStep::Begin() {
    _completed.store(false);
    StartCoroutine(RequestTime(TimeUrl(), &_completed));
}
