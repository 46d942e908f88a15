// The input method over IBus, end to end below the engine: a private D-Bus
// and IBus daemon with the tests' own engines, the layer's input context,
// and what the key-input field and the kept composition, clauses,
// candidates and open status become key by key.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runtime/host/input/InputMethodContext.h"
#include "runtime/platform/input/InputMethod.h"
#include "runtime/platform/input/TextInput.h"
#include "tests/runtime/platform/system/LayerFixture.h"
#include "tests/runtime/platform/input/ImeSteps.h"

namespace {

// Keysyms as IBus names them.
constexpr uint32_t kSpace = 0x20;
constexpr uint32_t kReturn = 0xFF0D;
constexpr uint32_t kEscape = 0xFF1B;
constexpr uint32_t kRight = 0xFF53;
constexpr uint32_t kDown = 0xFF54;
constexpr uint32_t kF5 = 0xFFC2;
constexpr uint32_t kF6 = 0xFFC3;
constexpr uint32_t kF7 = 0xFFC4;
constexpr uint32_t kF8 = 0xFFC5;
constexpr uint32_t kF10 = 0xFFC7;
constexpr uint32_t kShift = 1u << 0;

class ImeContextTest : public ImeDaemonSuite<LayerFixture> {
 protected:

  void SetUp() override {
    LayerFixture::SetUp();
    ASSERT_EQ(Daemons().Error(), "");
    ASSERT_EQ(LayerInit(), 0);
  }

  // A new active field; the layer's context then exists, focused.
  int Field(int maxLength) {
    const int handle = CreateTextInput(maxLength, 1, 0, 0);
    EXPECT_TRUE(HostImeUsesContext());
    EXPECT_EQ(ActivateTextInput(handle), 0);
    return handle;
  }

  // The engine takes over once the daemon has switched to it: the open
  // status read after its change says which it is.
  void Use(const char* engine, int open) {
    ASSERT_EQ(Daemons().UseEngine(engine), "");
    ASSERT_TRUE(PumpUntil([&] { return gPlatform.textInput.imeOpen == open && EngineIs(engine); }))
        << engine;
  }

  static bool EngineIs(const char* engine) {
    // A key the engine alone would take tells whether it answers yet.
    return std::strcmp(engine, kLayoutEngine) == 0 ? !HostImeOpenStatus() : HostImeOpenStatus();
  }

  bool PumpUntil(const std::function<bool()>& done) { return PumpImeUntil(done, 10); }

  void Key(uint32_t keyval, uint32_t state = 0) { PressImeKey(events, keyval, state); }

  static std::string Text(int handle) { return ImeFieldText(handle); }
  static std::vector<int32_t> Clauses() { return KeptClauseOffsets(); }
  static std::vector<std::string> Candidates() {
    std::vector<std::string> texts;
    for (int i = 0; i < KeptCandidateCount(); ++i) texts.push_back(KeptCandidate(i));
    return texts;
  }
};

const std::vector<std::string> kKaCandidates = {"化", "下", "科", "課", "蚊", "可", "か"};
const std::vector<std::string> kACandidates = {"亜", "阿", "吾", "唖", "娃", "安", "あ"};

TEST_F(ImeContextTest, ANameTypedThroughCompositionClausesAndCandidates) {
  const int field = Field(20);
  Use(kKanaEngine, 1);
  struct Step {
    uint32_t key;
    std::string composition;  // CP932
    int cursor;               // characters, while there is a composition
    std::vector<int32_t> clauses;
    std::vector<std::string> candidates;
    int selection;
    std::string text;  // the field's
  } steps[] = {
      {'k', "か", 1, {0, 2}, {}, 0, ""},
      {'a', "かあ", 2, {0, 4}, {}, 0, ""},
      // Conversion: two clauses, the first selected, its candidates shown.
      {kSpace, "化亜", 0, {0, 2, 4}, kKaCandidates, 0, ""},
      {kDown, "下亜", 0, {0, 2, 4}, kKaCandidates, 1, ""},
      {kRight, "下亜", 1, {0, 2, 4}, kACandidates, 0, ""},
      {kDown, "下阿", 1, {0, 2, 4}, kACandidates, 1, ""},
      // The commit reaches the field once; the list and the composition go.
      {kReturn, "", 0, {}, {}, 0, "下阿"},
      // Keys the engine does not take are typed as they are, once.
      {'x', "", 0, {}, {}, 0, "下阿x"},
      {'Z', "", 0, {}, {}, 0, "下阿xZ"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    Key(step.key, step.key == 'Z' ? kShift : 0);
    const TextInputState& t = gPlatform.textInput;
    EXPECT_EQ(std::string(t.composition), step.composition);
    if (!step.composition.empty()) {
      EXPECT_EQ(t.compositionCursor, step.cursor);
    }
    EXPECT_EQ(Clauses(), step.clauses);
    EXPECT_EQ(Candidates(), step.candidates);
    if (!step.candidates.empty()) {
      EXPECT_EQ(KeptCandidateSelection(), step.selection);
    }
    EXPECT_EQ(t.imeOpen, 1);
    EXPECT_EQ(Text(field), step.text);
    EXPECT_EQ(GetTextInputState(field), 0);
  }
  // Enter with nothing composed is the field's own: it ends.
  Key(kReturn);
  EXPECT_EQ(GetTextInputState(field), 1);
}

TEST_F(ImeContextTest, TheInputModeAndTheEngineGiveTheOpenStatus) {
  const int field = Field(20);
  Use(kKanaEngine, 1);
  // Direct input: the mode property changes, the status is read again.
  Key(kF10);
  EXPECT_EQ(gPlatform.textInput.imeOpen, 0);
  Key('k');
  EXPECT_EQ(Text(field), "k");
  Key(kF10);
  EXPECT_EQ(gPlatform.textInput.imeOpen, 1);
  Key('k');
  EXPECT_EQ(std::string(gPlatform.textInput.composition), "か");
  Key(kEscape);
  EXPECT_EQ(gPlatform.textInput.composition[0], '\0');
  EXPECT_EQ(Text(field), "k");
  EXPECT_EQ(GetTextInputState(field), 0) << "the engine took the Escape";
  // A keyboard layout does not convert.
  Use(kLayoutEngine, 0);
}

TEST_F(ImeContextTest, PlainTypingWithAKeyboardLayoutGivesEachCharacterOnce) {
  const int field = Field(20);
  Use(kLayoutEngine, 0);
  Key('H', kShift);
  for (const char c : std::string("ello, 1!")) Key(static_cast<uint8_t>(c));
  Key(0xFF08);  // BackSpace
  Key(0x04B1);  // kana_A of a kana keyboard
  EXPECT_EQ(Text(field), "Hello, 1ア");
  EXPECT_EQ(gPlatform.textInput.composition[0], '\0');
  EXPECT_EQ(KeptCandidateCount(), 0);
}

TEST_F(ImeContextTest, ActivationCancelsTheCompositionAndTheContextGoesWithTheLastField) {
  const int field = Field(20);
  Use(kKanaEngine, 1);
  const TextInputState& t = gPlatform.textInput;
  // "化亜", its first clause's candidates shown.
  auto convert = [&] {
    Key('k');
    Key('a');
    Key(kSpace);
    return KeptCandidateCount() == 7;
  };
  auto cancelled = [&] { return t.composition[0] == '\0' && KeptCandidateCount() == 0; };

  // Activated while active: the daemon leaves its focused context as it is,
  // so the reset alone takes the composition, and saves it first.
  ASSERT_TRUE(convert());
  events.Push(HostMessageId::Activate, 1);
  ASSERT_EQ(PumpMessages(), 0);
  EXPECT_EQ(std::string(t.savedComposition), "化亜");
  ASSERT_TRUE(PumpUntil(cancelled));

  // Activated after losing the activation: the daemon clears the
  // composition on the focus out, and what it says about that may come
  // before the reset runs or after. The reset saves the composition or
  // nothing; the composition goes either way.
  ASSERT_TRUE(convert());
  events.Push(HostMessageId::Activate, 0);
  events.Push(HostMessageId::Activate, 1);
  ASSERT_EQ(PumpMessages(), 0);
  const std::string saved = t.savedComposition;
  EXPECT_TRUE(saved == "化亜" || saved.empty()) << saved;
  ASSERT_TRUE(PumpUntil(cancelled));
  EXPECT_EQ(t.imeOpen, 1);
  // The engine started afresh: the next key composes alone.
  Key('a');
  EXPECT_EQ(std::string(t.composition), "あ");
  EXPECT_EQ(Text(field), "");

  EXPECT_EQ(DeleteTextInput(field), 0);
  EXPECT_FALSE(HostImeUsesContext());
  EXPECT_EQ(t.composition[0], '\0');
  EXPECT_EQ(KeptCandidateCount(), 0);
}

// Clauses are bounded by every run that marks one: each clause's own
// underline, or, with one underline under the whole, the selected clause's
// highlight. The cursor stands at the selected clause's start.
TEST_F(ImeContextTest, TheClausesAndTheCursorFollowTheSelectedClauseInEitherLayout) {
  struct Step {
    uint32_t key;
    std::string composition;  // CP932
    int cursor;               // characters
    std::vector<int32_t> clauses;
  };
  struct Case {
    const char* engine;
    std::vector<Step> steps;
  } cases[] = {
      {kKanaEngine,
       {{kSpace, "化亜た", 0, {0, 2, 4, 6}}, {kRight, "化亜た", 1, {0, 2, 4, 6}}, {kRight, "化亜た", 2, {0, 2, 4, 6}}}},
      // Only the selected clause's bounds are known besides the whole's.
      {kHighlightKanaEngine,
       {{kSpace, "化亜た", 0, {0, 2, 6}}, {kRight, "化亜た", 1, {0, 2, 4, 6}}, {kRight, "化亜た", 2, {0, 4, 6}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engine);
    const int field = Field(20);
    Use(c.engine, 1);
    for (const uint32_t key : {uint32_t{'k'}, uint32_t{'a'}, uint32_t{'t'}}) Key(key);
    const TextInputState& t = gPlatform.textInput;
    ASSERT_TRUE(PumpUntil([&] { return std::string(t.composition) == "かあた"; }));
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.key);
      Key(step.key);
      EXPECT_TRUE(PumpUntil([&] { return t.compositionCursor == step.cursor && Clauses() == step.clauses; }))
          << "cursor " << t.compositionCursor << ", " << Clauses().size() << " clause offsets";
      EXPECT_EQ(std::string(t.composition), step.composition);
    }
    Key(kReturn);
    EXPECT_TRUE(PumpUntil([&] { return Text(field) == "化亜た"; }));
    EXPECT_EQ(DeleteTextInput(field), 0);
  }
}

// An engine may hide its composition or its candidates and show them again
// without sending them anew: the field follows what is shown.
TEST_F(ImeContextTest, TheCompositionAndTheCandidatesFollowTheEnginesHideAndShow) {
  const int field = Field(20);
  Use(kKanaEngine, 1);
  Key('k');
  Key('a');
  Key(kSpace);
  Key(kDown);
  const TextInputState& t = gPlatform.textInput;
  ASSERT_TRUE(PumpUntil([&] { return KeptCandidateCount() == 7 && KeptCandidateSelection() == 1; }));
  const std::vector<int32_t> clauses = {0, 2, 4};
  struct Step {
    uint32_t key;
    bool composition;  // "下亜" with its clauses and cursor shown
    bool candidates;   // the seven of "か", the second selected
  } steps[] = {
      {kF7, true, false},  {kF8, true, true},  {kF5, false, true},
      {kF6, true, true},   {kF5, false, true}, {kF7, false, false},
      {kF8, false, true},  {kF6, true, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    Key(step.key);
    const bool shown = PumpUntil([&] {
      return (t.composition[0] != '\0') == step.composition && (KeptCandidateCount() > 0) == step.candidates;
    });
    EXPECT_TRUE(shown) << "composition \"" << t.composition << "\", " << KeptCandidateCount() << " candidates";
    if (step.composition) {
      EXPECT_EQ(std::string(t.composition), "下亜");
      EXPECT_EQ(Clauses(), clauses);
      EXPECT_EQ(t.compositionCursor, 0);
    } else {
      EXPECT_TRUE(Clauses().empty());
    }
    if (step.candidates) {
      EXPECT_EQ(Candidates(), kKaCandidates);
      EXPECT_EQ(KeptCandidateSelection(), 1);
    }
  }
  // What is shown again is what the engine holds: Enter commits it.
  Key(kReturn);
  EXPECT_TRUE(PumpUntil([&] { return Text(field) == "下亜"; })) << Text(field);
  EXPECT_EQ(t.composition[0], '\0');
  EXPECT_EQ(KeptCandidateCount(), 0);
}

}  // namespace
