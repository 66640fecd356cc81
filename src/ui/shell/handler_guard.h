// The boundary of every event handler: an exception that a handler throws is shown in the
// standard exception box right there, the handler is abandoned and the program goes on.
// Nothing unwinds through Qt, which does not allow it; Application::notify is only the last
// net for a handler that was not guarded.
//
//   connect(action, &QAction::triggered, this, Guarded(this, &TBook1::S1Click));
//   connect(timer, &QTimer::timeout, this, Guarded([this] { Tick(); }));
//   bool eventFilter(...) override { return RunGuarded(true, [&] { return Decide(); }); }
#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace vintora {

// Shows e in the application's standard exception box.
void ShowHandlerException(const std::exception& e);

// Runs handler() and returns its result; after an exception, shown, returns abandoned.
template <typename Handler>
std::invoke_result_t<Handler&> RunGuarded(std::invoke_result_t<Handler&> abandoned,
                                          Handler&& handler) {
    try {
        return handler();
    } catch (const std::exception& e) {
        ShowHandlerException(e);
    }
    return abandoned;
}

template <typename Handler>
requires std::is_void_v<std::invoke_result_t<Handler&>>
void RunGuarded(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowHandlerException(e);
    }
}

// A slot for connect that runs handler with the signal's arguments (as many as it takes),
// guarded.
template <typename Handler>
auto Guarded(Handler handler) {
    return [handler = std::move(handler)](
        auto&&... args) requires std::invocable<Handler&, decltype(args)...> {
        RunGuarded([&] { std::invoke(handler, std::forward<decltype(args)>(args)...); });
    };
}

// The same for a member function of object.
template <typename Object, typename Method>
auto Guarded(Object* object, Method method) {
    return [ object,
             method ](auto&&... args) requires std::invocable<Method&, Object*, decltype(args)...> {
        RunGuarded([&] { std::invoke(method, object, std::forward<decltype(args)>(args)...); });
    };
}

}  // namespace vintora
