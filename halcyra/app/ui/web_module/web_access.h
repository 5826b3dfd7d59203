#pragma once
// The program's access to the web: https downloads and the system's view of the connection. Built
// as a module of its own that is loaded when the web is first asked for (an update or news check),
// so that the network library and what it brings (the TLS and authentication libraries) are not
// loaded with the program. The program binds these by name; nothing links them.
#include <string>

class QWidget;

extern "C" {

// Fetches an https address into `data`; true when the whole reply arrived without error. A redirect
// may not leave https; a reply idle for a minute fails. With a progress text a progress window
// with Cancel shows while it runs (after half a second), parented to `parent`.
bool HyWebFetchHttps(QWidget* parent, const char* url, const char* progress_text, std::string* data);

// What the system says of the internet connection: 0 when it says there is none, 1 when it says
// there is one, -1 when it cannot tell.
int HyWebReachability();
}
