// The engine's way to the system message box and to the process exit; both
// stand on the host, whose hooks the tests replace.
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/Movan.h"
#include "runtime/platform/system/LayerLifeCycle.h"
#include "runtime/host/system/EndRequest.h"
#include "runtime/host/system/MessageBox.h"
#include "runtime/host/system/ProcessExit.h"
#include "runtime/host/system/TextConversion.h"

void ShowMessageBox(const char* text, const char* title, int buttons) {
  HostMessageBox(text, title,
                 buttons == kMessageBoxOkCancel ? HostMessageBoxButtons::OkCancel : HostMessageBoxButtons::Ok);
  // Whatever follows the box was meant for a player who read it.
  if (HostEndRequested()) EndOnUserRequest();
}

void CatchEndSignals() { HostCatchEndSignals(); }

void ExitProgram(int code) { HostExitProcess(code); }

void PrintErrorLine(const char* text) {
  // CR and LF are never the second byte of a two-byte character, so the
  // lines split safely byte by byte.
  std::string line;
  for (const char* p = text; *p != '\0';) {
    const size_t length = std::strcspn(p, "\r\n");
    if (length > 0) {
      if (!line.empty()) line += ' ';
      line.append(p, length);
    }
    p += length;
    p += std::strspn(p, "\r\n");
  }
  std::fprintf(stderr, "movan-player: %s\n", Cp932ToUtf8(line.c_str()).c_str());
}

void SetMessageBoxHook(MessageBoxHook hook) { HostSetMessageBoxHook(hook); }

void SetExitProgramHook(ExitProgramHook hook) { HostSetExitHook(hook); }
