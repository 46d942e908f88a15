#!/usr/bin/env python3
"""The tests' own input method engines, registered with an IBus daemon at
run time: "movan-kana", a small kana converter with clauses, a candidate
table and an input mode property; "movan-kana-highlight", the same
converter marking its clauses as some engines do (one underline under the
whole conversion, a background and foreground highlight on the selected
clause); and "xkb:movan::layout", a keyboard layout that takes no key.

Reads commands on stdin, one a line, and answers each with a line on
stdout: "engine NAME" makes NAME the global engine. Prints "ready" once
both engines are registered.
"""

import sys

import gi

gi.require_version("IBus", "1.0")
from gi.repository import GLib, GObject, IBus  # noqa: E402

KANA = {
    "a": "あ", "i": "い", "u": "う", "e": "え", "o": "お",
    "k": "か", "s": "さ", "t": "た", "n": "な", "h": "は",
    "m": "ま", "y": "や", "r": "ら", "w": "わ",
}
# Seven candidates for the first two kana, so that a second page exists
# at five a page; every other kana converts only to itself.
CANDIDATES = {
    "あ": ["亜", "阿", "吾", "唖", "娃", "安", "あ"],
    "か": ["化", "下", "科", "課", "蚊", "可", "か"],
}
PAGE_SIZE = 5
TOGGLE_KEY = IBus.KEY_F10
# Keys that hide or show again what was last sent, without sending it anew.
HIDE_PREEDIT_KEY = IBus.KEY_F5
SHOW_PREEDIT_KEY = IBus.KEY_F6
HIDE_TABLE_KEY = IBus.KEY_F7
SHOW_TABLE_KEY = IBus.KEY_F8
BACKGROUND = 0x00C0C0FF
FOREGROUND = 0x00000000


def candidates_of(kana):
    return CANDIDATES.get(kana, [kana])


class KanaEngine(IBus.Engine):
    __gtype_name__ = "MovanKanaEngine"
    # Each clause underlined on its own, the selected one highlighted too.
    underline_each_clause = True

    def __init__(self, **kwargs):
        super().__init__(**kwargs)
        self.reading = ""
        self.clauses = []  # readings of the clauses while converting
        self.chosen = []  # candidate index per clause
        self.current = 0
        self.direct = False
        self.mode = IBus.Property.new(
            "InputMode", IBus.PropType.NORMAL, IBus.Text.new_from_string("Input mode"),
            "", IBus.Text.new_from_string("Input mode"), True, True,
            IBus.PropState.UNCHECKED, None)
        self.mode.set_symbol(IBus.Text.new_from_string("あ"))

    # Properties go to the context whenever it is focused or the engine
    # is switched on.
    def register_mode(self):
        props = IBus.PropList()
        props.append(self.mode)
        self.register_properties(props)

    def do_enable(self):
        self.register_mode()

    def do_focus_in(self):
        self.register_mode()

    def do_reset(self):
        self.clear()

    def clear(self):
        self.reading = ""
        self.clauses = []
        self.chosen = []
        self.current = 0
        self.hide_lookup_table()
        self.update_preedit_text(IBus.Text.new_from_string(""), 0, False)

    def converted(self):
        return "".join(candidates_of(c)[i] for c, i in zip(self.clauses, self.chosen))

    def show_reading(self):
        text = IBus.Text.new_from_string(self.reading)
        attrs = IBus.AttrList()
        attrs.append(IBus.Attribute.new(IBus.AttrType.UNDERLINE, IBus.AttrUnderline.SINGLE, 0, len(self.reading)))
        text.set_attributes(attrs)
        self.update_preedit_text(text, len(self.reading), True)

    def show_conversion(self):
        words = [candidates_of(c)[i] for c, i in zip(self.clauses, self.chosen)]
        text = IBus.Text.new_from_string("".join(words))
        attrs = IBus.AttrList()
        whole = sum(len(word) for word in words)
        if not self.underline_each_clause:
            attrs.append(IBus.Attribute.new(IBus.AttrType.UNDERLINE, IBus.AttrUnderline.SINGLE, 0, whole))
        start = 0
        for n, word in enumerate(words):
            end = start + len(word)
            if self.underline_each_clause:
                attrs.append(IBus.Attribute.new(IBus.AttrType.UNDERLINE, IBus.AttrUnderline.SINGLE, start, end))
            if n == self.current:
                attrs.append(IBus.Attribute.new(IBus.AttrType.BACKGROUND, BACKGROUND, start, end))
                if not self.underline_each_clause:
                    attrs.append(IBus.Attribute.new(IBus.AttrType.FOREGROUND, FOREGROUND, start, end))
            start = end
        text.set_attributes(attrs)
        self.update_preedit_text(text, start, True)
        table = IBus.LookupTable.new(PAGE_SIZE, 0, True, False)
        for c in candidates_of(self.clauses[self.current]):
            table.append_candidate(IBus.Text.new_from_string(c))
        table.set_cursor_pos(self.chosen[self.current])
        self.update_lookup_table(table, True)

    def commit(self, text):
        self.clear()
        self.commit_text(IBus.Text.new_from_string(text))

    def do_process_key_event(self, keyval, keycode, state):
        if state & IBus.ModifierType.RELEASE_MASK:
            return False
        if keyval == TOGGLE_KEY:
            if self.reading:
                self.commit(self.converted() if self.clauses else self.reading)
            self.direct = not self.direct
            self.mode.set_symbol(IBus.Text.new_from_string("A" if self.direct else "あ"))
            self.update_property(self.mode)
            return True
        if self.direct or state & (IBus.ModifierType.CONTROL_MASK | IBus.ModifierType.MOD1_MASK):
            return False
        shows = {
            HIDE_PREEDIT_KEY: self.hide_preedit_text,
            SHOW_PREEDIT_KEY: self.show_preedit_text,
            HIDE_TABLE_KEY: self.hide_lookup_table,
            SHOW_TABLE_KEY: self.show_lookup_table,
        }
        if keyval in shows:
            shows[keyval]()
            return True
        if self.clauses:
            return self.converting_key(keyval)
        ch = chr(keyval) if 0x20 <= keyval < 0x7F else ""
        if ch in KANA:
            self.reading += KANA[ch]
            self.show_reading()
            return True
        if not self.reading:
            return False
        if keyval == IBus.KEY_space:
            # Each kana is a clause of its own.
            self.clauses = list(self.reading)
            self.chosen = [0] * len(self.clauses)
            self.current = 0
            self.show_conversion()
            return True
        if keyval == IBus.KEY_BackSpace:
            self.reading = self.reading[:-1]
            if self.reading:
                self.show_reading()
            else:
                self.clear()
            return True
        if keyval == IBus.KEY_Return:
            self.commit(self.reading)
            return True
        if keyval == IBus.KEY_Escape:
            self.clear()
            return True
        # Any other key commits the reading and is typed after it.
        self.commit(self.reading)
        return False

    def converting_key(self, keyval):
        count = len(candidates_of(self.clauses[self.current]))
        if keyval in (IBus.KEY_space, IBus.KEY_Down):
            self.chosen[self.current] = (self.chosen[self.current] + 1) % count
        elif keyval == IBus.KEY_Up:
            self.chosen[self.current] = (self.chosen[self.current] - 1) % count
        elif keyval == IBus.KEY_Right:
            self.current = min(self.current + 1, len(self.clauses) - 1)
        elif keyval == IBus.KEY_Left:
            self.current = max(self.current - 1, 0)
        elif keyval == IBus.KEY_Return:
            self.commit(self.converted())
            return True
        elif keyval == IBus.KEY_Escape:
            self.clauses = []
            self.hide_lookup_table()
            self.show_reading()
            return True
        self.show_conversion()
        return True


class HighlightKanaEngine(KanaEngine):
    __gtype_name__ = "MovanHighlightKanaEngine"
    underline_each_clause = False


class LayoutEngine(IBus.Engine):
    __gtype_name__ = "MovanLayoutEngine"

    def do_process_key_event(self, keyval, keycode, state):
        return False


def engine_desc(name, longname, language):
    return IBus.EngineDesc(name=name, longname=longname, description=longname, language=language,
                           license="", author="", icon="", layout="us")


def main():
    IBus.init()
    bus = IBus.Bus()
    if not bus.is_connected():
        print("no IBus daemon at the address given", flush=True)
        return 1
    loop = GLib.MainLoop()
    bus.connect("disconnected", lambda *_: loop.quit())
    factory = IBus.Factory.new(bus.get_connection())
    factory.add_engine("movan-kana", GObject.type_from_name("MovanKanaEngine"))
    factory.add_engine("movan-kana-highlight", GObject.type_from_name("MovanHighlightKanaEngine"))
    factory.add_engine("xkb:movan::layout", GObject.type_from_name("MovanLayoutEngine"))
    component = IBus.Component(name="org.movan.TestEngines", description="Test engines", version="1",
                               license="", author="", homepage="", command_line="", textdomain="")
    component.add_engine(engine_desc("movan-kana", "Kana", "ja"))
    component.add_engine(engine_desc("movan-kana-highlight", "Kana, highlighted clause", "ja"))
    component.add_engine(engine_desc("xkb:movan::layout", "Layout", "en"))
    bus.register_component(component)
    if bus.request_name("org.movan.TestEngines", 0) == 0:
        print("the engines' bus name was refused", flush=True)
        return 1

    def on_command(channel, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        words = line.split()
        if len(words) == 2 and words[0] == "engine":
            # Not waited for here: the daemon asks this very process for the
            # engine before it answers.
            def done(source, result):
                try:
                    ok = bus.set_global_engine_async_finish(result)
                except GLib.Error as error:
                    print("refused: " + error.message, flush=True)
                    return
                print("ok" if ok else "refused", flush=True)
            bus.set_global_engine_async(words[1], 15000, None, done)
        else:
            print("unknown command", flush=True)
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP, on_command)
    print("ready", flush=True)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
