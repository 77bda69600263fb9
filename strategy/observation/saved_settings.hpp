// The saved form data that the host writes: the file form_data.txt in
// APPDATA/Ostrivel_Roulette, one JSON object, of which the member "wait"
// gives the wait count of a session started with `number` 0.
#pragma once

#include <pyapi/object.hpp>

namespace morandel {

// read_data_from_file: None for an empty file, else its parsed JSON.
pyapi::object read_form_file(pyapi::handle module, pyapi::handle file_path);

// process_data: data.get("wait").
pyapi::object wait_entry(pyapi::handle data);

// The form-file step of a session's start: reads the form (waiting until
// the host has written one), empties the file after the first read, and
// gives the wait count.
pyapi::object wait_count_from_form(pyapi::handle module);

}  // namespace morandel
