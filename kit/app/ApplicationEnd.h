// What the layers above the application's must do when it ends: the display
// closes its connection and stops its thread before the process takes down
// its statics, so that nothing of it runs while they go.
#ifndef _APPLICATION_END_H
#define _APPLICATION_END_H

namespace BPrivate {

// Runs once at the end of ~BApplication, after every window is gone; a
// later call replaces the hook.
void SetApplicationEndHook(void (*hook)());
void RunApplicationEndHook();

} // namespace BPrivate

#endif
