// The engine's way to the system message box and to the process exit; both
// stand on the host, whose hooks the tests replace.
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/Movan.h"
#include "runtime/host/messagebox/MessageBox.h"
#include "runtime/host/system/EndRequest.h"
#include "runtime/host/system/ProcessExit.h"
#include "runtime/host/system/TextConversion.h"

namespace {

HostMessageBoxButtons ButtonsOf(int buttons) {
  return buttons == kMessageBoxOkCancel ? HostMessageBoxButtons::OkCancel : HostMessageBoxButtons::Ok;
}

// The error's stderr line in UTF-8: the program's name, then the text with
// each of its line breaks one space. CR and LF are never the second byte of
// a two-byte character, so the lines split safely byte by byte.
std::string ErrorLine(const char* text) {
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
  return "movan-player: " + Cp932ToUtf8(line.c_str()) + "\n";
}

}  // namespace

void ShowMessageBox(const char* text, const char* title, int buttons) {
  HostMessageBox(text, title, ButtonsOf(buttons));
}

void ShowErrorMessageBox(const char* text, const char* title, int buttons, const char* endLine) {
  HostMessageBox(text, title, ButtonsOf(buttons), endLine ? endLine : ErrorLine(text ? text : "").c_str());
}

void CatchEndSignals() { HostCatchEndSignals(); }

int IsEndRequestedByUser() { return HostEndRequested() ? 1 : 0; }

void ExitProgram(int code) { HostExitProcess(code); }

void PrintErrorLine(const char* text) { std::fputs(ErrorLine(text).c_str(), stderr); }

void SetMessageBoxHook(MessageBoxHook hook) { HostSetMessageBoxHook(hook); }

void SetExitProgramHook(ExitProgramHook hook) { HostSetExitHook(hook); }
