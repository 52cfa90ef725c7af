#pragma once

namespace kb {

// Once the run is over (the settings are on disk after each write, the sound closed as the
// device closed, the recording written line by line, what the run prints printed), the rest of
// a process's teardown only hands back what the process holds, and it waits on threads to do
// it: the toolkit's D-Bus connection manager (the accessibility bridge's), the pads' reader,
// the sound module's output, and on native Wayland Qt 6.4's event reader, which can wait for
// good. The process ends here at once with `status`, standard output and error flushed. Under
// LeakSanitizer its leak check runs first, as it would at the end of a normal exit.
[[noreturn]] void EndNow(int status);

// A display that goes away (its server ended) ends the process at once with status 1, as Xlib
// would end it but with none of the teardown: with the toolkit's font thread still filling its
// database, the teardown of that database crashed, and under a sanitizer the crash's core took
// longer to write than the run had. Asked once the application exists; nothing without X.
void EndNowWhenTheDisplayGoes();

} // namespace kb
