// Input events handed to the window a frame at a time: what each frame gets.
#include "InputEventQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nw {
namespace {

// One letter per event: K/k a key down/up (by its character), T text, M/m mouse
// button down/up, r a key repeat, . a mouse motion.
SDL_Event event(char what, char key) {
  SDL_Event e{};
  switch (what) {
    case 'K':
    case 'k':
    case 'r':
      // A repeat is a key-down with its repeat flag set, as SDL reports it, so 'r' differs from
      // 'K' only in that flag.
      e.type = what == 'k' ? SDL_KEYUP : SDL_KEYDOWN;
      e.key.repeat = what == 'r';
      e.key.keysym.sym = key == '<' ? SDLK_BACKSPACE : key == '^' ? SDLK_LCTRL : SDL_Keycode(key);
      // The character itself serves as the scancode, not SDL's real code for that key. It only has
      // to match between a key's down and up, and name() reads it back for key-up events.
      e.key.keysym.scancode = SDL_Scancode(key);
      break;
    case 'T': e.type = SDL_TEXTINPUT; e.text.text[0] = key; break;
    case 'M': e.type = SDL_MOUSEBUTTONDOWN; e.button.button = Uint8(key - '0'); break;
    case 'm': e.type = SDL_MOUSEBUTTONUP; e.button.button = Uint8(key - '0'); break;
    default: e.type = SDL_MOUSEMOTION; break;
  }
  return e;
}

std::string name(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      char k = e.key.keysym.sym == SDLK_BACKSPACE ? '<' : e.key.keysym.sym == SDLK_LCTRL ? '^' : char(e.key.keysym.sym);
      return std::string(e.key.repeat ? "r" : "K") + k;
    }
    case SDL_KEYUP: return std::string("k") + char(e.key.keysym.scancode);
    case SDL_TEXTINPUT: return std::string("T") + e.text.text[0];
    case SDL_MOUSEBUTTONDOWN: return std::string("M") + char('0' + e.button.button);
    case SDL_MOUSEBUTTONUP: return std::string("m") + char('0' + e.button.button);
    // Two characters like the other results, so a frame's text stays in pairs and can be compared
    // with the table.
    default: return "..";
  }
}

struct QueueCase {
  const char* what;
  std::string events;                // pairs of letters, as above
  std::vector<std::string> frames;   // what each frame takes, same notation
};

// An event that must wait holds back all those behind it. In "KaTakaKbTbkb" the release of a
// cannot share a frame with its press, so frame one is "KaTa"; the release then passes along with
// b's press and text, and b's own release waits for frame three.
TEST(InputEventQueueTest, EveryKeyIsDownForAFrameAndTextKeepsItsPlace) {
  const QueueCase cases[] = {
      {"a tap of Backspace inside one frame", "K<k<", {"K<", "k<"}},
      {"three quick Backspaces", "K<k<K<k<K<k<", {"K<", "k<", "K<", "k<", "K<", "k<"}},
      {"letters flow until one is pressed again", "KaTakaKbTbkb", {"KaTa", "kaKbTb", "kb"}},
      {"text after an editing key waits for it", "K<TxKxk<", {"K<", "TxKxk<"}},
      {"Ctrl+A tapped in one frame", "K^Kakak^", {"K^", "Ka", "kak^"}},
      {"repeats of a held key pass", "K<r<r<r<k<", {"K<", "r<r<r<k<"}},
      {"a double click", "M1m1M1m1", {"M1", "m1", "M1", "m1"}},
      {"motion never waits", "........", {"........"}},
  };
  for (const QueueCase& c : cases) {
    SCOPED_TRACE(c.what);
    InputEventQueue q;
    for (size_t i = 0; i + 1 < c.events.size(); i += 2) q.push(event(c.events[i], c.events[i + 1]));
    std::vector<std::string> frames;
    // The longest case needs six frames. The guard ends the loop if takeFrame() stops handing
    // anything out, so the comparison fails instead of the test hanging.
    for (int guard = 0; q.waiting() > 0 && guard < 20; ++guard) {
      std::string frame;
      for (const SDL_Event& e : q.takeFrame()) frame += name(e);
      frames.push_back(frame);
    }
    EXPECT_EQ(frames, c.frames);
  }
}

TEST(InputEventQueueTest, ABacklogBeyondItsBoundIsDeliveredAtOnce) {
  InputEventQueue q;
  // The <= pushes one event more than the bound. They are presses and releases of Backspace in
  // turn, which below the bound would come out one per frame.
  for (size_t i = 0; i <= InputEventQueue::kMostWaiting; ++i) q.push(event(i % 2 ? 'k' : 'K', '<'));
  EXPECT_EQ(q.takeFrame().size(), InputEventQueue::kMostWaiting + 1);
  EXPECT_EQ(q.waiting(), 0u);
}

}  // namespace
}  // namespace nw
