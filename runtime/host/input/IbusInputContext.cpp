#include "runtime/host/input/IbusInputContext.h"

#include <ibus.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/host/input/InputMethodState.h"

namespace {

// Bounds every call that waits on the daemon: a daemon that hangs costs a
// key at most this long.
constexpr int kCallTimeoutMs = 1000;
// Signals run per dispatch at most, so that a flood cannot hold the pump.
constexpr int kDispatchBound = 256;
// Opening the context waits on the daemon this long in all: a daemon that
// accepts and never answers (stuck, or stopped) costs the game no more, and
// the window system's input method stays.
constexpr gint64 kOpenTimeoutUs = 1000 * 1000;
constexpr char kNoAnswerInTime[] = "the IBus daemon does not answer in time";
// A call given up on comes back, cancelled, within this: its cancellation
// ends its wait at once.
constexpr gint64 kAbandonedCallsTimeoutUs = 200 * 1000;

GDBusConnection* gConnection = nullptr;
guint gEngineWatch = 0;
IBusInputContext* gContext = nullptr;
// The address of a daemon that let an opening run out of time: it is not
// asked again this run, or every new field would wait on it once more.
std::string gSilentAddress;
// The engine's input mode property says direct input.
bool gDirectInput = false;

std::string TextOf(IBusText* text) {
  const gchar* s = text ? ibus_text_get_text(text) : nullptr;
  return s ? s : "";
}

// Clause boundaries of a preedit from its attribute runs, and the start of
// the first highlighted run: the clause being converted. An engine may
// underline each clause, or underline the whole once and mark only the
// selected clause with a background or foreground run; either way every
// run's ends are boundaries.
void ClausesOf(IBusText* text, int length, std::vector<int>* bounds, int* highlighted) {
  bounds->assign({0, length});
  *highlighted = -1;
  IBusAttrList* attributes = text ? ibus_text_get_attributes(text) : nullptr;
  for (guint i = 0; attributes; ++i) {
    IBusAttribute* a = ibus_attr_list_get(attributes, i);
    if (!a) break;
    const int start = std::clamp(static_cast<int>(ibus_attribute_get_start_index(a)), 0, length);
    const int end = std::clamp(static_cast<int>(ibus_attribute_get_end_index(a)), 0, length);
    if (start >= end) continue;
    const guint type = ibus_attribute_get_attr_type(a);
    const bool highlight = type == IBUS_ATTR_TYPE_BACKGROUND || type == IBUS_ATTR_TYPE_FOREGROUND;
    if (type != IBUS_ATTR_TYPE_UNDERLINE && !highlight) continue;
    bounds->push_back(start);
    bounds->push_back(end);
    if (highlight && *highlighted < 0) *highlighted = start;
  }
  std::sort(bounds->begin(), bounds->end());
  bounds->erase(std::unique(bounds->begin(), bounds->end()), bounds->end());
}

// What the engine sent last, kept while hidden: an engine may show again
// what it hid without sending it again.
struct EngineView {
  std::string preedit;  // UTF-8
  int cursor = 0;       // characters
  std::vector<int> bounds;
  bool preeditShown = false;
  std::vector<std::string> candidates;  // UTF-8
  int selection = 0;
  int pageSize = 1;
  bool tableShown = false;
};

EngineView gView;

void ShowPreedit() {
  if (gView.preeditShown && !gView.preedit.empty()) {
    ImeSetComposition(gView.preedit, gView.cursor, gView.bounds);
  } else {
    ImeSetComposition("", 0, {});
  }
}

void ShowTable() {
  ImeSetCandidates(gView.candidates, gView.selection, gView.pageSize,
                   gView.tableShown && !gView.candidates.empty());
}

void OnCommitText(IBusInputContext*, IBusText* text, gpointer) { ImeCommit(TextOf(text)); }

void OnUpdatePreedit(IBusInputContext*, IBusText* text, guint cursor, gboolean visible, gpointer) {
  gView.preedit = TextOf(text);
  const int length = text ? static_cast<int>(ibus_text_get_length(text)) : 0;
  int highlighted = -1;
  ClausesOf(text, length, &gView.bounds, &highlighted);
  // While a clause is converted the cursor stands at its start, where the
  // composition's drawing marks the selected clause.
  gView.cursor = highlighted >= 0 ? highlighted : std::min(static_cast<int>(cursor), length);
  gView.preeditShown = visible != FALSE;
  ShowPreedit();
}

void OnShowPreedit(IBusInputContext*, gpointer) {
  gView.preeditShown = true;
  ShowPreedit();
}

void OnHidePreedit(IBusInputContext*, gpointer) {
  gView.preeditShown = false;
  ShowPreedit();
}

void OnUpdateLookupTable(IBusInputContext*, IBusLookupTable* table, gboolean visible, gpointer) {
  gView.candidates.clear();
  const guint count = table ? ibus_lookup_table_get_number_of_candidates(table) : 0;
  for (guint i = 0; i < count; ++i) gView.candidates.push_back(TextOf(ibus_lookup_table_get_candidate(table, i)));
  gView.selection = table ? static_cast<int>(ibus_lookup_table_get_cursor_pos(table)) : 0;
  gView.pageSize = table ? static_cast<int>(ibus_lookup_table_get_page_size(table)) : 1;
  gView.tableShown = visible != FALSE;
  ShowTable();
}

void OnShowLookupTable(IBusInputContext*, gpointer) {
  gView.tableShown = true;
  ShowTable();
}

void OnHideLookupTable(IBusInputContext*, gpointer) {
  gView.tableShown = false;
  ShowTable();
}

// The input mode's symbol (or label) in plain ASCII ("A", "_A") is direct
// input; kana, full-width letters and the like are converted.
bool SaysDirectInput(IBusProperty* property) {
  IBusText* shown = ibus_property_get_symbol(property);
  if (!shown || TextOf(shown).empty()) shown = ibus_property_get_label(property);
  const std::string text = TextOf(shown);
  if (text.empty()) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

bool IsInputMode(IBusProperty* property) {
  const gchar* key = ibus_property_get_key(property);
  return key && std::string(key) == "InputMode";
}

void OnRegisterProperties(IBusInputContext*, IBusPropList* list, gpointer) {
  gDirectInput = false;
  for (guint i = 0; list; ++i) {
    IBusProperty* p = ibus_prop_list_get(list, i);
    if (!p) break;
    if (IsInputMode(p)) gDirectInput = SaysDirectInput(p);
  }
  ImeOpenStatusMayHaveChanged();
}

void OnUpdateProperty(IBusInputContext*, IBusProperty* property, gpointer) {
  if (!property || !IsInputMode(property)) return;
  gDirectInput = SaysDirectInput(property);
  ImeOpenStatusMayHaveChanged();
}

void OnForwardKey(IBusInputContext*, guint keyval, guint, guint state, gpointer) { ImeForwardKey(keyval, state); }

void OnEngineChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*, gpointer) {
  gDirectInput = false;
  ImeOpenStatusMayHaveChanged();
}

void Connect(gpointer object, const char* signal, GCallback handler) {
  g_signal_connect(object, signal, handler, nullptr);
}

// One asynchronous call of the opening. Its result waits here for the
// opening; a call the opening gave up on drops its late result itself.
struct PendingCall {
  GAsyncResult* result = nullptr;
  bool abandoned = false;
};

// Calls given up on whose results have not come back: each still holds what
// it made (a connection, and its socket) until then.
int gAbandonedCalls = 0;

void OnCallDone(GObject*, GAsyncResult* result, gpointer data) {
  auto* call = static_cast<PendingCall*>(data);
  if (call->abandoned) {
    // What the call made goes with its task.
    --gAbandonedCalls;
    delete call;
    return;
  }
  call->result = G_ASYNC_RESULT(g_object_ref(result));
}

gboolean KeepWaking(gpointer) { return G_SOURCE_CONTINUE; }

// Runs the main context until done says so or the deadline has passed.
template <typename Done>
void IterateUntil(Done done, gint64 deadline) {
  // A timer wakes the main context's wait at the deadline.
  const gint64 leftMs = std::max<gint64>(deadline - g_get_monotonic_time(), 0) / 1000;
  GSource* timer = g_timeout_source_new(static_cast<guint>(leftMs + 1));
  g_source_set_callback(timer, KeepWaking, nullptr, nullptr);
  g_source_attach(timer, nullptr);
  while (!done() && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, TRUE);
  g_source_destroy(timer);
  g_source_unref(timer);
}

// The results of the calls given up on come back through the main context,
// which nothing runs again once the opening has failed: it runs here until
// they are in, so that the connection they made is closed now and not held
// open for the rest of the run.
void CollectAbandonedCalls() {
  IterateUntil([] { return gAbandonedCalls == 0; }, g_get_monotonic_time() + kAbandonedCallsTimeoutUs);
}

// Runs the main context until the call has its result or the deadline has
// passed, and hands the result over (the caller unrefs it). Past the
// deadline: nullptr with late and the reason set, and the call is cancelled
// and left to drop its result.
GAsyncResult* Await(PendingCall* call, gint64 deadline, GCancellable* cancellable, bool* late, std::string* why) {
  IterateUntil([call] { return call->result != nullptr; }, deadline);
  GAsyncResult* result = call->result;
  if (!result) {
    call->abandoned = true;
    ++gAbandonedCalls;
    g_cancellable_cancel(cancellable);
    *late = true;
    *why = kNoAnswerInTime;
    return nullptr;
  }
  delete call;
  return result;
}

// Made by hand rather than by IBus's own bus object, whose connection waits
// without a bound: a socket that accepts and never answers would hold the
// game for good.
GDBusConnection* ConnectToDaemon(const std::string& address, gint64 deadline, GCancellable* cancellable, bool* late,
                                 std::string* why) {
  auto* call = new PendingCall;
  g_dbus_connection_new_for_address(address.c_str(),
                                    static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                      G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                    nullptr, cancellable, OnCallDone, call);
  GAsyncResult* result = Await(call, deadline, cancellable, late, why);
  if (!result) return nullptr;
  GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, nullptr);
  g_object_unref(result);
  if (!connection) *why = "the IBus daemon does not answer";
  return connection;
}

// The daemon makes the context and names its object; then its proxy here.
IBusInputContext* CreateContext(GDBusConnection* connection, gint64 deadline, GCancellable* cancellable, bool* late,
                                std::string* why) {
  auto* call = new PendingCall;
  // The deadline's cancellation bounds the call, not a timeout of its own.
  g_dbus_connection_call(connection, IBUS_SERVICE_IBUS, IBUS_PATH_IBUS, IBUS_INTERFACE_IBUS, "CreateInputContext",
                         g_variant_new("(s)", "movan-player"), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                         G_MAXINT, cancellable, OnCallDone, call);
  GAsyncResult* result = Await(call, deadline, cancellable, late, why);
  if (!result) return nullptr;
  GVariant* reply = g_dbus_connection_call_finish(connection, result, nullptr);
  g_object_unref(result);
  if (!reply) {
    *why = "the IBus daemon made no input context";
    return nullptr;
  }
  const gchar* path = nullptr;
  g_variant_get(reply, "(&o)", &path);
  call = new PendingCall;
  ibus_input_context_new_async(path, connection, cancellable, OnCallDone, call);
  g_variant_unref(reply);
  result = Await(call, deadline, cancellable, late, why);
  if (!result) return nullptr;
  IBusInputContext* context = ibus_input_context_new_async_finish(result, nullptr);
  g_object_unref(result);
  if (!context) *why = "the IBus daemon made no input context";
  return context;
}

}  // namespace

bool IbusOpen(std::string* why) {
  if (gContext) return true;
  ibus_init();
  const gchar* found = ibus_get_address();
  if (!found) {
    *why = "no IBus address on this session";
    return false;
  }
  const std::string address = found;
  if (address == gSilentAddress) {
    *why = kNoAnswerInTime;
    return false;
  }
  const gint64 deadline = g_get_monotonic_time() + kOpenTimeoutUs;
  GCancellable* cancellable = g_cancellable_new();
  bool late = false;
  gConnection = ConnectToDaemon(address, deadline, cancellable, &late, why);
  if (gConnection) gContext = CreateContext(gConnection, deadline, cancellable, &late, why);
  g_object_unref(cancellable);
  if (late) gSilentAddress = address;
  if (!gContext) {
    IbusClose();
    CollectAbandonedCalls();
    return false;
  }
  g_dbus_proxy_set_default_timeout(G_DBUS_PROXY(gContext), kCallTimeoutMs);
  ibus_input_context_set_capabilities(gContext, IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_LOOKUP_TABLE | IBUS_CAP_FOCUS |
                                                    IBUS_CAP_PROPERTY);
  Connect(gContext, "commit-text", G_CALLBACK(OnCommitText));
  Connect(gContext, "update-preedit-text", G_CALLBACK(OnUpdatePreedit));
  Connect(gContext, "show-preedit-text", G_CALLBACK(OnShowPreedit));
  Connect(gContext, "hide-preedit-text", G_CALLBACK(OnHidePreedit));
  Connect(gContext, "update-lookup-table", G_CALLBACK(OnUpdateLookupTable));
  Connect(gContext, "show-lookup-table", G_CALLBACK(OnShowLookupTable));
  Connect(gContext, "hide-lookup-table", G_CALLBACK(OnHideLookupTable));
  Connect(gContext, "register-properties", G_CALLBACK(OnRegisterProperties));
  Connect(gContext, "update-property", G_CALLBACK(OnUpdateProperty));
  Connect(gContext, "forward-key-event", G_CALLBACK(OnForwardKey));
  gEngineWatch = g_dbus_connection_signal_subscribe(gConnection, IBUS_SERVICE_IBUS, IBUS_INTERFACE_IBUS,
                                                    "GlobalEngineChanged", IBUS_PATH_IBUS, nullptr,
                                                    G_DBUS_SIGNAL_FLAGS_NONE, OnEngineChanged, nullptr, nullptr);
  gDirectInput = false;
  return true;
}

void IbusClose() {
  if (gContext) {
    g_signal_handlers_disconnect_matched(gContext, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, nullptr);
    ibus_proxy_destroy(IBUS_PROXY(gContext));
    g_object_unref(gContext);
  }
  gContext = nullptr;
  if (gConnection) {
    if (gEngineWatch != 0) g_dbus_connection_signal_unsubscribe(gConnection, gEngineWatch);
    // Closed without waiting for the daemon.
    g_dbus_connection_close(gConnection, nullptr, nullptr, nullptr);
    g_object_unref(gConnection);
  }
  gEngineWatch = 0;
  gConnection = nullptr;
  // Calls still under way finish now, with nobody to hear them.
  IbusDispatch();
  gView = EngineView();
}

bool IbusIsOpen() { return gContext != nullptr; }

void IbusFocus(bool focused) {
  if (!gContext) return;
  // Both are sent without waiting for the daemon.
  if (focused) {
    ibus_input_context_focus_in(gContext);
  } else {
    ibus_input_context_focus_out(gContext);
  }
}

bool IbusProcessKey(uint32_t keyval, uint32_t keycode, uint32_t state) {
  return gContext && ibus_input_context_process_key_event(gContext, keyval, keycode, state);
}

void IbusDispatch() {
  for (int i = 0; i < kDispatchBound && g_main_context_iteration(nullptr, FALSE); ++i) {
  }
}

void IbusReset() {
  if (gContext) ibus_input_context_reset(gContext);
  gView = EngineView();
}

bool IbusConverts() {
  if (!gContext || gDirectInput) return false;
  IBusEngineDesc* engine = ibus_input_context_get_engine(gContext);
  if (!engine) return false;
  g_object_ref_sink(engine);
  const gchar* name = ibus_engine_desc_get_name(engine);
  const bool layout = !name || std::string(name).rfind("xkb:", 0) == 0;
  g_object_unref(engine);
  return !layout;
}

uint32_t IbusKeyvalCharacter(uint32_t keyval) { return ibus_keyval_to_unicode(keyval); }
