// The texts of the About and Help boxes, in UTF-8.
#pragma once

#include <string>

#include "verinfo/verinfo.h"

namespace vintora {

extern const char kAboutCaption[];
extern const char kHelpCaption[];
// The usage text; its lines end in LF.
extern const char kHelpText[];

// Product name, " ", file version, CR LF, copyright, CR LF CR LF, comments,
// from the CP932 strings of `info`.
std::string AboutText(const VerInfo& info);

}  // namespace vintora
