// Buttons call a method by name on their target; scripts find them by object name.
#include <gtest/gtest.h>

#include "support/SceneFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace nw {
namespace {

// Counts the calls a button makes.
class MenuActions : public Component {
  NW_COMPONENT(MenuActions)
 public:
  int plays = 0;
  int quits = 0;
  void Play() { ++plays; }
  void Quit() { ++quits; }
  void reflect(Reflector& r) override {
    NW_METHOD(r, MenuActions, Play);
    NW_METHOD(r, MenuActions, Quit);
  }
};

// A second component that also answers to "Play".
class Jukebox : public Component {
  NW_COMPONENT(Jukebox)
 public:
  int plays = 0;
  void Play() { ++plays; }
  void reflect(Reflector& r) override { NW_METHOD(r, Jukebox, Play); }
};

// Each test hands start() a builder that fills the test's own pointers. The builder runs inside
// the call, so the pointers are valid as soon as it returns. This start() hides the base one and
// adds a single frame, so a test that called the base directly would click buttons before that
// frame had run.
struct ButtonTest : test::SceneFixture {
  // The buttons' owners are set up before anything clicks them.
  Scene& start(CodeSceneSource::Builder b) {
    Scene& s = SceneFixture::start(std::move(b));
    frames(1);
    return s;
  }
};

// The order of components on Menu decides the result: Text, then MenuActions, then Jukebox. Two
// clicks on the play button must leave MenuActions at 2 plays and Jukebox at 0.
TEST_F(ButtonTest, ClickCallsTheMethodOnTheFirstComponentOfTheTargetThatHasIt) {
  Object *menu = nullptr, *self = nullptr;
  Button *play = nullptr, *quit = nullptr, *own = nullptr;
  start([&](Scene& s) {
    menu = s.createObject("Menu");
    menu->add<Text>();  // has no such method: skipped
    menu->add<MenuActions>();
    menu->add<Jukebox>();
    Object* b = s.createObject("PlayButton");
    play = &b->add<Button>();
    play->target = menu;
    play->method = "Play";
    quit = &s.createObject("QuitButton")->add<Button>();
    quit->target = menu;
    quit->method = "Quit";
    self = s.createObject("SelfButton");
    // Menu carries a MenuActions as well, so separate counters on the two objects show which one
    // the untargeted button reached.
    self->add<MenuActions>();
    own = &self->add<Button>();
    own->method = "Quit";  // no target: its own object
  });
  EXPECT_TRUE(play->click());
  EXPECT_TRUE(play->click());
  EXPECT_TRUE(quit->click());
  EXPECT_TRUE(own->click());
  EXPECT_EQ(menu->get<MenuActions>()->plays, 2);
  EXPECT_EQ(menu->get<MenuActions>()->quits, 1);
  // The search ends at the first match. A click sent to each component that has Play would leave 2
  // here.
  EXPECT_EQ(menu->get<Jukebox>()->plays, 0);
  EXPECT_EQ(self->get<MenuActions>()->quits, 1);
  // Passing over Text on the way to MenuActions is not reported as an error.
  EXPECT_TRUE(engine.contentErrors().empty());
}

// Covers three failures: a method name nobody has, no method at all, and a target destroyed after
// setup. In each case click() returns false and the report names the method or the button's label.
TEST_F(ButtonTest, ABrokenBindingIsAContentErrorAndCallsNothing) {
  Object *menu = nullptr, *self = nullptr;
  Button *typo = nullptr, *unbound = nullptr, *orphan = nullptr;
  start([&](Scene& s) {
    menu = s.createObject("Menu");
    menu->add<MenuActions>();
    typo = &s.createObject("TypoButton")->add<Button>();
    typo->target = menu;
    typo->method = "Pley";
    // The label spells a method that Menu really has, yet the click must still fail, because
    // binding goes by method and not by label.
    typo->label = "Play";
    unbound = &s.createObject("UnboundButton")->add<Button>();
    unbound->label = "Nothing";
    // Its target is destroyed below; the button must not fall back to its own object.
    self = s.createObject("OrphanButton");
    // This gives the orphan's own object a working Play, so a wrong fallback would show up as a
    // count of 1 instead of passing unnoticed.
    self->add<MenuActions>();
    orphan = &self->add<Button>();
    orphan->target = menu;
    orphan->method = "Play";
    orphan->label = "Orphan";
  });
  EXPECT_FALSE(typo->click());
  EXPECT_TRUE(reported("no component on Menu has a method \"Pley\"")) << engine.contentErrors().size();
  EXPECT_FALSE(unbound->click());
  EXPECT_TRUE(reported("\"Nothing\" has no method to call"));

  engine.scene()->destroy(menu);
  // Destruction takes effect at the end of a frame, so one frame has to pass before the target
  // counts as gone.
  engine.frame(1 / 60.f);
  EXPECT_FALSE(orphan->click());
  EXPECT_TRUE(reported("\"Orphan\": its target is gone"));
  EXPECT_EQ(self->get<MenuActions>()->plays, 0);
}

// The three buttons are bound correctly to the same method, so the only thing that can stop a
// click is the state set on each one below.
TEST_F(ButtonTest, AButtonThatCannotBePressedDoesNothing) {
  Object* menu = nullptr;
  std::vector<Button*> buttons;
  start([&](Scene& s) {
    menu = s.createObject("Menu");
    menu->add<MenuActions>();
    for (int i = 0; i < 3; ++i) {
      Button& b = s.createObject("B" + std::to_string(i))->add<Button>();
      b.target = menu;
      b.method = "Play";
      buttons.push_back(&b);
    }
  });
  // One way of blocking for each button: its own interactable flag, the component switched off,
  // and the whole object inactive.
  buttons[0]->interactable = false;
  buttons[1]->setEnabled(false);
  buttons[2]->object().setActive(false);
  for (Button* b : buttons) {
    EXPECT_FALSE(b->canClick());
    EXPECT_FALSE(b->click());
  }
  EXPECT_EQ(menu->get<MenuActions>()->plays, 0);
  // A refused press is normal play, unlike the broken bindings in the test above, so nothing is
  // reported.
  EXPECT_TRUE(engine.contentErrors().empty());
}

// Three objects share the name "Play", created in this order: one with only a Text, one with an
// inactive button, one with an active button. The lookup has to pass over the first two.
TEST_F(ButtonTest, LookupByObjectNameSkipsObjectsWithoutOneAndInactiveOnes) {
  Button *hidden = nullptr, *shown = nullptr;
  start([&](Scene& s) {
    s.createObject("Play")->add<Text>();  // a label of the same name, made first
    Object* h = s.createObject("Play");
    hidden = &h->add<Button>();
    h->setActive(false);
    shown = &s.createObject("Play")->add<Button>();
    s.createObject("Other")->add<Button>();
  });
  EXPECT_EQ(UiSystem::findButton(*engine.scene(), "Play"), shown);
  EXPECT_EQ(UiSystem::findButton(*engine.scene(), "Missing"), nullptr);
  // The name alone is not enough: none of the objects called "Play" has an input field, so this
  // lookup finds nothing.
  EXPECT_EQ(UiSystem::findInputField(*engine.scene(), "Play"), nullptr);
  // Once active again, the earlier button wins over the later one, so among usable matches
  // creation order decides.
  hidden->object().setActive(true);
  EXPECT_EQ(UiSystem::findButton(*engine.scene(), "Play"), hidden);
}

}  // namespace
}  // namespace nw
