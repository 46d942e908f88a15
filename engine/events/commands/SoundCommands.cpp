// Sound commands: music, background sound and sound effects by entry or by
// file name, and synthesized speech, handed to the sound manager.

#include "engine/events/EventInterpreter.h"
#include "engine/events/MapHooks.h"
#include "engine/events/commands/CommandArguments.h"
#include "engine/events/variables/EscapeExpander.h"
#include "engine/services/ErrorLocation.h"
#include "engine/services/ErrorScreen.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SpeechLibrary.h"

namespace {

// Only the variable and database references of a text are replaced.
std::string ReferencesOf(const std::string& text, int32_t mapEventId, int32_t commonEventNumber) {
  // Expands with the map ID read from the map hooks at each call; the remaining flag and text
  // arguments are fixed for both callers in this file.
  return ExpandMessageText(text, mapEventId, commonEventNumber, CurrentMapHooks().currentMapId(), true, false, "",
                           "", true);
}

}  // namespace

// The flags pack the action in bits 0-3, the kind in bits 4-7 and the entry source in bits 24-27.
// For example, flags 0x1230 give action 0, kind 3, source 0 and entry (0x1230 >> 8) & 0xFFFF = 18.
// The method always returns true, so the event goes on whether or not a sound was handled.
bool EventInterpreter::DoSoundCommand() {
  const EventCommand command = Current();
  const int32_t flags = ArgumentOf(command, 1);
  const int32_t action = flags & 0xF;
  const int32_t kind = (flags >> 4) & 0xF;
  const int32_t source = (flags >> 24) & 0xF;
  // Arguments are read where they are used, in this order, each read once
  // per use: a random-number variable draws at every read.
  int32_t entry = -1;
  if (source == 0) entry = (flags >> 8) & 0xFFFF;
  if (source == 1) {
    entry = GetArgValue(ArgumentOf(command, 3));
    // A release whose entry variable holds -1 ends the command with nothing released.
    if (action == 2 && entry == -1) return true;
  }
  if (source == 2) {
    // References are expanded before the escapes are rewritten.
    const std::string text = RewriteEscapes(ReferencesOf(StringArgumentOf(command, 0), mapEventId, commonEventNumber));
    const int32_t fileFrames = GetArgValue(ArgumentOf(command, 2));
    // Argument 7 is not read for sound effects, so a random variable stored there makes no draw.
    const int32_t loopStart = kind == SoundManager::kSoundEffect ? 0 : GetArgValue(ArgumentOf(command, 7));
    const int32_t volume = GetArgValue(ArgumentOf(command, 5));
    const int32_t tempo = GetArgValue(ArgumentOf(command, 6));
    // The entry PlayFile returns replaces -1 for the switch below; kAdjusted ends the command
    // before that switch runs.
    entry = GameSounds.PlayFile(text, kind, fileFrames, loopStart, volume, tempo);
    if (entry == SoundManager::kAdjusted) return true;
  }
  // This is read before the switch for every action, so a random variable here draws even on a
  // load or a release. Commands with fewer than five arguments start at 0.
  const int32_t position = command.arguments.size() >= 5 ? GetArgValue(ArgumentOf(command, 4)) : 0;
  switch (action) {
    case 0:
      // Argument 2 is evaluated here; for source 2 it was already read once as fileFrames, so it
      // is evaluated twice.
      if (entry != -2) GameSounds.Play(kind, entry, GetArgValue(ArgumentOf(command, 2)), position);
      break;
    case 1:
      if (entry != -2) GameSounds.Load(kind, entry);
      break;
    // Release ignores the -2 test; sources above 2 leave the entry at -1.
    case 2: GameSounds.Release(kind, entry); break;
    default: break;
  }
  return true;
}

// Without speech support an error screen is shown and true is still returned, so the event
// continues.
bool EventInterpreter::DoSpeech() {
  const EventCommand command = Current();
  if (!SpeechAvailable()) {
    ShowErrorScreen("【エラー】 合成音声再生コマンドが実行されましたが、", "AquesTalk.dllがないため実行できませんでした。",
                    ErrorLocationText());
    return true;
  }
  // Only references are expanded here; escapes are not rewritten as they are for file names.
  const std::string text = ReferencesOf(StringArgumentOf(command, 0), mapEventId, commonEventNumber);
  const int32_t speed = GetArgValue(ArgumentOf(command, 1));
  const int32_t volume = GetArgValue(ArgumentOf(command, 2));
  const int32_t tempo = GetArgValue(ArgumentOf(command, 3));
  const int32_t entry = GameSounds.SynthesizeSpeech(text, speed, volume, tempo);
  if (entry == SoundManager::kAdjusted) return true;
  // The synthesized entry plays as a sound effect from position 0, with argument 4 as Play's third
  // argument.
  GameSounds.Play(SoundManager::kSoundEffect, entry, GetArgValue(ArgumentOf(command, 4)), 0);
  return true;
}
