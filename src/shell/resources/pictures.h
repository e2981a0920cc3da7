#pragma once
// The pictures of the start-up and main windows, as Qt resources under ":/shell/"
// (the image control loads them with LoadPicture_Resource(name, "shell")).

namespace shell {
void loadPictures(); // makes the resources available; safe to call again
}
