// GLib's type system, GIO's bus connections and libibus keep what they set
// up once for the whole run and never free it; the leak checker of
// sanitizer builds is told so. Test programs that reach IBus list this file
// among their sources.

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\nleak:libibus-1.0.so\nleak:libfontconfig.so\n";
}
