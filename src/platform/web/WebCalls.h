#pragma once
// The page's side of the browser platform (web.js), as C functions.

extern "C" {
// Starts the page's event handling for the app at `app` (passed back to
// every web_* export) on the canvas of the given id.
void web_attach(void* app);
// Asks for one animation frame, after `delaySeconds` when above 0; a frame
// already asked for stands.
void web_request_frame(double delaySeconds);
// A sound cue arrived: the page starts its audio output if it can.
void web_audio_wake();
// One line on the console.
void web_console_line(const char* line);
}
