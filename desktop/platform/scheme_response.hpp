#pragma once
// Answers a request of one of our custom schemes ("tavo-app", "tavo-media").
#include <webkit2/webkit2.h>

#include <string>
#include <utility>
#include <vector>

namespace tavo::platform {

using SchemeHeaders = std::vector<std::pair<std::string, std::string>>;

// Finishes `request` with the status, the headers as given (a Content-Type
// among them also sets the response's type) and `body` (none: empty).
void finish_scheme_request(WebKitURISchemeRequest* request, unsigned status, const SchemeHeaders& headers,
                           GBytes* body);

}  // namespace tavo::platform
