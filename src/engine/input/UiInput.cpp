/*
 * Carries out UI actions and notes them for replay; button clicks, typing and menu entries that
 * are refused return false and leave no note.
 */
#include "engine/input/UiInput.h"

#include "engine/input/ReplayRecorder.h"

namespace nw {

using Verb = ReplayAction::Verb;

bool UiInput::click(Button& b) {
  if (!b.canClick()) return false;
  // Noted before the click runs, so nothing is read from the button afterwards.
  ReplayRecorder::note(b.engine(), Verb::Click, b.object().name());
  b.click();
  return true;
}

bool UiInput::type(InputField& f, const std::string& text) {
  if (!f.setText(text)) return false;
  ReplayRecorder::note(f.engine(), Verb::Type, f.object().name(), text);
  return true;
}

void UiInput::setMenuOpen(PauseMenu& menu, bool open) {
  ReplayRecorder::note(menu.engine(), open ? Verb::OpenMenu : Verb::CloseMenu);
  menu.setOpen(open);
}

bool UiInput::clickMenu(PauseMenu& menu, const std::string& entry) {
  // Taken before the click, so the note needs nothing from the menu afterwards.
  Engine& engine = menu.engine();
  if (!menu.click(entry)) return false;
  ReplayRecorder::note(engine, Verb::MenuEntry, entry);
  return true;
}

}  // namespace nw
