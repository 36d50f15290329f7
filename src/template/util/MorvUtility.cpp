/*
 * Wraps text in rich-text tags, runs a callable after a wait on the game manager, and keeps a
 * handle to the main camera. The three log calls differ in sink and prefix but all end in DoLog,
 * whose empty body ignores its arguments: the prefix is still built, yet neither sink is called.
 */
#include "util/MorvUtility.h"

#include "flow/GameManager.h"
#include "platform/Log.h"
#include "platform/loop/Routine.h"
#include "platform/render/Camera.h"

namespace {
// Both parameters are taken by value because a coroutine keeps its parameters in its own frame; a
// reference would dangle once FunctionDelayer has returned, while the wait still runs.
Routine Delay(std::function<void()> call, float seconds) {
    co_await WaitForSeconds(seconds);
    call();  // an empty callable throws here and ends the routine, with the failure logged
}

void InfoSink(std::string_view message, const Object&) { Log::Info(message); }
void ErrorSink(std::string_view message, const Object&) { Log::Error(message); }
}  // namespace

void MorvUtility::FunctionDelayer(std::function<void()> funtionToDelay, float delayDuration) {
    GameManager* manager = GameManager::instance.get();
    if (!manager) return;
    manager->StartCoroutine(Delay(std::move(funtionToDelay), delayDuration));
}

std::string MorvUtility::Color(std::string_view myString, std::string_view color) {
    // Color("Hi", "red") gives "<color=red> Hi</color>"; the space after the opening tag becomes
    // part of the text.
    return "<color=" + std::string(color) + "> " + std::string(myString) + "</color>";
}

std::string MorvUtility::Bold(std::string_view myString) { return "<b>" + std::string(myString) + "</b>"; }

std::string MorvUtility::Italic(std::string_view myString) { return "<i>" + std::string(myString) + "</i>"; }

void MorvUtility::Log(const Object& myObj, std::string_view msg) { DoLog(&InfoSink, "", myObj, msg); }

void MorvUtility::LogSuccess(const Object& myObj, std::string_view msg) {
    DoLog(&InfoSink, Color("♥ ♥ ", "green"), myObj, msg);
}

void MorvUtility::LogError(const Object& myObj, std::string_view msg) {
    DoLog(&ErrorSink, Color("⁉ ", "red"), myObj, msg);
}

::Camera* MorvUtility::Camera() {
    if (!_camera) _camera = ::Camera::main();
    return _camera.get();
}

void MorvUtility::DoLog(LogMethod, std::string_view, const Object&, std::string_view) {
    // The shipped game keeps these lines out of the log.
}
