#pragma once

namespace dialogue {
// Registers the dialogue box and its trigger with the scene files.
void registerDialogueTypes();
}  // namespace dialogue
