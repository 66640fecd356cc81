#include "ui/handler_guard.h"

#include "ui/application.h"

namespace vintora {

void ShowHandlerException(const std::exception& e) { Application::Instance()->ShowException(e); }

}  // namespace vintora
