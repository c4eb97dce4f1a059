#pragma once
// Hooks the sterilisation dialogs into the history trend view (command 32995) and the process
// chart view (command 32996).
void RegisterSterilisation();
