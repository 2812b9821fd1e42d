#pragma once
// Makes the audio components nameable in content files ("AudioSource").

namespace nw {

void registerAudioComponents();

}  // namespace nw
