#pragma once

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

namespace kb::pulse {

// The sound server's client library, bound at the first sound as SDL2 is: the program that never
// plays a sound never loads it. Only the calls the output makes.
struct Library {
    decltype(&pa_mainloop_new) mainloop_new;
    decltype(&pa_mainloop_free) mainloop_free;
    decltype(&pa_mainloop_get_api) mainloop_get_api;
    decltype(&pa_mainloop_prepare) mainloop_prepare;
    decltype(&pa_mainloop_poll) mainloop_poll;
    decltype(&pa_mainloop_dispatch) mainloop_dispatch;
    decltype(&pa_mainloop_wakeup) mainloop_wakeup;
    decltype(&pa_context_new) context_new;
    decltype(&pa_context_unref) context_unref;
    decltype(&pa_context_connect) context_connect;
    decltype(&pa_context_disconnect) context_disconnect;
    decltype(&pa_context_get_state) context_get_state;
    decltype(&pa_context_errno) context_errno;
    decltype(&pa_context_get_server_info) context_get_server_info;
    decltype(&pa_operation_unref) operation_unref;
    decltype(&pa_stream_new) stream_new;
    decltype(&pa_stream_unref) stream_unref;
    decltype(&pa_stream_connect_playback) stream_connect_playback;
    decltype(&pa_stream_disconnect) stream_disconnect;
    decltype(&pa_stream_get_state) stream_get_state;
    decltype(&pa_stream_set_write_callback) stream_set_write_callback;
    decltype(&pa_stream_begin_write) stream_begin_write;
    decltype(&pa_stream_write) stream_write;
    decltype(&pa_stream_writable_size) stream_writable_size;
    decltype(&pa_stream_get_buffer_attr) stream_get_buffer_attr;
    decltype(&pa_stream_set_underflow_callback) stream_set_underflow_callback;
    decltype(&pa_strerror) strerror;
};

// The library with every call bound, or nothing where it is missing: a machine without it has no
// sound server to talk to, and says nothing of it.
const Library* Loaded();

} // namespace kb::pulse
