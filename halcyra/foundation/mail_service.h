#pragma once
// Mail with recipients through the program's mail service (installed with SetSendMailFunction).
#include <string>

namespace hy {

// Hands a message to the mail service; recipients are separated by ';' and may carry "CC:" or
// "BCC:" in front. False when no service is installed.
bool SendMailTo(const std::string& subject, const std::string& body, const std::string& attachments,
                const std::string& recipients);

}  // namespace hy
