/*
 * Gives each method its request verb, with GET for a value outside the enum, and finds a response
 * header by scanning from the back, comparing lengths first so a mere prefix never matches.
 */
#include "platform/http/Request.h"

#include <strings.h>

namespace http {

const char* MethodName(Method method) {
    switch (method) {
        case Method::Get: return "GET";
        case Method::Post: return "POST";
        case Method::Put: return "PUT";
        case Method::Head: return "HEAD";
    }
    return "GET";
}

std::string ResponseHead::Find(std::string_view name) const {
    for (auto it = headers.rbegin(); it != headers.rend(); ++it) {
        if (it->first.size() == name.size() &&
            strncasecmp(it->first.data(), name.data(), name.size()) == 0) {
            return it->second;
        }
    }
    return {};
}

}  // namespace http
