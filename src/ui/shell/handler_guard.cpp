/*
 * Passes exceptions caught by RunGuarded on to the Application instance's box.
 */
#include "ui/shell/handler_guard.h"

#include "ui/shell/application.h"

namespace vintora {

void ShowHandlerException(const std::exception& e) { Application::Instance()->ShowException(e); }

}  // namespace vintora
