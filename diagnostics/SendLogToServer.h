#pragma once
// Uploads logged errors and start-up analytics to the log server.
// Placeholder: the log and analytics upload is not built yet; the operations start-up calls are here and do
// no more than note the call in the log. Main thread only.

#include <string>



class SendLogToServer {
public:
    static void SetAnalytics(const std::string& step);
    static void Init();
};

