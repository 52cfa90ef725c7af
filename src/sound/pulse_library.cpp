/*
 * Loads the libpulse client library at run time and fills a table of function pointers from it.
 * The first call to Loaded does the work; later calls get the same answer, failure included, so
 * nothing is retried within the process. The table is handed out only when complete, which lets
 * callers test one pointer instead of each entry.
 */
#include "sound/pulse_library.h"

#include <dlfcn.h>

namespace kb::pulse {

namespace {

// F comes from the table's field, so the cast takes its signature from the libpulse headers. The
// lookup goes by name alone: a name paired with another call's field would compile if the
// signatures agree, and bind wrongly.
template <typename F> bool Bind(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

const Library* Loaded() {
    // A function-local static is initialised once, even when threads race to the first call; the
    // others wait for it.
    static const Library* const loaded = []() -> const Library* {
        // Kept to the end, as SDL2 is: the server's library leaves threads' keys and atfork
        // handlers of its own behind.
        void* handle = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (handle == nullptr) return nullptr;
        static Library pa{};
        // The chain stops at the first missing name. Without pa_context_new, say, the seven
        // mainloop entries are set, the rest stay null, and Loaded gives null. A field added to
        // Library needs its line here, or it stays null in a table reported as complete.
        const bool bound =
            Bind(handle, "pa_mainloop_new", pa.mainloop_new) &&
            Bind(handle, "pa_mainloop_free", pa.mainloop_free) &&
            Bind(handle, "pa_mainloop_get_api", pa.mainloop_get_api) &&
            Bind(handle, "pa_mainloop_prepare", pa.mainloop_prepare) &&
            Bind(handle, "pa_mainloop_poll", pa.mainloop_poll) &&
            Bind(handle, "pa_mainloop_dispatch", pa.mainloop_dispatch) &&
            Bind(handle, "pa_mainloop_wakeup", pa.mainloop_wakeup) &&
            Bind(handle, "pa_context_new", pa.context_new) &&
            Bind(handle, "pa_context_unref", pa.context_unref) &&
            Bind(handle, "pa_context_connect", pa.context_connect) &&
            Bind(handle, "pa_context_disconnect", pa.context_disconnect) &&
            Bind(handle, "pa_context_get_state", pa.context_get_state) &&
            Bind(handle, "pa_context_errno", pa.context_errno) &&
            Bind(handle, "pa_context_get_server_info", pa.context_get_server_info) &&
            Bind(handle, "pa_operation_unref", pa.operation_unref) &&
            Bind(handle, "pa_stream_new", pa.stream_new) &&
            Bind(handle, "pa_stream_unref", pa.stream_unref) &&
            Bind(handle, "pa_stream_connect_playback", pa.stream_connect_playback) &&
            Bind(handle, "pa_stream_disconnect", pa.stream_disconnect) &&
            Bind(handle, "pa_stream_get_state", pa.stream_get_state) &&
            Bind(handle, "pa_stream_set_write_callback", pa.stream_set_write_callback) &&
            Bind(handle, "pa_stream_begin_write", pa.stream_begin_write) &&
            Bind(handle, "pa_stream_write", pa.stream_write) &&
            Bind(handle, "pa_stream_writable_size", pa.stream_writable_size) &&
            Bind(handle, "pa_stream_get_buffer_attr", pa.stream_get_buffer_attr) &&
            Bind(handle, "pa_stream_set_underflow_callback", pa.stream_set_underflow_callback) &&
            Bind(handle, "pa_strerror", pa.strerror);
        return bound ? &pa : nullptr;
    }();
    return loaded;
}

} // namespace kb::pulse
