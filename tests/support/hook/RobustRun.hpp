#pragma once
// Scenarios of the test hook that drive the real game through what used to end
// or garble it (see RobustRun.cpp).
#include <functional>
#include <string>

namespace robust_run {

// Whether the hook name is one of these scenarios.
bool handles(const std::string& hook);
// The scenario's ready hook: it runs after Main.main and scripts the frames.
std::function<void()> readyHook(const std::string& hook);

}  // namespace robust_run
