// Keyboard and mouse: held-key flags, the terminal's typing, chat, key redefinition, Esc.
#include <deque>

#include "effects/effects.h"
#include "effects/state.h"
#include "net/net.h"
#include "net/state.h"
#include "platform/rt.h"
#include "platform/window.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/state.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "world/state.h"
#include "world/world.h"

namespace {

// Windows virtual-key codes. 27 is also the character code of Esc, which is why Form_KeyPress can
// compare with kKeyEsc too.
constexpr int16_t kKeyBack = 8, kKeyEnter = 13, kKeyShift = 16, kKeyEsc = 27;

// A key redefinition takes Esc as a key; the Esc character that follows its key-down must not
// then act as Esc.
bool g_swallowEsc = false;

// A typed line can print, build a world and generate maps, all of which let the window's events
// in. Keys and clicks that arrive meanwhile wait here and are handled in order once the line is
// done, so that a line is never entered inside another and nothing typed ahead is lost.
struct HeldEvent {
  enum Kind { KeyDown, KeyUp, KeyPress, MouseDown, MouseUp } kind;
  // a is the key code, the character or the mouse button, and b the shift argument, 0 for a
  // character. x and y are used by the mouse events alone.
  int a, b;
  float x, y;
};
std::deque<HeldEvent> g_held;
int g_entering = 0;

void Deliver(const HeldEvent& e) {
  switch (e.kind) {
    case HeldEvent::KeyDown: Form_KeyDown(plat::S16(e.a), plat::S16(e.b)); break;
    case HeldEvent::KeyUp: Form_KeyUp(plat::S16(e.a), plat::S16(e.b)); break;
    case HeldEvent::KeyPress: Form_KeyPress(plat::S16(e.a)); break;
    case HeldEvent::MouseDown: Form_MouseDown(plat::S16(e.a), plat::S16(e.b), e.x, e.y); break;
    case HeldEvent::MouseUp: Form_MouseUp(plat::S16(e.a), plat::S16(e.b), e.x, e.y); break;
  }
}

void Receive(const HeldEvent& e) {
  if (g_entering > 0) g_held.push_back(e);
  else Deliver(e);
}

// Runs the typed line with g_entering raised, so that Receive queues whatever arrives meanwhile,
// then delivers the queue in order of arrival. A nested call leaves the queue to the outermost
// one.
void EnterLine() {
  ++g_entering;
  TerminalEnter();
  --g_entering;
  if (g_entering > 0) return;
  while (!g_held.empty()) {
    // The event is copied and removed before delivery because Deliver can come back here, through
    // a held Enter or a menu click. That inner call empties the rest of the queue, and this loop
    // then finds nothing left; an event still at the front would be handled twice.
    HeldEvent e = g_held.front();
    g_held.pop_front();
    Deliver(e);
  }
}

void RemoveLastChar(std::string& s) {
  if (!s.empty()) s.pop_back();
}

// One key both opens and sends. With chat open the line goes out, even when empty, and chat
// closes; with chat closed it opens, provided a session is hosted or joined. Otherwise only the
// sound plays.
void ChatEnter() {
  PlaySound(SoundEnter, 0, 0, plat::kTrue);
  if (ChatOpen == plat::kTrue) {
    std::string text = ">" + UserName + ": " + InputLine;
    if (Hosting == plat::kTrue) ServerSend(text, 0, 0);
    if (Joined == plat::kTrue) ClientSend(text, 0);
    ChatOpen = 0;
    // The sent line is gone from the input: the terminal would take it up again.
    InputLine.clear();
  } else if (Hosting == plat::kTrue || Joined == plat::kTrue) {
    ChatOpen = plat::kTrue;
    InputLine.clear();
  }
}

// The tests are independent rather than a chain, so a key bound to two actions triggers both.
void GameKeyDown(int16_t code) {
  if (code == KeyForward) ForwardHeld = plat::kTrue;
  if (code == KeyBackward) {
    BackwardHeld = plat::kTrue;
    // Two quick taps of the backward key turn the player round. The first press finds the timer at
    // 0 and sets 5, Form_KeyUp raises a timer still above 0 to 105, and a press that finds more
    // than 100 turns by 180 degrees: angle 270 becomes 450 % 360 = 90. A timer from 1 to 100 does
    // neither, so a repeating held key does not count as a second tap.
    int16_t t;
    // While riding, each press counts as a first tap, so the turn cannot happen.
    if (PlayerRiding == plat::kTrue) {
      BackTapTimer = 0;
      t = 0;
    } else {
      t = BackTapTimer;
    }
    if (ControlStyle == 0) {
      if (t > 100) PlayerAngle = static_cast<int16_t>((PlayerAngle + 180) % 360);
      if (t == 0) BackTapTimer = 5;
    }
    // The ring, a pose above 2 and the house menu cancel the tap just counted. This runs after the
    // turn, so it affects the next press, not the current one.
    if (HudSlide > 0 || PlayerPose > 2 || HouseMenuOpen == plat::kTrue) BackTapTimer = 0;
  }
  if (code == KeyTurnLeft) TurnLeftHeld = plat::kTrue;
  if (code == KeyTurnRight) TurnRightHeld = plat::kTrue;
  if (PlayerIsGhost == plat::kTrue && (code == KeyAttack || code == KeyMenu))
    CityMapOpen = CityMapOpen == plat::kTrue ? 0 : plat::kTrue;
  // A ghost in an open world has the attack and menu keys for the city map, toggled above; they
  // must not also count as held or choose from the ring.
  if (!(OpenWorld == plat::kTrue && PlayerIsGhost == plat::kTrue)) {
    if (code == KeyQuickSpecial) QuickSpecialHeld = plat::kTrue;
    if (code == KeyAttack) AttackHeld = plat::kTrue;
    if (code == KeyMenu) MenuHeld = plat::kTrue;
    // While the ring is out, the keys also pick one of its entries, 1 to 5. The movement flags set
    // above stay set as well.
    if (HudSlide > 0) {
      if (code == KeyTurnLeft) HudRingChoice = 1;
      if (code == KeyTurnRight) HudRingChoice = 2;
      if (code == KeyAttack) HudRingChoice = 3;
      if (code == KeyForward) HudRingChoice = 4;
      if (code == KeyBackward) HudRingChoice = 5;
    }
  }
  if (code == kKeyEnter) ChatEnter();
}

// A mini-game reads the configured keys as held flags and nothing else: the paused game under
// it (its ghost, its ring, the chat of its session) must not act on them.
void MiniGameKeyDown(int16_t code) {
  if (code == KeyForward) ForwardHeld = plat::kTrue;
  if (code == KeyBackward) BackwardHeld = plat::kTrue;
  if (code == KeyTurnLeft) TurnLeftHeld = plat::kTrue;
  if (code == KeyTurnRight) TurnRightHeld = plat::kTrue;
  if (code == KeyAttack) AttackHeld = plat::kTrue;
  if (code == KeyMenu) MenuHeld = plat::kTrue;
  if (code == KeyQuickSpecial) QuickSpecialHeld = plat::kTrue;
}

void ChatKeyDown(int16_t code) {
  PlaySound(SoundType, 0, 0, plat::kTrue);
  if (code == kKeyEnter) ChatEnter();
  else if (code == kKeyShift) return;
  else if (code == kKeyBack) RemoveLastChar(InputLine);
  else if (code == kKeyEsc) return;  // Esc acts through its character, it types nothing
  else InputLine += KeyCodeText(code, plat::kTrue);
}

// Types like ChatKeyDown, except that Enter goes through EnterLine, which holds back events while
// the line runs.
void TerminalKeyDown(int16_t code) {
  PlaySound(SoundType, 0, 0, plat::kTrue);
  if (code == kKeyEnter) EnterLine();
  else if (code == kKeyShift) return;
  else if (code == kKeyBack) RemoveLastChar(InputLine);
  else if (code == kKeyEsc) return;  // Esc acts through its character, it types nothing
  else InputLine += KeyCodeText(code, plat::kTrue);
}

// Works for KeyCaptureStep 1..7. Step n stores the key in kStore[n - 1] and prints kNextPrompt[n -
// 1], the prompt for the step after it; the prompt for the forward key is therefore not in this
// table. Step 7 stores KeyQuickSpecial, prints the closing message and sets the step to 0, which
// saves the account.
void CaptureKey(int16_t code) {
  static const char* const kNextPrompt[7] = {"Backward: ", "Turn Left: ", "Turn Right: ",
                                             "Attack: ", "Menu: ", "Quick Special: ",
                                             "New Config Saved."};
  int16_t* const kStore[7] = {&KeyForward, &KeyBackward, &KeyTurnLeft, &KeyTurnRight,
                              &KeyAttack,  &KeyMenu,     &KeyQuickSpecial};
  int step = KeyCaptureStep;
  // Written before PushConsoleLine adds the next prompt, so that the key lands behind its own
  // prompt. Code 90 appends "# 90 # Z".
  ConsoleLines[0] += "# " + std::to_string(code) + " # " + KeyCodeText(code, 0);
  *kStore[step - 1] = code;
  PushConsoleLine(kNextPrompt[step - 1]);
  if (code == kKeyEsc) g_swallowEsc = true;
  KeyCaptureStep = static_cast<int16_t>(step + 1 > 7 ? 0 : step + 1);
  // The prompt says the configuration is saved, so it is.
  if (KeyCaptureStep == 0) SaveAccount();
}

// The effect pool's single empty slot.
void EmptyEffectPool() { ResetEffectPool(); }

}  // namespace

// The arrow keys, Ctrl, the space bar and Z, as Windows virtual-key codes.
void SetDefaultKeys() {
  KeyForward = 38;
  KeyBackward = 40;
  KeyTurnLeft = 37;
  KeyTurnRight = 39;
  KeyAttack = 17;
  KeyMenu = 32;
  KeyQuickSpecial = 90;
  ControlStyle = 0;
}

// Serves typing and key names alike. With lower set and Shift up, letters are small, so 65 gives
// "a"; with lower 0, as CaptureKey passes it, or with Shift down it gives "A". Digits and some
// signs depend on Shift alone.
std::string KeyCodeText(int16_t code, int16_t lower) {
  bool shift = ShiftHeld == plat::kTrue;
  bool low = lower == plat::kTrue && ShiftHeld == 0;
  switch (code) {
    case 16: return "Shift";
    case 17: return "Ctrl";
    case 18: return "Alt";
    case 9: return "Tab";
    case 19: return "Pause";
    case 32: return " ";
    case 33: return "PgUp";
    case 34: return "PgDown";
    case 35: return "End";
    case 36: return "Home";
    case 37: return "Left";
    case 38: return "Up";
    case 39: return "Right";
    case 40: return "Down";
    case 45: return "Insert";
    case 46: return "Delete";
    case 48: return shift ? ")" : "0";
    case 49: return shift ? "!" : "1";
    case 50: return "2";
    case 51: return shift ? "#" : "3";
    case 52: return shift ? "$" : "4";
    case 53: return shift ? "%" : "5";
    case 54: case 102: return "6";
    case 55: case 103: return "7";
    case 56: case 104: return "8";
    case 57: return shift ? "(" : "9";
    case 105: return "9";
    case 186: return low ? ";" : ":";
    case 188: return ",";
    case 189: return shift ? "_" : "-";
    case 190: return ".";
    case 191: return low ? "/" : "?";
    case 192: return low ? "`" : "~";
    case 221: return shift ? "}" : "]";
    case 222: return "'";
    default: break;
  }
  if (code >= 65 && code <= 90) return std::string(1, static_cast<char>(low ? code + 32 : code));
  // Number-pad digits 0 to 5; 6 to 9 are handled in the switch.
  if (code >= 96 && code <= 101) return std::string(1, static_cast<char>('0' + code - 96));
  if (code < 0 || code > 255) return "";
  return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

void Form_KeyDown(int16_t code, int16_t) {
  // The start-up splash reads no keys: there is no game yet to pause.
  if (SplashRunning == plat::kTrue) return;
  // Any new key-down ends the wait for the captured Esc's character, so a later, real Esc is not
  // lost. CaptureKey sets the flag again if this key is Esc.
  g_swallowEsc = false;
  if (code == kKeyShift) ShiftHeld = plat::kTrue;
  if (ScreenMode == ScreenModeGame) {
    if (MiniGameActive == plat::kTrue) MiniGameKeyDown(code);
    else if (ChatOpen == 0) GameKeyDown(code);
    else ChatKeyDown(code);
  } else if (ScreenMode == ScreenModeTerminal) {
    if (KeyCaptureStep <= 0) TerminalKeyDown(code);
    else if (KeyCaptureStep <= 7) CaptureKey(code);
  }
}

void Form_KeyUp(int16_t code, int16_t) {
  if (SplashRunning == plat::kTrue) return;
  // Cleared before the screen test, because Shift matters for typing in the terminal too.
  if (code == kKeyShift) ShiftHeld = 0;
  if (ScreenMode != ScreenModeGame) return;
  if (code == KeyForward) ForwardHeld = 0;
  if (code == KeyBackward) {
    BackwardHeld = 0;
    if (ControlStyle == 0 && BackTapTimer > 0) BackTapTimer = 105;
  }
  if (code == KeyTurnLeft) TurnLeftHeld = 0;
  if (code == KeyTurnRight) TurnRightHeld = 0;
  if (code == KeyAttack) AttackHeld = 0;
  if (code == KeyMenu) MenuHeld = 0;
  if (code == KeyQuickSpecial) QuickSpecialHeld = 0;
}

// Esc is the only character acted on: it pauses a running game, and in the terminal it backs out
// of whatever is open or resumes the game.
void Form_KeyPress(int16_t ascii) {
  if (ascii != kKeyEsc || SplashRunning == plat::kTrue) return;
  if (g_swallowEsc) {
    g_swallowEsc = false;
    return;
  }
  switch (ScreenMode) {
    case ScreenModeGame:
      StopAllSounds();
      GamePaused = plat::kTrue;
      PlayerHealthKept = PlayerHealth;
      ResumeX = PlayerX;
      ResumeY = PlayerY;
      ScreenMode = ScreenModeTerminal;
      // The health or night-vision tint belongs to the game view, so the terminal is shown with
      // the start-up ramp.
      ResetGamma();
      if (MiniGameActive == plat::kTrue) {
        // A game paused before the mini-game started stays paused and keeps its effects.
        MiniGameActive = 0;
        // The mini-game's own Esc must not pause a game that was not paused before. With none
        // paused, the next Esc in the terminal reaches EndIt.
        GamePaused = MiniGamePausedGame == plat::kTrue ? plat::kTrue : int16_t{0};
        if (GamePaused != plat::kTrue) EmptyEffectPool();
      }
      break;
    case ScreenModeTerminal:
    case ScreenModeIntro:
      if (KeyCaptureStep > 0) break;  // the redefinition takes Esc as a key
      // The order sets the priority: with no paused game Esc ends the program, then it closes the
      // appearance editor, then it leaves a finished episode, and only after these does it resume
      // play.
      if (GamePaused != plat::kTrue) {
        EndIt();
      } else if (AppearanceEditorOpen == plat::kTrue) {
        AppearanceEditorOpen = 0;
      } else if (EpisodeEnded == plat::kTrue) {
        InputLine.clear();
        StopAllSounds();
        StartStoryFromSaves();
      } else {
        InputLine.clear();
        StopAllSounds();
        ScreenMode = ScreenModeGame;
        // Puts back the tint that ResetGamma removed on pausing; the stride of 0 is taken as 1, so
        // all 256 entries are computed.
        UpdateScreenGamma(0, 0);
      }
      break;
    default:
      break;
  }
}

void Form_MouseDown(int16_t, int16_t, float, float) {
  if (ControlStyle == 2 && ScreenMode == ScreenModeGame) {
    AttackHeld = plat::kTrue;
    if (HudSlide > 0 && MiniGameActive != plat::kTrue) HudRingChoice = 3;
  }
  MouseHeld = plat::kTrue;
  // Form_MouseUp clears MouseHeld but not MousePressed, so a click that is over before the game
  // looks can still be noticed.
  MousePressed = plat::kTrue;
  if (ScreenMode == ScreenModeTerminal && HoverMenuLine > 0) {
    InputLine = std::to_string(HoverMenuLine);
    EnterLine();
    // The line may have led into a game, and the click that chose it must not carry on as an
    // attack there.
    AttackHeld = 0;
  }
}

void Form_MouseUp(int16_t, int16_t, float, float) {
  AttackHeld = 0;
  MouseHeld = 0;
}

void Form_MouseMove(int16_t, int16_t, float x, float y) {
  MouseX = plat::N16(x);
  MouseY = plat::N16(y);
  // Scales camera offset and mouse position by the same 1.5 before unprojecting: camera 300 and
  // mouse 150 give 300. IsoUnproject leaves its result in UnprojX and UnprojY.
  int32_t sx = plat::Near(CameraX / 1.5 + MouseX / 1.5);
  int32_t sy = plat::Near(CameraY / 1.5 + MouseY / 1.5);
  IsoUnproject(sx, sy);
  if (ControlStyle == 2 && PlayerRiding == 0 && CityMapOpen == 0 && HouseMenuOpen == 0) {
    float a = GetAngle(PlayerX, PlayerY, plat::S16(UnprojX), plat::S16(UnprojY));
    // GetAngle returns radians that grow anticlockwise on the screen, while PlayerAngle is in
    // degrees and grows clockwise. A point straight below gives 270 and so 90. The 3.14 matches
    // the one in GetAngle and cancels it.
    PlayerAngle = plat::N16(360 - a * 180 / 3.14);
  }
}

void InstallWindowHandlers(std::function<void()> onClose) {
  plat::WindowHandlers h;
  h.keyDown = [](int vk, int shift) { Receive({HeldEvent::KeyDown, vk, shift, 0, 0}); };
  h.keyUp = [](int vk, int shift) { Receive({HeldEvent::KeyUp, vk, shift, 0, 0}); };
  h.keyPress = [](int ascii) { Receive({HeldEvent::KeyPress, ascii, 0, 0, 0}); };
  h.mouseDown = [](int b, int s, int x, int y) {
    Receive({HeldEvent::MouseDown, b, s, static_cast<float>(x), static_cast<float>(y)});
  };
  h.mouseUp = [](int b, int s, int x, int y) {
    Receive({HeldEvent::MouseUp, b, s, static_cast<float>(x), static_cast<float>(y)});
  };
  // Moves skip the queue: they enter no line, and the pointer position should stay current even
  // while a line runs.
  h.mouseMove = [](int b, int s, int x, int y) {
    Form_MouseMove(plat::S16(b), plat::S16(s), static_cast<float>(x), static_cast<float>(y));
  };
  if (onClose) h.close = std::move(onClose);
  else h.close = [] { EndIt(); };
  // An expose only shows the last finished frame again, which the platform does by itself.
  plat::SetWindowHandlers(std::move(h));
}
